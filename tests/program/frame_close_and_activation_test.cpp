// The main frame of the designer as the program starts it: closing the
// program keeps the active layout's printer as the one new layouts start
// with, and the message pane goes when the program is left for another.
#include <gtest/gtest.h>

#include <string>

#include "app/ui/message_pane.h"
#include "designer_fixture.h"
#include "document/core/rvo_doc.h"
#include "platform/framework.h"

namespace {

using programtest::DesignerTest;

class FrameCloseAndActivation : public DesignerTest {
 protected:
  void SetUp() override {
    WriteProfile(
        "[Config]\nbFirstTimeRun=0\nAppLanguage=0\nlastPrinter=Old Printer\nlastPort=OLD:\n"
        "lastPrinterModel=Old Model\nIsSysPrinter=1\ndpiX=300\ndpiY=300\n");
    ASSERT_TRUE(StartProgram({}));
  }
  CRvoDoc* NewLayout() {
    ::SendMessageA(MainWindow(), WM_COMMAND, ID_FILE_NEW, 0);
    Pump();
    return dynamic_cast<CRvoDoc*>(App().GetActiveLayoutDoc());
  }
};

TEST_F(FrameCloseAndActivation, ClosingKeepsTheActiveLayoutsPrinter) {
  NewLayout();
  CRvoDoc* doc = NewLayout();
  ASSERT_NE(doc, nullptr);
  CLabelSetup& setup = doc->labelSetup;
  setup.lastPrinter = "Label Printer 7";
  setup.lastPort = "USB7:";
  setup.lastPrinterModel = "Model 7";
  setup.IsSysPrinter = 0;
  setup.dpiX = 203;
  setup.dpiY = 406;
  doc->SetModifiedFlag(FALSE);
  StopProgram();

  const struct {
    const char* key;
    const char* value;
  } kept[] = {{"lastPrinter", "Label Printer 7"}, {"lastPort", "USB7:"}, {"lastPrinterModel", "Model 7"},
              {"IsSysPrinter", "0"},               {"dpiX", "203"},      {"dpiY", "406"}};
  for (const auto& k : kept) EXPECT_EQ(Config(k.key), k.value) << k.key;
}

TEST_F(FrameCloseAndActivation, LeavingTheProgramHidesTheMessagePane) {
  ASSERT_NE(NewLayout(), nullptr);
  const RECT beside{100, 100, 200, 120};
  ASSERT_EQ(ShowMessagePane(MainWindow(), beside, AString("A hint")), 1);
  ASSERT_TRUE(::IsWindowVisible(MessagePaneWindow()));
  ::SendMessageA(MainWindow(), WM_ACTIVATEAPP, TRUE, 0);
  Pump();
  EXPECT_TRUE(::IsWindowVisible(MessagePaneWindow())) << "coming back leaves it";
  ::SendMessageA(MainWindow(), WM_ACTIVATEAPP, FALSE, 0);
  Pump();
  EXPECT_FALSE(::IsWindowVisible(MessagePaneWindow()));
  EXPECT_STREQ(MessagePaneText().GetData(), "");
}

}  // namespace
