// The designer under a new user's hands, in the real program on its own X
// server with a window manager, driven as xdotool drives it: the Add Barcode
// tool's sheet after a stray click on the window behind it, and where the new
// field lands after the sheet's OK; the Layout menu's access keys; shortcuts
// after a command picked from a menu with the keyboard; Save As over another
// layout; and a new user's whole journey, in English and in
// Chinese, from a new layout through a field of each kind and the editing
// commands to the layout saved, closed, opened again and printed to pictures
// and to the PDF queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/frame/frame_ids.h"
#include "barcode/request/symbology.h"
#include "cups_server.h"
#include "datasource/field_sources.h"
#include "document/file/layout_file.h"
#include "document/layout/unit_values.h"
#include "fields/model/field_kinds.h"
#include "one_barcode_layout.h"
#include "program_x11_fixture.h"
#include "screen_pixels.h"
#include "screen_symbols.h"
#include "tests/dialogs/barcode/field_on_label.h"
#include "tests/dialogs/image_sheet_support.h"
#include "tests/print/printed_output.h"

namespace {

using apptest::WaitUntil;

class NewUserX11 : public apptest::ProgramX11Test {
 protected:
  // The program's language, as the profile's AppLanguage gives it: 0
  // English, 1 Simplified Chinese.
  int language = 0;
  // A text of the program's as it shows it: the English text, or its entry
  // in the Chinese language file (there must be one).
  std::string Shown(const std::string& english) const {
    if (language == 0) return english;
    std::ifstream in(std::string(TAV_SOURCE_DIR) + "/ui/lang/Chinese_simp.utf8.ui");
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > english.size() && line.compare(0, english.size(), english) == 0 && line[english.size()] == '=')
        return line.substr(english.size() + 1);
    }
    ADD_FAILURE() << "the Chinese language file has no \"" << english << "\"";
    return english;
  }
  // The keys that reach a command of the layout window's menus from its id:
  // Alt and the access key of the menu that holds it, then the command's
  // own, as the program's compiled menu marks them (a translated menu draws
  // its own texts over the same items).
  static std::pair<std::string, std::string> MenuKeysOf(UINT id) {
    auto keyOf = [](HMENU menu, int position) {
      char text[128] = {};
      ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
      for (const char* c = text; c[0] && c[1]; ++c) {
        if (c[0] != '&') continue;
        if (c[1] != '&') return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c[1]))));
        ++c;
      }
      return std::string();
    };
    HMENU bar = ::LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_LAYOUTMENU));
    std::pair<std::string, std::string> keys;
    for (int i = 0; bar && i < ::GetMenuItemCount(bar) && keys.second.empty(); ++i) {
      HMENU popup = ::GetSubMenu(bar, i);
      for (int j = 0; popup && j < ::GetMenuItemCount(popup); ++j)
        if (::GetMenuItemID(popup, j) == id) keys = {"alt+" + keyOf(bar, i), keyOf(popup, j)};
    }
    if (bar) ::DestroyMenu(bar);
    EXPECT_FALSE(keys.second.empty()) << "command " << id << " has access keys in the layout window's menus";
    return keys;
  }
  // The layout window's menu command `id` picked from the keyboard.
  void Command(UINT id) {
    const auto [menuKey, itemKey] = MenuKeysOf(id);
    ASSERT_NO_FATAL_FAILURE(MenuCommand("Tavrendel", menuKey, itemKey));
  }
  // The designer started with a new layout in its main window; the main
  // window's place (x, y, width, height).
  pid_t StartWithNewLayout(std::vector<long>* main, const std::string& profile = "[Config]\nbFirstTimeRun=0\n") {
    WriteProfile(profile);
    const pid_t designer = runner.Start({});
    EXPECT_TRUE(WaitUntil(MainAnswers));
    EXPECT_TRUE(WaitForWindow("Tavrendel"));
    KeyTo("Tavrendel", "ctrl+n");
    EXPECT_TRUE(WaitForWindow("Layout1"));
    *main = Geometry(WindowNamed("Tavrendel"));
    return designer;
  }
  // Add Barcode from the Layout menu: its sheet opens at once.
  void OpenBarcodeSheet(std::vector<long>* sheet) {
    ASSERT_NO_FATAL_FAILURE(Command(ID_ADD_BARCODE));
    ASSERT_TRUE(WaitForWindow(Shown("Barcode Setup")));
    *sheet = Geometry(WindowNamed(Shown("Barcode Setup")));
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
  // Add Barcode's sheet opened, `data` typed, a symbology chosen in the
  // list at the top of the page (the tool starts at Code 39): the list
  // clicked open (54 to 158 units across, 8 to 20 down in the page; the
  // data-source panel is at (8, 134) in it) and the entry `keys` reach
  // picked. The sheet is left open at *sheet.
  void OpenBarcodeSheetWith(const std::string& data, const std::vector<std::string>& keys,
                            std::vector<long>* sheet) {
    ASSERT_NO_FATAL_FAILURE(OpenBarcodeSheet(sheet));
    const PanelOnScreen panel = FindDataPanel(*sheet);
    TypeIntoDataBox(panel, data);
    const std::pair<int, int> list = panel.At(98, -120);
    ClickAt(list.first, list.second);
    for (const std::string& key : keys) Key(key);
    Key("Return");
  }
  // ... with Code 128, the list's fifth entry.
  void OpenCode128Sheet(const std::string& data, std::vector<long>* sheet) {
    OpenBarcodeSheetWith(data, {"Home", "Down", "Down", "Down", "Down"}, sheet);
  }
  // Save As, through the program's save dialog, to <temp>/<name>.bcd
  // (*file); the layout closed, pictured as `picture`_closed, then opened
  // again through the running program, pictured as `picture`_reopened.
  void SaveAsCloseAndReopen(const std::string& name, const std::string& picture, std::string* file) {
    *file = temp / (name + ".bcd");
    ASSERT_NO_FATAL_FAILURE(Command(ID_FILE_SAVE_LAYOUT_AS));
    const bool asked = WaitForWindow(Shown("Save As"));
    Picture(picture + "_save_as");
    ASSERT_TRUE(asked);
    Xdo({"type", "--delay", "20", *file});
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(*file); }, 20));
    ASSERT_TRUE(WaitForWindow(name));
    ASSERT_NO_FATAL_FAILURE(Command(ID_FILE_CLOSE_LAYOUT));
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed(name).empty(); }, 20)) << "the layout closed";
    Picture(picture + "_closed");
    EXPECT_EQ(runner.Run({*file}), 0);
    ASSERT_TRUE(WaitForWindow(name));
    Picture(picture + "_reopened");
  }
  // Dark pixels in a box of the screen.
  int DarkIn(int left, int top, int right, int bottom) {
    const std::vector<uint32_t> screen = server.Screenshot();
    int dark = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) dark += apptest::Pixel(screen, x, y) == 0 ? 1 : 0;
    return dark;
  }
  // A menu of the window named `window` opened with `menuKey` and the
  // command `itemKey` picks in it; the menu waited for to open and close.
  // The layout the program saved as `file`, read back: it must open, have
  // the label's size and hold `count` fields.
  static void LoadSavedLabel(const std::string& file, int width, int height, size_t count, CLabelSetup* setup,
                             CFieldList* fields) {
    ASSERT_EQ(LoadLayoutFile(file.c_str(), nullptr, *setup, *fields, nullptr), 1);
    EXPECT_EQ(setup->labelWidth, width);
    EXPECT_EQ(setup->labelHeight, height);
    ASSERT_EQ(fields->size(), count);
  }
  void MenuCommand(const std::string& window, const std::string& menuKey, const std::string& itemKey) {
    // The menu is one more shown window of the program's (and the command
    // may show another as the menu goes).
    auto shown = [&] {
      const std::vector<unsigned long> ids = server.WindowsOfClass("Tavrendel");
      return std::set<unsigned long>(ids.begin(), ids.end());
    };
    const std::set<unsigned long> before = shown();
    unsigned long menu = 0;
    KeyTo(window, menuKey);
    ASSERT_TRUE(WaitUntil([&] {
      for (unsigned long id : shown())
        if (!before.count(id)) menu = id;
      return menu != 0;
    }, 10)) << menuKey << " opens its menu";
    Xdo({"key", itemKey});
    ASSERT_TRUE(WaitUntil([&] { return !shown().count(menu); }, 10)) << itemKey << " picks a command";
    // The menu is gone once its command is posted; the command is carried
    // out when the program gets to it, and the next input must come after.
    Settle();
  }
  // Waits for the pointer to come onto the label, in the upper left quarter
  // of the main window placed at `main` (where the designer puts it as a
  // new field starts following it); *at gets where it is. The pointer may
  // already lie there before the designer moves it (a sheet's controls over
  // that quarter): the program first carries out what closed the sheet.
  bool PointerOnLabel(const std::vector<long>& main, std::pair<int, int>* at) {
    Settle();
    return WaitUntil([&] {
      *at = server.Pointer();
      return at->first > main[0] && at->first < main[0] + main[2] / 2 && at->second > main[1] &&
             at->second < main[1] + main[3] / 2;
    }, 10);
  }
  // The label's size through Options > Barcode Layout Setup...: the width
  // box has the focus, Tab goes to the height; typed in the layout's unit
  // (both differ from the defaults); the screen pictured as `picture`.
  void SetLabelSize(int width, int height, const std::string& picture) {
    CLabelSetup defaults;
    defaults.LoadDefaults();
    ASSERT_TRUE(defaults.labelWidth != width && defaults.labelHeight != height);
    const double factor = UnitFactor(defaults.DefaultUnits);
    ASSERT_NO_FATAL_FAILURE(Command(ID_LAYOUT_SETUP));
    const std::string dialog = Shown("Barcode Layout Setup");
    ASSERT_TRUE(WaitForWindow(dialog));
    for (const int size : {width, height}) {
      char typed[32];
      std::snprintf(typed, sizeof typed, "%.3f", size * factor);
      Xdo({"key", "End"});
      for (int i = 0; i < 12; ++i) Xdo({"key", "BackSpace"});
      Xdo({"type", "--delay", "20", typed});
      if (size == width) Xdo({"key", "Tab"});
    }
    Picture(picture);
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed(dialog).empty(); }, 20));
  }
  // Layout > Set Target DPI or Printer..., Select A Printer... (10 to 120
  // units across, 54 to 68 down in the 250 x 96 dialog), the print queue
  // `queue` chosen in the list of printers by typing its first letter (no
  // other queue of the print server starts with it), Return for the list's
  // OK, the first dialog's OK (136 to 186, 76 to 90) clicked; the screen
  // pictured as `picture`. The printer is the program's last chosen.
  void ChoosePrinter(const std::string& queue, const std::string& picture) {
    std::istringstream lines(cups_test::Run("lpstat -e"));
    int starting = 0;
    for (std::string name; std::getline(lines, name);) starting += name[0] == queue[0] ? 1 : 0;
    ASSERT_EQ(starting, 1) << "one queue of the print server starts with " << queue[0];
    ASSERT_NO_FATAL_FAILURE(Command(ID_SET_TARGET_DPI));
    const std::string dpiDialog = Shown("Specify DPI or Printer"), chooser = Shown("Choose Printer");
    ASSERT_TRUE(WaitForWindow(dpiDialog));
    const std::vector<long> place = Geometry(WindowNamed(dpiDialog));
    const std::pair<int, int> select = DialogAt(place, 250, 96, 65, 61);
    ClickAt(select.first, select.second);
    ASSERT_TRUE(WaitForWindow(chooser));
    Xdo({"type", std::string(1, queue[0])});
    Picture(picture + "_list");
    Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed(chooser).empty(); }, 20)) << "the list closed with OK";
    Picture(picture);
    const std::pair<int, int> ok = DialogAt(place, 250, 96, 161, 83);
    ClickAt(ok.first, ok.second);
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed(dpiDialog).empty(); }, 20)) << "the dialog closed with OK";
    EXPECT_EQ(Config("lastPrinter"), queue);
  }
  // After a sheet's OK the new field follows the pointer, which the designer
  // puts on the label: the pointer waited for there, then the field placed
  // with a click at (x, y).
  void PlaceFieldAt(const std::vector<long>& main, int x, int y) {
    std::pair<int, int> at;
    ASSERT_TRUE(PointerOnLabel(main, &at)) << "the pointer at " << at.first << "," << at.second;
    ClickAt(x, y);
  }
  // A field sheet's data-source panel on the screen, found from its data
  // box (260 x 60 units at (0, 32) in the panel), the tallest white run down
  // a column near the sheet's left edge: the panel's units in pixels.
  struct PanelOnScreen {
    int left = 0, top = 0;
    double unitX = 0, unitY = 0;
    std::pair<int, int> At(double x, double y) const {
      return {static_cast<int>(left + x * unitX), static_cast<int>(top + (y - 32) * unitY)};
    }
  };
  PanelOnScreen FindDataPanel(const std::vector<long>& sheet) {
    const std::vector<uint32_t> screen = server.Screenshot();
    const int column = static_cast<int>(sheet[0] + 60);
    const apptest::WhiteRun box = apptest::TallestWhiteRun(
        screen, column, static_cast<int>(sheet[1] + sheet[3] / 3), static_cast<int>(sheet[1] + sheet[3] - 40));
    EXPECT_GT(box.length, 40) << "the data box";
    const int row = box.top + box.length / 2;
    int left = column, right = column;
    while (left > 0 && apptest::White(screen, left - 1, row)) --left;
    while (right + 1 < kScreenWidth && apptest::White(screen, right + 1, row)) ++right;
    return {left, box.top, (right - left + 1) / 260.0, box.length / 60.0};
  }
  // The panel's data box cleared and `data` typed into it.
  void TypeIntoDataBox(const PanelOnScreen& panel, const std::string& data) {
    const std::pair<int, int> box = panel.At(130, 40);
    ClickAt(box.first, box.second);
    Key("ctrl+End");
    Key("ctrl+shift+Home");
    Key("Delete");
    Xdo({"type", "--delay", "20", data});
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

// The Layout menu's commands under their access keys, as a keyboard user
// gives them: Alt+L then B is Add Barcode (Border Setup shared its B and
// opened instead), O is Border Setup, and S is Set Target DPI or Printer...
// (which had no key); each opens its own window, closed again by Escape.
TEST_F(NewUserX11, LayoutMenuAccessKeysGiveTheirOwnCommands) {
  ASSERT_TRUE(server.Running());
  struct Case {
    const char* key;     // pressed in the open Layout menu
    const char* window;  // the title of the window its command opens
  };
  static constexpr Case kCases[] = {{"b", "Barcode Setup"}, {"o", "Border Setup"}, {"s", "Specify DPI or Printer"}};
  std::vector<long> main;
  const pid_t designer = StartWithNewLayout(&main);
  const std::string mainName = ActiveName();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.window);
    ASSERT_NO_FATAL_FAILURE(MenuCommand("Tavrendel", "alt+l", c.key));
    std::string opened;
    EXPECT_TRUE(WaitUntil([&] { return !(opened = ActiveName()).empty() && opened != mainName; }, 20))
        << "a window opens";
    Picture(std::string("layout_menu_key_") + c.key);
    EXPECT_EQ(opened, c.window);
    Key("Escape");
    ASSERT_TRUE(WaitForActive(mainName)) << opened << " closed by Escape";
  }
  Quit(designer);
}

