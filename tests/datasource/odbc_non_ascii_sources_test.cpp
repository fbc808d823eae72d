// Sources named by a file DSN, or by a connection string, whose text goes
// past ASCII: a folder named "Café" holds the DSN files and the SQLite
// database. Each connection, the first, the ones made again from the
// completed string kept for the run and the one made for reading while
// printing, reads the rows as the databases' own clients read them.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "datasource/db_source_lists.h"
#include "odbc_test_util.h"

namespace {

using namespace odbc_test;

// Wraps the text in single quotes for sh, each embedded quote becoming '\'' (close, escaped quote,
// reopen), so it's comes out as 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Reads the name column in id order as text; a failed query gives a single marker line holding the
// connection's error text, and a null cell gives a marker with the statement's error, so a
// mismatch shows its reason.
std::vector<std::string> NamesRead(COdbcConnection& c) {
  std::vector<std::string> names;
  auto s = Open(c, "SELECT name FROM cafe_rows ORDER BY id", true);
  if (!s) return {"<no result: " + std::string(c.GetErrorText().GetData()) + ">"};
  for (bool more = s->MoveFirst(); more; more = s->MoveNext()) {
    const char* t = s->GetText(0);
    names.push_back(t ? t : "<null: " + std::string(s->GetErrorText().GetData()) + ">");
  }
  return names;
}

TEST(OdbcNonAsciiSources, RowsReadAsTheClientsReadThemOnEveryConnection) {
  ASSERT_FALSE(PostgresSocketFolder().empty());
  const std::string cafe = Folder() + "/Café";
  std::filesystem::create_directories(cafe);
  const std::string database = cafe + "/shop.db";
  // The same rows go into both databases through their own shells; what those shells print back,
  // not these literals, is what each connection must read.
  const std::string rows = "DROP TABLE IF EXISTS cafe_rows; CREATE TABLE cafe_rows (id INTEGER, name TEXT); "
                           "INSERT INTO cafe_rows VALUES (1, 'Café crème'), (2, 'Ünïcødé £5'), (3, '中文');";
  const auto sqlite = [&](const std::string& sql) { return odbc_test::Run("sqlite3 " + Quoted(database) + " " + Quoted(sql)); };
  sqlite(rows);
  Psql(rows);
  const std::vector<std::string> sqliteNames = Lines(sqlite("SELECT name FROM cafe_rows ORDER BY id;"));
  const std::vector<std::string> pgNames = Lines(Psql("SELECT name FROM cafe_rows ORDER BY id"));
  ASSERT_EQ(sqliteNames.size(), 3u);
  ASSERT_EQ(pgNames.size(), 3u);

  // Both file DSNs live in the non-ASCII folder, and the PostgreSQL one has a non-ASCII file name
  // too.
  const std::string sqliteDsn = cafe + "/shop.dsn";
  std::ofstream(sqliteDsn, std::ios::binary) << "[ODBC]\nDRIVER=TavSQLite3\nDatabase=" << database << "\n";
  const std::string pgDsn = cafe + "/Crème.dsn";
  std::ofstream(pgDsn, std::ios::binary) << "[ODBC]\nDriver=TavPostgreSQLUnicode\nServername=" << PostgresSocketFolder()
                                         << "\nPort=5432\nDatabase=" << kPgDatabase << "\nUsername=" << kPgRole
                                         << "\nPassword=" << kPgPassword << "\n";

  // name yields the source name; expected refers to the shells' lists, which outlive the cases.
  struct Case {
    const char* what;
    std::function<AString()> name;  // connects once, as the user's choice does
    bool fileDsn;
    const std::vector<std::string>& expected;
  };
  const Case cases[] = {
      {"an SQLite file DSN", [&] { return AString(sqliteDsn.c_str()); }, true, sqliteNames},
      {"a PostgreSQL file DSN", [&] { return AString(pgDsn.c_str()); }, true, pgNames},
      {"an SQLite database named by a connection string",
       [&] {
         AString name;
         // Starts at -1 so the check below sees that the call wrote 0 for a connection string.
         int isFileDsn = -1;
         EXPECT_EQ(ConnectAndRememberDataSource(("DRIVER=TavSQLite3;Database=" + database).c_str(), &name, &isFileDsn),
                   1);
         EXPECT_EQ(isFileDsn, 0);
         return name;
       },
       false, sqliteNames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AString name = c.name();
    ASSERT_FALSE(name.IsEmpty());
    // Each name is connected twice, so a connection made again from the same name reads the same
    // as the first.
    for (int again = 0; again < 2; ++again) {
      SCOPED_TRACE(again ? "connected again" : "connected");
      COdbcConnection connection;
      ASSERT_EQ(ConnectDataSource(name, c.fileDsn, &connection), 1) << connection.GetErrorText().GetData();
      EXPECT_EQ(NamesRead(connection), c.expected) << connection.GetCompletedConnectString();
      AString kept;
      // The completed string holds FILEDSN (result 1) only for file DSNs, and then with exactly
      // the path connected with.
      EXPECT_EQ(GetConnectStringValue(connection.GetCompletedConnectString(), "FILEDSN", &kept), c.fileDsn ? 1 : 0);
      if (c.fileDsn) EXPECT_STREQ(kept.GetData(), name.GetData());
    }
    // A separate connection through the reading path must read the same rows.
    COdbcConnection reading;
    ASSERT_EQ(ConnectDataSourceForReading(name, &reading), 1) << reading.GetErrorText().GetData();
    EXPECT_EQ(NamesRead(reading), c.expected) << "connected for reading";
  }
}

}  // namespace
