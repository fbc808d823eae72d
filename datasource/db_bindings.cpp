#include "datasource/db_bindings.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "datasource/db_source_lists.h"
#include "datasource/driver_text.h"
#include "datasource/odbc_connection.h"
#include "datasource/odbc_statement.h"
#include "fields/model/field.h"
#include "fields/model/field_data.h"
#include "foundation/string/file_records.h"

namespace {

constexpr int16_t kDatabaseSource = 8;

std::string Std(const AString& s) { return std::string(s.GetData(), static_cast<size_t>(s.GetLength())); }

// The name in the driver's identifier quotes, a quote inside it doubled. A
// driver without quotes gets plain names only: a layout file is untrusted,
// and an unquoted name would be read as SQL. No name holds a NUL (the text
// would end there).
bool QuoteName(const AString& name, const std::string& quote, std::string* out) {
  const std::string text = Std(name);
  if (text.empty() || text.find('\0') != std::string::npos) return false;
  if (quote.empty() || quote == " ") {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (plain) *out = text;
    return plain;
  }
  *out = quote;
  for (char c : text) {
    *out += c;
    if (quote.size() == 1 && c == quote[0]) *out += c;
  }
  *out += quote;
  return true;
}

std::string IdentifierQuote(COdbcConnection& connection) {
  char quote[8] = {};
  SQLSMALLINT length = 0;
  if (!SqlSucceeded(SQLGetInfo(connection.GetConnectionHandle(), SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote,
                               &length))) {
    return "\"";
  }
  return quote;
}

// Long values cannot order a result in every database; the other columns
// settle every tie that matters.
bool OrdersRecords(const DbColumnInfo& c) {
  return !(c.sqlType == SQL_LONGVARCHAR || c.sqlType == SQL_WLONGVARCHAR || c.sqlType == SQL_LONGVARBINARY ||
           c.sqlType == SQL_BINARY || c.sqlType == SQL_VARBINARY);
}

// The columns a binding's records are ordered by: the key column, then
// every other column that can order them.
std::vector<AString> OrderColumns(const AString& keyColumn, const std::vector<DbColumnInfo>& columns) {
  std::vector<AString> order{keyColumn};
  for (const DbColumnInfo& c : columns)
    if (c.name != keyColumn && OrdersRecords(c)) order.push_back(c.name);
  return order;
}

// The terms a binding's records are ordered by ("a, b DESC, ..." without
// ORDER BY), the key column first: empty when its name cannot be quoted.
std::string OrderTerms(const std::string& quote, const AString& keyColumn, const std::vector<DbColumnInfo>& columns,
                       DbOrder order) {
  std::string quotedKey;
  if (keyColumn.IsEmpty() || !QuoteName(keyColumn, quote, &quotedKey)) return {};
  // Every term turned: NULLs come first one way and last the other in
  // SQLite and in PostgreSQL alike, so the order is the exact reverse.
  const char* direction = order == DbOrder::kReversed ? " DESC" : "";
  std::string terms = quotedKey + direction;
  for (const AString& column : OrderColumns(keyColumn, columns)) {
    if (column == keyColumn) continue;
    std::string quotedColumn;
    if (QuoteName(column, quote, &quotedColumn)) terms += ", " + quotedColumn + direction;
  }
  return terms;
}

// The query of a binding over the table's columns, with or without a
// condition on the key column (its value the statement's one parameter):
// empty when a name cannot be quoted.
// The condition on the key column, its value the statement's one parameter.
enum class KeyCondition { kNone, kEqual, kBeyond };

AString BuildSelect(COdbcConnection& connection, const AString& table, const AString& keyColumn, KeyCondition where,
                    const std::vector<DbColumnInfo>& columns, DbOrder order = DbOrder::kForward) {
  if (keyColumn.IsEmpty() || table.IsEmpty()) return AString();
  const std::string quote = IdentifierQuote(connection);
  std::string quotedTable, quotedKey;
  if (!QuoteName(table, quote, &quotedTable) || !QuoteName(keyColumn, quote, &quotedKey)) return AString();
  std::string sql = "SELECT * FROM " + quotedTable;
  if (where == KeyCondition::kEqual) sql += " WHERE " + quotedKey + " = ?";
  if (where == KeyCondition::kBeyond) sql += " WHERE " + quotedKey + (order == DbOrder::kReversed ? " < ?" : " > ?");
  sql += " ORDER BY " + OrderTerms(quote, keyColumn, columns, order);
  return AString(static_cast<int>(sql.size()), sql.data());
}

// How the table's indexes serve its key column: none leads with it, one
// does, or one holds it alone and is unique.
enum class KeyIndex { kNone, kLeads, kUnique };

KeyIndex IndexOfKey(COdbcConnection& connection, const AString& table, const AString& keyColumn) {
  OdbcStatementPtr statement(connection.GetIndexes(table.GetData()), OdbcStatementDeleter{&connection});
  if (!statement) return KeyIndex::kNone;
  struct Index {
    int columns = 0;
    bool keyFirst = false;
    bool unique = false;
  };
  std::unordered_map<std::string, Index> indexes;
  // NON_UNIQUE, INDEX_NAME, TYPE, ORDINAL_POSITION, COLUMN_NAME.
  for (bool more = statement->MoveFirst(); more; more = statement->MoveNext()) {
    const char* name = statement->GetText(5);
    const char* column = statement->GetText(8);
    if (!name || !column || statement->GetInt(6) == SQL_TABLE_STAT) continue;
    Index& index = indexes[name];
    ++index.columns;
    index.unique = statement->GetInt(3) == SQL_FALSE;
    if (statement->GetInt(7) == 1 && strcasecmp(column, keyColumn.GetData()) == 0) index.keyFirst = true;
  }
  KeyIndex found = KeyIndex::kNone;
  for (const auto& [name, index] : indexes) {
    if (!index.keyFirst) continue;
    if (index.unique && index.columns == 1) return KeyIndex::kUnique;
    found = KeyIndex::kLeads;
  }
  return found;
}

// Which chosen records the table no longer holds (at most a few named).
AString MissingRecordsText(const CDbBinding& b, const std::vector<size_t>& missing) {
  constexpr size_t kNamed = 5;
  std::string columns;
  for (const AString& c : b.keyColumns) columns += (columns.empty() ? "" : ", ") + Std(c);
  std::string text = missing.size() == 1 ? "A chosen record is no longer in the table"
                                         : std::to_string(missing.size()) + " chosen records are no longer in the table";
  text += " (" + columns + "):";
  for (size_t i = 0; i < missing.size() && i < kNamed; ++i) text += "\n  " + DescribeRecordKey(b.selection[missing[i]].key);
  if (missing.size() > kNamed) text += "\n  ...";
  text += "\nTheir labels print without the table's values.\n";
  return AString(static_cast<int>(text.size()), text.data());
}

void CloseBinding(CDbBinding& b) {
  if (b.statement) {
    if (b.connection) b.connection->DeleteStatement(b.statement);
    else delete b.statement;
  }
  delete b.connection;
  b.statement = nullptr;
  b.connection = nullptr;
}

// A selection in record order is printed by reading the result once from
// front to back; any other order needs a cursor that scrolls.
bool ReadsForward(const CDbBinding& b) {
  int last = 0;
  for (const SelRecord& entry : b.selection) {
    if (entry.record == 0) continue;
    if (entry.record < last) return false;
    last = entry.record + entry.count - 1;
  }
  return true;
}

// How a binding's records are read: front to back (the drivers hand the
// rows over as they are read), or in any order (the drivers keep the result
// to scroll it, which costs memory but no round trip for each move).
enum class RecordOrder {
  kAsChosen,
  kAnyOrder,
};

// Opens one binding's connection and query for a print job: true, with both
// stored in the binding; else false with the reason (the driver's words
// where the driver refused).
bool OpenBinding(const AString& key, CDbBinding& b, AString* why, AString* notice,
                 RecordOrder order = RecordOrder::kAsChosen) {
  AString table;
  const AString source = SplitDbBindingKey(key, &table);
  const AString where = "Table " + table + " of data source " + source + ":\n";
  if (!b.useLinkedKeyValue && b.selection.empty()) {
    *why = "No records are chosen for " + key;
    return false;
  }
  if (b.keyColumn.IsEmpty()) {
    *why = "No key column for " + key;
    return false;
  }
  auto connection = std::make_unique<COdbcConnection>();
  const bool forward = order == RecordOrder::kAsChosen && ReadsForward(b);
  if (!(forward ? ConnectDataSourceForReading(source, connection.get())
                : ConnectDataSource(source, IsFileDsnName(source), connection.get()))) {
    *why = where + connection->GetErrorText();
    return false;
  }
  std::vector<DbColumnInfo> columns;
  ListTableColumns(*connection, table.GetData(), &columns);
  // Checked here, not left to the query: SQLite reads a quoted name that is
  // no column as a text, and would order by it or compare with it.
  const bool keyListed = std::any_of(columns.begin(), columns.end(), [&](const DbColumnInfo& c) {
    return strcasecmp(c.name.GetData(), b.keyColumn.GetData()) == 0;
  });
  if (!columns.empty() && !keyListed) {
    *why = where + "The key column " + b.keyColumn + " is not a column of the table";
    return false;
  }
  if (!b.useLinkedKeyValue) {
    std::vector<size_t> missing;
    if (!ResolveDbSelection(*connection, table, &b, &missing)) {
      *why = where + connection->GetErrorText();
      return false;
    }
    if (!missing.empty() && notice) *notice += where + MissingRecordsText(b, missing);
  }
  const AString select = BuildSelect(*connection, table, b.keyColumn, b.useLinkedKeyValue ? KeyCondition::kEqual : KeyCondition::kNone, columns);
  if (select.IsEmpty()) {
    *why = where + "The names of the table and its key column cannot be given to this driver";
    return false;
  }
  const OdbcCursor cursor = forward ? OdbcCursor::kForwardOnly : OdbcCursor::kScrolling;
  OdbcStatementPtr statement(nullptr, OdbcStatementDeleter{connection.get()});
  if (!b.useLinkedKeyValue) {
    statement.reset(connection->OpenQuery(select.GetData(), true, cursor));
    if (!statement) {
      *why = where + connection->GetErrorText();
      return false;
    }
  } else {
    // The records whose key equals the linked value, in the same order.
    statement.reset(connection->CreateStatement(OdbcCursor::kForwardOnly));
    if (!statement->QueryWithText(select.GetData(), b.keyValueText.IsEmpty() ? "" : b.keyValueText.GetData())) {
      *why = where + statement->GetErrorText();
      return false;
    }
    // A value no record holds stops the job before a label is made: its
    // labels would otherwise print the layout's own data in the field.
    if (!statement->MoveFirst()) {
      const AString error = statement->GetErrorText();
      *why = where + (error.IsEmpty() ? "No record has the key value " + b.keyValueText + " in its column " + b.keyColumn
                                      : error);
      return false;
    }
    b.SetSelection({SelRecord{1, 1, 0}});
  }
  b.statement = statement.release();
  b.connection = connection.release();
  // The linked key's record has been read already.
  b.currentRecord = b.useLinkedKeyValue ? 1 : 0;
  return true;
}

}  // namespace

