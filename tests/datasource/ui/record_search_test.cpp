// The record select dialog's search on SQLite and PostgreSQL, used as a
// person would: a column chosen, a text typed, Search pressed, then F3. The
// database searches the whole table, so a record far past the rows the
// dialog has read is found without reading the rows before it; "Café" is
// found, LIKE's own characters are searched as typed, and the search goes
// round the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datasource/ui/records/records_ids.h"
#include "record_select_on_table.h"
#include "ui/ui_language.h"

namespace {

using apptest::Press;

// 3,000 records; record 1500 is named "Café" and record 700 "50% off".
constexpr int kRecords = 3000;
std::string Named(const std::string& table) {
  return "UPDATE " + table + " SET name = 'Café' WHERE n = 1500; UPDATE " + table +
         " SET name = '50% off' WHERE n = 700;";
}

struct Step {
  const char* column;
  const char* text;
  bool matchCase;
  bool wholeWord;
  int from;    // the record picked before the search
  int found;   // 0: no record holds it (the message comes and the pick stays)
  bool round;  // found by going round the end ("Passed the end")
};

// Places are the records' numbers n: the table is made in that order.
const std::vector<Step> kSteps = {
    {"name", "café", false, false, 1, 1500, false},
    {"name", "café", true, false, 1, 0, false},
    {"name", "Café", true, true, 2000, 1500, true},
    {"name", "0% off", false, false, 1, 700, false},
    {"name", "0_", false, false, 1, 0, false},
    {"name", "Item 2", false, true, 1, 2, false},
    {"name", "Item 2", false, true, 2, 2, true},
    {"name", "Item 2", false, false, 2, 20, false},
    {"name", "item 2999", true, false, 1, 0, false},
    {"name", "item 2999", false, false, 1, 2999, false},
    {"code", "C003000", false, false, 1, 3000, false},
    {"code", "C00000", false, false, 9, 1, true},
};

class RecordSearch : public dsui_test::RecordSelectOnTable,
                     public ::testing::WithParamInterface<dsui_test::RecordSource> {};

TEST_P(RecordSearch, FindsRecordsTheDialogNeverReadInTheTablesOrder) {
  const dsui_test::RecordSource& source = GetParam();
  const std::string table = std::string("recsearch_") + (source.postgres ? "pg" : "lite");
  Open(table, kRecords, source, Named(table));
  CDbRecordSelectDlg& dialog = Dialog();
  script_.Then([&](HWND window) {
    CGridCtrl& grid = dialog.Grid();
    uitest::RunUntilIdle();
    for (const Step& step : kSteps) {
      SCOPED_TRACE(std::string(step.column) + " \"" + step.text + "\" from " + std::to_string(step.from));
      ASSERT_TRUE(dsui_test::ChooseByText(window, IDC_RECORD_FIND_COLUMN, step.column));
      ::CheckDlgButton(window, IDC_RECORD_MATCH_CASE, step.matchCase ? BST_CHECKED : BST_UNCHECKED);
      ::CheckDlgButton(window, IDC_RECORD_WHOLE_WORD, step.wholeWord ? BST_CHECKED : BST_UNCHECKED);
      grid.SetSelectedRange(step.from, 0, step.from, grid.GetColumnCount() - 1);
      dsui_test::TypeInto(window, IDC_RECORD_FIND_TEXT, step.text);
      // No record holds it: the message comes and is answered.
      bool told = false;
      if (!step.found) {
        script_.Then([&](HWND box) {
          told = true;
          Press(box, IDOK);
        });
      }
      const long long readsBefore = dialog.RowReads();
      const int heldBefore = dialog.LoadedRows();
      Press(window, IDC_RECORD_SEARCH);
      uitest::RunUntilIdle();
      EXPECT_EQ(grid.GetSelectedCellRange().minRow, step.found ? step.found : step.from);
      EXPECT_EQ(told, !step.found);
      EXPECT_EQ(dsui_test::ToUtf8(dsui_test::ItemText(window, IDC_RECORD_SEARCH_NOTE)),
                step.round ? "Passed the end" : "");
      EXPECT_EQ(::GetFocus(), grid.m_hWnd);
      // The rows the search passed over stay in the database: the dialog
      // reads at most the window it shows the found record in.
      EXPECT_LE(dialog.RowReads() - readsBefore, 2);
      EXPECT_LE(dialog.LoadedRows() - heldBefore, 300);
      if (step.found == 1500 && !source.postgres && !step.matchCase) {
        Press(window, IDC_RECORD_SHOW_ALL_FIELDS);
        uitest::RunUntilIdle();
        uitest::SaveWindowPng(window, dsui_test::PicturePath("record_search_cafe_en.png"));
      }
    }
    // F3 in the grid searches again from the record picked: "Item 29" as
    // a part of the name, after record 29, is record 290.
    ASSERT_TRUE(dsui_test::ChooseByText(window, IDC_RECORD_FIND_COLUMN, "name"));
    ::CheckDlgButton(window, IDC_RECORD_MATCH_CASE, BST_UNCHECKED);
    ::CheckDlgButton(window, IDC_RECORD_WHOLE_WORD, BST_UNCHECKED);
    grid.SetSelectedRange(29, 0, 29, grid.GetColumnCount() - 1);
    dsui_test::TypeInto(window, IDC_RECORD_FIND_TEXT, "Item 29");
    ::SetFocus(grid.m_hWnd);
    dsui_test::QueueKey(VK_F3);
    EXPECT_EQ(grid.GetSelectedCellRange().minRow, 290);
    Press(window, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Sources, RecordSearch,
                         ::testing::Values(dsui_test::kSqliteRecords, dsui_test::kPostgresRecords),
                         [](const ::testing::TestParamInfo<dsui_test::RecordSource>& info) {
                           return std::string(info.param.name);
                         });

// The found "Café" in the Chinese interface: the dialog's texts, the
// quantity heading and the record's name as the grid draws them.
class RecordSearchChinese : public dsui_test::RecordSelectOnTable {};

TEST_F(RecordSearchChinese, FoundRecordInChinese) {
  Open("recsearch_zh", kRecords, dsui_test::kSqliteRecords, Named("recsearch_zh"));
  apptest::LanguageScope chinese(kUiChineseSimplified);
  CDbRecordSelectDlg& dialog = Dialog();
  script_.Then([&](HWND window) {
    uitest::RunUntilIdle();
    ASSERT_TRUE(dsui_test::ChooseByText(window, IDC_RECORD_FIND_COLUMN, "name"));
    dsui_test::TypeInto(window, IDC_RECORD_FIND_TEXT, "Café");
    Press(window, IDC_RECORD_SEARCH);
    uitest::RunUntilIdle();
    EXPECT_EQ(dialog.Grid().GetSelectedCellRange().minRow, 1500);
    // The quantity heading is an interface text: drawn in the interface's
    // character set, not read as the process's code page.
    const LOGFONTA* heading = dialog.Grid().GetItemFont(0, 0);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->lfCharSet, GB2312_CHARSET);
    Press(window, IDC_RECORD_SHOW_ALL_FIELDS);
    uitest::RunUntilIdle();
    uitest::SaveWindowPng(window, dsui_test::PicturePath("record_search_cafe_zh.png"));
    Press(window, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
