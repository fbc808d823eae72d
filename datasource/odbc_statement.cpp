/*
 * Wraps one ODBC statement handle. It runs SQL text directly or prepared, binds result columns
 * into one row buffer and parameters into one parameter buffer, and moves through rows one at a
 * time with SQLExtendedFetch. Character columns and parameters travel to and from the driver as
 * UTF-16 in side buffers and are converted to and from UTF-8 after each fetch or when a value is
 * set. Long columns are left unbound: they are read with SQLGetData on first access and dropped at
 * each move. Calls go in this order: Prepare, then parameter binding, SetParam*, Execute,
 * BindColumns, moves and getters, because Prepare and BindColumns both clear earlier bindings.
 */
#include "datasource/odbc_statement.h"

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "datasource/odbc_diagnostic.h"
#include "platform/nls/nls.h"
#include "platform/nls/nls_text.h"

namespace {

// Zeroed bytes added after the last column's buffers in rowBuffer_.
constexpr SQLLEN kRowSpare = 1024;
// Size of each SQLGetData read of a long column, and of each SQLPutData piece sent for a
// data-at-execution parameter.
constexpr SQLLEN kLongChunk = 4096;

// Buffers start on 8-byte boundaries, so numbers, dates and GUIDs can be
// read in place.
SQLLEN AlignUp(SQLLEN n) { return (n + 7) & ~SQLLEN{7}; }

// Gives the narrow ODBC calls the SQLCHAR* type they declare for a C string.
SQLCHAR* Sql(const char* text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text)); }

// Cancels the statement when the execution it guards outlasts the time-out.
class Watchdog {
 public:
  // A time-out of zero or less starts no thread, so the destructor has nothing to join. Otherwise
  // a thread waits for done_ and, if the time-out passes first, cancels the statement while the
  // caller is still blocked inside the driver call.
  Watchdog(SQLHSTMT stmt, int milliseconds) {
    if (milliseconds <= 0) return;
    // The lambda captures this, so the thread must finish before the Watchdog goes; the destructor
    // joins it.
    thread_ = std::thread([this, stmt, milliseconds] {
      std::unique_lock lock(mutex_);
      // wait_for with a predicate returns false only when the time ran out and done_ is still
      // false; the predicate absorbs spurious wake-ups.
      if (!cv_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return done_; })) {
        SQLCancel(stmt);
      }
    });
  }
  // Sets done_ under the lock and wakes the thread, so it returns without cancelling, then joins
  // it. The statement is cancelled only if the driver call outlasted the time-out.
  ~Watchdog() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace

// Approximate SQL types get the shortest %g text that round-trips. Exact types get fixed-point
// text with the column's decimal digits, clamped to 0..30.
std::string FormatDoubleColumn(SQLSMALLINT sqlType, SQLSMALLINT decimalDigits, double value) {
  char text[64];
  if (sqlType == SQL_FLOAT || sqlType == SQL_REAL || sqlType == SQL_DOUBLE) {
    // Approximate numbers have no scale: the shortest text that reads back
    // as the same number.
    for (int precision = 1; precision <= 17; ++precision) {
      std::snprintf(text, sizeof text, "%.*g", precision, value);
      if (std::strtod(text, nullptr) == value) break;
    }
    return text;
  }
  // With a scale of 2, 3.14159 becomes "3.14". A negative scale prints no decimals.
  std::snprintf(text, sizeof text, "%.*f", std::clamp<int>(decimalDigits, 0, 30), value);
  return text;
}

// If allocation fails, stmt_ stays null and the methods that check it report failure. Forward-only
// cursors are read-only; the others ask for a static cursor with value concurrency. A rowset of 1
// matches the one-entry status array in DriverFetch. Execution stays synchronous, so time-outs
// come from the Watchdog thread.
COdbcStatement::COdbcStatement(SQLHDBC dbc, OdbcCursor cursor) : dbc_(dbc), cursor_(cursor) {
  if (SQLAllocStmt(dbc, &stmt_) != SQL_SUCCESS) {
    stmt_ = nullptr;
    return;
  }
  const bool forward = cursor == OdbcCursor::kForwardOnly;
  SQLSetStmtOption(stmt_, SQL_CONCURRENCY, forward ? SQL_CONCUR_READ_ONLY : SQL_CONCUR_VALUES);
  SQLSetStmtOption(stmt_, SQL_ASYNC_ENABLE, SQL_ASYNC_ENABLE_OFF);
  SQLSetStmtOption(stmt_, SQL_CURSOR_TYPE, forward ? SQL_CURSOR_FORWARD_ONLY : SQL_CURSOR_STATIC);
  SQLSetStmtOption(stmt_, SQL_ROWSET_SIZE, 1);
}

// The handle is dropped before Clear frees the bound buffers, so the driver holds no pointers into
// freed memory.
COdbcStatement::~COdbcStatement() {
  if (stmt_) {
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLFreeStmt(stmt_, SQL_DROP);
  }
  Clear();
}

// Frees the buffers of both columns and parameters. Because Prepare and BindColumns begin with
// this, preparing discards earlier parameters, and binding columns discards the parameters of the
// previous execution.
void COdbcStatement::Clear() {
  columns_.clear();
  longValues_.clear();
  rowBuffer_.clear();
  parameters_.clear();
  parameterBuffer_.clear();
  boundParameters_ = 0;
  errorText_.Empty();
}

// Uses the statement handle's diagnostics, in this class's "Error:=" format.
void COdbcStatement::FillErrorText() {
  errorText_ = OdbcDiagnosticText(SQL_NULL_HENV, SQL_NULL_HDBC, stmt_, "Error:=%i\nSql state:=%s\n%s");
}

