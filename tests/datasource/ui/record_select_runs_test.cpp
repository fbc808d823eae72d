// The record select dialog keeps its choice as runs of records, and the print
// walk gives every chosen record its labels: Select All with two records
// taken out and a range given 3 labels through Set Qty, on the tests' SQLite
// file and PostgreSQL server. The labels expected are worked out here, record
// by record; then a record inside a run is deleted through the database's own
// client, and the stored runs (kept by their ends' key values) still print
// every record left, each once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datasource/ui/records/records_ids.h"
#include "record_select_on_table.h"

namespace {

using apptest::Press;
using dsui_test::RecordSource;

constexpr int kRecords = 2000;
constexpr int kTakenOut[] = {2, 5};
constexpr int kRangeFirst = 10;
constexpr int kRangeLast = 12;
constexpr int kRangeQuantity = 3;
constexpr int kDeleted = 1000;

std::string Code(int n) {
  char code[16];
  std::snprintf(code, sizeof code, "C%06d", n);
  return code;
}

// The labels of the choice, in record order, without the record `gone`.
std::vector<std::string> Expected(int gone = 0) {
  std::vector<std::string> labels;
  for (int n = 1; n <= kRecords; ++n) {
    if (n == kTakenOut[0] || n == kTakenOut[1] || n == gone) continue;
    const int quantity = n >= kRangeFirst && n <= kRangeLast ? kRangeQuantity : 1;
    for (int q = 0; q < quantity; ++q) labels.push_back(Code(n));
  }
  return labels;
}

class RecordSelectRuns : public dsui_test::RecordSelectOnTable,
                         public ::testing::WithParamInterface<RecordSource> {};

TEST_P(RecordSelectRuns, SelectAllWithRecordsTakenOutAndARangeQuantityPrintEveryLabel) {
  const RecordSource& source = GetParam();
  const std::string table = std::string("recsel_runs_") + (source.postgres ? "pg" : "lite");
  Open(table, kRecords, source);
  CDbRecordSelectDlg& dialog = Dialog();
  script_.Then([&](HWND window) {
    Press(window, IDC_RECORD_SELECT_ALL);
    for (const int n : kTakenOut) ::SendMessageA(window, kGridMsgRowAction, static_cast<WPARAM>(n), 0);
    // Rows 10 to 12 picked, then Set Qty gives each 3 labels.
    CGridCtrl& grid = dialog.Grid();
    grid.SetSelectedRange(kRangeFirst, 0, kRangeLast, grid.GetColumnCount() - 1);
    script_.Then([&](HWND ask) {
      dsui_test::TypeInto(ask, IDC_QUANTITY_VALUE, std::to_string(kRangeQuantity).c_str());
      Press(ask, IDOK);
    });
    Press(window, IDC_RECORD_SET_QTY);
    EXPECT_EQ(grid.GetItemText(kRangeFirst + 1, 0), AString("3"));
    EXPECT_EQ(dialog.Quantity(kRangeLast + 1), 1);
    EXPECT_EQ(dsui_test::ToUtf8(dsui_test::ItemText(window, IDC_RECORD_SELECTED)),
              std::to_string(kRecords - 2) + " records selected");
    // Record 1, 3-4, 6-9, 10-12 at 3, 13 to the end.
    EXPECT_EQ(dialog.QuantityRuns(), 7);
    Press(window, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const std::vector<std::string> expected = Expected();
  EXPECT_EQ(dialog.m_records, kRecords - 2);
  EXPECT_EQ(dialog.m_totalQuantity, static_cast<int>(expected.size()));
  EXPECT_EQ(Bound().Chosen().size(), 5u);
  // The layout's choice as a later print job finds it (a job's end forgets
  // the bindings' records).
  const CDbBindingMap stored = Bound().setup.dbBindings;
  EXPECT_EQ(Bound().Printed(static_cast<int>(expected.size())), expected);
  // Record 1000 deleted by the database's own client: the run around it
  // now covers one record fewer, and no label shifts onto another record.
  const std::string remove = "DELETE FROM " + table + " WHERE n = " + std::to_string(kDeleted) + ";";
  if (source.postgres) odbc_test::Psql(remove);
  else odbc_test::Sqlite(remove);
  const std::vector<std::string> left = Expected(kDeleted);
  Bound().setup.dbBindings = stored;
  EXPECT_EQ(Bound().Printed(static_cast<int>(left.size())), left);
}

INSTANTIATE_TEST_SUITE_P(Sources, RecordSelectRuns,
                         ::testing::Values(dsui_test::kSqliteRecords, dsui_test::kPostgresRecords),
                         [](const ::testing::TestParamInfo<RecordSource>& info) { return std::string(info.param.name); });

}  // namespace
