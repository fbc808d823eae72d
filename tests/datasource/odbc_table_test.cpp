// One table made in both databases through ExecuteUpdate reads the same
// through both drivers, with the column values bound as they are and as
// text, against what the sqlite3 and psql shells print for it.
//
// Accepted differences between the drivers, each checked as such:
//  - SQLite's driver reports NUMERIC as DOUBLE: 12345.60 reads as 12345.6,
//    as the sqlite3 shell prints it too;
//  - bytes read as text: PostgreSQL gives lower-case hexadecimal digits,
//    SQLite an SQL literal X'...' in upper case.
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>

#include "odbc_test_util.h"

namespace odbc_test {
namespace {

// Lower-case letters, position i being 'a' + (i*7 + seed) % 26: seed 1 gives "bip...", repeating
// every 26 letters since 7 and 26 share no factor.
std::string Pattern(size_t n, int seed) {
  std::string s(n, ' ');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + static_cast<size_t>(seed)) % 26);
  return s;
}

// Byte i is (i*37 + seed) cut to 8 bits: with seed 5, i=7 gives 259+5=264, stored as 8.
std::vector<uint8_t> ByteRun(size_t n, int seed) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i * 37 + static_cast<size_t>(seed));
  return out;
}

// Two digits per byte: {0x00, 0xFF} gives "00ff", or "00FF" when upper.
std::string Hex(const std::vector<uint8_t>& bytes, bool upper) {
  std::string out;
  char two[3];
  for (uint8_t b : bytes) {
    std::snprintf(two, sizeof two, upper ? "%02X" : "%02x", b);
    out += two;
  }
  return out;
}

// The scalar columns are kept as the SQL literal text pasted into the insert; data holds the raw
// bytes.
struct Row {
  int id;
  std::string name;
  std::string note;
  const char* amount;
  const char* ratio;
  const char* made;
  const char* stamp;
  const char* tag;
  std::vector<uint8_t> data;
};

// Row 1's name is 60 characters, past 40; the notes run to 5000 and 70000 characters; the bytes
// include 0x00, 0x0A and 0x0D. Built once and shared by every check.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {1, "Label " + Pattern(54, 1), Pattern(5000, 2), "12345.60", "0.125", "2024-02-29", "2024-02-29 13:05:09",
       "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", {0x00, 0x01, 0xFF, 0x7F, 0x80, 0x0A, 0x0D}},
      {2, "中文 Ünïcødé " + Pattern(40, 3), Pattern(70000, 4), "-0.50", "2.5e-07", "2100-02-28", "1999-12-31 23:59:59",
       "6f9619ff-8b86-d011-b42d-00c04fc964ff", ByteRun(300, 5)},
  };
  return rows;
}

// Drops and makes the items table through the connection under test; the double and byte column
// types are spelled per database.
void MakeTable(COdbcConnection& c, const Source& source) {
  c.ExecuteUpdate("DROP TABLE IF EXISTS items");
  const std::string create = std::string("CREATE TABLE items (id INTEGER, name VARCHAR(100), note TEXT, ") +
                             "amount NUMERIC(10,2), ratio " + (source.postgres ? "DOUBLE PRECISION" : "DOUBLE") +
                             ", made DATE, stamp TIMESTAMP, tag VARCHAR(36), data " +
                             (source.postgres ? "BYTEA" : "BLOB") + ")";
  ASSERT_NE(c.ExecuteUpdate(create.c_str()), -2);
  ASSERT_TRUE(c.GetErrorText().IsEmpty()) << c.GetErrorText().GetData();
  for (const Row& r : Rows()) {
    // A byte literal per database: PostgreSQL '\x...' in lower-case hex, SQLite X'...' in upper
    // case.
    const std::string bytes = source.postgres ? "'\\x" + Hex(r.data, false) + "'" : "X'" + Hex(r.data, true) + "'";
    // Values are pasted in unescaped; none of the names, notes or literals holds a single quote.
    const std::string insert = "INSERT INTO items VALUES (" + std::to_string(r.id) + ", '" + r.name + "', '" +
                               r.note + "', " + r.amount + ", " + r.ratio + ", '" + r.made + "', '" + r.stamp +
                               "', '" + r.tag + "', " + bytes + ")";
    ASSERT_EQ(c.ExecuteUpdate(insert.c_str()), 1) << c.GetErrorText().GetData();
  }
  // Row 3 has only its id; every other column is NULL, which CheckRow recognizes by the empty name
  // cell.
  ASSERT_EQ(c.ExecuteUpdate("INSERT INTO items (id) VALUES (3)"), 1) << c.GetErrorText().GetData();
}