// Closes any open cursor, restarts the forward-only row count, and marks the statement as not
// prepared, so RunAgain repeats this text rather than a prepared one. SQL_NO_DATA, which a
// searched UPDATE or DELETE that touched no rows returns, counts as success.
int COdbcStatement::ExecuteDirect(const char* sql) {
  if (!stmt_ || !sql) {
    errorText_ = "Error:=0\nSql state:=HY009\nNo statement or no text";
    return 0;
  }
  SQLFreeStmt(stmt_, SQL_CLOSE);
  row_ = 0;
  prepared_ = false;
  // Only forward-only statements need the text again: they re-run it when moving backward.
  if (cursor_ == OdbcCursor::kForwardOnly) directSql_ = sql;
  SQLRETURN r;
  {
    // The watchdog lives only for the driver call; leaving the block stops its thread before the
    // result is examined.
    Watchdog watchdog(stmt_, queryTimeout_);
    r = SQLExecDirect(stmt_, Sql(sql), SQL_NTS);
  }
  if (!SqlSucceeded(r) && r != SQL_NO_DATA) {
    FillErrorText();
    return 0;
  }
  errorText_.Empty();
  return 1;
}

// The prepared statement is run by Execute and re-run by RunAgain. It must be bound before
// Execute, because Clear has just dropped all parameters.
int COdbcStatement::Prepare(const char* sql) {
  Clear();
  if (!stmt_ || !SqlSucceeded(SQLPrepare(stmt_, Sql(sql), SQL_NTS))) {
    FillErrorText();
    return 0;
  }
  prepared_ = true;
  errorText_.Empty();
  return 1;
}

// Closes any open cursor and restarts the row count, then executes.
int COdbcStatement::Execute() {
  if (!stmt_) return 0;
  SQLFreeStmt(stmt_, SQL_CLOSE);
  row_ = 0;
  SQLRETURN r;
  {
    Watchdog watchdog(stmt_, queryTimeout_);
    r = SQLExecute(stmt_);
  }
  // While the driver asks for data-at-execution parameters, SQLParamData returns the token bound
  // in BindAllParameters. That token is the OdbcParameterInfo itself, and its longValue is sent.
  // Any other return code is the final outcome of the execution.
  while (r == SQL_NEED_DATA) {
    SQLPOINTER token = nullptr;
    r = SQLParamData(stmt_, &token);
    if (r != SQL_NEED_DATA) break;
    auto* p = static_cast<OdbcParameterInfo*>(token);
    const std::vector<uint8_t>& value = p->longValue;
    SQLLEN sent = 0;
    // The do/while sends at least once, so an empty value still gets a zero-length piece. 10000
    // bytes go as 4096, 4096 and 1808.
    do {
      const SQLLEN piece = std::min<SQLLEN>(kLongChunk, static_cast<SQLLEN>(value.size()) - sent);
      // A non-null pointer for the zero-length piece of an empty value.
      static char nothing[1] = {};
      SQLPutData(stmt_, value.empty() ? static_cast<SQLPOINTER>(nothing) : const_cast<uint8_t*>(value.data() + sent),
                 piece);
      sent += piece;
    } while (sent < static_cast<SQLLEN>(value.size()));
  }
  if (!SqlSucceeded(r) && r != SQL_NO_DATA) {
    FillErrorText();
    return 0;
  }
  errorText_.Empty();
  return 1;
}

// Lays out parameterBuffer_. Each fixed parameter gets an 8-aligned slot at offset. A non-long
// SQL_C_CHAR parameter also gets a UTF-16 slot right after it, and the driver reads that slot
// instead. Long parameters take no space. Example: a text parameter of 11 bytes takes 0..15, and
// its wide slot starts at 16.
bool COdbcStatement::BindAllParameters() {
  SQLLEN total = 0;
  for (OdbcParameterInfo& p : parameters_) {
    p.offset = total;
    if (!p.isLong) total += AlignUp(p.bufferLength);
    p.wide = p.cType == SQL_C_CHAR && !p.isLong;
    if (p.wide) {
      p.wideLength = WideBufferForColumn(static_cast<SQLULEN>(p.bufferLength));
      p.wideOffset = total;
      total += AlignUp(p.wideLength);
    }
  }
  // The extra byte keeps the buffer non-empty even when every parameter is long; Parameter()
  // refuses access while the buffer is empty.
  parameterBuffer_.assign(static_cast<size_t>(total) + 1, 0);
  for (size_t i = 0; i < parameters_.size(); ++i) {
    OdbcParameterInfo& p = parameters_[i];
    SQLRETURN r;
    // The buffer passed is &p, so SQLParamData in Execute hands back this element. parameters_
    // therefore must not be resized while it is bound.
    if (p.isLong) {
      p.data = nullptr;
      p.indicator = SQL_DATA_AT_EXEC;
      r = SQLBindParameter(stmt_, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, p.cType, p.sqlType,
                           p.columnSize, p.decimalDigits, &p, 0, &p.indicator);
    } else if (p.wide) {
      p.data = parameterBuffer_.data() + p.offset;
      p.indicator = 0;
      r = SQLBindParameter(stmt_, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, p.sqlType,
                           p.columnSize, p.decimalDigits, parameterBuffer_.data() + p.wideOffset, p.wideLength,
                           &p.indicator);
    } else {
      // The indicator starts as the whole buffer length. Types whose length the driver takes from
      // the C type ignore it; the others send the full zeroed buffer until a setter records the
      // real length.
      p.data = parameterBuffer_.data() + p.offset;
      p.indicator = p.bufferLength;
      r = SQLBindParameter(stmt_, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, p.cType, p.sqlType,
                           p.columnSize, p.decimalDigits, p.data, p.bufferLength, &p.indicator);
    }
    if (!SqlSucceeded(r)) {
      FillErrorText();
      return false;
    }
  }
  return true;
}

