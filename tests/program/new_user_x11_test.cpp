// The designer under a new user's hands, in the real program on its own X
// server with a window manager, driven by xdotool: the Add Barcode tool's
// sheet after a stray click on the window behind it, and where the new field
// lands after the sheet's OK.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "program_x11_fixture.h"
#include "screen_pixels.h"

namespace {

using apptest::WaitUntil;

class NewUserX11 : public apptest::ProgramX11Test {
 protected:
  // The designer started with a new layout in its main window; the main
  // window's place (x, y, width, height).
  pid_t StartWithNewLayout(std::vector<long>* main) {
    WriteProfile("[Config]\nbFirstTimeRun=0\n");
    const pid_t designer = runner.Start({});
    EXPECT_TRUE(WaitUntil(MainAnswers));
    EXPECT_TRUE(WaitForWindow("Tavrendel"));
    Xdo({"windowactivate", "--sync", WindowNamed("Tavrendel")});
    Xdo({"key", "--clearmodifiers", "ctrl+n"});
    EXPECT_TRUE(WaitForWindow("Layout1"));
    *main = Geometry(WindowNamed("Tavrendel"));
    return designer;
  }
  // Add Barcode from the Layout menu: its sheet opens at once.
  void OpenBarcodeSheet(std::vector<long>* sheet) {
    Xdo({"windowactivate", "--sync", WindowNamed("Tavrendel")});
    Xdo({"key", "--clearmodifiers", "alt+l"});
    Xdo({"key", "--clearmodifiers", "b"});
    ASSERT_TRUE(WaitForWindow("Barcode Setup"));
    *sheet = Geometry(WindowNamed("Barcode Setup"));
  }
  // The pointer's place on the screen.
  std::pair<int, int> Pointer() {
    std::string shell;
    server.Run({"xdotool", "getmouselocation", "--shell"}, &shell);
    int x = -1, y = -1;
    std::sscanf(shell.c_str(), "X=%d\nY=%d", &x, &y);
    return {x, y};
  }
  void Quit(pid_t designer) {
    if (!WindowNamed("Barcode Setup").empty()) Xdo({"key", "--window", WindowNamed("Barcode Setup"), "Escape"});
    EXPECT_EQ(runner.Run({"-q"}), 0);
    if (runner.Wait(designer, 10) == -1) runner.Run({"-q"});
  }
};

// A click on the window that owns a modal sheet leaves the sheet taking the
// mouse and the keys, wherever on the owner the click lands.
TEST_F(NewUserX11, StrayClickOnTheOwnerLeavesTheSheetUsable) {
  ASSERT_TRUE(server.Running());
  struct Case {
    const char* name;
    double x, y;           // where the stray click lands, as parts of the main window
    bool closeWithMouse;   // Cancel clicked, else Escape typed
  };
  static constexpr Case kCases[] = {
      {"view_then_mouse", 0.12, 0.55, true},
      {"view_then_key", 0.12, 0.55, false},
      {"status_bar_then_mouse", 0.5, 0.99, true},
  };
  std::vector<long> main;
  const pid_t designer = StartWithNewLayout(&main);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<long> sheet;
    ASSERT_NO_FATAL_FAILURE(OpenBarcodeSheet(&sheet));
    // The stray click: on the main window, beside the sheet.
    const int strayX = static_cast<int>(main[0] + main[2] * c.x), strayY = static_cast<int>(main[1] + main[3] * c.y);
    ASSERT_FALSE(strayX >= sheet[0] && strayX < sheet[0] + sheet[2] && strayY >= sheet[1] &&
                 strayY < sheet[1] + sheet[3])
        << "the stray click misses the sheet";
    ClickAt(strayX, strayY);
    Picture(std::string("new_user_stray_click_") + c.name);
    if (c.closeWithMouse) {
      // Cancel, beside OK at the sheet's lower right.
      ClickAt(static_cast<int>(sheet[0] + sheet[2] - 160), static_cast<int>(sheet[1] + sheet[3] - 43));
    } else {
      Xdo({"key", "Escape"});
    }
    EXPECT_TRUE(WaitUntil([&] { return WindowNamed("Barcode Setup").empty(); }, 10))
        << "the sheet took the " << (c.closeWithMouse ? "click on Cancel" : "Escape key");
    if (!WindowNamed("Barcode Setup").empty()) {
      Picture(std::string("new_user_stray_click_") + c.name + "_stuck");
      Xdo({"key", "ctrl+Tab"});
      Xdo({"key", "Escape"});
      ASSERT_TRUE(WaitUntil([&] { return WindowNamed("Barcode Setup").empty(); }, 10));
    }
  }
  Quit(designer);
}

// After the sheet's OK the new field follows the pointer, which the
// designer puts on the label near its top left corner: a press where the
// pointer is then places the field on the label, though OK was clicked with
// the pointer on the button, below the label.
TEST_F(NewUserX11, NewFieldIsPlacedOnTheLabel) {
  ASSERT_TRUE(server.Running());
  std::vector<long> main;
  const pid_t designer = StartWithNewLayout(&main);
  {
    std::vector<long> sheet;
    ASSERT_NO_FATAL_FAILURE(OpenBarcodeSheet(&sheet));
    // The data box: the tallest white run down the page's left side.
    const int column = static_cast<int>(sheet[0] + 60);
    const apptest::WhiteRun data =
        apptest::TallestWhiteRun(server.Screenshot(), column, static_cast<int>(sheet[1] + sheet[3] / 3),
                                 static_cast<int>(sheet[1] + sheet[3] - 40));
    ASSERT_GT(data.length, 40) << "the data box";
    ClickAt(column, data.top + 10);
    Xdo({"type", "--delay", "20", "NEW USER 1"});
    ASSERT_NO_FATAL_FAILURE(PressSheetOk(sheet, "Barcode Setup"));
    // The pointer is on the label, near its top left corner.
    std::pair<int, int> at;
    ASSERT_TRUE(WaitUntil([&] {
      at = Pointer();
      return at.first > main[0] && at.first < main[0] + main[2] / 2 && at.second > main[1] &&
             at.second < main[1] + main[3] / 2;
    }, 10)) << "the pointer at " << at.first << "," << at.second;
    Xdo({"click", "1"});
    // The symbol's bars on the label, right of and below the pointer where
    // the field was placed.
    auto barsOnLabel = [&] {
      const std::vector<uint32_t> screen = server.Screenshot();
      int dark = 0;
      for (int y = at.second; y < at.second + 120; ++y)
        for (int x = at.first; x < at.first + 300; ++x) dark += apptest::Pixel(screen, x, y) == 0 ? 1 : 0;
      return dark;
    };
    EXPECT_TRUE(WaitUntil([&] { return barsOnLabel() > 3000; }, 20)) << barsOnLabel() << " dark pixels";
    Picture("new_user_field_placed");
  }
  Quit(designer);
}

}  // namespace
