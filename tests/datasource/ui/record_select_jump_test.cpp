// The record select dialog jumping far through a table keyed by an indexed
// unique column: to the end, the middle, a quarter of the way, and the
// first records of two windows; after each the rows shown around the row
// jumped to are those the sqlite3 shell gives at the same places of the
// same order, and every jump but the end's is read from beyond a kept key,
// the keys kept as far as the jumps went.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../odbc_environment.h"
#include "../odbc_test_util.h"
#include "datasource/ui/records/record_select_dlg.h"
#include "db_field_setup.h"
#include "panel_test_support.h"

namespace {

using apptest::DialogScript;

constexpr int kRecords = 20000;

struct Jump {
  const char* what;
  int record;  // 1-based: the grid's row
  bool keyed;  // read from beyond a kept key
};
constexpr Jump kJumps[] = {
    {"the end", kRecords, false},
    {"the middle", kRecords / 2, true},
    {"a quarter of the way", kRecords / 4, true},
    {"the first record of the third window", 201, true},
    {"the first record of a window three quarters of the way", kRecords * 3 / 4 + 1, true},
};

TEST(RecordSelectJump, FarJumpsShowTheShellsRowsFromKeptKeys) {
  // The keys inserted from the last down, so the table's own order is not
  // the key's.
  odbc_test::Sqlite("DROP TABLE IF EXISTS recsel_jump; CREATE TABLE recsel_jump (n INTEGER PRIMARY KEY, "
                    "code VARCHAR(10), name VARCHAR(30)); WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                    "FROM s WHERE i < " + std::to_string(kRecords) + ") INSERT INTO recsel_jump SELECT " +
                    std::to_string(kRecords + 1) + " - i, printf('C%06d', i * 7 % 1000), 'Item ' || i FROM s;");
  dsui_test::DbFieldSetup db(odbc_test::kSqliteDsn, "recsel_jump");
  apptest::LanguageScope english(kUiEnglish);
  CDbRecordSelectDlg dialog(nullptr);
  dialog.m_setup = &db.setup;
  dialog.m_field = &db.field;
  dialog.m_fields = {&db.field};
  DialogScript script;
  script.Then([&](HWND window) {
    CGridCtrl& grid = dialog.Grid();
    long long keyed = 0;
    for (const Jump& jump : kJumps) {
      SCOPED_TRACE(jump.what);
      grid.EnsureVisible(jump.record, 1);
      uitest::RunUntilIdle();
      ::UpdateWindow(grid.m_hWnd);
      keyed += jump.keyed ? 1 : 0;
      EXPECT_EQ(dialog.KeyedJumps(), keyed);
      // The rows shown from two before the record to two after it.
      const int first = std::max(1, jump.record - 2);
      const int last = std::min(kRecords, jump.record + 2);
      const std::vector<std::string> expected = odbc_test::Lines(odbc_test::Sqlite(
          "SELECT n, code, name FROM recsel_jump ORDER BY n, code, name LIMIT " + std::to_string(last - first + 1) +
          " OFFSET " + std::to_string(first - 1) + ";"));
      ASSERT_EQ(expected.size(), static_cast<size_t>(last - first + 1));
      for (int row = first; row <= last; ++row) {
        std::string shown;
        for (int column = 1; column <= 3; ++column)
          shown += (column > 1 ? "|" : "") + std::string(grid.GetItemText(row, column).GetData());
        EXPECT_EQ(shown, expected[static_cast<size_t>(row - first)]) << "record " << row;
      }
    }
    // Keys were kept up to the middle, then on to three quarters.
    EXPECT_EQ(dialog.KeyPasses(), 2);
    grid.EnsureVisible(kRecords / 2, 1);
    uitest::RunUntilIdle();
    uitest::SaveWindowPng(window, dsui_test::PicturePath("record_select_jump_middle_en.png"));
    ::EndDialog(window, IDCANCEL);
  });
  dialog.DoModal();
  CWnd::DeleteTempMap();
}

}  // namespace