// For each parameter, the driver supplies the SQL type, size and digits; BindingForSqlType chooses
// the C type and buffer, and then everything is bound. The statement must already be prepared.
bool COdbcStatement::DescribeParameters() {
  parameters_.clear();
  SQLSMALLINT count = 0;
  if (!SqlSucceeded(SQLNumParams(stmt_, &count))) {
    FillErrorText();
    return false;
  }
  // A statement without parameters returns false, with no error text and nothing bound.
  if (count < 1) return false;
  parameters_.resize(static_cast<size_t>(count));
  for (SQLSMALLINT i = 0; i < count; ++i) {
    OdbcParameterInfo& p = parameters_[static_cast<size_t>(i)];
    SQLSMALLINT nullable = 0;
    if (!SqlSucceeded(SQLDescribeParam(stmt_, static_cast<SQLUSMALLINT>(i + 1), &p.sqlType, &p.columnSize,
                                       &p.decimalDigits, &nullable))) {
      FillErrorText();
      return false;
    }
    const OdbcBindingRule rule = BindingForSqlType(p.sqlType, p.columnSize);
    p.cType = rule.cType;
    p.bufferLength = rule.bufferLength;
    p.isLong = rule.isLong;
  }
  // Marking every parameter as bound makes BindParameter refuse further calls.
  boundParameters_ = count;
  return BindAllParameters();
}

// Starts manual binding: count empty slots with none bound; a negative count gives none.
void COdbcStatement::AllocParameters(int count) {
  parameters_.assign(static_cast<size_t>(std::max(count, 0)), OdbcParameterInfo{});
  boundParameters_ = 0;
}

// Records one parameter's description and returns 0, with no error text, until the call that
// reaches the slot count. That call fixes sizes for all parameters, binds them, and returns 1 on
// success.
int COdbcStatement::BindParameter(int index, SQLSMALLINT sqlType, SQLSMALLINT cType, SQLLEN length,
                                  SQLULEN columnSize, SQLSMALLINT decimalDigits) {
  if (index < 0 || index >= static_cast<int>(parameters_.size())) {
    errorText_ = "Index Out Of Range";
    return 0;
  }
  if (boundParameters_ >= static_cast<int>(parameters_.size())) {
    errorText_ = "AllParameterAlreadyBound";
    return 0;
  }
  OdbcParameterInfo& p = parameters_[static_cast<size_t>(index)];
  p.sqlType = sqlType;
  p.cType = cType;
  p.bufferLength = length;
  p.columnSize = columnSize;
  p.decimalDigits = decimalDigits;
  if (++boundParameters_ < static_cast<int>(parameters_.size())) return 0;
  for (OdbcParameterInfo& q : parameters_) {
    const OdbcBindingRule rule = BindingForSqlType(q.sqlType, q.columnSize);
    q.isLong = rule.isLong;
    // Long types take the rule's C type and no fixed buffer; their value goes through
    // SetParamBinary or SetParamText.
    if (rule.isLong) {
      q.cType = rule.cType;
      q.bufferLength = 0;
    } else if (rule.bufferLength != 128 || q.sqlType == SQL_CHAR || q.sqlType == SQL_VARCHAR) {
      q.bufferLength = rule.bufferLength;
    }
  }
  return BindAllParameters() ? 1 : 0;
}

// Columns of a following result set are not bound here.
bool COdbcStatement::MoreResults() { return stmt_ && SqlSucceeded(SQLMoreResults(stmt_)); }

// -1 both when the driver reports no count and when the call fails.
SQLLEN COdbcStatement::GetRowCount() {
  SQLLEN rows = -1;
  if (!stmt_ || !SqlSucceeded(SQLRowCount(stmt_, &rows))) return -1;
  return rows;
}

// Describes each column, chooses its C type and buffer (text when bindAsText is set), lays
// everything into rowBuffer_ and binds it. It returns false only when there is no handle or there
// are no columns. A failure to describe or bind leaves error text but still returns true.
bool COdbcStatement::BindColumns(bool bindAsText) {
  // Clear also drops the parameters, so this call comes after Execute.
  Clear();
  bindAsText_ = bindAsText;
  if (!stmt_) return false;
  SQLSMALLINT count = 0;
  // On failure count stays 0, so the method returns false with the driver's reason.
  if (!SqlSucceeded(SQLNumResultCols(stmt_, &count))) FillErrorText();
  if (count < 1) return false;
  columns_.resize(static_cast<size_t>(count));
  longValues_.resize(static_cast<size_t>(count));
  SQLLEN total = 0;
  for (SQLSMALLINT i = 0; i < count; ++i) {
    OdbcColumnInfo& c = columns_[static_cast<size_t>(i)];
    SQLSMALLINT nameLength = 0, nullable = 0;
    if (!SqlSucceeded(SQLDescribeCol(stmt_, static_cast<SQLUSMALLINT>(i + 1), reinterpret_cast<SQLCHAR*>(c.name),
                                     sizeof c.name, &nameLength, &c.sqlType, &c.columnSize, &c.decimalDigits,
                                     &nullable))) {
      FillErrorText();
    }
    const OdbcBindingRule rule = BindingForSqlType(c.sqlType, c.columnSize);
    c.cType = rule.cType;
    c.bufferLength = rule.bufferLength;
    c.isLong = rule.isLong;
    // A non-long column bound as text is sized by TextBufferForSqlType; a long one keeps the
    // rule's length.
    if (bindAsText) {
      c.cType = SQL_C_CHAR;
      if (!c.isLong) c.bufferLength = TextBufferForSqlType(c.sqlType, c.columnSize);
    }
    // Only character SQL types take the UTF-16 path; numbers or dates bound as text are read
    // narrow.
    c.wide = c.cType == SQL_C_CHAR && IsCharacterSqlType(c.sqlType);
    c.offset = total;
    total += AlignUp(c.bufferLength);
    // Wide columns get a UTF-16 slot after their UTF-8 buffer; c.data points at the UTF-8 buffer,
    // which ConvertWideColumns fills.
    if (c.wide && !c.isLong) {
      c.wideLength = WideBufferForColumn(c.columnSize);
      c.wideOffset = total;
      total += AlignUp(c.wideLength);
    }
  }
  rowBuffer_.assign(static_cast<size_t>(total + kRowSpare), 0);
  for (size_t i = 0; i < columns_.size(); ++i) {
    OdbcColumnInfo& c = columns_[i];
    SQLRETURN r;
    if (c.isLong) {
      c.data = nullptr;
      // A null target leaves the column unbound, so SQLGetData can read it after each fetch.
      r = SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(i + 1), c.cType, nullptr, 0, &c.indicator);
    } else if (c.wide) {
      c.data = rowBuffer_.data() + c.offset;
      // The driver writes UTF-16 and its byte count into wideIndicator; c.indicator is set later
      // by ConvertWideColumns.
      r = SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(i + 1), SQL_C_WCHAR, rowBuffer_.data() + c.wideOffset,
                     c.wideLength, &c.wideIndicator);
    } else {
      c.data = rowBuffer_.data() + c.offset;
      r = SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(i + 1), c.cType, c.data, c.bufferLength, &c.indicator);
    }
    if (!SqlSucceeded(r)) FillErrorText();
  }
  return true;
}

