// The record rows read a window at a time, windows in the table's second half
// from its end in the reversed order: on SQLite and PostgreSQL, over a key
// that repeats and is sometimes NULL and columns with NULLs, every row read
// last to first and first to last is the row the database's own ordered
// query gives at that place. Over a key whose values are unique (a number, a
// text inserted out of order), windows next to a row held are read from
// beyond its key, and hold the same rows; over the repeating key they never
// are. Jumps far from every row held (the middle, the end, windows just past
// a kept key, one short of the next, and between) show the rows the sqlite3
// shell and psql give for the same ORDER BY, LIMIT and OFFSET, with keys
// kept every 1, 7, 100, 101 and 150 rows, as far as the jumps have gone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../odbc_environment.h"
#include "../odbc_test_util.h"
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

// n by a unique index, code by a plain one, name by none.
const std::string kKeyIndexes =
    " CREATE UNIQUE INDEX rows_keyed_n ON rows_keyed (n); CREATE INDEX rows_keyed_code ON rows_keyed (code);";

void MakeKeyedTable(const Source& source) {
  const std::string n = std::to_string(kRecords);
  // The codes are inserted out of their order, so the text key's order is
  // not the order the rows were added in.
  if (source.postgres) {
    odbc_test::Psql("DROP TABLE IF EXISTS rows_keyed; CREATE TABLE rows_keyed (n INTEGER, code VARCHAR(10), "
                    "name VARCHAR(20)); INSERT INTO rows_keyed SELECT i, 'C' || lpad(((i * 7919) % " + n +
                    ")::text, 6, '0'), 'Item ' || i FROM generate_series(1, " + n + ") AS i;" + kKeyIndexes);
  } else {
    odbc_test::Sqlite("DROP TABLE IF EXISTS rows_keyed; CREATE TABLE rows_keyed (n INTEGER, code VARCHAR(10), "
                      "name VARCHAR(20)); WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                      n + ") INSERT INTO rows_keyed SELECT i, printf('C%06d', (i * 7919) % " + n +
                      "), 'Item ' || i FROM s;" + kKeyIndexes);
  }
}

// Both tables made afresh on the source, and a connection to it.
void MakeTablesAndConnect(const Source& source, COdbcConnection* connection) {
  if (source.postgres) {
    ASSERT_FALSE(odbc_test::PostgresSocketFolder().empty());
  }
  MakeTable(source);
  MakeKeyedTable(source);
  ASSERT_EQ(ConnectDataSource(source.dsn, false, connection), 1) << connection->GetErrorText().GetData();
}

// Windows read from beyond keys as the dialog reads them: next to a held
// row, and far from them from beyond kept keys.
void UseKeys(RecordRows& rows, COdbcConnection& connection, const char* table, const char* key, int keyIndex) {
  rows.UseKeyedWindows(
      BuildDbKeyedWindow(connection, table, key, DbOrder::kForward),
      BuildDbKeyedWindow(connection, table, key, DbOrder::kReversed), keyIndex,
      [&connection, table, key] {
        return DbRecordKeyColumns(connection, table, key) == std::vector<AString>{AString(key)};
      },
      [&connection, table, key](long long every, long long count, bool fromKey) {
        return BuildDbKeys(connection, table, key, every, count, fromKey);
      });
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
    COdbcConnection connection;
    ASSERT_NO_FATAL_FAILURE(MakeTablesAndConnect(source, &connection));
    for (const KeyedCase& c : kKeyedCases) {
      SCOPED_TRACE(std::string(source.dsn) + " " + c.table + " by " + c.key);
      const AString select = BuildDbSelect(connection, c.table, c.key);
      const AString reversed = BuildDbSelect(connection, c.table, c.key, DbOrder::kReversed);
      const std::vector<Row> expected = ReadAll(connection, select);
      ASSERT_EQ(expected.size(), static_cast<size_t>(kRecords));
      // First to last: every window after the first follows a held row.
      RecordRows forwards;
      AString why;
      ASSERT_TRUE(forwards.Open(connection, select, reversed, kRecords, &why)) << why.GetData();
      UseKeys(forwards, connection, c.table, c.key, c.keyIndex);
      for (long long at = 0; at < kRecords; ++at) ASSERT_EQ(RowOf(forwards, at), expected[at]) << "row " << at;
      EXPECT_EQ(forwards.KeyedReads(), c.keyed ? forwards.Reads() - 2 : 0);
      // Last to first: the end from the end, then each window before a
      // held row from below its key.
      RecordRows backwards;
      ASSERT_TRUE(backwards.Open(connection, select, reversed, kRecords, &why)) << why.GetData();
      UseKeys(backwards, connection, c.table, c.key, c.keyIndex);
      for (long long at = kRecords - 1; at >= 0; --at) ASSERT_EQ(RowOf(backwards, at), expected[at]) << "row " << at;
      if (c.keyed) EXPECT_GE(backwards.KeyedReads(), backwards.Reads() - 3);
      else EXPECT_EQ(backwards.KeyedReads(), 0);
    }
  }
}