AString BuildDbCount(COdbcConnection& connection, const AString& table) {
  std::string quotedTable;
  if (!QuoteName(table, IdentifierQuote(connection), &quotedTable)) return AString();
  const std::string sql = "SELECT COUNT(*) FROM " + quotedTable;
  return AString(static_cast<int>(sql.size()), sql.data());
}

AString BuildDbSelect(COdbcConnection& connection, const AString& table, const AString& keyColumn, DbOrder order) {
  std::vector<DbColumnInfo> columns;
  if (!keyColumn.IsEmpty() && !table.IsEmpty()) ListTableColumns(connection, table.GetData(), &columns);
  return BuildSelect(connection, table, keyColumn, KeyCondition::kNone, columns, order);
}

AString BuildDbKeyedWindow(COdbcConnection& connection, const AString& table, const AString& keyColumn, DbOrder order) {
  std::vector<DbColumnInfo> columns;
  if (!keyColumn.IsEmpty() && !table.IsEmpty()) ListTableColumns(connection, table.GetData(), &columns);
  return BuildSelect(connection, table, keyColumn, KeyCondition::kBeyond, columns, order);
}

AString BuildDbKeys(COdbcConnection& connection, const AString& table, const AString& keyColumn, long long every,
                    long long count, bool fromKey) {
  if (keyColumn.IsEmpty() || table.IsEmpty() || every < 1 || count < 1) return {};
  const std::string quote = IdentifierQuote(connection);
  std::string quotedTable, quotedKey;
  if (!QuoteName(table, quote, &quotedTable) || !QuoteName(keyColumn, quote, &quotedKey)) return {};
  // Each key found from the one before through the index, `every` entries
  // on: the database walks the index as far as the last key asked for, and
  // only the keys kept come back. Without an index each step would read the
  // whole table.
  if (IndexOfKey(connection, table, keyColumn) == KeyIndex::kNone) return {};
  const std::string from = "(SELECT " + quotedKey + " FROM " + quotedTable;
  const std::string step = " ORDER BY " + quotedKey + " LIMIT 1 OFFSET " + std::to_string(every - 1) + ")";
  const std::string sql = "WITH RECURSIVE kept(k, i) AS (SELECT " + from +
                          (fromKey ? " WHERE " + quotedKey + " > ?" : std::string()) + step + ", 1 UNION ALL SELECT " +
                          from + " WHERE " + quotedKey + " > kept.k" + step +
                          ", i + 1 FROM kept WHERE kept.k IS NOT NULL AND i < " + std::to_string(count) +
                          ") SELECT k FROM kept WHERE k IS NOT NULL";
  return AString(static_cast<int>(sql.size()), sql.data());
}

