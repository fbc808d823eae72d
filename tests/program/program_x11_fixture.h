// The tavrendel program on its own X server with a window manager (Xvfb and
// openbox, started by the test), driven as xdotool would drive it: windows
// found by name, xdotool's commands (sent from the test process through
// XTest), and pictures of the screen for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/core/instance_channel.h"
#include "document/file/layout_file.h"
#include "designer_app_fixture.h"
#include "program_runner.h"
#include "tests/platform/x11/x11_server.h"

namespace apptest {

// xdotool gives a window's top as that of its client area moved down by the
// height of openbox's title bar; its size is the client area's.
inline constexpr int kTitleBar = 20;

class ProgramX11Test : public DesignerAppTest {
 public:
  static constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

 protected:
  ProgramX11Test() { profileProgram = "tavrendel"; }

  static bool MainAnswers() { return CInstanceChannel::SendActivate(2000) == CInstanceChannel::Answer::Yes; }
  // The first shown window whose name matches, or "".
  std::string WindowNamed(const std::string& text) {
    const std::vector<unsigned long> found = server.WindowsNamed(text);
    return found.empty() ? std::string() : std::to_string(found.front());
  }
  // How many shown windows have a name that matches.
  int CountNamed(const std::string& text) { return static_cast<int>(server.WindowsNamed(text).size()); }
  // Waits for a window named `text` to be shown, and drawn.
  bool WaitForWindow(const std::string& text) {
    if (!WaitUntil([&] { return !WindowNamed(text).empty(); }, 20)) return false;
    Settle();
    return true;
  }
  void Xdo(const std::vector<std::string>& args) {
    std::string error;
    EXPECT_TRUE(server.Input(args, &error)) << args.front() << ": " << error;
  }
  void ClickAt(int x, int y, int clicks = 1) {
    Xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
    Xdo({"click", "--repeat", std::to_string(clicks), "--delay", "80", "1"});
    Settle();
  }
  // A press at (x0, y0), the pointer dragged to (x1, y1) and let go.
  void Drag(int x0, int y0, int x1, int y1) {
    Xdo({"mousemove", "--sync", std::to_string(x0), std::to_string(y0)});
    Xdo({"mousedown", "1"});
    // A hand takes its time: the press is handled (the tool starts its
    // drag) before the pointer moves on.
    Settle();
    Xdo({"mousemove", "--sync", std::to_string((x0 + x1) / 2), std::to_string((y0 + y1) / 2)});
    Xdo({"mousemove", "--sync", std::to_string(x1), std::to_string(y1)});
    Xdo({"mouseup", "1"});
    Settle();
  }
  // A window's place on the screen: x, y, width, height.
  std::vector<long> Geometry(const std::string& id) { return server.Geometry(std::strtoul(id.c_str(), nullptr, 10)); }
  // A double click at (x, y) that must open the window named `name`: *place
  // gets where it settled (x, y, width, height), the screen is pictured as
  // `picture`.
  void OpenWithDoubleClick(int x, int y, const std::string& name, const std::string& picture,
                           std::vector<long>* place) {
    ClickAt(x, y, 2);
    ASSERT_TRUE(WaitForWindow(name));
    Settle();
    *place = Geometry(WindowNamed(name));
    Picture(picture);
  }
  // OK, the default button at the lower right of the sheet named `name`
  // placed at `sheet`, pressed with the mouse; the sheet must close, and the
  // program carry out what follows it (a new field's sheet puts the pointer
  // on the label once its window has gone) before the next input.
  void PressSheetOk(const std::vector<long>& sheet, const std::string& name) {
    ClickAt(static_cast<int>(sheet[0] + sheet[2] - 247), static_cast<int>(sheet[1] + sheet[3] - 43));
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed(name).empty(); }, 20)) << "the sheet closed with OK";
    Settle();
  }
  // Ctrl+S in the window named `window`, waited for until `file` changes;
  // Save of the layout's own file makes no backup, so the ".010" beside it
  // is as it was (none, or the one an earlier Save As over it kept). Then
  // the designer started as `designer` is asked to quit and must end well.
  void SaveAndQuit(const std::string& window, const std::string& file, pid_t designer) {
    const auto before = std::filesystem::last_write_time(file);
    const std::string backup = file + ".010";
    const bool hadBackup = std::filesystem::exists(backup);
    const std::string backupBytes = hadBackup ? ReadFile(backup) : std::string();
    KeyTo(window, "ctrl+s");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::last_write_time(file) != before; }, 20));
    EXPECT_EQ(std::filesystem::exists(backup), hadBackup) << "Save of the layout's own file makes no backup";
    if (hadBackup) EXPECT_TRUE(ReadFile(backup) == backupBytes) << "the backup an earlier Save As kept is left";
    EXPECT_EQ(runner.Run({"-q"}), 0);
    EXPECT_EQ(runner.Wait(designer, 30), 0);
  }
  // A layout the program saved, read back: its label set-up, its fields, and
  // the one field it must hold as the kind the test edited.
  template <class Field>
  struct SavedLayout {
    CLabelSetup setup;
    CFieldList fields;
    const Field* field = nullptr;  // fields[0], while the list still owns it
  };

  // Reads `file` into *saved: it must open, hold one field, and that field
  // must be a `Field` (run it under ASSERT_NO_FATAL_FAILURE).
  template <class Field>
  static void LoadSavedField(const std::string& file, SavedLayout<Field>* saved) {
    ASSERT_EQ(LoadLayoutFile(file.c_str(), nullptr, saved->setup, saved->fields, nullptr), 1);
    ASSERT_EQ(saved->fields.size(), 1u);
    saved->field = dynamic_cast<const Field*>(saved->fields[0].get());
    ASSERT_NE(saved->field, nullptr);
  }
  // A key, with the modifiers held by xdotool cleared, to the active window.
  void Key(const std::string& key, int times = 1) {
    Xdo({"key", "--clearmodifiers", "--repeat", std::to_string(times), "--delay", "30", key});
    Settle();
  }
  // A key to the window `id` (as WindowNamed gives it), once it is active.
  void KeyToWindow(const std::string& id, const std::string& key) {
    Xdo({"windowactivate", "--sync", id});
    Xdo({"key", "--clearmodifiers", key});
    Settle();
  }
  // A key to the first shown window named `window`, once it is active.
  void KeyTo(const std::string& window, const std::string& key) { KeyToWindow(WindowNamed(window), key); }
  // The name of the window that has the focus (the window manager's name,
  // UTF-8), read in the test process.
  std::string ActiveName() { return server.WindowName(server.ActiveWindow()); }
  // Waits for the window manager to make the window named `name` active,
  // and for the program to take it: the window manager's word comes first
  // (a print run's status window hidden, a message closed), and a key sent
  // on it alone may reach the window that had the focus.
  bool WaitForActive(const std::string& name, double seconds = 20) {
    if (!WaitUntil([&] { return ActiveName() == name; }, seconds)) return false;
    Settle();
    return true;
  }
  // The print dialog (File > Print) shown: its place is kept for
  // PrintDialogAt.
  static constexpr const char* kPrintDialog = "Print to Image/Printer";
  // (`name`: the dialog's caption in the program's language.)
  void FindPrintDialog(const std::string& name = kPrintDialog) {
    ASSERT_TRUE(WaitForWindow(name));
    Settle();
    printDialog_ = Geometry(WindowNamed(name));
  }
  // A point (x, y) of a dialog placed at `place` whose template is `width` x
  // `height` units. xdotool gives a window's top as that of its client area
  // moved down by the height of openbox's title bar; its size is the client
  // area's.
  static std::pair<int, int> DialogAt(const std::vector<long>& place, double width, double height, double x,
                                      double y) {
    return {static_cast<int>(place[0] + x * place[2] / width),
            static_cast<int>(place[1] - kTitleBar + y * place[3] / height)};
  }
  // A point of the print dialog in its template's units (it is 262 x 150
  // units).
  std::pair<int, int> PrintDialogAt(double x, double y) const { return DialogAt(printDialog_, 262, 150, x, y); }
  // The print dialog's quantity (52 to 102 units across, 10 to 24 down)
  // replaced by `digits`.
  void TypePrintQuantity(const std::string& digits) {
    const std::pair<int, int> quantity = PrintDialogAt(77, 17);
    ClickAt(quantity.first, quantity.second);
    Key("End");
    Key("BackSpace", 8);
    Key("Delete", 8);
    Xdo({"type", "--delay", "30", digits});
    Settle();
  }
  // Print To Image (126 to 216 units across, 12 to 22 down) ticked with the
  // mouse.
  void TickPrintToImage() {
    const std::pair<int, int> toImage = PrintDialogAt(132, 17);
    ClickAt(toImage.first, toImage.second);
  }
  // How many files a folder holds (0 when it is not there).
  static long FilesIn(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::distance(std::filesystem::directory_iterator(folder, ec), std::filesystem::directory_iterator());
  }
  // The pictures' name typed into the open Select Folder dialog as
  // <temp>/labels/<name> (the folder made first), the screen pictured as
  // `picture` when one is named, and Return: the folder.
  std::filesystem::path TypePicturesName(const std::string& name, const std::string& picture = {}) {
    const std::filesystem::path out = temp / "labels";
    std::filesystem::create_directories(out);
    Xdo({"type", "--delay", "20", (out / name).string()});
    if (!picture.empty()) Picture(picture);
    Key("Return");
    return out;
  }
  // Waits until the window manager and the program have handled what they
  // were sent, and the program has drawn it.
  void Settle() { EXPECT_TRUE(server.WaitForIdle()) << "the program settles"; }
  // The screen as pictures/program/x11_<name>.png in the build folder.
  void Picture(const std::string& name) {
    Settle();
    const std::string folder = std::string(TAV_BUILD_DIR) + "/pictures/program";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(server.SavePicture(0, 0, kScreenWidth, kScreenHeight, folder + "/x11_" + name + ".png"));
  }

  x11test::Server server{{kScreenWidth, kScreenHeight, true}};
  ScopedEnv onScreen{"TAV_DISPLAY", nullptr};
  ScopedEnv displayName{"DISPLAY", server.Name().c_str()};
  ProgramRunner runner{{}};

 private:
  std::vector<long> printDialog_;
};

}  // namespace apptest
