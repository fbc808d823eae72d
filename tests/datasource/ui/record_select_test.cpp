// The database record select dialog as a person uses it, on a real SQLite
// table of 250 records and a PostgreSQL table of 100,000 records of the
// tests' own server: 100 rows loaded at first, Find, Select All and Clear
// All, quantities typed through Set Quantity (a refused one included) and
// toggled, and the choice {3: 2, 7: 1} stored as the binding's selection,
// which the print walk then turns into labels for records 3, 3 and 7.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../odbc_environment.h"
#include "datasource/db_bindings.h"
#include "datasource/ui/records/record_select_dlg.h"
#include "datasource/ui/records/records_ids.h"
#include "fields/model/field_kinds.h"
#include "db_field_setup.h"
#include "panel_test_support.h"

namespace {

using apptest::DialogScript;
using apptest::Press;

struct Table {
  const char* name;
  const char* dsn;
  bool postgres;
  int records;
};

void MakeTable(const Table& t) {
  const std::string create = std::string("DROP TABLE IF EXISTS ") + t.name + "; CREATE TABLE " + t.name +
                             " (n INTEGER, code VARCHAR(10), name VARCHAR(30));";
  if (t.postgres) {
    odbc_test::Psql(create + "INSERT INTO " + t.name +
                    " SELECT i, 'C' || lpad(i::text, 6, '0'), 'Item ' || i FROM generate_series(1, " +
                    std::to_string(t.records) + ") AS i;");
  } else {
    odbc_test::Sqlite(create + "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                      std::to_string(t.records) + ") INSERT INTO " + t.name +
                      " SELECT i, printf('C%06d', i), 'Item ' || i FROM s;");
  }
}

using dsui_test::DbFieldSetup;

class RecordSelectTest : public ::testing::TestWithParam<Table> {
 protected:
  void TearDown() override { CWnd::DeleteTempMap(); }
  apptest::LanguageScope english_{kUiEnglish};
};