AString BuildDbSearch(COdbcConnection& connection, const AString& table, const AString& keyColumn,
                      const AString& column, bool matchCase, long long after) {
  if (keyColumn.IsEmpty() || table.IsEmpty()) return {};
  std::vector<DbColumnInfo> columns;
  ListTableColumns(connection, table.GetData(), &columns);
  const std::string quote = IdentifierQuote(connection);
  std::string quotedTable, quotedColumn;
  const std::string order = OrderTerms(quote, keyColumn, columns, DbOrder::kForward);
  if (order.empty() || !QuoteName(table, quote, &quotedTable) || !QuoteName(column, quote, &quotedColumn)) return {};
  // The places are numbered over the whole table in its order, and only the
  // records whose value is like the pattern come back: the rows in between
  // never leave the database. A value of any type is compared as its text.
  const std::string value = "CAST(v AS VARCHAR(4000))";
  const std::string like = matchCase ? value + " LIKE ? ESCAPE '\\'" : "LOWER(" + value + ") LIKE LOWER(?) ESCAPE '\\'";
  const std::string place = std::to_string(std::max(after, 0LL));
  const std::string sql = "SELECT place, v FROM (SELECT ROW_NUMBER() OVER (ORDER BY " + order + ") AS place, " +
                          quotedColumn + " AS v FROM " + quotedTable + ") AS numbered WHERE " + like +
                          " ORDER BY CASE WHEN place > " + place + " THEN 0 ELSE 1 END, place";
  return AString(static_cast<int>(sql.size()), sql.data());
}

