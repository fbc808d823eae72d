// The designer under a new user's hands, in the real program on its own X
// server with a window manager, driven by xdotool: the Add Barcode tool's
// sheet after a stray click on the window behind it, and where the new field
// lands after the sheet's OK; a new user's whole journey from a new layout
// to the layout saved, closed and opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "barcode/request/symbology.h"
#include "document/file/layout_file.h"
#include "document/layout/unit_values.h"
#include "fields/model/field_kinds.h"
#include "program_x11_fixture.h"
#include "screen_pixels.h"
#include "screen_symbols.h"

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
    ASSERT_NO_FATAL_FAILURE(MenuCommand("Tavrendel", "alt+l", "b"));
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
  // The data box of the open barcode sheet placed at `sheet` clicked and
  // `data` typed in it; the box's column and run, for the controls above it.
  apptest::WhiteRun TypeBarcodeData(const std::vector<long>& sheet, const std::string& data, int* column) {
    *column = static_cast<int>(sheet[0] + 60);
    const apptest::WhiteRun box =
        apptest::TallestWhiteRun(server.Screenshot(), *column, static_cast<int>(sheet[1] + sheet[3] / 3),
                                 static_cast<int>(sheet[1] + sheet[3] - 40));
    EXPECT_GT(box.length, 40) << "the data box";
    ClickAt(*column, box.top + 10);
    Xdo({"type", "--delay", "20", data});
    return box;
  }
  // The symbology list at the top of the barcode sheet's page (its place
  // from the page's template: 346 dots above the data box's lower edge, 140
  // right of the box's column) opened, and the entry `keys` reach chosen.
  void ChooseSymbology(int column, const apptest::WhiteRun& data, const std::vector<std::string>& keys) {
    ClickAt(column + 140, data.top + data.length - 346);
    for (const std::string& key : keys) Xdo({"key", key});
    Xdo({"key", "Return"});
  }
  // Dark pixels in a box of the screen.
  int DarkIn(int left, int top, int right, int bottom) {
    const std::vector<uint32_t> screen = server.Screenshot();
    int dark = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) dark += apptest::Pixel(screen, x, y) == 0 ? 1 : 0;
    return dark;
  }
  // A key to the window named `window`, once it is active.
  void KeyTo(const std::string& window, const std::string& key) {
    Xdo({"windowactivate", "--sync", WindowNamed(window)});
    Xdo({"key", "--clearmodifiers", key});
  }
  // A menu of the window named `window` opened with `menuKey` and the
  // command `itemKey` picks in it; the menu waited for to open and close.
  void MenuCommand(const std::string& window, const std::string& menuKey, const std::string& itemKey) {
    // The menu is one more shown window of the program's (and the command
    // may show another as the menu goes).
    auto shown = [&] {
      std::string out;
      server.Run({"xdotool", "search", "--onlyvisible", "--class", "Tavrendel"}, &out);
      std::istringstream lines(out);
      std::set<std::string> ids;
      for (std::string id; std::getline(lines, id);) ids.insert(id);
      return ids;
    };
    const std::set<std::string> before = shown();
    std::string menu;
    KeyTo(window, menuKey);
    ASSERT_TRUE(WaitUntil([&] {
      for (const std::string& id : shown())
        if (!before.count(id)) menu = id;
      return !menu.empty();
    }, 10)) << menuKey << " opens its menu";
    Xdo({"key", itemKey});
    ASSERT_TRUE(WaitUntil([&] { return !shown().count(menu); }, 10)) << itemKey << " picks a command";
  }
  // Waits for the pointer to come onto the label, in the upper left quarter
  // of the main window placed at `main` (where the designer puts it as a
  // new field starts following it); *at gets where it is.
  bool PointerOnLabel(const std::vector<long>& main, std::pair<int, int>* at) {
    return WaitUntil([&] {
      *at = Pointer();
      return at->first > main[0] && at->first < main[0] + main[2] / 2 && at->second > main[1] &&
             at->second < main[1] + main[3] / 2;
    }, 10);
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
// pointer is then places the field on the label, wherever the pointer was
// when OK was given: on the button, below the label, when OK is clicked;
// at the screen's far corner when Return is typed (each on a new layout).
TEST_F(NewUserX11, NewFieldIsPlacedOnTheLabel) {
  ASSERT_TRUE(server.Running());
  struct Case {
    const char* name;
    bool mouseOk;  // OK clicked, else Return typed with the pointer left far away
  };
  static constexpr Case kCases[] = {{"ok_clicked", true}, {"return_typed", false}};
  std::vector<long> main;
  const pid_t designer = StartWithNewLayout(&main);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (&c != kCases) {
      KeyTo("Tavrendel", "ctrl+n");
      ASSERT_TRUE(WaitUntil([&] { return !WindowNamed("Layout2").empty(); }, 20)) << "a second new layout";
      Settle();
    }
    std::vector<long> sheet;
    ASSERT_NO_FATAL_FAILURE(OpenBarcodeSheet(&sheet));
    int column = 0;
    TypeBarcodeData(sheet, "NEW USER 1", &column);
    if (c.mouseOk) {
      ASSERT_NO_FATAL_FAILURE(PressSheetOk(sheet, "Barcode Setup"));
    } else {
      // (Return in the data box is a new line: Shift+Tab goes back to the
      // source list, where it gives the default button, OK.)
      Xdo({"mousemove", "--sync", std::to_string(kScreenWidth - 4), std::to_string(kScreenHeight - 4)});
      Xdo({"key", "shift+Tab"});
      Picture(std::string("new_user_field_return_") + c.name);
      Xdo({"key", "Return"});
      ASSERT_TRUE(WaitUntil([&] { return WindowNamed("Barcode Setup").empty(); }, 20)) << "the sheet closed with Return";
    }
    // The pointer is on the label, near its top left corner.
    std::pair<int, int> at;
    ASSERT_TRUE(PointerOnLabel(main, &at)) << "the pointer at " << at.first << "," << at.second;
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
    Picture(std::string("new_user_field_placed_") + c.name);
  }
  Quit(designer);
}

