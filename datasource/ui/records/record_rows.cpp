/*
 * Reads windows of an ordered query into blocks of kBlockRows rows, held in a map by block index
 * and stamped from clock_ on each use so Evict can drop the least recently used beyond kMaxBlocks.
 * Open clears all state and tries a LIMIT/OFFSET read of the first window, else opens one
 * scrolling cursor. ReadWindow tries, in order, a query beyond a held neighbour's key, a query
 * beyond a kept sample key, and a plain LIMIT/OFFSET query read forward or from the end. Get and
 * Load call ReadBlocks only for blocks not held.
 */
#include "datasource/ui/records/record_rows.h"

#include <algorithm>

#include "datasource/odbc_statement.h"
#include "fields/services/db_binding_map.h"

namespace {
std::string Std(const AString& s) {
  return std::string(s.IsEmpty() ? "" : s.GetData(), static_cast<size_t>(s.GetLength()));
}
}  // namespace

bool RecordRows::Open(COdbcConnection& connection, const AString& select, const AString& reversed, long long records,
                      AString* why) {
  connection_ = &connection;
  select_ = Std(select);
  reversed_ = Std(reversed);
  // Counters, keyed queries and samples are all cleared, so KeyedAllowed refuses until
  // UseKeyedWindows is called again.
  reads_ = reversedReads_ = keyedReads_ = sampledReads_ = keyPasses_ = 0;
  keyedAfter_.clear();
  keyedBefore_.clear();
  keys_ = nullptr;
  keyIndex_ = -1;
  sample_.clear();
  sampleEnded_ = false;
  records_ = std::max(records, 0LL);
  blocks_.clear();
  columns_.clear();
  scrolling_.reset();
  std::vector<Block> first;
  // scrolling_ was just reset, so this takes the LIMIT/OFFSET path; ReadWindow always leaves at
  // least one block, so front() is valid, and an empty first window stores none.
  if (ReadWindow(0, kBlockRows, &first)) {
    if (first.front().rows > 0) blocks_.emplace(0, std::move(first.front()));
    return true;
  }
  // No LIMIT and OFFSET here: one scrolling cursor serves every window.
  scrolling_ = OdbcStatementPtr(connection.OpenQuery(select_.c_str(), true, OdbcCursor::kScrolling),
                                OdbcStatementDeleter{&connection});
  if (!scrolling_) {
    *why = connection.GetErrorText();
    return false;
  }
  NoteColumns(*scrolling_);
  return true;
}

void RecordRows::NoteColumns(COdbcStatement& statement) {
  // Columns are noted from the first statement read only.
  if (!columns_.empty()) return;
  for (int c = 0; c < statement.GetColumnCount(); ++c) {
    const OdbcColumnInfo* info = statement.GetColumnInfo(c);
    columns_.push_back({AString(info->name), info->sqlType, info->bufferLength});
  }
}

void RecordRows::UseKeyedWindows(const AString& after, const AString& before, int keyIndex,
                                 std::function<bool()> unique, KeysQuery keys) {
  keyUnique_ = std::move(unique);
  keyed_ = -1;
  keyedAfter_ = Std(after);
  keyedBefore_ = Std(before);
  keys_ = std::move(keys);
  keyIndex_ = keyIndex;
  sample_.clear();
  sampleEnded_ = false;
}

void RecordRows::SampleEvery(long long rows) {
  sampleEvery_ = std::max(rows, 1LL);
  sample_.clear();
  sampleEnded_ = false;
}

const RecordRows::Cell* RecordRows::Held(long long row, int column) const {
  if (row < 0 || row >= records_ || column < 0 || column >= static_cast<int>(columns_.size())) return nullptr;
  const auto held = blocks_.find(row / kBlockRows);
  if (held == blocks_.end()) return nullptr;
  const long long inBlock = row % kBlockRows;
  if (inBlock >= held->second.rows) return nullptr;
  // Cells are row by row: with 3 columns, row 205 column 1 is block 2, row 5 in it, cell 5 * 3 + 1
  // = 16.
  return &held->second.cells[static_cast<size_t>(inBlock * static_cast<long long>(columns_.size()) + column)];
}