// Save As over another layout keeps that layout's file as its backup
// (".010" beside it) and the file then holds the layout saved; Save of the
// layout's own file afterwards makes no backup of its own, so the backup is
// still the other layout's file (SaveAndQuit checks it).
TEST_F(NewUserX11, SaveAsOverAnotherLayoutKeepsItsBackupSaveMakesNone) {
  ASSERT_TRUE(server.Running());
  WriteProfile("[Config]\nbFirstTimeRun=0\n");
  const std::string mine = temp / "mine.bcd", other = temp / "other.bcd";
  ASSERT_TRUE(WriteReadableCode128Layout(mine, "MINE-128"));
  ASSERT_TRUE(WriteReadableCode128Layout(other, "OTHER-128"));
  const std::string otherBytes = apptest::ReadFile(other);
  const pid_t designer = runner.Start({mine});
  ASSERT_TRUE(WaitUntil(MainAnswers));
  ASSERT_TRUE(WaitForWindow("mine"));

  // Save As, the other layout's path typed over the name proposed; the
  // question whether to overwrite it answered with its default, Yes.
  ASSERT_NO_FATAL_FAILURE(MenuCommand("Tavrendel", "alt+f", "a"));
  ASSERT_TRUE(WaitForWindow("Save As"));
  Key("End");
  Key("shift+Home");
  Xdo({"type", "--delay", "20", other});
  Key("Return");
  ASSERT_TRUE(WaitUntil([&] {
    const std::string active = ActiveName();
    return !active.empty() && active != "Save As" && !WindowNamed("Save As").empty();
  }, 20)) << "the question whether to overwrite";
  Picture("save_as_1_overwrite");
  Key("Return");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(other + ".010") && !WindowNamed("other").empty(); }, 20))
      << "the other layout's backup";
  Picture("save_as_2_saved");
  EXPECT_TRUE(apptest::ReadFile(other + ".010") == otherBytes) << "the backup is the file Save As replaced";
  {
    SavedLayout<CBarcodeField> saved;
    ASSERT_NO_FATAL_FAILURE(LoadSavedField(other, &saved));
    EXPECT_STREQ(saved.field->data.GetData(), "MINE-128");
  }
  ASSERT_NO_FATAL_FAILURE(SaveAndQuit("other", other, designer));
  SavedLayout<CBarcodeField> saved;
  ASSERT_NO_FATAL_FAILURE(LoadSavedField(other, &saved));
  EXPECT_STREQ(saved.field->data.GetData(), "MINE-128");
}

