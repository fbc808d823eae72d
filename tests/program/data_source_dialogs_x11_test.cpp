// The data source dialogs of the real program on its own X server with a
// window manager, driven as a person would and read off the screen by
// tesseract: the message box Add Data Source's Test shows under its whole
// caption, and the password prompt that comes back after a wrong password
// with the server's reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "datasource/ui/select_source/odbc_ini.h"
#include "record_select_x11.h"
#include "screen_text.h"

namespace {

using apptest::DialogUnits;
using apptest::Found;
using apptest::HoldsWords;
using apptest::kTitleBar;
using apptest::ReadScreenText;
using apptest::UnitsOf;
using apptest::WaitUntil;
using apptest::Words;

class DataSourceDialogsX11 : public apptest::DatabaseX11Test {};

// Add Data Source, reached as a person reaches it (the barcode's data page,
// Database, Add..., Add Data Source...), tests a connection to the tests'
// SQLite file: the short message that says it succeeded stands in a box
// whose caption, drawn by the window manager, reads "Add Data Source" whole
// (the box was as narrow as its text and the caption read "Add … urce").
TEST_F(DataSourceDialogsX11, TheAddDataSourceMessageShowsItsWholeCaption) {
  ASSERT_TRUE(server.Running());
  ASSERT_FALSE(odbc_test::Folder().empty());
  std::string file;
  pid_t designer = 0;
  int databaseEntry = 0;
  Found symbol;
  ASSERT_NO_FATAL_FAILURE(StartOnFixedBarcode("caption", &file, &designer, &databaseEntry, &symbol));
  std::vector<long> sheet;
  ASSERT_NO_FATAL_FAILURE(OpenSelectDataSource(symbol, databaseEntry, "add_source", &sheet));

  // Add Data Source... (180 to 242 units across, 62 to 76 down).
  const DialogUnits choose = UnitsOf(Geometry(WindowNamed("Select Data Source")), 250, 150);
  ClickAt(choose.X(211), choose.Y(69));
  ASSERT_TRUE(WaitForWindow("^Add Data Source$"));
  const unsigned long dialog = server.WindowsNamed("^Add Data Source$").front();
  const DialogUnits add = UnitsOf(server.Geometry(dialog), 300, 214);
  // The SQLite driver comes first; its first key, Database (its value 92 to
  // 292 units across, 58 to 70 down), takes the tests' SQLite file.
  ClickAt(add.X(192), add.Y(64));
  Xdo({"type", "--delay", "20", odbc_test::SqliteFile()});
  Settle();
  Picture("add_source_4_add");
  // Test (8 to 68 units across, 192 to 206 down): the message box.
  ClickAt(add.X(38), add.Y(199));
  ASSERT_TRUE(WaitUntil([&] { return server.WindowsNamed("^Add Data Source$").size() == 2; }, 20))
      << "a message box named Add Data Source";
  Settle();
  unsigned long message = 0;
  for (const unsigned long window : server.WindowsNamed("^Add Data Source$"))
    if (window != dialog) message = window;
  const std::vector<long> place = server.Geometry(message);
  // (Its top as xdotool gives it is the client area's moved down by the
  // title bar's height.)
  const auto left = static_cast<LONG>(place[0]), top = static_cast<LONG>(place[1] - kTitleBar);
  const auto right = static_cast<LONG>(place[0] + place[2]), bottom = static_cast<LONG>(top + place[3]);
  Picture("add_source_5_message");
  const std::vector<uint32_t> screen = server.Screenshot();
  const RECT text{left, top, right, top + (bottom - top) * 2 / 3};
  EXPECT_TRUE(HoldsWords(ReadScreenText(server, screen, text, "add_source_message", true), Words("The connection succeeded")))
      << "the short message";
  // The caption: openbox's title bar over the box (its buttons read as
  // letters or nothing).
  const RECT caption{left, top - kTitleBar, right, top};
  const std::string title = ReadScreenText(server, screen, caption, "add_source_caption");
  EXPECT_NE(title.find("Add Data Source"), std::string::npos) << title;
  Key("Return");
  EXPECT_TRUE(WaitUntil([&] { return server.WindowsNamed("^Add Data Source$").size() == 1; }, 20));
  // Each dialog cancelled in turn, then the program quits.
  for (const char* shown : {"^Add Data Source$", "Select Data Source", "Barcode Setup"}) {
    KeyTo(shown, "Escape");
    EXPECT_TRUE(WaitUntil([&] { return WindowNamed(shown).empty(); }, 20)) << shown;
  }
  EXPECT_EQ(runner.Run({"-q"}), 0);
  runner.Wait(designer, 30);
}

// A PostgreSQL source whose password no file holds: the record select
// dialog's connection asks for it. A wrong password brings the prompt back
// with the server's reason under the password box, the words psql gets from
// the same server for the same wrong password (the prompt came back with no
// word why, and the first prompt has none); the right one then connects and
// the records are shown.
TEST_F(DataSourceDialogsX11, AWrongPasswordBringsThePromptBackWithTheReason) {
  ASSERT_TRUE(server.Running());
  const std::string socket = odbc_test::PostgresSocketFolder();
  ASSERT_FALSE(socket.empty());
  odbc_test::Psql(std::string("DROP TABLE IF EXISTS ") + apptest::kShelves + "; CREATE TABLE " + apptest::kShelves +
                  " (code VARCHAR(16), place INTEGER); INSERT INTO " + apptest::kShelves +
                  " SELECT 'SHELF-' || lpad((i * 7)::text, 3, '0'), i FROM generate_series(1, 3) AS i;");
  const std::string name = "TavAskingOnScreen";
  std::string error;
  ASSERT_TRUE(WriteUserDataSource(name, "TavPostgreSQLUnicode",
                                  {{"Servername", socket}, {"Database", odbc_test::kPgDatabase},
                                   {"Username", odbc_test::kPgRole}},
                                  &error))
      << error;
  constexpr const char* kWrong = "wrong-once";
  // The server's answer to the wrong password, as psql reports it.
  const std::string refused = odbc_test::Run(std::string("PGPASSWORD=") + kWrong + " psql -h '" + socket + "' -U " +
                                             odbc_test::kPgRole + " -d " + odbc_test::kPgDatabase +
                                             " -c 'SELECT 1' 2>&1");
  const size_t fatal = refused.find("FATAL:");
  ASSERT_NE(fatal, std::string::npos) << refused;
  const std::vector<std::string> reason = Words(refused.substr(fatal + 6, refused.find('\n', fatal) - fatal - 6));
  ASSERT_GE(reason.size(), 3u) << refused;

  pid_t designer = 0;
  ASSERT_NO_FATAL_FAILURE(AskForRecords("password", name.c_str(), &designer));
  ASSERT_TRUE(WaitForWindow("^Password$"));
  const std::string first = WindowNamed("^Password$");
  // The reason's place under the password box (8 to 212 units across, 50 to
  // 90 down).
  auto reasonShown = [&](const std::string& picture) {
    const DialogUnits prompt = UnitsOf(Geometry(WindowNamed("^Password$")), 220, 114);
    const RECT box{prompt.X(8), prompt.Y(50), prompt.X(212), prompt.Y(90)};
    return ReadScreenText(server, server.Screenshot(), box, picture, true);
  };
  Picture("password_1_asked");
  EXPECT_EQ(reasonShown("password_reason_first"), "") << "no reason before a password is typed";
  Xdo({"type", "--delay", "20", kWrong});
  Key("Return");
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::string shown = WindowNamed("^Password$");
        return !shown.empty() && shown != first;
      },
      30))
      << "the prompt comes back";
  Settle();
  Picture("password_2_refused");
  const std::string shown = reasonShown("password_reason_refused");
  EXPECT_TRUE(HoldsWords(shown, reason)) << "read: " << shown << "\npsql: " << refused;
  Xdo({"type", "--delay", "20", odbc_test::kPgPassword});
  Key("Return");
  EXPECT_TRUE(WaitForWindow("Database Record Select")) << "the right password connects";
  Picture("password_3_connected");
  Key("Escape");
  EXPECT_EQ(runner.Run({"-q"}), 0);
  runner.Wait(designer, 30);
}

}  // namespace
