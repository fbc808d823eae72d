// The records of a table's ordered query, read a window at a time as they are
// shown and kept in blocks of rows, at most kMaxBlocks of them (the least
// recently used give way): memory follows the rows shown, not the table.
// Windows are asked of the database with LIMIT and OFFSET (SQLite,
// PostgreSQL, MySQL), a window in the table's second half from its end in the
// reversed order, so no window makes the database step over more than half
// the table; for a driver that refuses them one scrolling cursor is moved to
// each window instead. With a key whose values are unique, a window next to
// a row held (scrolling on from it, either way) is read from beyond that
// row's key instead, which the database finds through the key's index
// without stepping over the rows before it. A window far from every row held
// and from both ends (the scroll thumb dragged, a search's find) is read from
// beyond the nearest kept key before it, the keys of every k-th row found by
// walking the key's index as far as the jump, on from the last key kept: it
// steps over fewer than k rows (none for k = kBlockRows, as windows start at
// blocks), and all jumps together walk the index at most once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "datasource/odbc_connection.h"
#include "foundation/string/astring.h"

class RecordRows {
 public:
  static constexpr int kBlockRows = 100;
  static constexpr int kMaxBlocks = 64;

  struct Cell {
    AString text;
    bool null = true;
  };
  struct Column {
    AString name;
    SQLSMALLINT sqlType = 0;
    SQLLEN bufferLength = 0;
  };

  RecordRows() = default;
  RecordRows(const RecordRows&) = delete;
  RecordRows& operator=(const RecordRows&) = delete;

  // Prepares to read `records` records of `select` (a query without LIMIT)
  // and reads the first window: false with the driver's reason in *why when
  // the query fails. `reversed` is the same query in the reverse order
  // (BuildDbSelect's DbOrder::kReversed), or empty to read every window
  // from the start.
  bool Open(COdbcConnection& connection, const AString& select, const AString& reversed, long long records,
            AString* why);
  // Reads windows next to a held row from beyond its key: `after` and
  // `before` are BuildDbKeyedWindow's queries (forward and reversed), the
  // key the result column `keyIndex`; `unique` tells, asked once when first
  // needed, whether the key's values are unique and never NULL (else every
  // window is read by its place). `keys` gives BuildDbKeys' query of
  // `count` keys `every` rows apart, from the start or from beyond a key,
  // run when a far jump needs keys not kept yet; an empty query leaves far
  // jumps to their places.
  using KeysQuery = std::function<AString(long long every, long long count, bool fromKey)>;
  void UseKeyedWindows(const AString& after, const AString& before, int keyIndex, std::function<bool()> unique,
                       KeysQuery keys);
  // The rows between the keys kept for far jumps (kBlockRows unless set).
  void SampleEvery(long long rows);
  // The result's columns.
  const std::vector<Column>& Columns() const { return columns_; }
  // True when rows are windows of their own query (not a scrolling cursor).
  bool Windowed() const { return !scrolling_; }

  // Reads the rows [first, first + count) (0-based) not held yet.
  void Load(long long first, long long count);
  // The cell of row `row` (0-based), reading its block when it is not held;
  // null when the row cannot be read.
  const Cell* Get(long long row, int column);
  // The key of row `row` over the result columns `indexes` (see
  // AppendRecordKeyValue); false when the row cannot be read.
  bool KeyOf(long long row, const std::vector<int>& indexes, std::string* key);
  // Rows held now.
  long long LoadedRows() const;
  // Windows read from the database so far.
  long long Reads() const { return reads_; }
  // Of those, the windows read from the end in the reversed order, and
  // those read from beyond a held row's key.
  long long ReversedReads() const { return reversedReads_; }
  long long KeyedReads() const { return keyedReads_; }
  // Of those, the windows far from every held row read from beyond a key
  // kept for far jumps; and the walks of the key's index that kept them.
  long long SampledReads() const { return sampledReads_; }
  long long KeyPasses() const { return keyPasses_; }
  // The keys kept for far jumps.
  size_t SampledKeys() const { return sample_.size(); }

 private:
  struct Block {
    std::vector<Cell> cells;  // rows * columns, row by row
    int rows = 0;
    uint64_t used = 0;
  };
  // Reads blocks [first, last] in one window.
  bool ReadBlocks(long long first, long long last);
  bool ReadWindow(long long firstRow, long long rows, std::vector<Block>* out);
  void Evict(long long keepFirst, long long keepLast);
  void NoteColumns(COdbcStatement& statement);
  // The cell of a row held now, without reading; null when not held.
  const Cell* Held(long long row, int column) const;
  // The window's query from beyond the key of a held neighbour (the row
  // before it, else the row after it, *reversedOut then set); null when
  // neither is held or the query fails.
  COdbcStatement* OpenKeyedWindow(long long firstRow, long long rows, bool* reversedOut);
  // Whether windows may be read from beyond a key (asked once).
  bool KeyedAllowed();
  // A window far from every held row from beyond the nearest kept key
  // before it (taking the keys first if need be); null when there is none.
  COdbcStatement* OpenSampledWindow(long long firstRow, long long rows);
  // Keeps the keys of every sampleEvery_-th row up to the `count`th of
  // them, on from the last kept: false when the table holds fewer or they
  // cannot be read.
  bool KeepKeys(long long count);
  COdbcStatement* QueryBeyond(const std::string& sql, const std::string& key);

  COdbcConnection* connection_ = nullptr;
  std::string select_;
  std::string reversed_;
  long long records_ = 0;
  std::vector<Column> columns_;
  std::map<long long, Block> blocks_;
  uint64_t clock_ = 0;
  long long reads_ = 0;
  long long reversedReads_ = 0;
  long long keyedReads_ = 0;
  std::string keyedAfter_;
  std::string keyedBefore_;
  int keyIndex_ = -1;
  std::function<bool()> keyUnique_;
  int keyed_ = -1;  // whether windows are read by key: -1 not asked yet
  // The key of row (i + 1) * sampleEvery_ - 1 at i, for far jumps, kept as
  // far as jumps have gone; not asked again once the walk met the end or
  // failed.
  KeysQuery keys_;
  std::vector<std::string> sample_;
  long long sampleEvery_ = kBlockRows;
  bool sampleEnded_ = false;
  long long sampledReads_ = 0;
  long long keyPasses_ = 0;
  // Reading on from where the last window ended makes the next window longer
  // (up to half the blocks held), so a search through the whole table costs
  // few queries.
  long long nextBlock_ = -1;
  long long readAhead_ = 1;
  OdbcStatementPtr scrolling_{nullptr, OdbcStatementDeleter{nullptr}};
};