std::vector<AString> DbRecordKeyColumns(COdbcConnection& connection, const AString& table,
                                        const AString& keyColumn) {
  std::vector<DbColumnInfo> columns;
  if (keyColumn.IsEmpty() || table.IsEmpty()) return {};
  ListTableColumns(connection, table.GetData(), &columns);
  const std::string quote = IdentifierQuote(connection);
  std::string quotedTable, quotedKey;
  if (!QuoteName(table, quote, &quotedTable) || !QuoteName(keyColumn, quote, &quotedKey)) return {};
  // Records whose key repeats (or is NULL) are told apart by the values of
  // every column that orders them. A unique index on the key alone says it
  // does not repeat without counting the table.
  if (IndexOfKey(connection, table, keyColumn) == KeyIndex::kUnique) {
    const std::string nulls = "SELECT 1 FROM " + quotedTable + " WHERE " + quotedKey + " IS NULL";
    OdbcStatementPtr found(connection.OpenQuery(nulls.c_str(), true, OdbcCursor::kForwardOnly),
                           OdbcStatementDeleter{&connection});
    if (found && !found->MoveFirst()) return {keyColumn};
  }
  const std::string sql = "SELECT COUNT(*) - COUNT(DISTINCT " + quotedKey + ") FROM " + quotedTable;
  OdbcStatementPtr counted(connection.OpenQuery(sql.c_str(), true, OdbcCursor::kForwardOnly),
                           OdbcStatementDeleter{&connection});
  const bool unique = counted && counted->MoveFirst() && counted->GetText(0) && std::atoll(counted->GetText(0)) == 0;
  return unique ? std::vector<AString>{keyColumn} : OrderColumns(keyColumn, columns);
}