int COdbcStatement::Cancel() {
  if (!stmt_ || !SqlSucceeded(SQLCancel(stmt_))) {
    FillErrorText();
    return 0;
  }
  errorText_.Empty();
  return 1;
}

// out receives the driver's form of the text, and size is its capacity in bytes. The copy is
// passed, so sql itself is never written.
int COdbcStatement::NativeSql(const char* sql, char* out, int size) {
  SQLINTEGER length = 0;
  // A writable copy: SQLite's driver rewrites the text it is given in place.
  std::string text = sql ? sql : "";
  if (!dbc_ || !out || size <= 0 ||
      !SqlSucceeded(SQLNativeSql(dbc_, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                 reinterpret_cast<SQLCHAR*>(out), size, &length))) {
    FillErrorText();
    return 0;
  }
  return 1;
}

// ---- Moving ------------------------------------------------------------------

bool COdbcStatement::Fetch(SQLUSMALLINT direction, SQLLEN offset) {
  // A forward-only cursor can only step ahead, so every move becomes a target row for ForwardTo.
  // At row 5, MoveRelative(-2) targets row 3.
  if (cursor_ == OdbcCursor::kForwardOnly) {
    switch (direction) {
      case SQL_FETCH_NEXT: return ForwardTo(row_ + 1);
      case SQL_FETCH_FIRST: return ForwardTo(1);
      case SQL_FETCH_PRIOR: return ForwardTo(row_ - 1);
      case SQL_FETCH_ABSOLUTE: return ForwardTo(offset);
      case SQL_FETCH_RELATIVE: return ForwardTo(row_ + offset);
      default:
        // The last row is known only once the result has been read through.
        errorText_ = "Error:=0\nSql state:=HY106\nA forward-only result cannot move to its last row";
        return false;
    }
  }
  // Scrolling cursors hand the move straight to the driver.
  return DriverFetch(direction, offset);
}

// Steps ahead with SQL_FETCH_NEXT, counting in row_, which Execute and ExecuteDirect reset to 0. A
// target below 1 lies before the start: values are reset and the result is false.
bool COdbcStatement::ForwardTo(SQLLEN row) {
  if (row < 1) {
    ResetLongData();
    return false;
  }
  // A target at or behind the current row needs the result again from the start. The statement
  // switches to a static cursor, re-runs and fetches that row directly. If the switch fails, it
  // re-runs forward-only and steps again from row 0.
  if (row <= row_) {
    if (SwitchToScrolling()) return RunAgain() && DriverFetch(SQL_FETCH_ABSOLUTE, row);
    if (!RunAgain()) return false;
  }
  // row_ counts only successful steps, so moving past the end leaves it on the last row read.
  while (row_ < row) {
    if (!DriverFetch(SQL_FETCH_NEXT, 0)) return false;
    ++row_;
  }
  return true;
}

// Closes the open cursor and asks for a static one. On success, later moves go to the driver; the
// caller still has to re-run the statement.
bool COdbcStatement::SwitchToScrolling() {
  if (!stmt_) return false;
  SQLFreeStmt(stmt_, SQL_CLOSE);
  if (!SqlSucceeded(SQLSetStmtOption(stmt_, SQL_CURSOR_TYPE, SQL_CURSOR_STATIC))) return false;
  cursor_ = OdbcCursor::kScrolling;
  return true;
}

// Prepared statements re-execute with their current parameters; direct ones re-run the remembered
// text.
bool COdbcStatement::RunAgain() {
  if (prepared_) return Execute() != 0;
  if (directSql_.empty()) {
    errorText_ = "Error:=0\nSql state:=HY010\nThe statement has not been run";
    return false;
  }
  // The copy keeps the text stable while ExecuteDirect assigns directSql_ from it.
  const std::string sql = directSql_;
  return ExecuteDirect(sql.c_str()) != 0;
}

