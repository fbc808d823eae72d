// The tavrendel program on its own X server with a window manager, switched
// from English to Chinese in its Configuration sheet: the status bar and a
// message box that follows (its button) speak Chinese at once, drawn as the
// program started in Chinese draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program_x11_fixture.h"

namespace {

using apptest::WaitUntil;

class LanguageSwitch : public apptest::ProgramX11Test {
 protected:
  // Of the shown windows whose name matches, the largest (the main window)
  // or the smallest (a message box named as the program is); "" for none.
  std::string Named(const std::string& text, bool largest) {
    const std::vector<unsigned long> shown = server.WindowsNamedBySize(text);
    if (shown.empty()) return {};
    return std::to_string(largest ? shown.back() : shown.front());
  }
  // The pixels of a part of the screen (x, y, width, height), row by row.
  std::vector<uint32_t> Pixels(const std::vector<long>& b) {
    const std::vector<uint32_t> shot = server.Screenshot();
    std::vector<uint32_t> out;
    for (long y = std::max(b[1], 0L); y < b[1] + b[3] && y < kScreenHeight; ++y)
      for (long x = std::max(b[0], 0L); x < b[0] + b[2] && x < kScreenWidth; ++x)
        out.push_back(shot[static_cast<size_t>(y) * kScreenWidth + x] & 0xFFFFFF);
    return out;
  }
  // The status bar's panes but the cursor's (the pointer's place): the rows
  // above the main window's bottom edge, its left 600 pixels (the label
  // size's pane begins there).
  std::vector<uint32_t> StatusBar() {
    // The window's bottom edge: where the black screen below it ends.
    const std::vector<long> main = Geometry(Named("^Tavrendel", true));
    const std::vector<uint32_t> shot = server.Screenshot();
    long bottom = kScreenHeight - 1;
    while (bottom > 0 && (shot[static_cast<size_t>(bottom) * kScreenWidth + main[0] + 5] & 0xFFFFFF) == 0) --bottom;
    return Pixels({main[0], bottom - 18, std::min(main[2], 600L), 16});
  }
  // A layout that is not there, handed to the running designer: its
  // message, as pixels of the message box, which Return then closes.
  std::vector<uint32_t> MissingFileMessage(const std::string& name) {
    EXPECT_EQ(runner.Run({temp / "missing.bcd"}), 0);
    // The box, smaller than the main window (which the failed layout may
    // leave named as the program only).
    const std::vector<long> main = Geometry(Named("^Tavrendel", true));
    std::string box;
    EXPECT_TRUE(WaitUntil([&] {
      box = Named("^Tavrendel$", false);
      return !box.empty() && Geometry(box)[2] < main[2];
    }, 20));
    if (box.empty()) return {};
    Picture(name);
    const std::vector<uint32_t> pixels = Pixels(Geometry(box));
    KeyToWindow(box, "Return");
    EXPECT_TRUE(WaitUntil([&] {
      const std::string left = Named("^Tavrendel$", false);
      return left.empty() || Geometry(left)[2] >= main[2];
    }, 10));
    return pixels;
  }
};

TEST_F(LanguageSwitch, StatusBarAndMessagesSpeakChineseOnceSwitched) {
  ASSERT_TRUE(server.Running());
  WriteProfile("[Config]\nbFirstTimeRun=0\nAppLanguage=0\n");
  std::filesystem::copy_file(std::string(TAV_SOURCE_DIR) + "/examples/shipping_label.bcd", temp / "shipping_label.bcd");
  pid_t designer = runner.Start({temp / "shipping_label.bcd"});
  ASSERT_TRUE(WaitUntil(MainAnswers));
  ASSERT_TRUE(WaitForWindow("shipping_label"));
  Settle();
  const std::vector<uint32_t> englishBar = StatusBar();
  const std::vector<uint32_t> englishMessage = MissingFileMessage("language_0_message_en");
  ASSERT_FALSE(englishMessage.empty());

  // Options > Default Settings: the sheet's language list has the focus;
  // the next language is Simplified Chinese.
  KeyToWindow(Named("^Tavrendel", true), "alt+o");
  Xdo({"key", "s"});
  ASSERT_TRUE(WaitForWindow("^Configuration$"));
  Picture("language_1_sheet");
  // The language list clicked open where the sheet's template puts it (in
  // the sheet's client area), the next language chosen with the keyboard.
  const std::string sheet = WindowNamed("^Configuration$");
  Xdo({"mousemove", "--sync", "--window", sheet, "309", "64"});
  Xdo({"click", "1"});
  Settle();
  Xdo({"key", "Down"});
  Xdo({"key", "Return"});
  Settle();
  Picture("language_1_chosen");
  Xdo({"key", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return WindowNamed("^Configuration$").empty(); }, 10));
  EXPECT_TRUE(WaitUntil([&] { return Config("AppLanguage") == "1"; }, 10)) << "Simplified Chinese chosen";

  Settle();
  Picture("language_2_switched");
  const std::vector<uint32_t> switchedBar = StatusBar();
  EXPECT_NE(switchedBar, englishBar) << "the status bar is drawn again in Chinese";
  const std::vector<uint32_t> switchedMessage = MissingFileMessage("language_3_message_switched");
  EXPECT_NE(switchedMessage, englishMessage);
  EXPECT_EQ(runner.Run({"-q"}), 0);
  EXPECT_EQ(runner.Wait(designer, 30), 0);

  // Started again in Chinese, from the profile: the same status bar, the
  // same message.
  designer = runner.Start({temp / "shipping_label.bcd"});
  ASSERT_TRUE(WaitUntil(MainAnswers));
  ASSERT_TRUE(WaitForWindow("shipping_label"));
  Settle();
  Picture("language_4_started_in_chinese");
  EXPECT_EQ(StatusBar(), switchedBar) << "the switched status bar is the one a Chinese start draws";
  EXPECT_EQ(MissingFileMessage("language_5_message_started_in_chinese"), switchedMessage);
  EXPECT_EQ(runner.Run({"-q"}), 0);
  EXPECT_EQ(runner.Wait(designer, 30), 0);
}

}  // namespace
