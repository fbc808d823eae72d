#include "datasource/record_search.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "datasource/db_bindings.h"
#include "datasource/odbc_connection.h"
#include "datasource/odbc_statement.h"

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsWordByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x80 || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// The text as a LIKE pattern that holds it anywhere, '\' escaping the
// pattern's own characters.
std::string ContainsPattern(const std::string& text) {
  std::string pattern = "%";
  for (const char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

}  // namespace

bool DbValueHolds(const std::string& value, const DbRecordSearch& search) {
  const std::string& text = search.text;
  if (text.empty()) return false;
  std::string haystack = value, needle = text;
  if (!search.matchCase) {
    std::transform(haystack.begin(), haystack.end(), haystack.begin(), FoldAscii);
    std::transform(needle.begin(), needle.end(), needle.begin(), FoldAscii);
  }
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
    if (!search.wholeWord) return true;
    const size_t end = at + needle.size();
    if ((at == 0 || !IsWordByte(haystack[at - 1])) && (end == haystack.size() || !IsWordByte(haystack[end])))
      return true;
  }
  return false;
}

namespace {

// Runs the search, the records after place `after` first, and calls
// `visit(place)` for each record that holds the text, in that order, until
// it answers false: false when the database cannot run it.
bool RunDbSearch(COdbcConnection& connection, const DbRecordSearch& search, long long after,
                 const std::function<bool(long long place)>& visit, AString* why) {
  if (search.text.empty()) return true;
  const AString sql =
      BuildDbSearch(connection, search.table, search.keyColumn, search.column, search.matchCase, after);
  if (sql.IsEmpty()) {
    *why = "The names of the table and its columns cannot be given to this driver";
    return false;
  }
  OdbcStatementPtr statement(connection.CreateStatement(OdbcCursor::kForwardOnly), OdbcStatementDeleter{&connection});
  if (!statement->QueryWithText(sql.GetData(), ContainsPattern(search.text).c_str())) {
    *why = statement->GetErrorText();
    return false;
  }
  // The database's LIKE is wider than the search where it ignores case it
  // should not (SQLite) or cannot tell words apart: each record it gives is
  // checked here, in its order.
  for (bool more = statement->MoveFirst(); more; more = statement->MoveNext()) {
    const char* value = statement->IsNull(1) ? nullptr : statement->GetText(1);
    if (value && DbValueHolds(value, search) && !visit(std::atoll(statement->GetText(0)))) break;
  }
  return true;
}

}  // namespace

long long FindDbRecord(COdbcConnection& connection, const DbRecordSearch& search, long long after, AString* why) {
  long long found = 0;
  if (!RunDbSearch(connection, search, after, [&](long long place) {
        found = place;
        return false;
      }, why))
    return -1;
  return found;
}

bool FindDbRecords(COdbcConnection& connection, const DbRecordSearch& search, std::vector<int>* places,
                   AString* why) {
  places->clear();
  return RunDbSearch(connection, search, 0, [&](long long place) {
    places->push_back(static_cast<int>(place));
    return true;
  }, why);
}