// Every move first drops the previous row's long values and clears the indicators. On success,
// wide columns are converted into their UTF-8 buffers. SQL_NO_DATA gives false with no error text,
// unless the connection reports itself dead.
bool COdbcStatement::DriverFetch(SQLUSMALLINT direction, SQLLEN offset) {
  ResetLongData();
  if (!stmt_) return false;
  SQLULEN rows = 0;
  SQLUSMALLINT status[1] = {};
  const SQLRETURN r = SQLExtendedFetch(stmt_, direction, offset, &rows, status);
  // A move that fails keeps the driver's reason; the ends of the result are
  // no failure.
  if (r == SQL_ERROR) FillErrorText();
  if (r == SQL_NO_DATA && dbc_) {
    // Some drivers answer a lost connection as the end of the result; the
    // connection's own state tells the two apart.
    SQLUINTEGER dead = SQL_CD_FALSE;
    // If SQLGetConnectAttr fails, the connection counts as alive and the result counts as ended.
    if (SqlSucceeded(SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE) {
      errorText_ = "Error:=0\nSql state:=08S01\nThe connection to the data source was lost";
      return false;
    }
  }
  if (!SqlSucceeded(r)) return false;
  ConvertWideColumns();
  return true;
}

// Copies each fetched UTF-16 value into its UTF-8 buffer as a terminated string, and sets
// c.indicator to the UTF-8 byte count or to SQL_NULL_DATA. With wideLength 22, room is 20 bytes.
// An indicator of 30, or SQL_NO_TOTAL, is read as 20 bytes, which is 10 units.
void COdbcStatement::ConvertWideColumns() {
  for (OdbcColumnInfo& c : columns_) {
    if (!c.wide || c.isLong) continue;
    if (c.wideIndicator == SQL_NULL_DATA) {
      c.indicator = SQL_NULL_DATA;
      continue;
    }
    // A value longer than the buffer (a driver that gave a short size) is
    // what the buffer holds.
    const SQLLEN room = c.wideLength - static_cast<SQLLEN>(sizeof(SQLWCHAR));
    const SQLLEN bytes = c.wideIndicator == SQL_NO_TOTAL || c.wideIndicator > room ? room : c.wideIndicator;
    const auto* units = reinterpret_cast<const char16_t*>(rowBuffer_.data() + c.wideOffset);
    const std::string text = nls::FromUtf16(CP_UTF8, std::u16string_view(units, static_cast<size_t>(bytes) / 2));
    // bufferLength - 1 leaves space for the terminator written below; longer text is cut at that
    // byte.
    const size_t copied = std::min(text.size(), static_cast<size_t>(c.bufferLength - 1));
    auto* out = static_cast<char*>(c.data);
    std::memcpy(out, text.data(), copied);
    out[copied] = 0;
    c.indicator = static_cast<SQLLEN>(copied);
  }
}

bool COdbcStatement::MoveFirst() { return Fetch(SQL_FETCH_FIRST, 0); }
bool COdbcStatement::MoveLast() { return Fetch(SQL_FETCH_LAST, 0); }
bool COdbcStatement::MoveNext() { return Fetch(SQL_FETCH_NEXT, 0); }
bool COdbcStatement::MovePrev() { return Fetch(SQL_FETCH_PRIOR, 0); }
bool COdbcStatement::MoveAbsolute(SQLLEN row) { return Fetch(SQL_FETCH_ABSOLUTE, row); }
bool COdbcStatement::MoveRelative(SQLLEN offset) { return Fetch(SQL_FETCH_RELATIVE, offset); }

// For forward-only cursors, the counted row. Otherwise the driver's current row, or 0 without a
// handle or when the driver gives none.
SQLULEN COdbcStatement::GetRowNumber() {
  if (cursor_ == OdbcCursor::kForwardOnly) return static_cast<SQLULEN>(row_);
  SQLULEN row = 0;
  if (stmt_) SQLGetStmtOption(stmt_, SQL_ROW_NUMBER, &row);
  return row;
}

// Clears every indicator. It also frees each long value and nulls c.data, which marks the value as
// unread, so the next access reads the new row's value.
void COdbcStatement::ResetLongData() {
  for (size_t i = 0; i < columns_.size(); ++i) {
    OdbcColumnInfo& c = columns_[i];
    c.indicator = 0;
    if (c.isLong) {
      longValues_[i].clear();
      longValues_[i].shrink_to_fit();
      c.data = nullptr;
      c.bufferLength = 0;
    }
  }
}

// Reads the value once per row: a non-null c.data means it is already read. Wide long text arrives
// as UTF-16 and is converted to UTF-8 at the end.
bool COdbcStatement::ReadLongData(int index) {
  OdbcColumnInfo& c = columns_[static_cast<size_t>(index)];
  if (!c.isLong || c.data) return true;
  std::vector<uint8_t>& value = longValues_[static_cast<size_t>(index)];
  value.clear();
  const bool text = c.cType == SQL_C_CHAR;
  // The terminator the driver puts after each piece of text.
  const SQLLEN ends = text ? (c.wide ? static_cast<SQLLEN>(sizeof(SQLWCHAR)) : 1) : 0;
  uint8_t chunk[kLongChunk];
  bool gotData = false;
  for (;;) {
    SQLLEN length = 0;
    const SQLRETURN r = SQLGetData(stmt_, static_cast<SQLUSMALLINT>(index + 1), c.wide ? SQL_C_WCHAR : c.cType,
                                   chunk, kLongChunk, &length);
    if (r == SQL_NO_DATA) break;
    if (!SqlSucceeded(r)) {
      value.clear();
      FillErrorText();
      return false;
    }
    // NULL ends the loop with gotData still false.
    if (length == SQL_NULL_DATA) break;
    gotData = true;
    SQLLEN piece;
    // SQL_SUCCESS_WITH_INFO with an unknown or large length means the chunk was filled up to its
    // terminator. Example: 5000 bytes of narrow text come as 4095 bytes, then SQL_SUCCESS with
    // 905.
    if (r == SQL_SUCCESS_WITH_INFO && (length == SQL_NO_TOTAL || length >= kLongChunk - ends)) {
      piece = kLongChunk - ends;  // a full chunk
    } else {
      piece = std::min<SQLLEN>(length, kLongChunk - ends);
    }
    value.insert(value.end(), chunk, chunk + piece);
    // SQL_SUCCESS marks the last piece.
    if (r == SQL_SUCCESS) break;
  }
  // An empty value still counts as data. Only NULL, or SQL_NO_DATA on the first call, ends up
  // here, and c.data stays null.
  if (!gotData) {
    c.indicator = SQL_NULL_DATA;
    return true;
  }
  if (c.wide) {
    std::u16string units(value.size() / 2, u'\0');
    std::memcpy(units.data(), value.data(), units.size() * 2);
    const std::string utf8 = nls::FromUtf16(CP_UTF8, units);
    value.assign(utf8.begin(), utf8.end());
  }
  const SQLLEN length = static_cast<SQLLEN>(value.size());
  // The trailing zero is not counted in the length set below.
  value.push_back(0);  // a long text can be handed out as text
  c.data = value.data();
  c.bufferLength = length;
  c.indicator = length;
  return true;
}

// ---- Column values ----------------------------------------------------------------

OdbcColumnInfo* COdbcStatement::Column(int index, const char* outOfRangeText) {
  // The range check shared by all column getters; the out-of-range text is stored as given.
  if (index < 0 || index >= GetColumnCount()) {
    errorText_ = outOfRangeText;
    return nullptr;
  }
  return &columns_[static_cast<size_t>(index)];
}

const OdbcColumnInfo* COdbcStatement::GetColumnInfo(int index) { return Column(index, "Index Out Of Range"); }

// Matches names case-insensitively; among duplicate names the first wins. A null or unknown name
// gives -1.
int COdbcStatement::FindColumn(const char* name) const {
  if (!name) return -1;
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (strcasecmp(columns_[i].name, name) == 0) return static_cast<int>(i);
  }
  return -1;
}

