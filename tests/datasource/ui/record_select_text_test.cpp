// Text outside ASCII from both databases: what the sqlite3 and psql clients
// print for a row (UTF-8) is what the record grid shows and what a printed
// field gets, each in its own code page (the grid draws in the process's
// ANSI code page, a field holds its font's code page), never the driver's
// UTF-8 bytes read as if they were either.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../odbc_environment.h"
#include "../odbc_test_util.h"
#include "datasource/db_bindings.h"
#include "datasource/ui/records/record_select_dlg.h"
#include "datasource/ui/records/records_ids.h"
#include "fields/model/field_data.h"
#include "fields/model/field_kinds.h"
#include "db_field_setup.h"
#include "panel_test_support.h"

namespace {

struct Source {
  const char* name;
  const char* dsn;
  bool postgres;
};

// The rows' names as typed into the clients (UTF-8).
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {"Café", "Crème brûlée", "Ünïcødé £5", "plain"};
  return names;
}

std::string Client(const Source& s, const std::string& sql) {
  return s.postgres ? odbc_test::Psql(sql) : odbc_test::Sqlite(sql);
}

void MakeTable(const Source& s) {
  std::string sql = "DROP TABLE IF EXISTS recsel_text; CREATE TABLE recsel_text (n INTEGER, code VARCHAR(30));";
  for (size_t i = 0; i < Names().size(); ++i)
    sql += "INSERT INTO recsel_text VALUES (" + std::to_string(i + 1) + ", '" + Names()[i] + "');";
  Client(s, sql);
}

// UTF-8 text in a Windows code page, through the platform's own tables.
std::string InCodePage(const std::string& utf8, UINT codePage) {
  std::u16string wide(utf8.size(), u'\0');
  wide.resize(static_cast<size_t>(
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), static_cast<int>(wide.size()))));
  std::string out(wide.size() * 2, '\0');
  out.resize(static_cast<size_t>(WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                                                     static_cast<int>(out.size()), nullptr, nullptr)));
  return out;
}

class RecordTextTest : public ::testing::TestWithParam<Source> {
 protected:
  void TearDown() override { CWnd::DeleteTempMap(); }
  apptest::LanguageScope english_{kUiEnglish};
};

TEST_P(RecordTextTest, GridAndPrintedFieldShowWhatTheClientsPrint) {
  const Source& s = GetParam();
  if (s.postgres) {
    ASSERT_FALSE(odbc_test::PostgresSocketFolder().empty());
  }
  MakeTable(s);
  const std::vector<std::string> stored = odbc_test::Lines(Client(s, "SELECT code FROM recsel_text ORDER BY n;"));
  ASSERT_EQ(stored, Names());
  dsui_test::DbFieldSetup setup(s.dsn, "recsel_text");
  CDbRecordSelectDlg dialog(nullptr);
  dialog.m_setup = &setup.setup;
  dialog.m_field = &setup.field;
  dialog.m_fields = {&setup.field};
  apptest::DialogScript script;
  script.Then([&](HWND window) {
    for (size_t i = 0; i < stored.size(); ++i) {
      const AString shown = dialog.Grid().GetItemText(static_cast<int>(i) + 1, 2);
      EXPECT_EQ(std::string(shown.IsEmpty() ? "" : shown.GetData()), InCodePage(stored[i], GetACP())) << stored[i];
    }
    uitest::RunUntilIdle();
    uitest::SaveWindowPng(window, dsui_test::PicturePath(std::string("record_select_text_") + s.name + "_en.png"));
    apptest::Press(window, IDC_RECORD_SELECT_ALL);
    apptest::Press(window, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const UINT fieldCodePage = static_cast<UINT>(GetFieldDataCodePage(setup.field, nullptr));
  std::vector<std::string> expected;
  for (const std::string& name : stored) expected.push_back(InCodePage(name, fieldCodePage));
  EXPECT_EQ(setup.Printed(static_cast<int>(stored.size())), expected);
}

INSTANTIATE_TEST_SUITE_P(Sources, RecordTextTest,
                         ::testing::Values(Source{"SQLite", odbc_test::kSqliteDsn, false},
                                           Source{"PostgreSQL", odbc_test::kPgDsn, true}),
                         [](const ::testing::TestParamInfo<Source>& info) { return std::string(info.param.name); });

}  // namespace