TEST_P(RecordSelectTest, RecordsChosenWithQuantitiesPrintInOrder) {
  const Table& t = GetParam();
  if (t.postgres) {
    ASSERT_FALSE(odbc_test::PostgresSocketFolder().empty());
  }
  MakeTable(t);
  DbFieldSetup s(t.dsn, t.name);
  CDbRecordSelectDlg dialog(nullptr);
  dialog.m_setup = &s.setup;
  dialog.m_field = &s.field;
  dialog.m_fields = {&s.field};
  std::vector<std::string> refused;
  DialogScript script;
  script.Then([&](HWND window) {
    EXPECT_EQ(dialog.RecordCount(), t.records);
    EXPECT_EQ(dialog.LoadedRows(), 100);
    // The key and the output column show; the name column is not in use.
    EXPECT_GT(dialog.Grid().GetColumnWidth(1), 0);
    EXPECT_GT(dialog.Grid().GetColumnWidth(2), 0);
    EXPECT_EQ(dialog.Grid().GetColumnWidth(3), 0);
    dsui_test::Click(window, IDC_RECORD_SHOW_ALL_FIELDS);
    EXPECT_GT(dialog.Grid().GetColumnWidth(3), 0);
    // Find a record beyond the loaded ones by its code.
    ASSERT_TRUE(dsui_test::ChooseByText(window, IDC_RECORD_FIND_COLUMN, "code"));
    dsui_test::TypeInto(window, IDC_RECORD_FIND_TEXT, "C000150");
    Press(window, IDC_RECORD_SEARCH);
    EXPECT_EQ(dialog.Grid().GetSelectedCellRange().minRow, 150);
    EXPECT_EQ(dsui_test::ToUtf8(dsui_test::ItemText(window, IDC_RECORD_POSITION)),
              "150 / " + std::to_string(t.records));
    // Select All marks every record without loading it; Clear All unmarks.
    const int loaded = dialog.LoadedRows();
    Press(window, IDC_RECORD_SELECT_ALL);
    EXPECT_EQ(dialog.Quantity(t.records), 1);
    EXPECT_EQ(dialog.LoadedRows(), loaded);
    EXPECT_EQ(dsui_test::ToUtf8(dsui_test::ItemText(window, IDC_RECORD_SELECTED)),
              std::to_string(t.records) + " records selected");
    Press(window, IDC_RECORD_CLEAR_ALL);
    EXPECT_EQ(dialog.Quantity(t.records), 0);
    // Record 3 gets 2 labels through Set Qty (a quantity beyond 10000 is
    // refused first); record 7 is toggled on.
    script.Then([&](HWND ask) {
      dsui_test::TypeInto(ask, IDC_QUANTITY_VALUE, "20000");
      Press(ask, IDOK);
      dsui_test::TypeInto(ask, IDC_QUANTITY_VALUE, "2");
      Press(ask, IDOK);
    });
    script.Then([&](HWND box) {
      refused.push_back(dsui_test::ShownText(box));
      ::EndDialog(box, IDOK);
    });
    // Record 3 found by its code picks its row.
    dsui_test::TypeInto(window, IDC_RECORD_FIND_TEXT, "C000003");
    Press(window, IDC_RECORD_SEARCH);
    EXPECT_EQ(dialog.Grid().GetSelectedCellRange().minRow, 3);
    Press(window, IDC_RECORD_SET_QTY);
    ::SendMessageA(window, kGridMsgRowAction, 7, 0);
    EXPECT_EQ(dialog.Quantity(3), 2);
    EXPECT_EQ(dialog.Quantity(7), 1);
    EXPECT_EQ(dialog.Grid().GetItemText(3, 0), AString("2"));
    dialog.Grid().EnsureVisible(1, 1);
    uitest::RunUntilIdle();
    uitest::SaveWindowPng(window, dsui_test::PicturePath(std::string("record_select_") + t.name + "_en.png"));
    Press(window, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].find("20000"), std::string::npos) << refused[0];
  EXPECT_EQ(dialog.m_records, 2);
  EXPECT_EQ(dialog.m_totalQuantity, 3);
  EXPECT_EQ(s.Chosen(), (std::vector<std::pair<int, int>>{{3, 2}, {7, 1}}));
  // The print walk gives records 3, 3 and 7.
  EXPECT_EQ(s.Printed(3), (std::vector<std::string>{"C000003", "C000003", "C000007"}));
}

INSTANTIATE_TEST_SUITE_P(Tables, RecordSelectTest,
                         ::testing::Values(Table{"recsel", odbc_test::kSqliteDsn, false, 250},
                                           Table{"recsel_big", odbc_test::kPgDsn, true, 100000}),
                         [](const ::testing::TestParamInfo<Table>& info) {
                           return std::string(info.param.postgres ? "PostgreSQL" : "SQLite");
                         });

// Select All, then Set Qty 10000 on 300,000 records: 3,000,000,000 labels,
// more than a run numbers. OK says so (with the count worked out here) and
// keeps the dialog; nothing is stored and no total wraps to a negative one.
TEST(RecordSelectBounds, MoreLabelsThanARunTakesAreRefusedOnOk) {
  const Table t{"recsel_many", odbc_test::kSqliteDsn, false, 300000};
  MakeTable(t);
  DbFieldSetup s(t.dsn, t.name);
  apptest::LanguageScope english(kUiEnglish);
  CDbRecordSelectDlg dialog(nullptr);
  dialog.m_setup = &s.setup;
  dialog.m_field = &s.field;
  dialog.m_fields = {&s.field};
  const long long labels = 300000LL * 10000;
  std::string told;
  DialogScript script;
  script.Then([&](HWND window) {
    Press(window, IDC_RECORD_SELECT_ALL);
    script.Then([&](HWND ask) {
      dsui_test::TypeInto(ask, IDC_QUANTITY_VALUE, "10000");
      Press(ask, IDOK);
    });
    Press(window, IDC_RECORD_SET_QTY);
    EXPECT_EQ(dialog.Quantity(t.records), 10000);
    script.Then([&](HWND box) {
      told = dsui_test::ShownText(box);
      ::EndDialog(box, IDOK);
    });
    Press(window, IDOK);
    // Still open after the message.
    EXPECT_TRUE(::IsWindow(window));
    Press(window, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_NE(told.find(std::to_string(labels)), std::string::npos) << told;
  EXPECT_GE(dialog.m_totalQuantity, 0);
  EXPECT_TRUE(s.Chosen().empty());
  CWnd::DeleteTempMap();
}

TEST(RecordSelectViewAndChinese, BrowsingOnlyAndInChinese) {
  const Table t{"recsel_view", odbc_test::kSqliteDsn, false, 12};
  MakeTable(t);
  DbFieldSetup s(t.dsn, t.name);
  apptest::LanguageScope chinese(kUiChineseSimplified);
  CDbRecordSelectDlg dialog(nullptr);
  dialog.m_viewMode = true;
  dialog.m_setup = &s.setup;
  dialog.m_field = &s.field;
  dialog.m_fields = {&s.field};
  DialogScript script;
  script.Then([&](HWND window) {
    EXPECT_FALSE(dsui_test::IsShown(window, IDC_RECORD_SELECT_ALL));
    EXPECT_EQ(dialog.LoadedRows(), 12);
    // No quantity column: the key is the first column.
    EXPECT_EQ(dialog.Grid().GetItemText(0, 0), AString("n"));
    uitest::SaveWindowPng(window, dsui_test::PicturePath("record_view_zh.png"));
    Press(window, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // Nothing was chosen.
  CDbBinding binding;
  FindDbBinding(s.setup.dbBindings, s.field.dbSource, s.field.dbTable, &binding);
  EXPECT_TRUE(binding.selection.empty());
  CWnd::DeleteTempMap();
}

}  // namespace

// A heading whose letters go below the line ("gtin", the key here) is drawn
// whole: inside its raised edge and the cells' margin on each side, the
// heading row leaves room for the grid font's full height (ascent and
// descent, as the font reports them), in both languages.
TEST(RecordSelectHeading, TheHeadingRowHoldsTheFontsFullHeight) {
  odbc_test::Sqlite("DROP TABLE IF EXISTS recsel_gtin; CREATE TABLE recsel_gtin (gtin VARCHAR(14), name VARCHAR(20));"
                    "INSERT INTO recsel_gtin VALUES ('09506000134352', 'jug'), ('09506000134369', 'cup');");
  for (const int language : {kUiEnglish, kUiChineseSimplified}) {
    SCOPED_TRACE(language);
    DbFieldSetup s(odbc_test::kSqliteDsn, "recsel_gtin", "name", "gtin");
    apptest::LanguageScope scope(language);
    CDbRecordSelectDlg dialog(nullptr);
    dialog.m_setup = &s.setup;
    dialog.m_field = &s.field;
    dialog.m_fields = {&s.field};
    DialogScript script;
    script.Then([&](HWND window) {
      CGridCtrl& grid = dialog.Grid();
      EXPECT_EQ(grid.GetItemText(0, 1), AString("gtin"));
      HDC dc = ::GetDC(grid.m_hWnd);
      const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(grid.m_hWnd, WM_GETFONT, 0, 0)));
      TEXTMETRICA metrics{};
      ::GetTextMetricsA(dc, &metrics);
      ::SelectObject(dc, old);
      ::ReleaseDC(grid.m_hWnd, dc);
      const int margin = static_cast<int>(grid.GetDefaultCell(true, false)->GetMargin());
      // The edge's two lines, the margin above and below; the text box
      // reaches one pixel past its bottom.
      const int room = grid.GetRowHeight(0) - 2 - 2 * margin + 1;
      EXPECT_GE(room, static_cast<int>(metrics.tmHeight)) << "row " << grid.GetRowHeight(0) << ", margin " << margin;
      uitest::SaveWindowPng(window, dsui_test::PicturePath(language == kUiEnglish ? "record_select_gtin_en.png"
                                                                                   : "record_select_gtin_zh.png"));
      Press(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    CWnd::DeleteTempMap();
  }
}