// Reads the buffer as the C type chosen in BindColumns. Doubles are truncated toward zero. Text
// goes through atoi, so "12abc" gives 12 and non-numbers give 0. Long and other types give 0 with
// error text.
int COdbcStatement::GetInt(int index) {
  const OdbcColumnInfo* column = Column(index, "Index Out Of Range");
  if (!column) return 0;
  const OdbcColumnInfo& c = *column;
  if (c.cType == SQL_C_LONG) return *static_cast<const SQLINTEGER*>(c.data);
  if (c.cType == SQL_C_DOUBLE) return static_cast<int>(*static_cast<const double*>(c.data));
  if (c.cType == SQL_C_CHAR && !c.isLong) return std::atoi(static_cast<const char*>(c.data));
  errorText_ = "TypeIsIncompatible";
  return 0;
}

// Follows GetInt's rules, with atof for text.
double COdbcStatement::GetDouble(int index) {
  const OdbcColumnInfo* column = Column(index, "eIndexOutOfRange");
  if (!column) return 0.0;
  const OdbcColumnInfo& c = *column;
  if (c.cType == SQL_C_LONG) return *static_cast<const SQLINTEGER*>(c.data);
  if (c.cType == SQL_C_DOUBLE) return *static_cast<const double*>(c.data);
  if (c.cType == SQL_C_CHAR && !c.isLong) return std::atof(static_cast<const char*>(c.data));
  errorText_ = "eTypeIsIncompatible";
  return 0.0;
}

// NULL gives "(null)". Character data is returned in place and stays valid until the next move or
// rebind. Other types are formatted into valueText_, which the next call overwrites.
const char* COdbcStatement::GetText(int index) {
  OdbcColumnInfo* column = Column(index, "IndexOutOfRange");
  if (!column) return nullptr;
  OdbcColumnInfo& c = *column;
  // Long text has to be read before IsNull can see that it is NULL.
  if (c.isLong && c.cType == SQL_C_CHAR && !ReadLongData(index)) return nullptr;
  if (IsNull(index)) {
    valueText_ = "(null)";
    return valueText_.GetData();
  }
  char buffer[1024] = {};
  switch (c.cType) {
    case SQL_C_CHAR:
      return static_cast<const char*>(c.data);
    case SQL_C_LONG:
      valueText_.Format("%i", static_cast<int>(*static_cast<const SQLINTEGER*>(c.data)));
      break;
    case SQL_C_DOUBLE:
      valueText_ = FormatDoubleColumn(c.sqlType, c.decimalDigits, *static_cast<const double*>(c.data)).c_str();
      break;
    case SQL_C_DATE:
    // The short date uses the user's locale. For timestamps, the terminator that GetDateFormatA
    // counted in n becomes a space, and the time follows it. With n = 11, the space goes at
    // buffer[10].
    case SQL_C_TIMESTAMP: {
      // TIMESTAMP_STRUCT begins with the same year, month and day fields as DATE_STRUCT, so one
      // read covers both types.
      const auto* d = static_cast<const DATE_STRUCT*>(c.data);
      SYSTEMTIME t{};
      t.wYear = static_cast<WORD>(d->year);
      t.wMonth = d->month;
      t.wDay = d->day;
      int n = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, buffer, sizeof buffer);
      if (c.cType == SQL_C_TIMESTAMP && n > 0) {
        const auto* ts = static_cast<const TIMESTAMP_STRUCT*>(c.data);
        t.wHour = ts->hour;
        t.wMinute = ts->minute;
        t.wSecond = ts->second;
        buffer[n - 1] = ' ';
        GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, buffer + n, static_cast<int>(sizeof buffer) - n);
      }
      valueText_ = buffer;
      break;
    }
    case SQL_C_GUID: {
      const auto* g = static_cast<const SQLGUID*>(c.data);
      // The fourth group is made from Data4's first two bytes, and the last group from the other
      // six.
      valueText_.Format("%08X-%04X-%04X-%04X-%02X%02X%02X%02X%02X%02X", static_cast<unsigned>(g->Data1),
                        g->Data2, g->Data3, (g->Data4[0] << 8) | g->Data4[1], g->Data4[2], g->Data4[3],
                        g->Data4[4], g->Data4[5], g->Data4[6], g->Data4[7]);
      break;
    }
    // Binary and other C types have no text form here.
    default:
      errorText_ = "eTypeIsIncompatible";
      return nullptr;
  }
  return valueText_.GetData();
}

// For a non-long column, the indicator from the last fetch: a byte count or SQL_NULL_DATA. For a
// long column, it reads the value and returns the byte count without the added zero; a long NULL
// gives 0.
SQLLEN COdbcStatement::GetLength(int index) {
  OdbcColumnInfo* column = Column(index, "eIndexOutOfRange");
  if (!column) return 0;
  OdbcColumnInfo& c = *column;
  if (!c.isLong) return c.indicator;
  if (!ReadLongData(index)) return 0;
  return c.bufferLength;
}

// For a long column, points at the value read on demand, or null when it is NULL.
const void* COdbcStatement::GetData(int index) {
  OdbcColumnInfo* column = Column(index, "eIndexOutOfRange");
  if (!column) return nullptr;
  OdbcColumnInfo& c = *column;
  if (c.isLong && !ReadLongData(index)) return nullptr;
  return c.data;
}

// An out-of-range index and a failed long read both answer false, with error text.
bool COdbcStatement::IsNull(int index) {
  OdbcColumnInfo* column = Column(index, "eIndexOutOfRange");
  if (!column) return false;
  OdbcColumnInfo& c = *column;
  // A long column's NULL shows only when it is read.
  if (c.isLong && !c.data && !ReadLongData(index)) return false;
  return c.indicator == SQL_NULL_DATA;
}

