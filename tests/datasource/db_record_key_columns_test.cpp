// The columns that identify a record, on SQLite and PostgreSQL: the key
// column alone exactly when the database's own client counts no repeated
// and no NULL key, whether a unique index holds the key alone (then the
// table is not counted), leads a unique index of more columns, leads a
// plain one or has none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datasource/db_bindings.h"
#include "odbc_test_util.h"

namespace {

struct KeyCase {
  const char* what;
  const char* rows;     // (a, b) values
  const char* indexes;  // run after the rows are in
  bool alone;           // the key identifies the records
};
constexpr KeyCase kCases[] = {
    {"a unique index on the key", "(1, 'x'), (2, 'x'), (3, 'y')", "CREATE UNIQUE INDEX key_cols_i ON key_cols (a);",
     true},
    {"a unique index on the key, NULL twice", "(1, 'x'), (NULL, 'x'), (NULL, 'y')",
     "CREATE UNIQUE INDEX key_cols_i ON key_cols (a);", false},
    {"a unique index on the key and b", "(1, 'x'), (1, 'y'), (3, 'y')",
     "CREATE UNIQUE INDEX key_cols_i ON key_cols (a, b);", false},
    {"a plain index on unique keys", "(1, 'x'), (2, 'x'), (3, 'y')", "CREATE INDEX key_cols_i ON key_cols (a);", true},
    {"no index, a repeated key", "(1, 'x'), (1, 'y'), (3, 'y')", "", false},
    {"no index, unique keys", "(1, 'x'), (2, 'y'), (3, 'y')", "", true},
};

TEST(DbRecordKeyColumns, TheKeyAloneWhenTheClientCountsNoRepeatOrNull) {
  for (const odbc_test::Source& source : odbc_test::kSources) {
    auto connection = odbc_test::Connect(source);
    ASSERT_TRUE(connection);
    for (const KeyCase& c : kCases) {
      SCOPED_TRACE(std::string(source.name) + ": " + c.what);
      odbc_test::Cli(source, std::string("DROP TABLE IF EXISTS key_cols; CREATE TABLE key_cols (a INTEGER, "
                                         "b VARCHAR(4)); INSERT INTO key_cols VALUES ") +
                                 c.rows + "; " + c.indexes);
      const std::vector<std::string> counted =
          odbc_test::Lines(odbc_test::Cli(source, "SELECT COUNT(*) - COUNT(DISTINCT a) FROM key_cols;"));
      ASSERT_EQ(counted.size(), 1u);
      ASSERT_EQ(counted.front() == "0", c.alone);
      const std::vector<AString> columns = DbRecordKeyColumns(*connection, "key_cols", "a");
      const std::vector<AString> expected = c.alone ? std::vector<AString>{"a"} : std::vector<AString>{"a", "b"};
      EXPECT_EQ(columns, expected);
    }
  }
}

}  // namespace