// A keyboard user goes on with shortcuts after a command picked from a menu
// with the keyboard (Alt and the menu's access key, then the command's): the
// keys after it go to the layout as before the menu opened, with no click
// in between. A line drawn on a new layout is the field the keys work on.
TEST_F(NewUserX11, ShortcutsWorkAfterAKeyboardMenuCommand) {
  ASSERT_TRUE(server.Running());
  std::vector<long> main;
  const pid_t designer = StartWithNewLayout(&main);
  const int lineY = static_cast<int>(main[1] + main[3] * 3 / 10);
  const int lineLeft = static_cast<int>(main[0] + main[2] / 10), lineRight = lineLeft + 160;
  ASSERT_NO_FATAL_FAILURE(Command(ID_ADD_LINE));
  Drag(lineLeft, lineY, lineRight, lineY);
  auto lineDark = [&] { return DarkIn(lineLeft + 20, lineY - 3, lineRight - 20, lineY + 4); };
  ASSERT_TRUE(WaitUntil([&] { return lineDark() > 100; }, 20)) << "the line is drawn";
  Picture("menu_keys_1_line");

  // Undo from the Edit menu, then Ctrl+Y; Redo from the menu, then Ctrl+Z
  // (and Ctrl+Y to have the line back).
  ASSERT_NO_FATAL_FAILURE(Command(ID_EDIT_UNDO_LAYOUT));
  ASSERT_TRUE(WaitUntil([&] { return lineDark() == 0; }, 20)) << "Undo from the menu took the line away";
  Key("ctrl+y");
  const bool redone = WaitUntil([&] { return lineDark() > 100; }, 20);
  Picture("menu_keys_2_ctrl_y_after_menu_undo");
  EXPECT_TRUE(redone) << "Ctrl+Y after Undo from the menu brought the line back";
  if (!redone) ASSERT_NO_FATAL_FAILURE(Command(ID_EDIT_REDO_LAYOUT));
  ASSERT_NO_FATAL_FAILURE(Command(ID_EDIT_UNDO_LAYOUT));
  ASSERT_TRUE(WaitUntil([&] { return lineDark() == 0; }, 20)) << "Undo from the menu again";
  ASSERT_NO_FATAL_FAILURE(Command(ID_EDIT_REDO_LAYOUT));
  ASSERT_TRUE(WaitUntil([&] { return lineDark() > 100; }, 20)) << "Redo from the menu";
  Key("ctrl+z");
  EXPECT_TRUE(WaitUntil([&] { return lineDark() == 0; }, 20)) << "Ctrl+Z after Redo from the menu";
  Key("ctrl+y");
  ASSERT_TRUE(WaitUntil([&] { return lineDark() > 100; }, 20)) << "Ctrl+Y brought the line back";

  // The line selected with a click, copied from the Edit menu, then moved
  // right with the arrow key: its right end (and its handles) go right.
  ClickAt((lineLeft + lineRight) / 2, lineY);
  auto rightEnd = [&] {
    const std::vector<uint32_t> screen = server.Screenshot();
    int right = 0;
    for (int y = lineY - 1; y <= lineY + 1; ++y)
      for (int x = lineLeft; x < lineRight + 200; ++x)
        if (apptest::Pixel(screen, x, y) == 0) right = std::max(right, x);
    return right;
  };
  const int endBefore = rightEnd();
  ASSERT_NO_FATAL_FAILURE(Command(ID_EDIT_COPY_FIELDS));
  Key("Right", 3);
  const bool moved = WaitUntil([&] { return rightEnd() > endBefore; }, 20);
  Picture("menu_keys_3_arrows_after_menu_copy");
  EXPECT_TRUE(moved) << "the arrow key after Copy from the menu moved the line (its end at " << endBefore << ")";

  // Ctrl+S after a menu command: the new layout asks for its name.
  ASSERT_NO_FATAL_FAILURE(Command(ID_EDIT_COPY_FIELDS));
  Key("ctrl+s");
  const bool asked = WaitUntil([&] { return !WindowNamed("Save As").empty(); }, 20);
  Picture("menu_keys_4_ctrl_s_after_menu_copy");
  EXPECT_TRUE(asked) << "Ctrl+S after Copy from the menu asked where to save";
  if (asked) {
    Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return WindowNamed("Save As").empty(); }, 20));
  }
  Quit(designer);
}

