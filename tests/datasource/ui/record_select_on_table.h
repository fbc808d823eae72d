// The record select dialog in selection mode on a table of numbered
// records (n = 1.., code "C000001".., name "Item 1"..), ordered by n, with a
// Database field printing its code: what the tests of the dialog's mouse,
// keys and search open it on, on the tests' SQLite file or PostgreSQL
// server.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../odbc_environment.h"
#include "datasource/ui/records/record_select_dlg.h"
#include "db_field_setup.h"
#include "panel_test_support.h"

namespace dsui_test {

struct RecordSource {
  const char* name;
  const char* dsn;
  bool postgres;
};
inline constexpr RecordSource kSqliteRecords{"SQLite", odbc_test::kSqliteDsn, false};
inline constexpr RecordSource kPostgresRecords{"PostgreSQL", odbc_test::kPgDsn, true};

// The queue read as the dialog's modal loop reads it: each message is
// offered to the message filter (the dialog's own key handling) first.
// (The steps of a dialog script run before that loop starts.)
inline void RunAsModalLoop() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (::CallMsgFilterW(&msg, MSGF_DIALOGBOX)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// A key pressed on the device and read by the dialog's loop.
inline void QueueKey(int key, bool control = false) {
  if (control) uitest::KeyDown(VK_CONTROL);
  uitest::KeyDown(key);
  uitest::KeyUp(key);
  if (control) uitest::KeyUp(VK_CONTROL);
  RunAsModalLoop();
}

class RecordSelectOnTable : public ::testing::Test {
 protected:
  void TearDown() override { CWnd::DeleteTempMap(); }

  // Makes `table` with `records` records, then runs `more` (SQL of the
  // source's own client), and wires a new dialog to it.
  void Open(const std::string& table, int records = 250, const RecordSource& source = kSqliteRecords,
            const std::string& more = "") {
    const std::string code = source.postgres ? "'C' || lpad(i::text, 6, '0')" : "printf('C%06d', i)";
    const std::string sql = "DROP TABLE IF EXISTS " + table + "; CREATE TABLE " + table +
                            " (n INTEGER, code VARCHAR(10), name VARCHAR(30)); WITH RECURSIVE s(i) AS (SELECT 1 "
                            "UNION ALL SELECT i + 1 FROM s WHERE i < " +
                            std::to_string(records) + ") INSERT INTO " + table + " SELECT i, " + code +
                            ", 'Item ' || i FROM s; " + more;
    if (source.postgres) {
      ASSERT_FALSE(odbc_test::PostgresSocketFolder().empty());
      odbc_test::Psql(sql);
    } else {
      odbc_test::Sqlite(sql);
    }
    setup_ = std::make_unique<DbFieldSetup>(source.dsn, table.c_str());
    dialog_ = std::make_unique<CDbRecordSelectDlg>(nullptr);
    dialog_->m_setup = &setup_->setup;
    dialog_->m_field = &setup_->field;
    dialog_->m_fields = {&setup_->field};
  }

  CDbRecordSelectDlg& Dialog() { return *dialog_; }
  DbFieldSetup& Bound() { return *setup_; }

  apptest::LanguageScope english_{kUiEnglish};
  apptest::DialogScript script_;

 private:
  std::unique_ptr<DbFieldSetup> setup_;
  std::unique_ptr<CDbRecordSelectDlg> dialog_;
};

}  // namespace dsui_test