const DATE_STRUCT* COdbcStatement::GetDate(int index) {
  const OdbcColumnInfo* column = Column(index, "eIndexOutOfRange");
  if (!column) return nullptr;
  const OdbcColumnInfo& c = *column;
  // A timestamp column gives its leading date fields.
  if (c.cType == SQL_C_DATE || c.cType == SQL_C_TIMESTAMP) return static_cast<const DATE_STRUCT*>(c.data);
  errorText_ = "eTypeIsIncompatible";
  return nullptr;
}

const TIMESTAMP_STRUCT* COdbcStatement::GetTimestamp(int index) {
  const OdbcColumnInfo* column = Column(index, "eIndexOutOfRange");
  if (!column) return nullptr;
  const OdbcColumnInfo& c = *column;
  if (c.cType == SQL_C_TIMESTAMP) return static_cast<const TIMESTAMP_STRUCT*>(c.data);
  errorText_ = "eTypeIsIncompatible";
  return nullptr;
}

const SQLGUID* COdbcStatement::GetGuid(int index) {
  const OdbcColumnInfo* column = Column(index, "Index Out Of Range");
  if (!column) return nullptr;
  const OdbcColumnInfo& c = *column;
  if (c.cType == SQL_C_GUID) return static_cast<const SQLGUID*>(c.data);
  errorText_ = "eTypeIsIncompatible";
  return nullptr;
}

// The name-based getters go through this and give their zero or null result for an unknown name.
int COdbcStatement::ColumnByName(const char* name) {
  const int index = FindColumn(name);
  if (index < 0) errorText_ = "eFieldNotFound";
  return index;
}

int COdbcStatement::GetInt(const char* name) {
  const int i = ColumnByName(name);
  return i < 0 ? 0 : GetInt(i);
}
double COdbcStatement::GetDouble(const char* name) {
  const int i = ColumnByName(name);
  return i < 0 ? 0.0 : GetDouble(i);
}
const char* COdbcStatement::GetText(const char* name) {
  const int i = ColumnByName(name);
  return i < 0 ? nullptr : GetText(i);
}
SQLLEN COdbcStatement::GetLength(const char* name) {
  const int i = ColumnByName(name);
  return i < 0 ? 0 : GetLength(i);
}
const void* COdbcStatement::GetData(const char* name) {
  const int i = ColumnByName(name);
  return i < 0 ? nullptr : GetData(i);
}
bool COdbcStatement::IsNull(const char* name) {
  const int i = ColumnByName(name);
  return i < 0 ? false : IsNull(i);
}
const DATE_STRUCT* COdbcStatement::GetDate(const char* name) {
  const int i = ColumnByName(name);
  return i < 0 ? nullptr : GetDate(i);
}
const TIMESTAMP_STRUCT* COdbcStatement::GetTimestamp(const char* name) {
  const int i = ColumnByName(name);
  return i < 0 ? nullptr : GetTimestamp(i);
}
const SQLGUID* COdbcStatement::GetGuid(const char* name) {
  const int i = ColumnByName(name);
  return i < 0 ? nullptr : GetGuid(i);
}

// ---- Parameter values ----------------------------------------------------------------

OdbcParameterInfo* COdbcStatement::Parameter(int index, const char* outOfRangeText) {
  // An empty parameterBuffer_ means BindAllParameters has not laid out buffers yet, so access is
  // refused.
  if (index < 0 || index >= static_cast<int>(parameters_.size()) || parameterBuffer_.empty()) {
    errorText_ = outOfRangeText;
    return nullptr;
  }
  return &parameters_[static_cast<size_t>(index)];
}

// A double parameter receives the exact integer value.
int COdbcStatement::SetParamInt(int index, int value) {
  OdbcParameterInfo* p = Parameter(index, "Index Out Of Range");
  if (!p) return 0;
  if (p->cType == SQL_C_LONG) {
    const SQLINTEGER v = value;
    std::memcpy(p->data, &v, sizeof v);
  } else if (p->cType == SQL_C_DOUBLE) {
    const double v = value;
    std::memcpy(p->data, &v, sizeof v);
  } else {
    errorText_ = "Type is incompatible.";
    return 0;
  }
  return 1;
}

// A long-integer parameter receives the value truncated toward zero: 2.9 becomes 2.
int COdbcStatement::SetParamDouble(int index, double value) {
  OdbcParameterInfo* p = Parameter(index, "Index Out Of Range");
  if (!p) return 0;
  if (p->cType == SQL_C_LONG) {
    const SQLINTEGER v = static_cast<SQLINTEGER>(value);
    std::memcpy(p->data, &v, sizeof v);
  } else if (p->cType == SQL_C_DOUBLE) {
    std::memcpy(p->data, &value, sizeof value);
  } else {
    errorText_ = "eTypeIsIncompatible";
    return 0;
  }
  return 1;
}