// Cuts a shell output line at each '|': "a|b|" gives {"a", "b", ""}, and a line without '|' one
// cell.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> cells;
  size_t from = 0;
  for (size_t at; (at = line.find('|', from)) != std::string::npos; from = at + 1) cells.push_back(line.substr(from, at - from));
  cells.push_back(line.substr(from));
  return cells;
}

// A null read becomes a marker carrying the statement's error, so a failed read shows why in the
// mismatch.
std::string Text(COdbcStatement& s, int column) {
  const char* t = s.GetText(column);
  return t ? t : std::string("<null: ") + s.GetErrorText().GetData() + ">";
}

// The locale's short date of a "yyyy-mm-dd" text, as GetText writes dates.
std::string ShortDate(const std::string& iso) {
  int y, m, d;
  std::sscanf(iso.c_str(), "%d-%d-%d", &y, &m, &d);
  // No zero padding: "2100-02-28" gives "2/28/2100".
  return std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y);
}

// Checks the statement's current row against one shell line: cli[0] the id, cli[2] the note's
// length rather than the note, cli[8] the bytes in lower-case hex; the expected raw values come
// from Rows() by id, so id 1 is Rows()[0].
void CheckRow(COdbcStatement& s, const Source& source, bool asText, const std::vector<std::string>& cli) {
  const std::string where = std::string(source.name) + (asText ? " as text, id " : " as values, id ") + cli[0];
  SCOPED_TRACE(where);
  ASSERT_EQ(cli.size(), 9u);
  // The NULL row: every column after the id must be NULL and read as the text "(null)".
  if (cli[1].empty()) {  // the row of NULLs
    for (int i = 1; i < s.GetColumnCount(); ++i) {
      EXPECT_TRUE(s.IsNull(i)) << i;
      EXPECT_EQ(Text(s, i), "(null)") << i;
    }
    return;
  }
  const Row& row = Rows()[static_cast<size_t>(std::stoi(cli[0]) - 1)];
  if (asText) {
    EXPECT_EQ(Text(s, 0), cli[0]);
  } else {
    EXPECT_EQ(s.GetInt(0), std::stoi(cli[0]));
  }
  EXPECT_EQ(Text(s, 1), cli[1]);  // whole, not cut at 40 characters
  EXPECT_EQ(Text(s, 1), row.name);
  // The note's length reported by the statement must equal the length the shell reports for it.
  EXPECT_EQ(s.GetLength(2), std::stol(cli[2]));
  EXPECT_TRUE(Text(s, 2) == row.note) << "long text read whole";
  EXPECT_EQ(Text(s, 3), cli[3]);
  if (!asText) {
    // Bound as a value, the amount also reads as a double equal to the shell's number.
    EXPECT_DOUBLE_EQ(s.GetDouble(3), std::stod(cli[3]));
  }
  EXPECT_EQ(Text(s, 4), cli[4]);
  if (asText) {
    EXPECT_EQ(Text(s, 5), cli[5]);
    EXPECT_EQ(Text(s, 6), cli[6]);
  } else {
    // Dates and timestamps bound as values come as structs, put into ISO text here to match the
    // shells; the date's text is the locale's short form.
    const DATE_STRUCT* d = s.GetDate(5);
    ASSERT_NE(d, nullptr);
    char iso[40];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", d->year, d->month, d->day);
    EXPECT_EQ(iso, cli[5]);
    EXPECT_EQ(Text(s, 5), ShortDate(cli[5]));
    const TIMESTAMP_STRUCT* t = s.GetTimestamp(6);
    ASSERT_NE(t, nullptr);
    char stamp[80];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", t->year, t->month, t->day, t->hour,
                  t->minute, t->second);
    EXPECT_EQ(stamp, cli[6]);
  }
  EXPECT_EQ(Text(s, 7), cli[7]);
  // Bytes: exact as values; as text each driver's own spelling.
  if (asText) {
    const std::string expected = source.postgres ? cli[8] : "X'" + Hex(row.data, true) + "'";
    EXPECT_EQ(Text(s, 8), expected);
  } else {
    // Bytes bound as values refuse text with "eTypeIsIncompatible" and give their raw bytes
    // through GetData, GetLength bytes long.
    EXPECT_EQ(s.GetText(8), nullptr);
    EXPECT_STREQ(s.GetErrorText().GetData(), "eTypeIsIncompatible");
    ASSERT_EQ(s.GetLength(8), static_cast<SQLLEN>(row.data.size()));
    const auto* bytes = static_cast<const uint8_t*>(s.GetData(8));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + row.data.size()), row.data);
    EXPECT_EQ(Hex(row.data, false), cli[8]);
  }
}

