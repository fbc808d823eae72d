// Set Target DPI in the design view: when the layout's resolution changes,
// the program is told (with the layout's setup, fields, new resolution and
// printer model) before the view measures its fields again; a resolution
// left as it was tells nobody.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/view/print_commands.h"
#include "view_session.h"

namespace {

// The application of the test: it records what it is told.
class TellingApp : public viewtest::ShellApp {
 public:
  struct Told {
    CLabelSetup* setup;
    CFieldList* fields;
    int dpi;
    std::string model;
  };
  int OnLabelPrinterChanged(CLabelSetup& setup, CFieldList& fields, int dpi, const char* model) override {
    told.push_back(Told{&setup, &fields, dpi, model ? model : ""});
    return 1;
  }
  std::vector<Told> told;
};

// The resolution the printer dialog is confirmed with, as the print layer's
// dialog would leave it in the setup.
int g_chosenX = 0, g_chosenY = 0;
int ConfirmResolution(CWnd*, CLabelSetup& setup) {
  setup.dpiX = g_chosenX;
  setup.dpiY = g_chosenY;
  setup.lastPrinterModel = "ZT410";
  return IDOK;
}
const PrintCommands kCommands{nullptr, nullptr, nullptr, &ConfirmResolution};

TEST(ViewTargetDpi, AChangedResolutionIsToldToTheProgram) {
  TellingApp app;
  SetPrintCommands(&kCommands);
  struct Row {
    const char* what;
    int x, y;
    bool told;
  };
  constexpr Row kRows[] = {
      {"the same resolution", 300, 300, false},
      {"a new resolution", 203, 203, true},
      {"a new resolution down only", 203, 406, true},
  };
  viewtest::Session s(4000, 2500);
  s.doc->labelSetup.dpiX = s.doc->labelSetup.dpiY = 300;
  s.Add<CBoxField>(100, 100, 1000, 500);
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    app.told.clear();
    s.doc->SetModifiedFlag(FALSE);
    g_chosenX = r.x;
    g_chosenY = r.y;
    s.Command(viewcmd::kTargetDpi);
    ASSERT_EQ(app.told.size(), r.told ? 1u : 0u);
    EXPECT_EQ(s.doc->IsModified() != FALSE, r.told);
    if (!r.told) continue;
    EXPECT_EQ(app.told[0].setup, &s.doc->labelSetup);
    EXPECT_EQ(app.told[0].fields, &s.doc->fieldList);
    EXPECT_EQ(app.told[0].dpi, r.x);
    EXPECT_EQ(app.told[0].model, "ZT410");
  }
  SetPrintCommands(nullptr);
}

}  // namespace