// The box around the black pixels of the screen inside `area`; empty when
// there are none.
RECT InkBox(const std::vector<uint32_t>& screen, const RECT& area) {
  RECT ink{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (apptest::Pixel(screen, x, y) == 0)
        ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x + 1),
               std::max<LONG>(ink.bottom, y + 1)};
  return ink.right > ink.left ? ink : RECT{};
}

// A field's place on a printed label of `dpi` dots per inch.
RECT DotsOnLabel(const CField& f, int dpi) {
  const auto dots = [dpi](int mils) { return static_cast<LONG>(static_cast<int64_t>(mils) * dpi / 1000); };
  return {dots(f.offset.x), dots(f.offset.y), dots(f.offset.x + f.width), dots(f.offset.y + f.height)};
}

// The ink inside a box of the page, cut to the box around it: 1 dark, 0
// light; empty when the box holds none.
std::vector<std::vector<uint8_t>> InkIn(const print_test::GreyPage& page, const RECT& box) {
  RECT ink{box.right, box.bottom, box.left - 1, box.top - 1};
  for (int y = std::max<int>(0, box.top); y < std::min<int>(page.height, box.bottom); ++y)
    for (int x = std::max<int>(0, box.left); x < std::min<int>(page.width, box.right); ++x)
      if (page.Black(x, y))
        ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x),
               std::max<LONG>(ink.bottom, y)};
  std::vector<std::vector<uint8_t>> rows;
  for (int y = ink.top; y <= ink.bottom; ++y) {
    rows.emplace_back();
    for (int x = ink.left; x <= ink.right; ++x) rows.back().push_back(page.Black(x, y) ? 1 : 0);
  }
  return rows;
}