// A new layout from nothing, as a new user makes it: the label's size from
// Options > "Barcode Layout Setup...", a Code 128 and a QR Code from Add
// Barcode, a box and a line drawn with the mouse; the line undone, redone and
// deleted; the box moved and made larger; Save As, the layout closed and
// opened again. The symbols are read
// from the screen by zxing-cpp before and after, and the file holds what was
// made.
TEST_F(NewUserX11, JourneyFromNewLayoutToReopenedFile) {
  ASSERT_TRUE(server.Running());
  constexpr const char* kCode128 = "JOURNEY-128";
  constexpr const char* kQr = "JOURNEY QR CODE";
  constexpr int kLabelWidth = 4500, kLabelHeight = 2750;  // thousandths of an inch
  constexpr int kW = kScreenWidth, kH = kScreenHeight;
  std::vector<long> main;
  const pid_t designer = StartWithNewLayout(&main);

  // The label's size: Options > Barcode Layout Setup..., the width box has
  // the focus, Tab goes to the height; typed in the layout's unit.
  CLabelSetup defaults;
  defaults.LoadDefaults();
  ASSERT_TRUE(defaults.labelWidth != kLabelWidth && defaults.labelHeight != kLabelHeight);
  const double factor = UnitFactor(defaults.DefaultUnits);
  ASSERT_NO_FATAL_FAILURE(MenuCommand("Tavrendel", "alt+o", "b"));
  ASSERT_TRUE(WaitForWindow("Barcode Layout Setup"));
  for (const int size : {kLabelWidth, kLabelHeight}) {
    char typed[32];
    std::snprintf(typed, sizeof typed, "%.3f", size * factor);
    Xdo({"key", "End"});
    for (int i = 0; i < 12; ++i) Xdo({"key", "BackSpace"});
    Xdo({"type", "--delay", "20", typed});
    if (size == kLabelWidth) Xdo({"key", "Tab"});
  }
  Picture("journey_1_label_size");
  Xdo({"key", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return WindowNamed("Barcode Layout Setup").empty(); }, 20));

  // A Code 128 (the symbology list's fifth entry; the tool starts at Code
  // 39): OK puts the pointer on the label near its top left, a click there
  // places the field.
  std::vector<long> sheet;
  int column = 0;
  ASSERT_NO_FATAL_FAILURE(OpenBarcodeSheet(&sheet));
  const apptest::WhiteRun code128Data = TypeBarcodeData(sheet, kCode128, &column);
  ChooseSymbology(column, code128Data, {"Home", "Down", "Down", "Down", "Down"});
  Picture("journey_2_code128_chosen");
  ASSERT_NO_FATAL_FAILURE(PressSheetOk(sheet, "Barcode Setup"));
  std::pair<int, int> at;
  ASSERT_TRUE(PointerOnLabel(main, &at)) << "the pointer at " << at.first << "," << at.second;
  Xdo({"click", "1"});
  apptest::Found code128;
  const bool code128Drawn = WaitUntil([&] {
    return (code128 = apptest::ReadScreenSymbol(server.Screenshot(), kW, kH, ZXing::BarcodeFormat::Code128, kCode128))
        .valid;
  }, 20);
  Picture("journey_2_code128");
  ASSERT_TRUE(code128Drawn) << "the Code 128 is drawn";

  // A QR Code (the symbology list's last entry), placed right of the Code
  // 128.
  ASSERT_NO_FATAL_FAILURE(OpenBarcodeSheet(&sheet));
  const apptest::WhiteRun qrData = TypeBarcodeData(sheet, kQr, &column);
  ChooseSymbology(column, qrData, {"End"});
  Picture("journey_3_qr_chosen");
  Xdo({"key", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return WindowNamed("Barcode Setup").empty(); }, 20));
  ClickAt(code128.right + 60, code128.top);
  apptest::Found qr;
  const bool qrDrawn = WaitUntil([&] {
    return (qr = apptest::ReadScreenSymbol(server.Screenshot(), kW, kH, ZXing::BarcodeFormat::QRCode, kQr)).valid;
  }, 20);
  Picture("journey_4_qr");
  ASSERT_TRUE(qrDrawn) << "the QR Code is drawn";

  // A box and a line below the symbols, each from the Layout menu and drawn
  // with the mouse.
  const int below = std::max(code128.bottom, qr.bottom) + 40;
  ASSERT_NO_FATAL_FAILURE(MenuCommand("Tavrendel", "alt+l", "x"));
  Drag(at.first, below, at.first + 120, below + 60);
  ASSERT_TRUE(WaitUntil([&] { return DarkIn(at.first - 5, below - 5, at.first + 125, below + 65) > 300; }, 20))
      << "the box is drawn";
  ASSERT_NO_FATAL_FAILURE(MenuCommand("Tavrendel", "alt+l", "l"));
  const int lineY = below + 30, lineLeft = at.first + 200, lineRight = at.first + 360;
  Drag(lineLeft, lineY, lineRight, lineY);
  auto lineDark = [&] { return DarkIn(lineLeft + 20, lineY - 3, lineRight - 20, lineY + 4); };
  ASSERT_TRUE(WaitUntil([&] { return lineDark() > 100; }, 20)) << "the line is drawn";
  Picture("journey_5_box_and_line");

  // Undo takes the line away, Redo brings it back, Delete removes it.
  KeyTo("Tavrendel", "ctrl+z");
  EXPECT_TRUE(WaitUntil([&] { return lineDark() == 0; }, 20)) << "Undo took the line away";
  Picture("journey_6_undone");
  KeyTo("Tavrendel", "ctrl+y");
  EXPECT_TRUE(WaitUntil([&] { return lineDark() > 100; }, 20)) << "Redo brought the line back";
  ClickAt((lineLeft + lineRight) / 2, lineY);
  KeyTo("Tavrendel", "Delete");
  EXPECT_TRUE(WaitUntil([&] { return lineDark() == 0; }, 20)) << "Delete removed the line";
  Picture("journey_7_deleted");

  // The box moved: its top edge pressed between two handles and dragged 100
  // dots right; then made larger from its lower right handle.
  Drag(at.first + 30, below, at.first + 130, below);
  EXPECT_TRUE(WaitUntil([&] {
    return DarkIn(at.first - 5, below + 8, at.first + 60, below + 52) == 0 &&
           DarkIn(at.first + 95, below - 5, at.first + 225, below + 65) > 300;
  }, 20)) << "the box moved";
  Picture("journey_8_moved");
  Drag(at.first + 220, below + 60, at.first + 260, below + 100);
  EXPECT_TRUE(WaitUntil([&] { return DarkIn(at.first + 240, below + 90, at.first + 265, below + 105) > 20; }, 20))
      << "the box grew";
  Picture("journey_9_resized");

  // Save As, through the program's save dialog.
  const std::string file = temp / "journey.bcd";
  ASSERT_NO_FATAL_FAILURE(MenuCommand("Tavrendel", "alt+f", "a"));
  ASSERT_TRUE(WaitForWindow("Save As"));
  Xdo({"type", "--delay", "20", file});
  Xdo({"key", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(file); }, 20));
  ASSERT_TRUE(WaitForWindow("journey"));

  // Closed, then opened again through the running program.
  ASSERT_NO_FATAL_FAILURE(MenuCommand("Tavrendel", "alt+f", "c"));
  ASSERT_TRUE(WaitUntil([&] { return WindowNamed("journey").empty(); }, 20)) << "the layout closed";
  Picture("journey_10_closed");
  EXPECT_EQ(runner.Run({file}), 0);
  ASSERT_TRUE(WaitForWindow("journey"));
  Picture("journey_11_reopened");
  // Its window opens smaller, the symbols too small to read from the
  // screen: View > Zoom In, a step at a time, until both read again.
  auto bothRead = [&] {
    const std::vector<uint32_t> screen = server.Screenshot();
    return apptest::ReadScreenSymbol(screen, kW, kH, ZXing::BarcodeFormat::Code128, kCode128).valid &&
           apptest::ReadScreenSymbol(screen, kW, kH, ZXing::BarcodeFormat::QRCode, kQr).valid;
  };
  bool read = false;
  for (int zoom = 0; zoom < 8 && !read; ++zoom) {
    ASSERT_NO_FATAL_FAILURE(MenuCommand("journey", "alt+v", "i"));
    read = WaitUntil(bothRead, 2);
  }
  EXPECT_TRUE(read) << "both symbols drawn again";
  Picture("journey_12_zoomed");
  Quit(designer);

  // The file: the label's size, the two symbols and the box.
  CLabelSetup setup;
  CFieldList fields;
  ASSERT_EQ(LoadLayoutFile(file.c_str(), nullptr, setup, fields, nullptr), 1);
  EXPECT_EQ(setup.labelWidth, kLabelWidth);
  EXPECT_EQ(setup.labelHeight, kLabelHeight);
  ASSERT_EQ(fields.size(), 3u);
  const auto* first = dynamic_cast<const CBarcodeField*>(fields[0].get());
  const auto* second = dynamic_cast<const CBarcodeField*>(fields[1].get());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->symbology, kalvo::CodeOf(kalvo::Symbology::Code128));
  EXPECT_STREQ(first->data.GetData(), kCode128);
  EXPECT_EQ(second->symbology, kalvo::CodeOf(kalvo::Symbology::QrCode));
  EXPECT_STREQ(second->data.GetData(), kQr);
  EXPECT_TRUE(fields[2]->IsKind(FieldKind::kBox));
}

}  // namespace