// The window of `rows` rows from place `first` as the database's own client
// prints it, a row a line, its values between '|' (NULL as nothing).
std::vector<std::string> ClientWindow(const Source& source, const std::string& table, const std::string& order,
                                      long long first, long long rows) {
  const std::string sql = "SELECT * FROM " + table + " ORDER BY " + order + " LIMIT " + std::to_string(rows) +
                          " OFFSET " + std::to_string(first) + ";";
  return odbc_test::Lines(source.postgres ? odbc_test::Psql(sql) : odbc_test::Sqlite(sql));
}

std::string Printed(const Row& row) {
  std::string line;
  for (size_t c = 0; c < row.size(); ++c) line += (c ? "|" : "") + row[c].value_or("");
  return line;
}

struct JumpCase {
  const char* table;
  const char* key;
  int keyIndex;
  const char* order;  // the dialog's order, as the clients are asked for it
  bool sampled;       // unique and indexed: far jumps go from kept keys
  long long every;    // rows between the keys kept
};
constexpr JumpCase kJumpCases[] = {
    {"rows_keyed", "n", 0, "n, code, name", true, 100},     // every window starts just past a kept key
    {"rows_keyed", "n", 0, "n, code, name", true, 7},       // 400: a row past one; 1000: one short of the next
    {"rows_keyed", "n", 0, "n, code, name", true, 1},       // every key kept
    {"rows_keyed", "code", 1, "code, n, name", true, 101},  // 200: one short of the next
    {"rows_keyed", "code", 1, "code, n, name", true, 150},  // 600 just past a kept key, the others 50 and 100
    {"rows_keyed", "name", 2, "name, n, code", false, 7},   // unique but no index: by place
    {"rows_order", "k", 0, "k, code, name", false, 7},      // a key that repeats: by place
};
// Rows jumped to in turn, the block of each next to none read before (the
// first block is read on opening): the middle, the end, and three more.
constexpr long long kJumps[] = {kRecords / 2, kRecords - 1, 250, 1000, 499};

TEST(RecordRowsOrder, FarJumpsReadFromBeyondAKeptKeyShowTheClientsRows) {
  for (const Source& source : kSources) {
    COdbcConnection connection;
    ASSERT_NO_FATAL_FAILURE(MakeTablesAndConnect(source, &connection));
    for (const JumpCase& c : kJumpCases) {
      SCOPED_TRACE(std::string(source.dsn) + " " + c.table + " by " + c.key + ", a key kept every " +
                   std::to_string(c.every) + " rows");
      RecordRows rows;
      AString why;
      ASSERT_TRUE(rows.Open(connection, BuildDbSelect(connection, c.table, c.key),
                            BuildDbSelect(connection, c.table, c.key, DbOrder::kReversed), kRecords, &why))
          << why.GetData();
      UseKeys(rows, connection, c.table, c.key, c.keyIndex);
      rows.SampleEvery(c.every);
      long long far = 0;     // jumps more than a step from either end
      long long kept = 0;    // keys those need: the key of row j * every - 1 for the j-th
      long long walks = 0;   // the jumps that needed keys beyond those

      for (const long long row : kJumps) {
        const long long first = row / RecordRows::kBlockRows * RecordRows::kBlockRows;
        const long long count = std::min<long long>(RecordRows::kBlockRows, kRecords - first);
        SCOPED_TRACE("jump to row " + std::to_string(row));
        const long long reads = rows.Reads();
        ASSERT_NE(RowOf(rows, row), Row{});
        EXPECT_EQ(rows.Reads(), reads + 1);
        const std::vector<std::string> expected = ClientWindow(source, c.table, c.order, first, count);
        ASSERT_EQ(expected.size(), static_cast<size_t>(count));
        for (long long at = first; at < first + count; ++at)
          ASSERT_EQ(Printed(RowOf(rows, at)), expected[static_cast<size_t>(at - first)]) << "row " << at;
        if (std::min(first, kRecords - first - count) >= c.every) {
          ++far;
          if (first / c.every > kept) {
            kept = first / c.every;
            ++walks;
          }
        }
      }
      EXPECT_EQ(rows.Reads(), 1 + static_cast<long long>(std::size(kJumps)));
      EXPECT_EQ(rows.SampledReads(), c.sampled ? far : 0);
      // The index is walked only as far as the farthest jump, on from where
      // the last walk ended.
      EXPECT_EQ(rows.KeyPasses(), c.sampled ? walks : 0);
      EXPECT_EQ(rows.SampledKeys(), c.sampled ? static_cast<size_t>(kept) : 0u);
    }
  }
}

}  // namespace