bool FindKeyColumns(const std::vector<AString>& resultColumns, const std::vector<AString>& keyColumns,
                    std::vector<int>* indexes) {
  indexes->clear();
  const int count = static_cast<int>(resultColumns.size());
  for (const AString& name : keyColumns) {
    int found = -1;
    for (int i = 0; found < 0 && i < count; ++i)
      if (resultColumns[static_cast<size_t>(i)] == name) found = i;
    for (int i = 0; found < 0 && i < count; ++i)
      if (strcasecmp(resultColumns[static_cast<size_t>(i)].GetData(), name.GetData()) == 0) found = i;
    if (found < 0) return false;
    indexes->push_back(found);
  }
  return !indexes->empty();
}

bool FindKeyColumns(COdbcStatement& statement, const std::vector<AString>& keyColumns, std::vector<int>* indexes) {
  std::vector<AString> names;
  for (int i = 0; i < statement.GetColumnCount(); ++i) names.emplace_back(statement.GetColumnInfo(i)->name);
  return FindKeyColumns(names, keyColumns, indexes);
}

std::string RecordKeyAt(COdbcStatement& statement, const std::vector<int>& indexes) {
  std::string key;
  for (const int i : indexes) {
    const char* text = statement.IsNull(i) ? nullptr : statement.GetText(i);
    AppendRecordKeyValue(&key, text, text ? std::strlen(text) : 0);
  }
  return key;
}

int ResolveDbSelection(COdbcConnection& connection, const AString& table, CDbBinding* binding,
                       std::vector<size_t>* missing) {
  if (missing) missing->clear();
  if (!binding || binding->keyColumns.empty()) return 1;
  CSelRecordArray& chosen = binding->selection;
  std::vector<DbColumnInfo> columns;
  ListTableColumns(connection, table.GetData(), &columns);
  const AString select = BuildSelect(connection, table, binding->keyColumn, KeyCondition::kNone, columns);
  if (select.IsEmpty()) return 0;
  OdbcStatementPtr statement(connection.OpenQuery(select.GetData(), true, OdbcCursor::kForwardOnly),
                             OdbcStatementDeleter{&connection});
  if (!statement) return 0;
  std::vector<int> indexes;
  const bool keyed = FindKeyColumns(*statement, binding->keyColumns, &indexes);
  // The keys wanted: each entry's first record and, for a run, its last
  // (the entry's index, and whether it is the run's end), the first entry
  // last; one read of the result finds them.
  struct Wanted {
    size_t entry;
    bool end;
  };
  std::unordered_map<std::string, std::vector<Wanted>> wanted;
  std::vector<int32_t> ends(chosen.size(), -1);
  size_t left = 0;
  for (size_t i = chosen.size(); i-- > 0;) {
    chosen[i].record = -1;
    if (!keyed || chosen[i].key.empty() || (chosen[i].count > 1 && chosen[i].lastKey.empty())) continue;
    if (chosen[i].count > 1) {
      wanted[chosen[i].lastKey].push_back({i, true});
      ++left;
    }
    wanted[chosen[i].key].push_back({i, false});
    ++left;
  }
  for (int place = 1; left > 0 && (place == 1 ? statement->MoveFirst() : statement->MoveNext()); ++place) {
    const auto found = wanted.find(RecordKeyAt(*statement, indexes));
    if (found == wanted.end() || found->second.empty()) continue;
    const Wanted w = found->second.back();
    found->second.pop_back();
    --left;
    if (w.end) ends[w.entry] = place;
    else chosen[w.entry].record = place;
  }
  // A run covers the records now between its first and last; one whose
  // first or last record is gone is missing as a whole.
  for (size_t i = 0; i < chosen.size(); ++i) {
    if (chosen[i].count <= 1 || chosen[i].record < 0) continue;
    if (ends[i] < chosen[i].record) chosen[i].record = -1;
    else chosen[i].count = ends[i] - chosen[i].record + 1;
  }
  if (missing)
    for (size_t i = 0; i < chosen.size(); ++i)
      if (chosen[i].record < 0) missing->push_back(i);
  binding->SetSelection(CSelRecordArray(chosen));
  return 1;
}

int FindDbBinding(CDbBindingMap& map, const AString& source, const AString& table, CDbBinding* out) {
  CDbBinding found;
  if (!map.Lookup(MakeDbBindingKey(source, table), found)) return 0;
  if (out) *out = found;
  return 1;
}