TEST(OdbcTable, OneTableReadsTheSameThroughBothDrivers) {
  for (const Source& source : kSources) {
    SCOPED_TRACE(source.name);
    auto c = Connect(source);
    ASSERT_TRUE(c);
    MakeTable(*c, source);
    // length(note) keeps the 70000-character note out of the output, and hex keeps 0x0A and 0x0D
    // from breaking lines, so each row stays one line; both spell hex in lower case to match
    // Hex(row.data, false).
    const std::string cliQuery =
        source.postgres
            ? "SELECT id, name, length(note), amount, ratio, made, stamp, tag, encode(data, 'hex') FROM items ORDER BY id"
            : "SELECT id, name, length(note), amount, ratio, made, stamp, tag, lower(hex(data)) FROM items ORDER BY id";
    const std::vector<std::string> cli = Lines(Cli(source, cliQuery));
    // Two rows from Rows() plus the NULL row.
    ASSERT_EQ(cli.size(), 3u);
    for (bool asText : {false, true}) {
      auto s = Open(*c, "SELECT * FROM items ORDER BY id", asText);
      ASSERT_TRUE(s) << c->GetErrorText().GetData();
      ASSERT_EQ(s->GetColumnCount(), 9);
      size_t row = 0;
      // row counts rows read; the assert keeps cli[row] in range if the driver gives more rows.
      for (bool more = s->MoveFirst(); more; more = s->MoveNext(), ++row) {
        ASSERT_LT(row, cli.size());
        CheckRow(*s, source, asText, Split(cli[row]));
      }
      EXPECT_EQ(row, 3u);
    }
  }
}

// Text is read from the drivers in UTF-16, so what is read does not depend
// on the character set the locale names: under the "C" locale (ASCII) and a
// Latin-1 one (made here) the rows, written and read back by the clients,
// read the same, long text too, and a query given a name finds its row.
TEST(OdbcTable, TextReadsTheSameWhateverTheLocale) {
  // The Latin-1 locale is compiled into this run's folder and found through LOCPATH.
  const std::string locales = Folder() + "/locales";
  std::filesystem::create_directories(locales);
  int made = -1;
  odbc_test::Run("localedef -i en_US -f ISO-8859-1 '" + locales + "/en_US.ISO-8859-1' 2>&1", &made);
  ASSERT_EQ(made, 0) << "localedef could not make a Latin-1 locale";
  // Sets a locale for its scope and puts back the previous setlocale value and LC_ALL on leaving,
  // so later tests run under the earlier locale.
  struct Locale {
    std::string was = std::setlocale(LC_ALL, nullptr);
    std::string lcAll = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    explicit Locale(const std::string& folder, const char* name) {
      setenv("LOCPATH", folder.c_str(), 1);
      setenv("LC_ALL", name, 1);
      EXPECT_NE(std::setlocale(LC_ALL, name), nullptr) << name;
    }
    ~Locale() {
      setenv("LC_ALL", lcAll.c_str(), 1);
      std::setlocale(LC_ALL, was.c_str());
      unsetenv("LOCPATH");
    }
  };
  // Written through the shells, so the stored text is what each database's own client writes.
  const std::string table = "DROP TABLE IF EXISTS texts; CREATE TABLE texts (id INTEGER, name VARCHAR(40), note TEXT);"
                            "INSERT INTO texts VALUES (1, 'Café', 'Crème brûlée " + Pattern(5000, 6) +
                            "'), (2, 'Ünïcødé £5', '中文 " + Pattern(300, 7) + "'), (3, 'plain', 'ASCII');";
  for (const Source& source : kSources) {
    SCOPED_TRACE(source.name);
    if (source.postgres) ASSERT_FALSE(PostgresSocketFolder().empty());
    Cli(source, table);
    const std::vector<std::string> names = Lines(Cli(source, "SELECT name FROM texts ORDER BY id"));
    const std::vector<std::string> notes = Lines(Cli(source, "SELECT note FROM texts ORDER BY id"));
    ASSERT_EQ(names.size(), 3u);
    ASSERT_EQ(notes.size(), 3u);
    for (const char* name : {"C", "en_US.ISO-8859-1"}) {
      SCOPED_TRACE(name);
      Locale locale(locales, name);
      auto c = Connect(source);
      ASSERT_TRUE(c);
      for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "as text" : "as values");
        auto s = Open(*c, "SELECT name, note FROM texts ORDER BY id", asText);
        ASSERT_TRUE(s) << c->GetErrorText().GetData();
        size_t row = 0;
        // Stops at the shell's row count; the check after the loop then requires exactly three.
        for (bool more = s->MoveFirst(); more && row < names.size(); more = s->MoveNext(), ++row) {
          EXPECT_EQ(Text(*s, 0), names[row]);
          // Compared with EXPECT_TRUE so a failure prints only the first 40 characters of the long
          // notes.
          EXPECT_TRUE(Text(*s, 1) == notes[row]) << Text(*s, 1).substr(0, 40) << " for " << notes[row].substr(0, 40);
        }
        EXPECT_EQ(row, 3u) << s->GetErrorText().GetData();
      }
      // Text given to a query goes the same way: each name finds its row.
      for (size_t row = 0; row < names.size(); ++row) {
        // Each name goes in as a query parameter; ids are 1 to 3 in row order, hence row + 1.
        COdbcStatement q(c->GetConnectionHandle());
        ASSERT_TRUE(q.QueryWithText("SELECT id FROM texts WHERE name = ?", names[row].c_str()))
            << q.GetErrorText().GetData();
        ASSERT_TRUE(q.MoveFirst()) << names[row] << " not found " << q.GetErrorText().GetData();
        EXPECT_EQ(Text(q, 0), std::to_string(row + 1)) << names[row];
      }
    }
  }
}