bool RecordRows::KeyedAllowed() {
  // A scrolling cursor, a missing key column or a missing keyed query rules keyed reads out.
  if (keyIndex_ < 0 || keyedAfter_.empty() || keyedBefore_.empty() || scrolling_) return false;
  // `unique` is asked once and its answer cached in keyed_ as 1 or 0; with no callback the answer
  // is 0.
  if (keyed_ < 0) keyed_ = keyUnique_ && keyUnique_() ? 1 : 0;
  return keyed_ == 1;
}

COdbcStatement* RecordRows::QueryBeyond(const std::string& sql, const std::string& key) {
  COdbcStatement* statement = connection_->CreateStatement(OdbcCursor::kForwardOnly);
  if (!statement) return nullptr;
  if (!statement->QueryWithText(sql.c_str(), key.c_str())) {
    connection_->DeleteStatement(statement);
    return nullptr;
  }
  return statement;
}

COdbcStatement* RecordRows::OpenKeyedWindow(long long firstRow, long long rows, bool* reversedOut) {
  if (keyIndex_ < 0 || scrolling_) return nullptr;
  // The row just before the window is preferred (read forward beyond its key); otherwise the row
  // just after it, read backwards, so *reversedOut is set.
  const Cell* before = Held(firstRow - 1, keyIndex_);
  const Cell* after = before ? nullptr : Held(firstRow + rows, keyIndex_);
  const Cell* key = before ? before : after;
  // A NULL key cannot be read beyond, so the window falls back to other reads.
  if (!key || key->null || !KeyedAllowed()) return nullptr;
  *reversedOut = !before;
  return QueryBeyond((before ? keyedAfter_ : keyedBefore_) + " LIMIT " + std::to_string(rows), Std(key->text));
}

bool RecordRows::KeepKeys(long long count) {
  const long long kept = static_cast<long long>(sample_.size());
  if (kept >= count) return true;
  if (sampleEnded_) return false;
  const bool fromKey = kept > 0;
  // Asks only for the count - kept keys still missing, starting beyond the last kept key when
  // there is one.
  const AString sql = keys_ ? keys_(sampleEvery_, count - kept, fromKey) : AString();
  // Set before querying, so any failure below leaves no further walk; only a full answer clears
  // it.
  sampleEnded_ = true;
  if (sql.IsEmpty()) return false;
  ++keyPasses_;
  OdbcStatementPtr statement{nullptr, OdbcStatementDeleter{connection_}};
  if (fromKey) {
    statement.reset(QueryBeyond(Std(sql), sample_.back()));
  } else {
    statement.reset(connection_->OpenQuery(sql.GetData(), true, OdbcCursor::kForwardOnly));
  }
  if (!statement) return false;
  for (bool more = statement->MoveFirst(); more; more = statement->MoveNext()) {
    const char* key = statement->IsNull(0) ? nullptr : statement->GetText(0);
    if (!key) {
      // A NULL key drops every kept key, and sampleEnded_ stays true so no walk is tried again.
      sample_.clear();
      return false;
    }
    sample_.emplace_back(key);
  }
  // Fewer than asked: the walk met the end of the table.
  sampleEnded_ = static_cast<long long>(sample_.size()) < count;
  return !sampleEnded_;
}

COdbcStatement* RecordRows::OpenSampledWindow(long long firstRow, long long rows) {
  // The kept key at or before the row before the window: row j * k - 1.
  const long long j = firstRow / sampleEvery_;
  // j < 1 means the window starts before the first kept key's row.
  if (j < 1 || !KeyedAllowed() || !KeepKeys(j)) return nullptr;
  // For k = 100 and firstRow = 250: j = 2, so the key of row 199 (sample_[1]) is used, and step =
  // 50 skips rows 200..249 to reach row 250.
  const long long step = firstRow - j * sampleEvery_;
  std::string sql = keyedAfter_ + " LIMIT " + std::to_string(rows);
  if (step > 0) sql += " OFFSET " + std::to_string(step);
  return QueryBeyond(sql, sample_[static_cast<size_t>(j - 1)]);
}