// The share of dark pixels in a box of the page (-1 when the box is off
// the page).
double DarkShare(const print_test::GreyPage& page, const RECT& box) {
  if (box.left < 0 || box.top < 0 || box.right > page.width || box.bottom > page.height) return -1;
  int dark = 0, all = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x, ++all) dark += page.Black(x, y) ? 1 : 0;
  return all ? static_cast<double>(dark) / all : -1;
}

// Today in the Date field's "dd/mm/yy", from the test's own clock.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%d/%m/%y", &local);
  return text;
}

// A new user's whole journey, in the program's language: a new layout, the
// label's size through Options > "Barcode Layout Setup...", the PDF queue
// chosen through Layout > "Set Target DPI or Printer...", then through the
// Layout menu, the sheets, the keyboard and the mouse a Code 128 of typed
// data, a Code 128 that counts (start and step), a QR Code, a text typed with
// today's date, a text switched to the Date source ("dd/mm/yy"), a box and a
// line drawn with the mouse, the line undone, redone and deleted, the box
// moved and made larger, a picture from a PNG file; Save As, the layout
// closed and opened again, zoomed in until zxing-cpp reads every symbol off
// the screen and out again; three labels printed to pictures and three to
// the PDF queue. The file holds what was made; every printed symbol reads as
// the test works it out (the count from its start and step), the Date field
// prints what the typed date prints, the box is a frame where the file puts
// it, and the picture's two halves are under its box.
struct JourneyLanguage {
  const char* name;  // in the pictures' and the layouts' names
  int profile;       // the profile's AppLanguage
};
constexpr JourneyLanguage kJourneyLanguages[] = {{"english", 0}, {"chinese", 1}};

class WholeJourneyX11 : public NewUserX11, public ::testing::WithParamInterface<JourneyLanguage> {};