// For numeric parameters the text is parsed with atoi or atof. Long text goes to SetParamBinary.
// Other text is copied into the UTF-8 buffer, cut to fit, and wide parameters also get a UTF-16
// copy for the driver.
int COdbcStatement::SetParamText(int index, const char* text) {
  OdbcParameterInfo* p = Parameter(index, "eIndexOutOfRange");
  if (!p) return 0;
  if (!text) text = "";
  if (p->cType == SQL_C_LONG) return SetParamInt(index, std::atoi(text));
  if (p->cType == SQL_C_DOUBLE) return SetParamDouble(index, std::atof(text));
  if (p->cType != SQL_C_CHAR && p->cType != SQL_C_BINARY) {
    errorText_ = "eTypeIsIncompatible";
    return 0;
  }
  const SQLLEN length = static_cast<SQLLEN>(std::strlen(text));
  if (p->isLong) return SetParamBinary(index, text, length);
  // Text leaves room for its terminator; bytes fill the buffer.
  const SQLLEN room = p->cType == SQL_C_CHAR ? p->bufferLength - 1 : p->bufferLength;
  // With bufferLength 11, a 20-byte text has room 10: 10 bytes are copied and the terminator goes
  // at [10].
  const SQLLEN copied = std::clamp<SQLLEN>(length, 0, std::max<SQLLEN>(room, 0));
  std::memcpy(p->data, text, static_cast<size_t>(copied));
  if (p->cType == SQL_C_CHAR && p->bufferLength > 0) static_cast<char*>(p->data)[copied] = 0;
  p->indicator = copied;
  // The UTF-16 copy is made from the cut UTF-8 and cut again to the wide slot, minus one unit for
  // its terminator. The indicator becomes its byte length, so 10 units give 20.
  if (p->wide) {
    const std::u16string units =
        nls::ToUtf16(CP_UTF8, std::string_view(static_cast<const char*>(p->data), static_cast<size_t>(copied)));
    const size_t room = static_cast<size_t>(p->wideLength) / sizeof(SQLWCHAR) - 1;
    const size_t count = std::min(units.size(), room);
    auto* out = parameterBuffer_.data() + p->wideOffset;
    std::memcpy(out, units.data(), count * sizeof(SQLWCHAR));
    std::memset(out + count * sizeof(SQLWCHAR), 0, sizeof(SQLWCHAR));
    p->indicator = static_cast<SQLLEN>(count * sizeof(SQLWCHAR));
  }
  return 1;
}

// Binary parameters copy bytes into the fixed buffer, cut at bufferLength. Long binary or long
// text parameters are rebound onto their own copy.
int COdbcStatement::SetParamBinary(int index, const void* data, SQLLEN count) {
  OdbcParameterInfo* p = Parameter(index, "eIndexOutOfRange");
  if (!p) return 0;
  if (p->cType != SQL_C_BINARY && !(p->isLong && p->cType == SQL_C_CHAR)) {
    errorText_ = "eTypeIsIncompatible";
    return 0;
  }
  count = std::max<SQLLEN>(count, 0);
  if (p->isLong) {
    // The parameter keeps its own copy, bound in place of data at execution.
    const auto* bytes = static_cast<const uint8_t*>(data);
    p->longValue.assign(bytes, bytes + count);
    p->indicator = count;
    // With this binding the driver reads longValue directly; the indicator is no longer
    // SQL_DATA_AT_EXEC, so Execute's SQLParamData loop skips the parameter. A later call reassigns
    // longValue and binds it again, so the bound pointer follows the new storage.
    const SQLRETURN r = SQLBindParameter(stmt_, static_cast<SQLUSMALLINT>(index + 1), SQL_PARAM_INPUT, p->cType,
                                         p->sqlType, std::max<SQLULEN>(p->columnSize, static_cast<SQLULEN>(count)),
                                         p->decimalDigits, p->longValue.empty() ? nullptr : p->longValue.data(),
                                         count, &p->indicator);
    if (!SqlSucceeded(r)) {
      FillErrorText();
      return 0;
    }
    return 1;
  }
  const SQLLEN copied = std::min(count, p->bufferLength);
  std::memcpy(p->data, data, static_cast<size_t>(copied));
  p->indicator = copied;
  return 1;
}

// A timestamp parameter receives the date with its time zeroed.
int COdbcStatement::SetParamDate(int index, const DATE_STRUCT& date) {
  OdbcParameterInfo* p = Parameter(index, "Index Out Of Range");
  if (!p) return 0;
  if (p->cType == SQL_C_DATE) {
    std::memcpy(p->data, &date, sizeof date);
  } else if (p->cType == SQL_C_TIMESTAMP) {
    TIMESTAMP_STRUCT ts{};
    ts.year = date.year;
    ts.month = date.month;
    ts.day = date.day;
    std::memcpy(p->data, &ts, sizeof ts);
  } else {
    errorText_ = "eTypeIsIncompatible";
    return 0;
  }
  return 1;
}

int COdbcStatement::SetParamDateTime(int index, const TIMESTAMP_STRUCT& timestamp) {
  OdbcParameterInfo* p = Parameter(index, "Index Out Of Range");
  if (!p) return 0;
  // A date parameter keeps only year, month and day.
  if (p->cType == SQL_C_DATE) {
    const DATE_STRUCT d{timestamp.year, timestamp.month, timestamp.day};
    std::memcpy(p->data, &d, sizeof d);
  } else if (p->cType == SQL_C_TIMESTAMP) {
    std::memcpy(p->data, &timestamp, sizeof timestamp);
  } else {
    errorText_ = "eTypeIsIncompatible";
    return 0;
  }
  return 1;
}

int COdbcStatement::SetParamGuid(int index, const SQLGUID& guid) {
  OdbcParameterInfo* p = Parameter(index, "Index Out Of Range");
  if (!p) return 0;
  if (p->cType != SQL_C_GUID) {
    errorText_ = "eTypeIsIncompatible";
    return 0;
  }
  std::memcpy(p->data, &guid, sizeof guid);
  return 1;
}

// The NULL mark stays until a setter writes an indicator. SetParamInt, SetParamDouble and the date
// and GUID setters do not write one.
int COdbcStatement::SetParamNull(int index) {
  OdbcParameterInfo* p = Parameter(index, "Index Out Of Range");
  if (!p) return 0;
  p->indicator = SQL_NULL_DATA;
  return 1;
}

// Runs a query with one text parameter: prepare, bind the parameter as VARCHAR sized to the text
// (at least 1, so "abc" gives 3 with a 4-byte buffer), set it, execute, then bind every result
// column as text. The first failing step stops the chain and leaves its error text. text must not
// be null, because strlen runs first.
bool COdbcStatement::QueryWithText(const char* sql, const char* text) {
  const auto size = static_cast<SQLULEN>(std::max<size_t>(std::strlen(text), 1));
  if (!Prepare(sql)) return false;
  AllocParameters(1);
  return BindParameter(0, SQL_VARCHAR, SQL_C_CHAR, static_cast<SQLLEN>(size) + 1, size, 0) && SetParamText(0, text) &&
         Execute() && BindColumns(true);
}
