// "Show Match Records" and "Show All Records" of the record select dialog, in
// English and Chinese, on the tests' SQLite file: the records whose name
// holds the search text (the places the sqlite3 client gives for the same
// LIKE) are the only rows shown, a quantity given to a shown match is kept
// for its record, F3 goes on through the matches, and "Show All Records"
// shows every record again with the same record in focus. The two boxes
// stay opposite.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "datasource/ui/records/records_ids.h"
#include "record_select_on_table.h"

namespace {

using apptest::Press;

constexpr int kRecords = 250;
constexpr const char* kText = "Item 12";

struct Language {
  const char* name;
  int language;
};

// The places the sqlite3 client finds the text at, in the key's order.
std::vector<int> MatchesByClient(const std::string& table) {
  std::istringstream out(odbc_test::Sqlite("SELECT n FROM " + table + " WHERE name LIKE '%" + kText + "%' ORDER BY n;"));
  std::vector<int> places;
  for (int n = 0; out >> n;) places.push_back(n);
  return places;
}

bool Checked(HWND window, int id) { return ::IsDlgButtonChecked(window, id) == BST_CHECKED; }

class RecordSelectShowMatch : public dsui_test::RecordSelectOnTable,
                              public ::testing::WithParamInterface<Language> {};

TEST_P(RecordSelectShowMatch, ShowsOnlyTheMatchingRecordsThenAllAgain) {
  const Language& l = GetParam();
  apptest::LanguageScope language(l.language);
  const std::string table = std::string("recsel_match_") + l.name;
  Open(table, kRecords);
  const std::vector<int> matches = MatchesByClient(table);
  ASSERT_EQ(matches.size(), 11u);  // 12 and 120..129
  CDbRecordSelectDlg& dialog = Dialog();
  script_.Then([&](HWND window) {
    CGridCtrl& grid = dialog.Grid();
    EXPECT_TRUE(Checked(window, IDC_RECORD_SHOW_ALL_RECORDS));
    EXPECT_FALSE(Checked(window, IDC_RECORD_SHOW_MATCH));
    ASSERT_TRUE(dsui_test::ChooseByText(window, IDC_RECORD_FIND_COLUMN, "name"));
    dsui_test::TypeInto(window, IDC_RECORD_FIND_TEXT, kText);
    dsui_test::Click(window, IDC_RECORD_SHOW_MATCH);
    ASSERT_TRUE(dialog.ShowingMatches());
    EXPECT_TRUE(Checked(window, IDC_RECORD_SHOW_MATCH));
    EXPECT_FALSE(Checked(window, IDC_RECORD_SHOW_ALL_RECORDS));
    // Row r shows the r-th match, its values read from the table.
    ASSERT_EQ(grid.GetRowCount(), static_cast<int>(matches.size()) + 1);
    for (size_t r = 0; r < matches.size(); ++r) {
      EXPECT_EQ(dialog.RecordOfRow(static_cast<long long>(r) + 1), matches[r]);
      EXPECT_EQ(grid.GetItemText(static_cast<int>(r) + 1, 3), AString(("Item " + std::to_string(matches[r])).c_str()));
    }
    EXPECT_EQ(dsui_test::ToUtf8(dsui_test::ItemText(window, IDC_RECORD_POSITION)),
              "1 / " + std::to_string(matches.size()));
    // The third match gets a label; F3 goes on to the next match.
    ::SendMessageA(window, kGridMsgRowAction, 3, 0);
    EXPECT_EQ(dialog.Quantity(matches[2]), 1);
    EXPECT_EQ(grid.GetItemText(3, 0), AString("1"));
    ::SetFocus(grid.m_hWnd);
    dsui_test::QueueKey(VK_F3);
    EXPECT_EQ(grid.GetSelectedCellRange().minRow, 2);
    uitest::RunUntilIdle();
    uitest::SaveWindowPng(window, dsui_test::PicturePath(std::string("record_select_match_") + l.name + ".png"));
    // Every record again, the focus still on the second match's record.
    dsui_test::Click(window, IDC_RECORD_SHOW_ALL_RECORDS);
    EXPECT_FALSE(dialog.ShowingMatches());
    EXPECT_FALSE(Checked(window, IDC_RECORD_SHOW_MATCH));
    EXPECT_EQ(grid.GetRowCount(), kRecords + 1);
    EXPECT_EQ(grid.GetSelectedCellRange().minRow, matches[1]);
    EXPECT_EQ(grid.GetItemText(matches[2], 0), AString("1"));
    EXPECT_EQ(grid.GetItemText(matches[2] + 1, 0), AString("0"));
    uitest::RunUntilIdle();
    uitest::SaveWindowPng(window, dsui_test::PicturePath(std::string("record_select_all_again_") + l.name + ".png"));
    // Unchecking "Show All Records" shows the matches again.
    dsui_test::Click(window, IDC_RECORD_SHOW_ALL_RECORDS);
    EXPECT_TRUE(dialog.ShowingMatches());
    EXPECT_TRUE(Checked(window, IDC_RECORD_SHOW_MATCH));
    Press(window, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Bound().Chosen(), (std::vector<std::pair<int, int>>{{matches[2], 1}}));
  EXPECT_EQ(Bound().Printed(1), (std::vector<std::string>{"C000" + std::to_string(matches[2])}));
}

INSTANTIATE_TEST_SUITE_P(Languages, RecordSelectShowMatch,
                         ::testing::Values(Language{"en", kUiEnglish}, Language{"zh", kUiChineseSimplified}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