TEST_P(WholeJourneyX11, NewLayoutThroughEveryFieldAndEditToPrintedLabels) {
  ASSERT_TRUE(server.Running());
  ASSERT_FALSE(cups_test::ServerFolder().empty());
  namespace fs = std::filesystem;
  language = GetParam().profile;
  const std::string name = std::string("journey_") + GetParam().name;
  auto step = [&](const std::string& what) { return name + "_" + what; };
  constexpr const char* kCode128 = "JOURNEY-128";
  constexpr const char* kQr = "JOURNEY QR CODE";
  constexpr int kStart = 100, kStep = 5;  // the counting symbol's first value and step
  constexpr int kLabelWidth = 4500, kLabelHeight = 3000;  // thousandths of an inch
  constexpr int kW = kScreenWidth;
  constexpr uint32_t kBlue = 0x0000FF, kYellow = 0xFFFF00;
  const std::string today = Today();
  const std::string png = temp / "halves.png";
  imagesheettest::DrawPicture(png, 320, 200, "xc:'#ffff00' -fill '#0000ff' -draw 'rectangle 0,0 159,199'");
  ASSERT_TRUE(fs::exists(png));

  std::vector<long> main;
  const pid_t designer = StartWithNewLayout(
      &main, "[Config]\nbFirstTimeRun=0\nPrint2ImageFileType=2\nAppLanguage=" + std::to_string(language) + "\n");
  ASSERT_NO_FATAL_FAILURE(SetLabelSize(kLabelWidth, kLabelHeight, step("01_label_size")));
  ASSERT_NO_FATAL_FAILURE(ChoosePrinter("pdf", step("02_printer")));

  // The Code 128 of typed data, where the pointer was put.
  std::vector<long> sheet;
  ASSERT_NO_FATAL_FAILURE(OpenCode128Sheet(kCode128, &sheet));
  Picture(step("03_code128_sheet"));
  ASSERT_NO_FATAL_FAILURE(PressSheetOk(sheet, Shown("Barcode Setup")));
  std::pair<int, int> at;
  ASSERT_TRUE(PointerOnLabel(main, &at));
  Xdo({"click", "1"});
  // At the printer's 600 dots per inch the bars are too fine to read at the
  // first zoom: the symbols are read zoomed in, further down; here the
  // field's ink right of and below the pointer is waited for.
  RECT fixed{};
  const bool fixedDrawn = WaitUntil([&] {
    fixed = InkBox(server.Screenshot(), {at.first, at.second, at.first + 700, at.second + 250});
    return fixed.right - fixed.left > 150;
  }, 20);
  Picture(step("03_code128"));
  ASSERT_TRUE(fixedDrawn) << "the Code 128";

  // The counting Code 128: its first value typed as its data, its step in
  // Increment (46 to 82 units across, 18 to 6 above the panel).
  const std::string first = std::to_string(kStart);
  ASSERT_NO_FATAL_FAILURE(OpenCode128Sheet(first, &sheet));
  const std::pair<int, int> increment = FindDataPanel(sheet).At(64, -12);
  ClickAt(increment.first, increment.second);
  Key("End");
  Key("BackSpace", 6);
  Xdo({"type", "--delay", "20", std::to_string(kStep)});
  Picture(step("04_counter_sheet"));
  ASSERT_NO_FATAL_FAILURE(PressSheetOk(sheet, Shown("Barcode Setup")));
  ASSERT_NO_FATAL_FAILURE(PlaceFieldAt(main, fixed.right + 60, at.second));
  RECT counter{};
  ASSERT_TRUE(WaitUntil([&] {
    counter = InkBox(server.Screenshot(), {fixed.right + 60, at.second, fixed.right + 500, at.second + 250});
    return counter.right - counter.left > 40;
  }, 20)) << "the counting Code 128";

  // The QR Code (the symbology list's last entry), right of the count.
  ASSERT_NO_FATAL_FAILURE(OpenBarcodeSheetWith(kQr, {"End"}, &sheet));
  Picture(step("05_qr_sheet"));
  ASSERT_NO_FATAL_FAILURE(PressSheetOk(sheet, Shown("Barcode Setup")));
  ASSERT_NO_FATAL_FAILURE(PlaceFieldAt(main, counter.right + 60, at.second));
  RECT qr{};
  const bool qrDrawn = WaitUntil([&] {
    qr = InkBox(server.Screenshot(), {counter.right + 60, at.second, counter.right + 400, at.second + 250});
    return qr.right - qr.left > 15 && qr.bottom - qr.top > 15;
  }, 20);
  Picture(step("05_barcodes"));
  ASSERT_TRUE(qrDrawn) << "the QR Code";

  // A text typed with today's date, below the symbols (past the human
  // readable lines).
  const int textRow = std::max({fixed.bottom, counter.bottom, qr.bottom}) + 20;
  ASSERT_NO_FATAL_FAILURE(Command(ID_ADD_TEXT));
  ASSERT_TRUE(WaitForWindow(Shown("Text Setup")));
  sheet = Geometry(WindowNamed(Shown("Text Setup")));
  TypeIntoDataBox(FindDataPanel(sheet), today);
  Picture(step("06_text_sheet"));
  ASSERT_NO_FATAL_FAILURE(PressSheetOk(sheet, Shown("Text Setup")));
  ASSERT_NO_FATAL_FAILURE(PlaceFieldAt(main, fixed.left, textRow));
  // The text's small type is drawn smoothed: its ink is dark grey.
  auto inked = [&](int left, int top) {
    const std::vector<uint32_t> screen = server.Screenshot();
    int dark = 0;
    for (int y = top; y < top + 40; ++y)
      for (int x = left; x < left + 200; ++x) dark += apptest::Near(apptest::Pixel(screen, x, y), 0x404040) ? 1 : 0;
    return dark;
  };
  ASSERT_TRUE(WaitUntil([&] { return inked(fixed.left, textRow) > 10; }, 20)) << "the typed date is drawn";

  // A text switched to Date (the source list's last entry but one), in the
  // first format ("dd/mm/yy"), below the counting symbol.
  ASSERT_NO_FATAL_FAILURE(Command(ID_ADD_TEXT));
  ASSERT_TRUE(WaitForWindow(Shown("Text Setup")));
  sheet = Geometry(WindowNamed(Shown("Text Setup")));
  const PanelOnScreen datePanel = FindDataPanel(sheet);
  const std::pair<int, int> source = datePanel.At(127, 8);
  ClickAt(source.first, source.second);
  Key("End");
  Key("Up");
  Key("Return");
  const std::pair<int, int> format = datePanel.At(127, 44);
  ClickAt(format.first, format.second);
  Key("Home");
  Key("Return");
  Picture(step("07_date_sheet"));
  ASSERT_NO_FATAL_FAILURE(PressSheetOk(sheet, Shown("Text Setup")));
  ASSERT_NO_FATAL_FAILURE(PlaceFieldAt(main, counter.left, textRow));
  const bool dateDrawn = WaitUntil([&] { return inked(counter.left, textRow) > 10; }, 20);
  Picture(step("07_texts"));
  ASSERT_TRUE(dateDrawn) << "the date is drawn";

  // A box and a line below the texts, each from the Layout menu and drawn
  // with the mouse.
  const int left = fixed.left, below = textRow + 50;
  ASSERT_NO_FATAL_FAILURE(Command(ID_ADD_BOX));
  Drag(left, below, left + 120, below + 60);
  ASSERT_TRUE(WaitUntil([&] { return DarkIn(left - 5, below - 5, left + 125, below + 65) > 300; }, 20))
      << "the box is drawn";
  ASSERT_NO_FATAL_FAILURE(Command(ID_ADD_LINE));
  const int lineY = below + 30, lineLeft = left + 200, lineRight = left + 360;
  Drag(lineLeft, lineY, lineRight, lineY);
  auto lineDark = [&] { return DarkIn(lineLeft + 20, lineY - 3, lineRight - 20, lineY + 4); };
  ASSERT_TRUE(WaitUntil([&] { return lineDark() > 100; }, 20)) << "the line is drawn";
  Picture(step("08_box_and_line"));

  // Ctrl+Z takes the line away, Ctrl+Y brings it back, Delete removes it.
  KeyTo("Tavrendel", "ctrl+z");
  EXPECT_TRUE(WaitUntil([&] { return lineDark() == 0; }, 20)) << "Undo took the line away";
  Picture(step("09_undone"));
  KeyTo("Tavrendel", "ctrl+y");
  EXPECT_TRUE(WaitUntil([&] { return lineDark() > 100; }, 20)) << "Redo brought the line back";
  ClickAt((lineLeft + lineRight) / 2, lineY);
  KeyTo("Tavrendel", "Delete");
  EXPECT_TRUE(WaitUntil([&] { return lineDark() == 0; }, 20)) << "Delete removed the line";
  Picture(step("10_deleted"));

  // The box moved: its top edge pressed between two handles and dragged 100
  // dots right; then made larger from its lower right handle.
  Drag(left + 30, below, left + 130, below);
  EXPECT_TRUE(WaitUntil([&] {
    return DarkIn(left - 5, below + 8, left + 60, below + 52) == 0 &&
           DarkIn(left + 95, below - 5, left + 225, below + 65) > 300;
  }, 20)) << "the box moved";
  Picture(step("11_moved"));
  Drag(left + 220, below + 60, left + 260, below + 100);
  EXPECT_TRUE(WaitUntil([&] { return DarkIn(left + 240, below + 90, left + 265, below + 105) > 20; }, 20))
      << "the box grew";
  Picture(step("12_resized"));

  // The picture, its file's path typed into the file box (the second white
  // box down a column through the right part of the source list and of the
  // file box), right of the box.
  ASSERT_NO_FATAL_FAILURE(Command(ID_ADD_IMAGE));
  ASSERT_TRUE(WaitForWindow(Shown("Image Setup")));
  sheet = Geometry(WindowNamed(Shown("Image Setup")));
  const int fileColumn = static_cast<int>(sheet[0] + sheet[2] * 6 / 10);
  const std::vector<int> boxes = apptest::WhiteRuns(server.Screenshot(), fileColumn, static_cast<int>(sheet[1]),
                                                    static_cast<int>(sheet[1] + sheet[3] / 2), 12);
  ASSERT_GE(boxes.size(), 2u) << "the data source list and the file box";
  ClickAt(fileColumn, boxes[1] + 6);
  Key("End");
  Key("shift+Home");
  Xdo({"type", "--delay", "20", png});
  Picture(step("13_image_sheet"));
  Key("Return");
  ASSERT_TRUE(WaitUntil([&] { return WindowNamed(Shown("Image Setup")).empty(); }, 20)) << "the sheet closed with OK";
  ASSERT_NO_FATAL_FAILURE(PlaceFieldAt(main, left + 300, below));
  const bool pictureDrawn =
      WaitUntil([&] { return apptest::BoxOf(server.Screenshot(), kBlue, 100).right > 0; }, 20);
  Picture(step("14_all_fields"));
  ASSERT_TRUE(pictureDrawn) << "the picture is drawn";

  // Saved As, closed, opened again.
  std::string file;
  ASSERT_NO_FATAL_FAILURE(SaveAsCloseAndReopen(name, step("15"), &file));

  // The layout's window, opened smaller, fills the main window with Window >
  // Tile; then View > Zoom In, a step at a time, until zxing-cpp has read
  // every symbol off the screen, and the picture's halves show beside each
  // other; then out again as many steps: the picture is drawn smaller.
  ASSERT_NO_FATAL_FAILURE(Command(ID_WINDOW_TILE_LAYOUTS));
  // (The symbols are read inside the main window, both kinds in one pass.)
  std::set<std::string> read;
  auto readOnScreen = [&] {
    const std::vector<uint32_t> screen = server.Screenshot();
    for (const std::string& text :
         apptest::ReadScreenTexts(screen, kW, main, ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::QRCode))
      if (text == kCode128 || text == first || text == kQr) read.insert(text);
    const RECT blue = apptest::BoxOf(screen, kBlue, 100);
    if (blue.right > 0 && apptest::Near(apptest::Pixel(screen, blue.right + 3, (blue.top + blue.bottom) / 2), kYellow))
      read.insert("picture");
    return read.size() == 4;
  };
  // Each step is read once the program has drawn it (a menu command is
  // waited for until the program is idle); the last is waited for.
  int steps = 0;
  bool shown = false;
  for (; steps < 10 && !shown; ++steps) {
    ASSERT_NO_FATAL_FAILURE(Command(ID_ZOOM_IN));
    shown = readOnScreen();
  }
  if (!shown) shown = WaitUntil(readOnScreen, 5);
  Picture(step("16_zoomed_in"));
  EXPECT_TRUE(shown) << "zoomed in " << steps << " steps, read " << read.size() << " of the 3 symbols and the picture";
  const RECT zoomedPicture = apptest::BoxOf(server.Screenshot(), kBlue, 100);
  for (int n = 0; n < steps; ++n) ASSERT_NO_FATAL_FAILURE(Command(ID_ZOOM_OUT));
  EXPECT_TRUE(WaitUntil([&] {
    const RECT blue = apptest::BoxOf(server.Screenshot(), kBlue, 100);
    return blue.right > 0 && blue.right - blue.left < zoomedPicture.right - zoomedPicture.left;
  }, 20)) << "zoomed back out, the picture is drawn smaller";
  Picture(step("17_zoomed_out"));

  // The file holds the seven fields as made, the line gone (read with the
  // services that give a Date field its text, as the program has them).
  InstallDataSourceServices();
  CLabelSetup setup;
  CFieldList fields;
  ASSERT_NO_FATAL_FAILURE(LoadSavedLabel(file, kLabelWidth, kLabelHeight, 7, &setup, &fields));
  EXPECT_STREQ(setup.lastPrinter.GetData(), "pdf");
  const auto* fixedField = dynamic_cast<const CBarcodeField*>(fields[0].get());
  const auto* counterField = dynamic_cast<const CBarcodeField*>(fields[1].get());
  const auto* qrField = dynamic_cast<const CBarcodeField*>(fields[2].get());
  const auto* textField = dynamic_cast<const CTextField*>(fields[3].get());
  const auto* dateField = dynamic_cast<const CTextField*>(fields[4].get());
  const CField* boxField = fields[5].get();
  const auto* imageField = dynamic_cast<const CImageField*>(fields[6].get());
  ASSERT_TRUE(fixedField && counterField && qrField && textField && dateField && imageField);
  EXPECT_EQ(fixedField->symbology, kalvo::CodeOf(kalvo::Symbology::Code128));
  EXPECT_STREQ(fixedField->data.GetData(), kCode128);
  EXPECT_EQ(counterField->symbology, kalvo::CodeOf(kalvo::Symbology::Code128));
  EXPECT_STREQ(counterField->data.GetData(), first.c_str());
  EXPECT_EQ(counterField->increment, kStep);
  EXPECT_EQ(qrField->symbology, kalvo::CodeOf(kalvo::Symbology::QrCode));
  EXPECT_STREQ(qrField->data.GetData(), kQr);
  EXPECT_EQ(dateField->dataSourceType, static_cast<int16_t>(DataSourceType::kDate));
  EXPECT_STREQ(dateField->offsetUnit.GetData(), "dd/mm/yy");
  ASSERT_TRUE(boxField->IsKind(FieldKind::kBox));
  // Drawn 120 by 60 dots on the screen, then 40 by 40 larger: its sides as
  // 160 to 100.
  EXPECT_NEAR(static_cast<double>(boxField->width) / boxField->height, 1.6, 0.15)
      << boxField->width << " by " << boxField->height;
  EXPECT_EQ(std::string(imageField->fileName.GetData()), png);

  // Three labels to pictures: File > Print, Print To Image ticked, the
  // quantity typed, the pictures' folder and name typed when asked.
  const std::string printDialog = Shown(kPrintDialog);
  KeyTo(name, "ctrl+p");
  ASSERT_NO_FATAL_FAILURE(FindPrintDialog(printDialog));
  TickPrintToImage();
  TypePrintQuantity("3");
  Picture(step("18_print_dialog"));
  Key("Return");
  ASSERT_TRUE(WaitForWindow(Shown("Select Folder")));
  const fs::path pictures = TypePicturesName("label", step("19_select_folder"));
  auto printed = [&] {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(pictures, ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  };
  ASSERT_TRUE(WaitUntil([&] { return printed().size() >= 3; }, 60)) << "three pictures are written";
  ASSERT_TRUE(WaitForActive(printDialog)) << "the print dialog is back";

  // Three labels to the PDF queue, the layout's printer: the dialog again,
  // the quantity typed.
  const std::string pdf = cups_test::OutputOf("pdf");
  std::error_code gone;
  fs::remove(pdf, gone);
  Key("Escape");
  ASSERT_TRUE(WaitUntil([&] { return WindowNamed(printDialog).empty(); }, 20));
  KeyTo(name, "ctrl+p");
  ASSERT_NO_FATAL_FAILURE(FindPrintDialog(printDialog));
  TypePrintQuantity("3");
  Picture(step("20_print_to_pdf"));
  Key("Return");
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(pdf); }, 60)) << "the PDF queue gets the job";
  ASSERT_TRUE(cups_test::WaitForOutput("pdf"));
  Key("Escape");
  Quit(designer);

  // Label n (from 0) carries the count's value start + n * step, worked
  // out here.
  auto counted = [&](int n) { return std::to_string(kStart + n * kStep); };
  const std::vector<fs::path> files = printed();
  ASSERT_EQ(files.size(), 3u);
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE("picture " + files[n].filename().string());
    const print_test::GreyPage page = print_test::ReadPictureFile(files[n].string());
    ASSERT_GT(page.width, 0);
    const int dpi = static_cast<int>(std::lround(page.width * 1000.0 / kLabelWidth));
    EXPECT_EQ(dpi, 600) << "the PDF queue's resolution";
    EXPECT_EQ(print_test::SymbolIn(page, DotsOnLabel(*fixedField, dpi), ZXing::BarcodeFormat::Code128), kCode128);
    EXPECT_EQ(print_test::SymbolIn(page, DotsOnLabel(*counterField, dpi), ZXing::BarcodeFormat::Code128), counted(n));
    EXPECT_EQ(print_test::SymbolIn(page, barcode_sheet_test::DotsOf(*qrField, dpi), ZXing::BarcodeFormat::QRCode),
              kQr);
    // The Date field prints today as the typed date does.
    const auto typedInk = InkIn(page, DotsOnLabel(*textField, dpi));
    EXPECT_FALSE(typedInk.empty());
    EXPECT_TRUE(InkIn(page, DotsOnLabel(*dateField, dpi)) == typedInk) << "the date prints as " << today;
    // The box: its ink spans the field's place, its inside is blank.
    const RECT frame = DotsOnLabel(*boxField, dpi);
    const auto boxInk = InkIn(page, {frame.left - 8, frame.top - 8, frame.right + 8, frame.bottom + 8});
    const LONG fw = frame.right - frame.left, fh = frame.bottom - frame.top;
    EXPECT_NEAR(static_cast<double>(boxInk.size()), fh, 8) << "the box's ink is as high as the box";
    EXPECT_NEAR(static_cast<double>(boxInk.empty() ? 0 : boxInk[0].size()), fw, 8) << "and as wide";
    EXPECT_EQ(DarkShare(page, {frame.left + fw / 10, frame.top + fh / 10, frame.right - fw / 10,
                               frame.bottom - fh / 10}),
              0)
        << "the box is a frame";
    // The picture: its blue left half dark, its yellow right half light.
    const RECT box = DotsOnLabel(*imageField, dpi);
    const LONG w = box.right - box.left, h = box.bottom - box.top;
    EXPECT_GT(DarkShare(page, {box.left + w / 10, box.top + h / 5, box.left + w * 4 / 10, box.bottom - h / 5}), 0.95);
    const double lightHalf =
        DarkShare(page, {box.left + w * 6 / 10, box.top + h / 5, box.right - w / 10, box.bottom - h / 5});
    EXPECT_TRUE(lightHalf >= 0 && lightHalf < 0.05) << lightHalf;
  }
  // On the PDF's pages the label starts at the queue's printable corner;
  // each symbol is looked for with a tenth of an inch around it.
  constexpr int kPdfDpi = 300;
  // The first page as a picture for a person to look at.
  cups_test::Run("pdftoppm -r 50 -png -f 1 -l 1 '" + pdf + "' '" TAV_BUILD_DIR "/pictures/program/x11_" +
                 step("21_pdf") + "'");
  const std::vector<print_test::GreyPage> pages = print_test::ReadPdfPages(pdf, kPdfDpi);
  ASSERT_EQ(pages.size(), 3u) << "a page for each label";
  const POINT corner = print_test::PrintableCorner("pdf", nullptr);
  auto onPdf = [&](const CField& f) {
    RECT r = barcode_sheet_test::DotsOf(f, kPdfDpi);
    OffsetRect(&r, corner.x * kPdfDpi / setup.dpiX, corner.y * kPdfDpi / setup.dpiY);
    return r;
  };
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE("PDF page " + std::to_string(n + 1));
    EXPECT_EQ(print_test::SymbolIn(pages[n], onPdf(*fixedField), ZXing::BarcodeFormat::Code128), kCode128);
    EXPECT_EQ(print_test::SymbolIn(pages[n], onPdf(*counterField), ZXing::BarcodeFormat::Code128), counted(n));
    EXPECT_EQ(print_test::SymbolIn(pages[n], onPdf(*qrField), ZXing::BarcodeFormat::QRCode), kQr);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeJourneyX11, ::testing::ValuesIn(kJourneyLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