bool RecordRows::ReadWindow(long long firstRow, long long rows, std::vector<Block>* out) {
  ++reads_;
  OdbcStatementPtr windowed{nullptr, OdbcStatementDeleter{connection_}};
  COdbcStatement* statement = scrolling_.get();
  // The rows after the window: when they are fewer than those before it, the
  // window is read from the end, last row first.
  const long long after = records_ - (firstRow + rows);
  // From the end only without a cursor, with a reversed query, and when fewer rows follow the
  // window than precede it: for 1000 records and window 900..999, after = 0 < 900.
  bool fromEnd = !statement && !reversed_.empty() && firstRow > 0 && after < firstRow;
  // Keyed and sampled reads are tried only for windows touching neither end of the table.
  if (!statement && firstRow > 0 && after > 0) {
    // Next to a held row: from beyond its key, in its direction.
    bool reversed = false;
    windowed.reset(OpenKeyedWindow(firstRow, rows, &reversed));
    if (windowed) {
      statement = windowed.get();
      NoteColumns(*statement);
      fromEnd = reversed;
      ++keyedReads_;
    } else if (std::min(firstRow, after) >= sampleEvery_) {
      // Far from every held row: from the nearest kept key before it,
      // rather than stepping over the rows before the window (or after it).
      windowed.reset(OpenSampledWindow(firstRow, rows));
      if (windowed) {
        statement = windowed.get();
        NoteColumns(*statement);
        fromEnd = false;
        ++keyedReads_;
        ++sampledReads_;
      }
    }
  }
  if (!statement) {
    // From the end, OFFSET skips the rows after the window; a negative `after` (window past the
    // table's end) shrinks LIMIT instead: 1000 records, firstRow 950, rows 100 give after = -50,
    // LIMIT 50 OFFSET 0.
    const std::string sql = fromEnd ? reversed_ + " LIMIT " + std::to_string(rows + std::min(after, 0LL)) + " OFFSET " +
                                          std::to_string(std::max(after, 0LL))
                                    : select_ + " LIMIT " + std::to_string(rows) + " OFFSET " + std::to_string(firstRow);
    windowed.reset(connection_->OpenQuery(sql.c_str(), true, OdbcCursor::kForwardOnly));
    if (!windowed) return false;
    statement = windowed.get();
    NoteColumns(*statement);
    if (fromEnd) ++reversedReads_;
  }
  const int columns = static_cast<int>(columns_.size());
  // The window's rows in the table's order, then cut into blocks.
  std::vector<std::vector<Cell>> read;
  // The scrolling cursor is moved to the window's first row (1-based); a windowed statement starts
  // at its own first row.
  bool more = scrolling_ ? statement->MoveAbsolute(static_cast<SQLLEN>(firstRow + 1)) : statement->MoveFirst();
  for (; more && static_cast<long long>(read.size()) < rows; more = statement->MoveNext()) {
    std::vector<Cell>& row = read.emplace_back(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      row[static_cast<size_t>(c)].null = statement->IsNull(c);
      if (!row[static_cast<size_t>(c)].null) row[static_cast<size_t>(c)].text = AString(statement->GetText(c));
    }
  }
  // Rows read in reversed order come last first; reversing restores table order before blocks are
  // cut.
  if (fromEnd) std::reverse(read.begin(), read.end());
  for (size_t first = 0; first < read.size(); first += kBlockRows) {
    Block block;
    for (size_t r = first; r < read.size() && r < first + kBlockRows; ++r, ++block.rows)
      for (Cell& cell : read[r]) block.cells.push_back(std::move(cell));
    out->push_back(std::move(block));
  }
  // An empty read still yields one empty block, so callers can take front(), and ReadBlocks stops
  // at its zero rows.
  if (out->empty()) out->emplace_back();
  return true;
}

