// The record rows read a window at a time, windows in the table's second half
// from its end in the reversed order: on SQLite and PostgreSQL, over a key
// that repeats and is sometimes NULL and columns with NULLs, every row read
// last to first and first to last is the row the database's own ordered
// query gives at that place. Over a key whose values are unique (a number, a
// text inserted out of order), windows next to a row held are read from
// beyond its key, and hold the same rows; over the repeating key they never
// are.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../odbc_environment.h"
#include "datasource/db_bindings.h"
#include "datasource/db_source_lists.h"
#include "datasource/odbc_connection.h"
#include "datasource/odbc_statement.h"
#include "datasource/ui/records/record_rows.h"

namespace {

constexpr int kRecords = 1234;  // twelve full blocks and a part
using Row = std::vector<std::optional<std::string>>;

struct Source {
  const char* dsn;
  bool postgres;
};
constexpr Source kSources[] = {{odbc_test::kSqliteDsn, false}, {odbc_test::kPgDsn, true}};

void MakeTable(const Source& source) {
  const std::string n = std::to_string(kRecords);
  if (source.postgres) {
    ASSERT_FALSE(odbc_test::PostgresSocketFolder().empty());
    odbc_test::Psql("DROP TABLE IF EXISTS rows_order; CREATE TABLE rows_order (k INTEGER, code VARCHAR(10), "
                    "name VARCHAR(20)); INSERT INTO rows_order SELECT CASE WHEN i % 41 = 0 THEN NULL ELSE i % 97 END, "
                    "CASE WHEN i % 13 = 0 THEN NULL ELSE 'C' || lpad((i % 500)::text, 4, '0') END, 'Item ' || i "
                    "FROM generate_series(1, " + n + ") AS i;");
  } else {
    odbc_test::Sqlite("DROP TABLE IF EXISTS rows_order; CREATE TABLE rows_order (k INTEGER, code VARCHAR(10), "
                      "name VARCHAR(20)); WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                      n + ") INSERT INTO rows_order SELECT CASE WHEN i % 41 = 0 THEN NULL ELSE i % 97 END, "
                      "CASE WHEN i % 13 = 0 THEN NULL ELSE printf('C%04d', i % 500) END, 'Item ' || i FROM s;");
  }
}

// The whole ordered query, read once from first to last.
std::vector<Row> ReadAll(COdbcConnection& connection, const AString& select) {
  std::vector<Row> rows;
  OdbcStatementPtr statement(connection.OpenQuery(select.GetData(), true, OdbcCursor::kForwardOnly),
                             OdbcStatementDeleter{&connection});
  if (!statement) return rows;
  for (bool more = statement->MoveFirst(); more; more = statement->MoveNext()) {
    Row& row = rows.emplace_back();
    for (int c = 0; c < statement->GetColumnCount(); ++c)
      row.push_back(statement->IsNull(c) ? std::nullopt : std::optional<std::string>(statement->GetText(c)));
  }
  return rows;
}

Row RowOf(RecordRows& rows, long long at) {
  Row row;
  for (int c = 0; c < static_cast<int>(rows.Columns().size()); ++c) {
    const RecordRows::Cell* cell = rows.Get(at, c);
    if (!cell) return {};
    row.push_back(cell->null ? std::nullopt : std::optional<std::string>(cell->text.GetData()));
  }
  return row;
}

TEST(RecordRowsOrder, WindowsFromEitherEndHoldTheRowsOfTheOrderedQuery) {
  for (const Source& source : kSources) {
    SCOPED_TRACE(source.dsn);
    MakeTable(source);
    COdbcConnection connection;
    ASSERT_EQ(ConnectDataSource(source.dsn, false, &connection), 1) << connection.GetErrorText().GetData();
    const AString select = BuildDbSelect(connection, "rows_order", "k");
    const AString reversed = BuildDbSelect(connection, "rows_order", "k", DbOrder::kReversed);
    const std::vector<Row> expected = ReadAll(connection, select);
    ASSERT_EQ(expected.size(), static_cast<size_t>(kRecords));

    // Last to first: the second half's windows come from the end.
    RecordRows backwards;
    AString why;
    ASSERT_TRUE(backwards.Open(connection, select, reversed, kRecords, &why)) << why.GetData();
    ASSERT_TRUE(backwards.Windowed());
    for (long long at = kRecords - 1; at >= 0; --at) ASSERT_EQ(RowOf(backwards, at), expected[at]) << "row " << at;
    EXPECT_GT(backwards.ReversedReads(), 0);
    EXPECT_LT(backwards.ReversedReads(), backwards.Reads());

    // First to last, and the last rows at once, as Ctrl+End goes there.
    RecordRows forwards;
    ASSERT_TRUE(forwards.Open(connection, select, reversed, kRecords, &why)) << why.GetData();
    EXPECT_EQ(RowOf(forwards, kRecords - 1), expected.back());
    EXPECT_EQ(forwards.ReversedReads(), 1);
    for (long long at = 0; at < kRecords; ++at) ASSERT_EQ(RowOf(forwards, at), expected[at]) << "row " << at;
    EXPECT_EQ(RowOf(forwards, kRecords), Row{});
  }
}

