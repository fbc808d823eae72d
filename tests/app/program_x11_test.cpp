// The tavrendel program on an X server (Xvfb, started by the test): the
// command lines of the headless tests again, with the main window on the
// screen, looked for by its title, and a picture of the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/instance_channel.h"
#include "document/file/layout_file.h"
#include "designer_app_fixture.h"
#include "program_runner.h"
#include "tests/platform/x11/x11_server.h"

namespace {

using apptest::ProgramRunner;
using apptest::WaitUntil;

// A layout file written by the document code: a new label's defaults, no fields.
std::string WriteEmptyLayout(const std::string& path) {
  CLabelSetup setup;
  setup.LoadDefaults();
  CFieldList fields;
  EXPECT_EQ(SaveLayoutFile(path.c_str(), setup, fields, SaveVersions::kFreshStore), 1);
  return path;
}

class ProgramX11Test : public apptest::DesignerAppTest {
 protected:
  ProgramX11Test() { profileProgram = "tavrendel"; }
  static bool MainAnswers() { return CInstanceChannel::SendActivate(2000) == CInstanceChannel::Answer::Yes; }
  // Whether a window's title holds the text, shown or not.
  bool WindowNamed(const std::string& text) { return !server.WindowsNamed(text, false).empty(); }
  // The place of the shown main window (x, y, width, height), waited for
  // until each part given (not -1) is as expected: the window manager, or
  // the program itself, may still be placing a window that is already
  // named. Where it last was when it never comes there.
  std::vector<long> MainPlaceBecoming(const std::vector<long>& expected) {
    std::vector<long> place(4, 0);
    WaitUntil(
        [&] {
          const std::vector<unsigned long> main = server.WindowsNamed("^Tavrendel");
          if (main.empty()) return false;
          place = server.Geometry(main.front());
          for (size_t i = 0; i < expected.size(); ++i)
            if (expected[i] >= 0 && place[i] != expected[i]) return false;
          return true;
        },
        20);
    return place;
  }
  x11test::Server server;
  apptest::ScopedEnv onScreen{"TAV_DISPLAY", nullptr};
  apptest::ScopedEnv displayName{"DISPLAY", server.Name().c_str()};
  ProgramRunner runner{{}};
};

TEST_F(ProgramX11Test, CommandLinesOnTheScreen) {
  ASSERT_TRUE(server.Running());
  // -q and -Activate with nobody running: nothing made, nothing shown.
  for (const char* line : {"-q", "/Q", "-Activate"}) EXPECT_EQ(runner.Run({line}), 0) << line;
  EXPECT_FALSE(std::filesystem::exists(ConfigFolder()));

  // The first run: the main window comes up; the profile with its comment.
  const pid_t first = runner.Start({"-frobnicate"});
  ASSERT_TRUE(WaitUntil(MainAnswers));
  ASSERT_TRUE(WaitUntil([&] { return WindowNamed("Tavrendel"); }));
  EXPECT_EQ(apptest::FirstLine(ProfilePath()), ";Init file for Mirolune");
  EXPECT_EQ(Config("bFirstTimeRun"), "0");
  // Placed from the screen's size (1280 x 1024 at 96 dpi): a sixth of what
  // 1.3 by 0.9 inches leave of it on each side.
  const std::vector<long> place{192, 156, 896, 712};
  EXPECT_EQ(MainPlaceBecoming(place), place);
  std::filesystem::create_directories(std::string(TAV_BUILD_DIR) + "/pictures/app");
  EXPECT_TRUE(server.SavePicture(0, 0, 1280, 1024, std::string(TAV_BUILD_DIR) + "/pictures/app/x11_first_run.png"));

  // A second start with -Activate, and one with a file, end at once; the
  // profile is left as it was.
  const std::string before = apptest::ReadFile(ProfilePath());
  EXPECT_EQ(runner.Run({"-Activate"}), 0);
  const std::string layout = WriteEmptyLayout(temp / "Handed Over.bcd");
  EXPECT_EQ(runner.Run({layout}), 0);
  EXPECT_EQ(apptest::ReadFile(ProfilePath()), before);
  EXPECT_EQ(runner.Wait(first, 0.1), -1);  // the first still runs
  // The first shows the layout: its name in the main window's title.
  EXPECT_TRUE(WaitUntil([&] { return WindowNamed("Handed Over"); }));
  EXPECT_TRUE(server.SavePicture(0, 0, 1280, 1024, std::string(TAV_BUILD_DIR) + "/pictures/app/x11_handed_over.png"));

  // "q" closes it; it writes its settings as it goes.
  EXPECT_EQ(runner.Run({"-q"}), 0);
  EXPECT_EQ(runner.Wait(first, 30), 0);
  EXPECT_EQ(Config("drawFldsOpaque"), "1");
  EXPECT_FALSE(WindowNamed("Tavrendel"));
}

}  // namespace