AString FormatRecordsQty(int records, int quantity) {
  AString text;
  text.Format("Records:%d,Qty:%d", records, quantity);
  return text;
}

int IsNumericSqlType(int sqlType) { return (sqlType >= 2 && sqlType <= 8) || sqlType == -7 || sqlType == -6; }

int FindStatementColumn(COdbcStatement& statement, const char* name) {
  if (!name) return -1;
  for (int i = 0; i < statement.GetColumnCount(); ++i) {
    if (std::strcmp(statement.GetColumnInfo(i)->name, name) == 0) return i;
  }
  return -1;
}

int GetStatementColumnType(COdbcStatement& statement, const char* name) {
  const int i = FindStatementColumn(statement, name);
  return i < 0 ? 0 : statement.GetColumnInfo(i)->sqlType;
}

AString GetColumnTextByName(COdbcStatement& statement, const char* name) {
  const int i = FindStatementColumn(statement, name);
  if (i < 0 || statement.IsNull(i)) return AString();
  const char* text = statement.GetText(i);
  return text ? AString(text) : AString();
}

void PruneDbBindings(CDbBindingMap& map, const std::vector<const CField*>& fields) {
  std::vector<std::string> used;
  for (const CField* f : fields) {
    if (f && f->UsesDataSource(kDatabaseSource)) used.push_back(Std(MakeDbBindingKey(f->dbSource, f->dbTable)));
  }
  for (const AString& key : map.Keys()) {
    if (std::find(used.begin(), used.end(), Std(key)) == used.end()) map.RemoveKey(key);
  }
}

int OpenDbBindings(CDbBindingMap& map, AString* reason, AString* notice) {
  for (const AString& key : map.Keys()) {
    AString why;
    if (!OpenBinding(key, *map.LookupPtr(key), &why, notice)) {
      if (reason) *reason = why;
      CloseDbBindings(map);
      return 0;
    }
  }
  return 1;
}

int CloseDbBindings(CDbBindingMap& map) {
  for (const AString& key : map.Keys()) {
    CDbBinding& b = *map.LookupPtr(key);
    CloseBinding(b);
    b.Reset();
  }
  return 1;
}

int CloseDbConnections(CDbBindingMap& map) {
  for (const AString& key : map.Keys()) {
    CDbBinding& b = *map.LookupPtr(key);
    CloseBinding(b);
    b.currentRecord = 0;
  }
  return 1;
}

