// The main frame of the designer as the program starts it: closing the
// program keeps the active layout's printer as the one new layouts start
// with, the message pane goes when the program is left for another, and the
// print status window follows the program away and back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/message_pane.h"
#include "designer_fixture.h"
#include "document/core/rvo_doc.h"
#include "platform/framework.h"
#include "print/job/abort_flag.h"
#include "print/thread/print_thread.h"

namespace {

using programtest::DesignerTest;

// The profile starts with printer settings that differ in every key from those the first test
// gives its layout, so each value matched after closing was written at close.
class FrameCloseAndActivation : public DesignerTest {
 protected:
  void SetUp() override {
    WriteProfile(
        "[Config]\nbFirstTimeRun=0\nAppLanguage=0\nlastPrinter=Old Printer\nlastPort=OLD:\n"
        "lastPrinterModel=Old Model\nIsSysPrinter=1\ndpiX=300\ndpiY=300\n");
    ASSERT_TRUE(StartProgram({}));
  }
};

TEST_F(FrameCloseAndActivation, ClosingKeepsTheActiveLayoutsPrinter) {
  // Two layouts are opened, and only the second, the last one opened, gets the new printer
  // settings.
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
  // Clearing the modified flag lets the program close without stopping to ask about saving the
  // layout.
  doc->SetModifiedFlag(FALSE);
  StopProgram();

  const struct {
    const char* key;
    const char* value;
  } kept[] = {{"lastPrinter", "Label Printer 7"}, {"lastPort", "USB7:"}, {"lastPrinterModel", "Model 7"},
              {"IsSysPrinter", "0"},               {"dpiX", "203"},      {"dpiY", "406"}};
  // Each key is read back from the profile and named on a mismatch.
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

TEST_F(FrameCloseAndActivation, ThePrintStatusWindowFollowsTheProgram) {
  CPrintThread& thread = *PrintThread();
  ASSERT_TRUE(thread.BeginRun(MainWindow()));
  const HWND status = thread.StatusWindow();
  ASSERT_NE(status, nullptr);
  ASSERT_TRUE(::IsWindowVisible(status));
  // The thread's record of handled messages is emptied here, so the check at the end sees only
  // what the two activation changes caused.
  thread.ClearHandled();
  ::SendMessageA(MainWindow(), WM_ACTIVATEAPP, FALSE, 0);
  Pump();
  // Visibility is checked only after the print thread has handled what was posted to it.
  ASSERT_TRUE(thread.WaitForPosted(20000));
  EXPECT_FALSE(::IsWindowVisible(status)) << "left: hidden";
  ::SendMessageA(MainWindow(), WM_ACTIVATEAPP, TRUE, 0);
  Pump();
  ASSERT_TRUE(thread.WaitForPosted(20000));
  EXPECT_TRUE(::IsWindowVisible(status)) << "back: shown again";
  std::vector<std::pair<WPARAM, LPARAM>> shows;
  for (const CPrintThread::Handled& h : thread.HandledMessages())
    if (h.message == kPrintStatusShow) shows.emplace_back(h.wParam, h.lParam);
  // Leaving gives one show message with wParam 0 and coming back one with 1, in that order, and no
  // others.
  EXPECT_EQ(shows, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}, {1, 0}}));
  thread.PostStop();
  ASSERT_TRUE(thread.WaitForPosted(20000));
  // The abort flag is cleared once the thread has stopped, so it is not left set for what runs
  // after.
  ClearPrintAbort();
}

}  // namespace
