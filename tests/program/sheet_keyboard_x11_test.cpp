// A property sheet under a keyboard user's hands, in the real program on its
// own X server with a window manager, driven by xdotool: in Barcode Setup,
// Tab goes from the sheet's first control into its page's data box, new data
// typed there replaces the old, Shift+Tab goes round the whole sheet back to
// the box; after OK and Ctrl+S the saved symbol holds the typed data (read by
// zxing-cpp). In English and in Chinese.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "one_barcode_layout.h"
#include "program_x11_fixture.h"
#include "screen_pixels.h"
#include "screen_symbols.h"
#include "tests/dialogs/barcode/field_on_label.h"

namespace {

using apptest::WaitUntil;

constexpr int kWidth = apptest::ProgramX11Test::kScreenWidth, kHeight = apptest::ProgramX11Test::kScreenHeight;
// The data box's selection colour: its text is selected when the focus
// reaches it by Tab.
constexpr uint32_t kHighlight = 0x0078D7;

class SheetKeyboardX11 : public apptest::ProgramX11Test {
 protected:
  struct Area {
    int left, top, right, bottom;
  };
  // Pixels of the selection's colour in a part of the screen.
  int Selected(const Area& a) {
    const std::vector<uint32_t> screen = server.Screenshot();
    int n = 0;
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x) n += apptest::Pixel(screen, x, y) == kHighlight ? 1 : 0;
    return n;
  }
  std::string ActiveWindow() {
    const unsigned long id = server.ActiveWindow();
    return id ? std::to_string(id) : std::string();
  }
  // A double click that opens a sheet: the window that becomes active, larger
  // than a message box (found so in either language); its place.
  std::string OpenSheet(int x, int y, std::vector<long>* place) {
    const std::string main = ActiveWindow();
    ClickAt(x, y, 2);
    std::string sheet;
    EXPECT_TRUE(WaitUntil([&] {
      sheet = ActiveWindow();
      return !sheet.empty() && sheet != main && Geometry(sheet)[2] > 300;
    }, 20)) << "a sheet opened";
    *place = Geometry(sheet);
    return sheet;
  }
  // Presses `key` (Tab or shift+Tab) until the box shows its text selected,
  // as a box the focus reached by Tab does; how many presses it took, or -1
  // after `most`. Each press is looked at once the program has drawn it.
  int TabUntilSelected(const std::string& key, const Area& box, int most) {
    for (int presses = 1; presses <= most; ++presses) {
      Xdo({"key", "--clearmodifiers", key});
      Settle();
      if (Selected(box) > 20) return presses;
    }
    return -1;
  }
};

TEST_F(SheetKeyboardX11, TabReachesThePagesDataBoxInBothLanguages) {
  ASSERT_TRUE(server.Running());
  struct Case {
    const char* name;
    const char* language;  // the profile's AppLanguage
    const char* data;      // typed into the data box
  };
  static constexpr Case kCases[] = {{"en", "0", "KEYBOARD 128"}, {"zh", "1", "TAB INTO DATA 7"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteProfile(std::string("[Config]\nbFirstTimeRun=0\nAppLanguage=") + c.language + "\n");
    const std::string name = std::string("keys_") + c.name;
    const std::string file = temp / (name + ".bcd");
    ASSERT_TRUE(WriteReadableCode128Layout(file, "OLD-128"));
    const pid_t designer = runner.Start({file});
    ASSERT_TRUE(WaitUntil(MainAnswers));
    ASSERT_TRUE(WaitForWindow(name));
    apptest::Found symbol;
    ASSERT_TRUE(WaitUntil([&] {
      return (symbol = apptest::ReadScreenSymbol(server.Screenshot(), kWidth, kHeight, ZXing::BarcodeFormat::Code128,
                                                 "OLD-128"))
          .valid;
    }, 20));
    std::vector<long> sheet;
    const std::string sheetWindow = OpenSheet(symbol.CentreX(), symbol.CentreY(), &sheet);
    Picture("sheet_keys_" + name + "_1_opened");
    ASSERT_GT(sheet[2], 300);

    // The data box: the tallest white run down the page's left side.
    const int column = static_cast<int>(sheet[0] + 60);
    const apptest::WhiteRun run = apptest::TallestWhiteRun(
        server.Screenshot(), column, static_cast<int>(sheet[1] + sheet[3] / 3), static_cast<int>(sheet[1] + sheet[3] - 40));
    ASSERT_GT(run.length, 40) << "the data box";
    const Area box{static_cast<int>(sheet[0] + 10), run.top, static_cast<int>(sheet[0] + sheet[2] / 2),
                   run.top + run.length};
    ASSERT_EQ(Selected(box), 0) << "the box opens without the focus";

    // Forward from the sheet's first control into the box; the typed data
    // takes the selected old data's place.
    EXPECT_GT(TabUntilSelected("Tab", box, 40), 0) << "Tab reaches the data box";
    Picture("sheet_keys_" + name + "_2_tab_in_data");
    if (Selected(box) == 0) {
      Xdo({"key", "Escape"});
      EXPECT_EQ(runner.Run({"-q"}), 0);
      runner.Wait(designer, 30);
      continue;
    }
    Xdo({"type", "--delay", "30", c.data});
    ASSERT_TRUE(WaitUntil([&] { return Selected(box) == 0; }, 10)) << "the typed data replaced the selection";
    // Backward round the whole sheet (its other controls, its buttons and
    // tab strip) into the box again.
    EXPECT_GT(TabUntilSelected("shift+Tab", box, 60), 1) << "Shift+Tab goes round back into the data box";
    Picture("sheet_keys_" + name + "_3_shift_tab_back");
    // OK, at the sheet's lower right.
    ClickAt(static_cast<int>(sheet[0] + sheet[2] - 247), static_cast<int>(sheet[1] + sheet[3] - 43));
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() != sheetWindow; }, 20)) << "the sheet closed with OK";

    ASSERT_NO_FATAL_FAILURE(SaveAndQuit(name, file, designer));
    SavedLayout<CBarcodeField> layout;
    ASSERT_NO_FATAL_FAILURE(LoadSavedField(file, &layout));
    EXPECT_STREQ(layout.field->data.GetData(), c.data);
    EXPECT_EQ(barcode_sheet_test::ReadFieldAsPrinted(
                  layout.setup, std::move(layout.fields[0]), ZXing::BarcodeFormat::Code128,
                  std::string(TAV_BUILD_DIR) + "/pictures/program/x11_sheet_keys_" + name + "_4_saved.png"),
              c.data);
  }
}

}  // namespace