int GetDbValue(CDataRunContext& context, const AString& source, const AString& table, const AString& column, int n,
               AString* out) {
  if (!out) return 0;
  out->Empty();
  context.failure.Empty();
  if (!context.bindings || n < 0) return 0;
  const AString key = MakeDbBindingKey(source, table);
  CDbBinding* b = context.bindings->LookupPtr(key);
  if (!b) return 0;
  const int count = static_cast<int>(b->selection.size());
  if (count < 1) return 0;
  DbLabelCursor& cursor = context.cursors[Std(key)];
  if (!cursor.prepared) {
    // Where each entry's labels start, once per job: a label is then found
    // by a binary search, or at once when it follows the last one.
    long long label = 0;
    for (SelRecord& entry : b->selection) {
      entry.firstLabel = static_cast<int32_t>(std::min<long long>(label, INT32_MAX));
      label += entry.Labels();
    }
    cursor.total = label;
    cursor.prepared = true;
  }
  int index;
  const auto spans = [&](int i) {
    const SelRecord& e = b->selection[static_cast<size_t>(i)];
    return n >= e.firstLabel && static_cast<long long>(n) < static_cast<long long>(e.firstLabel) + e.Labels();
  };
  if (n >= cursor.total) {
    index = count - 1;
  } else if (cursor.lastEntry < count && spans(cursor.lastEntry)) {
    index = cursor.lastEntry;
  } else if (cursor.lastEntry + 1 < count && spans(cursor.lastEntry + 1)) {
    index = cursor.lastEntry + 1;
  } else {
    const auto after = std::upper_bound(b->selection.begin(), b->selection.end(), n,
                                        [](int label, const SelRecord& e) { return label < e.firstLabel; });
    index = static_cast<int>(after - b->selection.begin()) - 1;
  }
  index = std::clamp(index, 0, count - 1);
  cursor.lastLabel = n;
  cursor.lastEntry = index;
  // Within a run, each record in turn takes its quantity of labels.
  const SelRecord& entry = b->selection[static_cast<size_t>(index)];
  const long long labels = entry.Labels();
  const long long within = labels > 0 ? std::clamp<long long>(n - static_cast<long long>(entry.firstLabel), 0, labels - 1) : 0;
  const int record = entry.record <= 0 || labels == 0 ? entry.record : entry.record + static_cast<int>(within / entry.quantity);
  // A record the table no longer holds prints nothing (the job said so
  // when it opened), never another record's values.
  if (record < 0) return 1;
  if (record == 0 || !b->statement) return 0;
  if (record != b->currentRecord) {
    if (b->statement->GetCursor() == OdbcCursor::kForwardOnly && record < b->currentRecord) {
      // The job goes back (a preview, labels asked for out of order): read
      // on a scrolling cursor from now on. Stepping back on the forward
      // cursor would cost a pass over the rows, or with a cursor on the
      // server a round trip, for each step.
      AString why;
      CloseBinding(*b);
      if (!OpenBinding(key, *b, &why, nullptr, RecordOrder::kAnyOrder)) {
        context.failure = why;
        return 0;
      }
    }
    const bool moved = record == 1 ? b->statement->MoveFirst() : b->statement->MoveAbsolute(record);
    if (!moved) {
      b->currentRecord = 0;
      if (b->statement->GetErrorText().IsEmpty()) {
        AString why;
        why.Format("Error:=0\nSql state:=HY109\nRecord %d is not in the result", record);
        b->statement->SetErrorText(why);
      }
      context.failure = b->statement->GetErrorText();
      return 0;
    }
    b->currentRecord = record;
  }
  if (FindStatementColumn(*b->statement, column.GetData()) < 0) {
    context.failure.Format("The column %s is not in the result of %s.", column.GetData(), table.GetData());
    return 0;
  }
  *out = GetColumnTextByName(*b->statement, column.GetData());
  return 1;
}

int GetDbFieldValue(CDataRunContext& context, const CField& field, int n, AString* out) {
  AString value;
  if (!GetDbValue(context, field.dbSource, field.dbTable, field.dbColumn, n, &value)) return 0;
  // The field holds its font's code page.
  *out = DriverTextInCodePage(value, GetFieldDataCodePage(field, nullptr));
  return 1;
}

int GetStringsInFileValue(CDataRunContext& context, const CField& field, int n, AString* out) {
  return GetStringsInFileValue(context.stringsFiles, field.stringsFile, static_cast<WORD>(field.stringsDelimiter), n,
                               out);
}

int DbBindingsHaveSelection(CDbBindingMap& map) {
  for (const AString& key : map.Keys()) {
    const CDbBinding& b = *map.LookupPtr(key);
    if (!b.useLinkedKeyValue && b.selectedCount > 1) return 1;
  }
  return 0;
}

int GetMaxDbSelectionQuantity(CDbBindingMap& map) {
  int best = 0;
  for (const AString& key : map.Keys()) {
    const CDbBinding& b = *map.LookupPtr(key);
    if (b.selectedCount >= 2) best = std::max(best, b.totalQuantity);
  }
  return best;
}

void PruneDbBindings(CLabelSetup& setup, const std::vector<const CField*>& fields) {
  PruneDbBindings(setup.dbBindings, fields);
}
int OpenDbBindings(CLabelSetup& setup, AString* reason, AString* notice) {
  return OpenDbBindings(setup.dbBindings, reason, notice);
}
int CloseDbBindings(CLabelSetup& setup) { return CloseDbBindings(setup.dbBindings); }

int CollectUsedDbColumns(CLabelSetup& setup, const std::vector<const CField*>& fields, const CField& field,
                         std::vector<AString>* names) {
  if (!names) return 0;
  names->clear();
  auto add = [&](const AString& name) {
    if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
  };
  CDbBinding binding;
  add(FindDbBinding(setup.dbBindings, field.dbSource, field.dbTable, &binding) ? binding.keyColumn : AString());
  for (const CField* f : fields) {
    if (f && f->dataSourceType == kDatabaseSource) add(f->dbColumn);
  }
  add(field.dbColumn);
  return static_cast<int>(names->size());
}