void MakeKeyedTable(const Source& source) {
  const std::string n = std::to_string(kRecords);
  // The codes are inserted out of their order, so the text key's order is
  // not the order the rows were added in.
  if (source.postgres) {
    odbc_test::Psql("DROP TABLE IF EXISTS rows_keyed; CREATE TABLE rows_keyed (n INTEGER, code VARCHAR(10), "
                    "name VARCHAR(20)); INSERT INTO rows_keyed SELECT i, 'C' || lpad(((i * 7919) % " + n +
                    ")::text, 6, '0'), 'Item ' || i FROM generate_series(1, " + n + ") AS i;");
  } else {
    odbc_test::Sqlite("DROP TABLE IF EXISTS rows_keyed; CREATE TABLE rows_keyed (n INTEGER, code VARCHAR(10), "
                      "name VARCHAR(20)); WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                      n + ") INSERT INTO rows_keyed SELECT i, printf('C%06d', (i * 7919) % " + n +
                      "), 'Item ' || i FROM s;");
  }
}

struct KeyedCase {
  const char* table;
  const char* key;
  int keyIndex;
  bool keyed;  // whether its key tells the records apart
};
constexpr KeyedCase kKeyedCases[] = {
    {"rows_keyed", "n", 0, true},
    {"rows_keyed", "code", 1, true},
    {"rows_order", "k", 0, false},
};

TEST(RecordRowsOrder, WindowsNextToAHeldRowAreReadFromBeyondItsKey) {
  for (const Source& source : kSources) {
    if (source.postgres) {
      ASSERT_FALSE(odbc_test::PostgresSocketFolder().empty());
    }
    MakeTable(source);
    MakeKeyedTable(source);
    COdbcConnection connection;
    ASSERT_EQ(ConnectDataSource(source.dsn, false, &connection), 1) << connection.GetErrorText().GetData();
    for (const KeyedCase& c : kKeyedCases) {
      SCOPED_TRACE(std::string(source.dsn) + " " + c.table + " by " + c.key);
      const AString select = BuildDbSelect(connection, c.table, c.key);
      const AString reversed = BuildDbSelect(connection, c.table, c.key, DbOrder::kReversed);
      const std::vector<Row> expected = ReadAll(connection, select);
      ASSERT_EQ(expected.size(), static_cast<size_t>(kRecords));
      const auto keyed = [&](RecordRows& rows) {
        rows.UseKeyedWindows(BuildDbKeyedWindow(connection, c.table, c.key, DbOrder::kForward),
                             BuildDbKeyedWindow(connection, c.table, c.key, DbOrder::kReversed), c.keyIndex, [&] {
                               return DbRecordKeyColumns(connection, c.table, c.key) ==
                                      std::vector<AString>{AString(c.key)};
                             });
      };
      // First to last: every window after the first follows a held row.
      RecordRows forwards;
      AString why;
      ASSERT_TRUE(forwards.Open(connection, select, reversed, kRecords, &why)) << why.GetData();
      keyed(forwards);
      for (long long at = 0; at < kRecords; ++at) ASSERT_EQ(RowOf(forwards, at), expected[at]) << "row " << at;
      EXPECT_EQ(forwards.KeyedReads(), c.keyed ? forwards.Reads() - 2 : 0);
      // Last to first: the end from the end, then each window before a
      // held row from below its key.
      RecordRows backwards;
      ASSERT_TRUE(backwards.Open(connection, select, reversed, kRecords, &why)) << why.GetData();
      keyed(backwards);
      for (long long at = kRecords - 1; at >= 0; --at) ASSERT_EQ(RowOf(backwards, at), expected[at]) << "row " << at;
      if (c.keyed) EXPECT_GE(backwards.KeyedReads(), backwards.Reads() - 3);
      else EXPECT_EQ(backwards.KeyedReads(), 0);
    }
  }
}

}  // namespace