namespace {

// One command line on the screen: what its window's title holds once it is
// up, and for "-small" the window's size.
struct ScreenRow {
  const char* name;
  std::vector<std::string> arguments;  // "<dir>" is the test's folder
  const char* titleHolds;
  long width, height;  // -1 for any
};

const ScreenRow kScreenRows[] = {
    {"file", {"<dir>/label.bcd"}, "label", -1, -1},
    {"name in two words", {"<dir>/My", "Label.bcd"}, "My Label", -1, -1},
    {"relative missing name", {"missing-one.bcd"}, "Tavrendel", -1, -1},
    {"absolute missing name", {"<dir>/x.bcd"}, "Tavrendel", -1, -1},
    {"small", {"-small"}, "Tavrendel", 640, 410},
    {"nosave", {"-nosave"}, "Tavrendel", -1, -1},
    {"reader", {"-Reader", "<dir>/label.bcd"}, "label", -1, -1},
    {"readme with a character", {"-Readme1", "<dir>/label.bcd"}, "label", -1, -1},
    {"unknown switch", {"-frobnicate"}, "Tavrendel", -1, -1},
    {"reference file", {"cikuguide.txt"}, "Tavrendel", -1, -1},
};

class ProgramX11Table : public ProgramX11Test, public testing::WithParamInterface<ScreenRow> {};

TEST_P(ProgramX11Table, ShowsItsWindowAndQuits) {
  ASSERT_TRUE(server.Running());
  const ScreenRow& row = GetParam();
  WriteProfile("[Config]\nbFirstTimeRun=0\n");
  WriteEmptyLayout(temp / "label.bcd");
  WriteEmptyLayout(temp / "My Label.bcd");
  std::vector<std::string> arguments;
  for (std::string a : row.arguments) {
    if (a.rfind("<dir>", 0) == 0) a = temp.Path() + a.substr(5);
    arguments.push_back(a);
  }
  const pid_t designer = runner.Start(arguments);
  ASSERT_TRUE(WaitUntil(MainAnswers)) << row.name;
  ASSERT_TRUE(WaitUntil([&] { return WindowNamed(row.titleHolds); })) << row.name;
  if (row.width >= 0) {
    const std::vector<long> place = MainPlaceBecoming({-1, -1, row.width, row.height});
    EXPECT_EQ(place[2], row.width) << row.name;
    EXPECT_EQ(place[3], row.height) << row.name;
  }
  std::filesystem::create_directories(std::string(TAV_BUILD_DIR) + "/pictures/app");
  // The picture is for a person to look at: once the window is drawn.
  EXPECT_TRUE(server.WaitForIdle());
  server.SavePicture(0, 0, 1280, 1024,
                     std::string(TAV_BUILD_DIR) + "/pictures/app/x11_" + apptest::RowName(row.name) + ".png");
  // "q" closes it, a box it may show included.
  EXPECT_EQ(runner.Run({"-q"}), 0);
  EXPECT_EQ(runner.Wait(designer, 30), 0) << row.name;
  EXPECT_EQ(Config("drawFldsOpaque"), "1");
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramX11Table, testing::ValuesIn(kScreenRows),
                         [](const testing::TestParamInfo<ScreenRow>& info) { return apptest::RowName(info.param.name); });

}  // namespace
