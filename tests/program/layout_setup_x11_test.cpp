// The label size set in the real program on its own X server with a window
// manager, as a new user finds it: Options > Barcode Layout Setup... from the
// keyboard, the width and height typed anew, OK; the layout saved with Ctrl+S
// holds the new size. Run in English and in Chinese, whose menu and dialog
// carry their own texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/layout/unit_values.h"
#include "one_barcode_layout.h"
#include "program_x11_fixture.h"

namespace {

using apptest::WaitUntil;

struct Language {
  const char* name;      // picture names
  const char* profile;   // AppLanguage
  const char* caption;   // the dialog's caption in that language
  const char* menuKey;   // the key that picks the command in the open menu
};

constexpr Language kLanguages[] = {
    // The access key B; the Chinese menu's texts carry none, so Return takes
    // the first command, which the opened menu highlights.
    {"english", "0", "Barcode Layout Setup", "b"},
    {"chinese", "1", "条码标签布局设置", "Return"},
};

class LayoutSetupX11 : public apptest::ProgramX11Test, public ::testing::WithParamInterface<Language> {
 protected:
  void Key(const std::string& key) {
    Xdo({"key", "--clearmodifiers", key});
    Settle();
  }
  // The focused edit emptied and `text` typed in.
  void Retype(const std::string& text) {
    Key("End");
    for (int i = 0; i < 12; ++i) Xdo({"key", "BackSpace"});
    Xdo({"type", "--delay", "30", text});
    Settle();
  }
};

TEST_P(LayoutSetupX11, OptionsMenuSetsTheLabelSize) {
  const Language& language = GetParam();
  const std::string prefix = std::string("layout_setup_") + language.name + "_";
  ASSERT_TRUE(server.Running());
  WriteProfile(std::string("[Config]\nbFirstTimeRun=0\nAppLanguage=") + language.profile + "\n");
  const std::string file = temp / "size.bcd";
  CLabelSetup setup;
  setup.LoadDefaults();
  const int oldWidth = setup.labelWidth, oldHeight = setup.labelHeight;
  ASSERT_TRUE(SaveOneBarcodeLayout(file, setup, NewReadableBarcode(setup, 4, 2, {100, 100})));

  const pid_t designer = runner.Start({file});
  ASSERT_TRUE(WaitUntil(MainAnswers));
  ASSERT_TRUE(WaitForWindow("size"));
  Xdo({"windowactivate", "--sync", WindowNamed("size")});

  // Alt+O opens the Options menu, whose first command is the layout's setup.
  Key("alt+o");
  Picture(prefix + "1_options_menu");
  Key(language.menuKey);
  const bool opened = WaitForActive(language.caption);
  Picture(prefix + "2_dialog");
  ASSERT_TRUE(opened) << "the Layout Setup dialog opened from the menu";

  // The first box has the focus: the width; Tab goes to the height. The
  // sizes are typed in the layout's own unit.
  const double factor = UnitFactor(setup.DefaultUnits);
  constexpr int kWidth = 3250, kHeight = 1500;  // thousandths of an inch
  ASSERT_NE(kWidth, oldWidth);
  ASSERT_NE(kHeight, oldHeight);
  char width[32], height[32];
  std::snprintf(width, sizeof width, "%.3f", kWidth * factor);
  std::snprintf(height, sizeof height, "%.3f", kHeight * factor);
  Retype(width);
  Key("Tab");
  Retype(height);
  Picture(prefix + "3_typed");
  Key("Return");
  ASSERT_TRUE(WaitUntil([&] { return ActiveName() != language.caption; }, 20)) << "the dialog closed with OK";
  Picture(prefix + "4_resized");

  ASSERT_NO_FATAL_FAILURE(SaveAndQuit("size", file, designer));
  SavedLayout<CBarcodeField> saved;
  ASSERT_NO_FATAL_FAILURE(LoadSavedField(file, &saved));
  EXPECT_EQ(saved.setup.labelWidth, kWidth);
  EXPECT_EQ(saved.setup.labelHeight, kHeight);
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutSetupX11, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