bool RecordRows::ReadBlocks(long long first, long long last) {
  std::vector<Block> read;
  // Block indexes become rows: blocks 3..4 are rows 300..499, one window of 200 rows.
  if (!ReadWindow(first * kBlockRows, (last - first + 1) * kBlockRows, &read)) return false;
  for (size_t i = 0; i < read.size(); ++i) {
    // No rows follow an empty block; a short last block is kept with its own row count.
    if (read[i].rows == 0) break;
    read[i].used = ++clock_;
    blocks_[first + static_cast<long long>(i)] = std::move(read[i]);
  }
  // The blocks just read are spared, so the caller finds them held.
  Evict(first, last);
  return true;
}

void RecordRows::Evict(long long keepFirst, long long keepLast) {
  // Each pass scans every block for the oldest stamp outside [keepFirst, keepLast]; when every
  // held block lies inside, more than kMaxBlocks stay.
  while (static_cast<int>(blocks_.size()) > kMaxBlocks) {
    auto oldest = blocks_.end();
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
      if ((it->first < keepFirst || it->first > keepLast) && (oldest == blocks_.end() || it->second.used < oldest->second.used))
        oldest = it;
    if (oldest == blocks_.end()) return;
    blocks_.erase(oldest);
  }
}

void RecordRows::Load(long long first, long long count) {
  // No connection, an empty count or a start past the table reads nothing; lastBlock is clipped to
  // the table's last row.
  if (!connection_ || count <= 0 || first >= records_) return;
  first = std::max(first, 0LL);
  const long long lastBlock = (std::min(first + count, records_) - 1) / kBlockRows;
  // Each run of missing blocks in one window; held blocks count as used.
  for (long long b = first / kBlockRows; b <= lastBlock; ++b) {
    if (auto held = blocks_.find(b); held != blocks_.end()) {
      held->second.used = ++clock_;
      continue;
    }
    // Consecutive missing blocks extend `end`, so a gap of blocks 4..6 is read as one window.
    long long end = b;
    while (end < lastBlock && !blocks_.contains(end + 1)) ++end;
    // A failed read stops loading; blocks already read stay held.
    if (!ReadBlocks(b, end)) return;
    b = end;
  }
}

const RecordRows::Cell* RecordRows::Get(long long row, int column) {
  if (row < 0 || row >= records_ || column < 0 || column >= static_cast<int>(columns_.size())) return nullptr;
  const long long b = row / kBlockRows;
  auto held = blocks_.find(b);
  if (held == blocks_.end()) {
    // readAhead_ doubles while misses continue at the block the last read ended, up to kMaxBlocks
    // / 2; a miss elsewhere resets it to 1. Misses at blocks 0, 1, 3 read windows of 1, 2 and 4
    // blocks.
    readAhead_ = b == nextBlock_ ? std::min<long long>(readAhead_ * 2, kMaxBlocks / 2) : 1;
    const long long lastBlock = (records_ - 1) / kBlockRows;
    long long end = b;
    while (end < lastBlock && end - b + 1 < readAhead_ && !blocks_.contains(end + 1)) ++end;
    if (!ReadBlocks(b, end)) return nullptr;
    nextBlock_ = end + 1;
    held = blocks_.find(b);
    // The block can still be missing when the window returned no rows.
    if (held == blocks_.end()) return nullptr;
  }
  Block& block = held->second;
  block.used = ++clock_;
  const long long inBlock = row - b * kBlockRows;
  // A short last block holds fewer than kBlockRows rows.
  if (inBlock >= block.rows) return nullptr;
  return &block.cells[static_cast<size_t>(inBlock * static_cast<long long>(columns_.size()) + column)];
}

bool RecordRows::KeyOf(long long row, const std::vector<int>& indexes, std::string* key) {
  key->clear();
  for (const int i : indexes) {
    // Get may read this row's block and evict others.
    const Cell* cell = Get(row, i);
    if (!cell) return false;
    AppendRecordKeyValue(key, cell->null ? nullptr : cell->text.GetData(),
                         cell->null ? 0 : static_cast<size_t>(cell->text.GetLength()));
  }
  // An empty index list gives false with an empty key.
  return !indexes.empty();
}

long long RecordRows::LoadedRows() const {
  long long rows = 0;
  for (const auto& [index, block] : blocks_) rows += block.rows;
  return rows;
}