TEST(OdbcTable, ScrollsBothWaysOnTheDriversCursors) {
  for (const Source& source : kSources) {
    SCOPED_TRACE(source.name);
    auto c = Connect(source);
    ASSERT_TRUE(c);
    c->ExecuteUpdate("DROP TABLE IF EXISTS steps");
    c->ExecuteUpdate("CREATE TABLE steps (n INTEGER)");
    // Position k holds k*10, so 10 to 50.
    for (int i = 1; i <= 5; ++i) c->ExecuteUpdate(("INSERT INTO steps VALUES (" + std::to_string(i * 10) + ")").c_str());
    auto s = Open(*c, "SELECT n FROM steps ORDER BY n", false);
    ASSERT_TRUE(s);
    // Each move starts where the last left off: last 50, prior 40, absolute 2 gives 20, +2 gives
    // 40, -3 gives 10, prior from the first fails, first 10, absolute 5 gives 50, next from the
    // last fails.
    struct Move {
      const char* what;
      bool (*move)(COdbcStatement&);
      bool ok;
      int value;
    } moves[] = {
        {"last", [](COdbcStatement& x) { return x.MoveLast(); }, true, 50},
        {"prior after the last", [](COdbcStatement& x) { return x.MovePrev(); }, true, 40},
        {"absolute 2", [](COdbcStatement& x) { return x.MoveAbsolute(2); }, true, 20},
        {"relative +2", [](COdbcStatement& x) { return x.MoveRelative(2); }, true, 40},
        {"relative -3", [](COdbcStatement& x) { return x.MoveRelative(-3); }, true, 10},
        {"prior before the first", [](COdbcStatement& x) { return x.MovePrev(); }, false, 0},
        {"first", [](COdbcStatement& x) { return x.MoveFirst(); }, true, 10},
        {"absolute 5", [](COdbcStatement& x) { return x.MoveAbsolute(5); }, true, 50},
        {"next after the last", [](COdbcStatement& x) { return x.MoveNext(); }, false, 0},
    };
    for (const Move& m : moves) {
      EXPECT_EQ(m.move(*s), m.ok) << m.what;
      // The value is read only after a move that succeeded; a failed move leaves no row to read.
      if (m.ok) {
        EXPECT_EQ(s->GetInt(0), m.value) << m.what;
      }
    }
  }
}

}  // namespace
}  // namespace odbc_test
