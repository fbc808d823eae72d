#include "datasource/ui/records/record_select_dlg.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ui/controls/input_helpers.h"
#include "ui/msg_box.h"
#include "ui/ui_text_draw.h"
#include "ui/ui_language.h"
#include "datasource/db_bindings.h"
#include "datasource/driver_text.h"
#include "datasource/odbc_statement.h"
#include "datasource/record_search.h"
#include "datasource/ui/records/records_ids.h"
#include "datasource/ui/records/set_quantity_dlg.h"
#include "datasource/ui/select_source/password_prompt.h"
#include "datasource/ui/select_source/window_text.h"

namespace {

// Rows loaded when the dialog opens; the others as the grid shows them.
constexpr long long kFirstLoad = 100;
constexpr int kQuantityWidth = 48;
constexpr int kCharWidth = 8;
constexpr int kMaxColumnChars = 30;
// Item data of a shown row's first cell (the grid asks the owner to load
// rows whose first cell has none).
constexpr LPARAM kLoaded = 1;
constexpr UINT kHeadingFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
// Labels one run can print: the run numbers its labels in 32 bits.
constexpr int kMaxRunLabels = INT32_MAX;

bool IsIn(const std::vector<AString>& names, const AString& name) {
  return std::any_of(names.begin(), names.end(), [&](const AString& n) { return n == name; });
}

}  // namespace

BEGIN_MESSAGE_MAP(CDbRecordSelectDlg, CSkinDialog)
  ON_MESSAGE(kGridMsgLoadRows, OnLoadRows)
  ON_MESSAGE(kGridMsgRowAction, OnRowAction)
  ON_NOTIFY(GVN_ODCACHEHINT, IDC_RECORD_GRID, OnGridCacheHint)
  ON_NOTIFY(GVN_SETDISPINFO, IDC_RECORD_GRID, OnGridSetText)
  ON_NOTIFY(GVN_SELCHANGED, IDC_RECORD_GRID, OnGridSelChanged)
  ON_NOTIFY(GVN_BEGINLABELEDIT, IDC_RECORD_GRID, OnGridBeginEdit)
  ON_NOTIFY(GVN_ENDLABELEDIT, IDC_RECORD_GRID, OnGridEndEdit)
  ON_NOTIFY(GVN_DBLCLK, IDC_RECORD_GRID, OnGridDoubleClick)
  ON_BN_CLICKED(IDC_RECORD_SEARCH, OnSearch)
  ON_BN_CLICKED(IDC_RECORD_SELECT_ALL, OnSelectAll)
  ON_BN_CLICKED(IDC_RECORD_CLEAR_ALL, OnClearAll)
  ON_BN_CLICKED(IDC_RECORD_SET_QTY, OnSetQuantity)
  ON_BN_CLICKED(IDC_RECORD_SHOW_ALL_FIELDS, OnShowAllFields)
  ON_BN_CLICKED(IDC_RECORD_SHOW_MATCH, OnShowMatch)
  ON_BN_CLICKED(IDC_RECORD_SHOW_ALL_RECORDS, OnShowAllRecords)
END_MESSAGE_MAP()

CDbRecordSelectDlg::CDbRecordSelectDlg(CWnd* parent) : CSkinDialog(IDD_DB_RECORD_SELECT, parent) {}

CDbRecordSelectDlg::~CDbRecordSelectDlg() = default;

BOOL CDbRecordSelectDlg::OnInitDialog() {
  if (m_viewMode) Skin().SetCaptionKey("Database View");
  CSkinDialog::OnInitDialog();
  if (m_viewMode)
    for (const int id : {IDC_RECORD_SELECTED, IDC_RECORD_SELECT_ALL, IDC_RECORD_CLEAR_ALL, IDC_RECORD_SET_QTY, IDCANCEL})
      ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
  // The grid takes the placeholder's place.
  HWND placeholder = ::GetDlgItem(m_hWnd, IDC_RECORD_GRID);
  RECT place{};
  ::GetWindowRect(placeholder, &place);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
  ::DestroyWindow(placeholder);
  CGridCtrl::RegisterWindowClass();
  grid_.Create(place, this, IDC_RECORD_GRID, WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
  ::SetWindowPos(grid_.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  AString why;
  if (!m_field || !OpenQuery(&why)) {
    // The driver's reason, not a system error number.
    AString text = TranslateUiString("SQL select failed");
    text += "\n";
    text += why;
    ShowMsgBoxDlg(this, text, kMsgBoxOk, 1, -1);
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    return TRUE;
  }
  SetUpGrid();
  LoadRows(0, std::min(kFirstLoad, recordCount_));
  if (!m_viewMode) ShowEarlierChoice();
  SelectRecordRow(recordCount_ > 0 ? 1 : -1);
  HWND columns = ::GetDlgItem(m_hWnd, IDC_RECORD_FIND_COLUMN);
  for (int c = 0; c < columnCount_; ++c)
    ::SendMessageW(columns, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(UiTextToWide(columns_[static_cast<size_t>(c)].name).c_str()));
  int keyIndex = 0;
  for (int c = 0; c < columnCount_; ++c)
    if (columns_[static_cast<size_t>(c)].name == keyColumn_) keyIndex = c;
  ::SendMessageW(columns, CB_SETCURSEL, static_cast<WPARAM>(keyIndex), 0);
  // A long column name is read whole in the open list.
  WidenDropDownToItems(columns);
  CheckShowButtons();
  RefreshCounters();
  ::SetFocus(grid_.m_hWnd);
  return FALSE;  // the focus is set: the grid
}

void CDbRecordSelectDlg::ShowEarlierChoice() {
  CDbBinding binding;
  if (!m_setup || !FindDbBinding(m_setup->dbBindings, m_field->dbSource, m_field->dbTable, &binding)) return;
  // Records kept by their key values are found where they stand now.
  std::vector<size_t> missing;
  if (binding.keyColumn == keyColumn_ && !ResolveDbSelection(*connection_, m_field->dbTable, &binding, &missing))
    binding.selection.clear();
  for (const SelRecord& entry : binding.selection)
    if (entry.record >= 1 && entry.record <= recordCount_ && entry.quantity != 0)
      quantities_.SetRange(entry.record, entry.record + entry.count - 1, std::clamp(entry.quantity, 0, kMaxRecordQuantity));
  if (!missing.empty()) {
    AString note;
    note.Format(TranslateUiString("%d chosen records are no longer in the table").GetData(),
                static_cast<int>(missing.size()));
    Skin().SetDlgItemText(IDC_RECORD_SEARCH_NOTE, note.GetData());
  }
}

bool CDbRecordSelectDlg::OpenQuery(AString* why) {
  connection_ = std::make_unique<COdbcConnection>();
  const AString& source = m_field->dbSource;
  const AString& table = m_field->dbTable;
  if (!ConnectDataSourceAsking(this, source, IsFileDsnName(source), connection_.get())) {
    *why = connection_->GetErrorText();
    return false;
  }
  ListTableColumns(*connection_, table.GetData(), &columns_);
  CDbBinding binding;
  if (m_setup && FindDbBinding(m_setup->dbBindings, source, table, &binding)) keyColumn_ = binding.keyColumn;
  // Without a key the records come in the order of the first column.
  if (keyColumn_.IsEmpty() && !columns_.empty()) keyColumn_ = columns_.front().name;
  if (m_setup) CollectUsedDbColumns(*m_setup, m_fields, *m_field, &used_);
  used_.push_back(keyColumn_);
  // The records counted by the database (the SQLite driver answers 0 for
  // the rows of a result); a grid holds at most a 32-bit count of rows.
  const AString count = BuildDbCount(*connection_, table);
  if (OdbcStatementPtr counted{count.IsEmpty() ? nullptr : connection_->OpenQuery(count.GetData(), true, OdbcCursor::kForwardOnly),
                               OdbcStatementDeleter{connection_.get()}}) {
    if (counted->MoveFirst() && counted->GetText(0)) recordCount_ = std::atoll(counted->GetText(0));
  } else if (!count.IsEmpty()) {
    *why = connection_->GetErrorText();
    return false;
  }
  recordCount_ = std::clamp<long long>(recordCount_, 0, INT32_MAX - 1);
  const AString select = BuildDbSelect(*connection_, table, keyColumn_);
  const AString reversed = BuildDbSelect(*connection_, table, keyColumn_, DbOrder::kReversed);
  if (select.IsEmpty() || !rows_.Open(*connection_, select, reversed, recordCount_, why)) {
    if (select.IsEmpty()) *why = connection_->GetErrorText();
    return false;
  }
  columnCount_ = static_cast<int>(std::min(columns_.size(), rows_.Columns().size()));
  quantities_.Reset(static_cast<int>(recordCount_));
  // Scrolling on from the rows shown reads the next window from beyond the
  // key of the row next to it, when the key tells records apart; a jump far
  // from them, from beyond the nearest of the keys kept for such jumps.
  std::vector<AString> names;
  for (const RecordRows::Column& column : rows_.Columns()) names.push_back(column.name);
  std::vector<int> keyIndex;
  if (FindKeyColumns(names, {keyColumn_}, &keyIndex)) {
    rows_.UseKeyedWindows(BuildDbKeyedWindow(*connection_, table, keyColumn_, DbOrder::kForward),
                          BuildDbKeyedWindow(*connection_, table, keyColumn_, DbOrder::kReversed), keyIndex.front(),
                          [this] { return IdentifyingColumns() == std::vector<AString>{keyColumn_}; },
                          [this](long long every, long long count, bool fromKey) {
                            return BuildDbKeys(*connection_, m_field->dbTable, keyColumn_, every, count, fromKey);
                          });
  }
  return true;
}

const std::vector<AString>& CDbRecordSelectDlg::IdentifyingColumns() {
  if (!identifying_) identifying_ = DbRecordKeyColumns(*connection_, m_field->dbTable, keyColumn_);
  return *identifying_;
}

void CDbRecordSelectDlg::SetUpGrid() {
  // Virtual: the grid keeps no cells; it asks CellFor for those it shows.
  grid_.SetVirtualMode(true);
  grid_.SetCallbackFunc(&CDbRecordSelectDlg::CellFor, reinterpret_cast<LPARAM>(this));
  grid_.EnableSelection(true);
  grid_.SetSingleColSelection(false);
  grid_.RowPickMode = true;
  grid_.SetFixedColumnSelection(false);
  grid_.SetListMode(true);
  grid_.SetFixedRowSelection(true);
  grid_.EnableHiddenRowUnhide(true);
  grid_.EnableHiddenColUnhide(false);
  grid_.SetEditable(!m_viewMode);
  grid_.SetColumnCount(columnCount_ + FirstDataColumn());
  grid_.SetFixedRowCount(1);
  grid_.SetRowCount(static_cast<int>(std::min<long long>(recordCount_ + 1, INT32_MAX)));
  FitHeadingRow();
  if (!m_viewMode) grid_.SetColumnWidth(0, kQuantityWidth);
  for (int c = 0; c < columnCount_; ++c) {
    DbColumnInfo& column = columns_[static_cast<size_t>(c)];
    const RecordRows::Column& result = rows_.Columns()[static_cast<size_t>(c)];
    const int display = GetSqlDisplayWidth(column.sqlType, result.bufferLength > 0 ? static_cast<int>(result.bufferLength)
                                                                                  : column.columnSize);
    column.displayWidth = std::min(kMaxColumnChars, std::max(column.name.GetLength(), display));
  }
  ShowColumnWidths();
}

// A heading is drawn inside a raised edge (a line on each side) and the
// cells' margin on every side; the default row height (one and a half times
// the font's height) leaves too little of it for descenders, which were cut
// off ("gtin" read "qtin"). The heading row grows to the font's full height.
void CDbRecordSelectDlg::FitHeadingRow() {
  HDC dc = ::GetDC(grid_.m_hWnd);
  if (!dc) return;
  const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(grid_.SendMessage(WM_GETFONT)));
  TEXTMETRICA metrics{};
  const bool measured = ::GetTextMetricsA(dc, &metrics) != FALSE;
  ::SelectObject(dc, old);
  ::ReleaseDC(grid_.m_hWnd, dc);
  if (!measured) return;
  const int margin = static_cast<int>(grid_.GetDefaultCell(true, false)->GetMargin());
  const int needed = static_cast<int>(metrics.tmHeight) + 2 * margin + 2 - 1;
  if (grid_.GetRowHeight(0) < needed) grid_.SetRowHeight(0, needed);
}

BOOL CDbRecordSelectDlg::CellFor(GridDispInfo* info, LPARAM dialog) {
  reinterpret_cast<CDbRecordSelectDlg*>(dialog)->FillCell(info->item);
  return TRUE;
}

void CDbRecordSelectDlg::FillCell(GridItem& item) {
  const int column = item.col - FirstDataColumn();
  if (item.row == 0) {
    item.format = kHeadingFormat;
    if (column < 0) {
      item.text = TranslateUiString("Qty");
      // An interface text, in the interface's code page, not the process's
      // (the grid draws its cells' bytes in its font's character set).
      LOGFONTA ui{};
      if (::GetObjectA(UiMessageFont(), sizeof ui, &ui) == sizeof ui) item.lfFont.lfCharSet = ui.lfCharSet;
    } else if (column < columnCount_) {
      const AString& name = columns_[static_cast<size_t>(column)].name;
      item.text = name;
      // The heading of the column the records are ordered by is marked.
      item.lParam = name == keyColumn_ ? 1 : 0;
    }
    return;
  }
  if (item.row < 1 || item.row > ShownRows()) return;
  const long long record = RecordOfRow(item.row);
  if (item.col == 0) item.lParam = kLoaded;
  if (column < 0) {
    item.text.Format("%d", quantities_.Get(static_cast<int>(record)));
    return;
  }
  item.state |= GVIS_READONLY;
  // The grid draws in the process's code page; the held rows keep the
  // driver's text, which their keys are read from.
  if (const RecordRows::Cell* cell = rows_.Get(record - 1, column); cell && !cell->null)
    item.text = DriverTextInCodePage(cell->text, -1);
}

void CDbRecordSelectDlg::ShowColumnWidths() {
  for (int c = 0; c < columnCount_; ++c) {
    const DbColumnInfo& column = columns_[static_cast<size_t>(c)];
    const bool shown = showAllFields_ || IsIn(used_, column.name);
    grid_.SetColumnWidth(c + FirstDataColumn(), shown ? column.displayWidth * kCharWidth : 0);
  }
  grid_.Invalidate();
}

void CDbRecordSelectDlg::LoadRows(long long first, long long count) { rows_.Load(first, count); }

long long CDbRecordSelectDlg::RecordOfRow(long long row) const {
  if (row < 1 || row > ShownRows()) return 0;
  return showingMatches_ ? matches_[static_cast<size_t>(row - 1)] : row;
}

int CDbRecordSelectDlg::RowOfRecord(long long record) const {
  if (!showingMatches_) return record >= 1 && record <= recordCount_ ? static_cast<int>(record) : -1;
  const auto at = std::lower_bound(matches_.begin(), matches_.end(), record);
  return at != matches_.end() && *at == record ? static_cast<int>(at - matches_.begin()) + 1 : -1;
}

void CDbRecordSelectDlg::LoadShownRows(long long firstRow, long long lastRow) {
  firstRow = std::max(firstRow, 1LL);
  lastRow = std::min<long long>(lastRow, ShownRows());
  if (firstRow > lastRow) return;
  if (!showingMatches_) {
    LoadRows(firstRow - 1, lastRow - firstRow + 1);
    return;
  }
  // The matches shown may lie far apart: each one's own window.
  for (long long row = firstRow; row <= lastRow; ++row) LoadRows(RecordOfRow(row) - 1, 1);
}

LRESULT CDbRecordSelectDlg::OnLoadRows(WPARAM firstRow, LPARAM lastRow) {
  LoadShownRows(static_cast<long long>(firstRow), static_cast<long long>(lastRow));
  grid_.Invalidate();
  return 0;
}

void CDbRecordSelectDlg::OnGridCacheHint(NMHDR* header, LRESULT* result) {
  *result = 0;
  // The rows about to be drawn, read in one window before the grid asks
  // for their cells one by one.
  const CGridCellRange& range = reinterpret_cast<const GridCacheHint*>(header)->range;
  if (range.minRow >= 1 && range.maxRow >= range.minRow) LoadShownRows(range.minRow, range.maxRow);
}

void CDbRecordSelectDlg::OnGridSetText(NMHDR* header, LRESULT* result) {
  *result = 0;
  const GridItem& item = reinterpret_cast<const GridDispInfo*>(header)->item;
  if (m_viewMode || item.col != 0 || item.row < 1 || item.row > ShownRows()) {
    *result = -1;
    return;
  }
  const int quantity = ParseRecordQuantity(item.text.IsEmpty() ? "" : item.text.GetData());
  if (quantity < 0) {
    // Quantities are 0 to 10000: anything else is refused as typed.
    *result = -1;
    return;
  }
  SetQuantity(static_cast<int>(RecordOfRow(item.row)), quantity);
  RefreshCounters();
}

int CDbRecordSelectDlg::Quantity(int record) const { return quantities_.Get(record); }

int CDbRecordSelectDlg::LoadedRows() const { return static_cast<int>(rows_.LoadedRows()); }

void CDbRecordSelectDlg::SetQuantity(int record, int quantity) {
  if (record < 1 || record > recordCount_ || m_viewMode) return;
  quantities_.Set(record, quantity);
}

LRESULT CDbRecordSelectDlg::OnRowAction(WPARAM row, LPARAM) {
  const int record = static_cast<int>(RecordOfRow(static_cast<long long>(row)));
  if (m_viewMode || record < 1) return 0;
  const int q = Quantity(record);
  if (q <= 0) SetQuantity(record, 1);
  else if (q == 1) SetQuantity(record, 0);
  grid_.RedrawRow(static_cast<int>(row));
  RefreshCounters();
  return 0;
}

void CDbRecordSelectDlg::OnGridSelChanged(NMHDR*, LRESULT* result) {
  RefreshCounters();
  *result = 0;
}

void CDbRecordSelectDlg::OnGridBeginEdit(NMHDR* header, LRESULT* result) {
  *result = 0;
  // A quantity is digits only: its editor refuses anything else as typed.
  // The grid edits the display cell it fills for this position next, so the
  // flag is set on that cell here.
  const auto* notice = reinterpret_cast<const GridNotify*>(header);
  if (auto* cell = dynamic_cast<CGridCell*>(grid_.GetCell(notice->row, notice->col)))
    cell->m_bDigitsOnly = notice->col == 0;
}

void CDbRecordSelectDlg::OnGridEndEdit(NMHDR*, LRESULT* result) {
  // The typed quantity was kept (or refused) when the grid offered it.
  *result = 0;
  RefreshCounters();
}

void CDbRecordSelectDlg::OnGridDoubleClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* notice = reinterpret_cast<const GridNotify*>(header);
  if (!m_viewMode && notice->col > 0) OnSetQuantity();
}

void CDbRecordSelectDlg::RefreshCounters() {
  const CGridCellRange range = grid_.GetSelectedCellRange();
  const long long n = range.minRow;
  AString position;
  const int shown = ShownRows();
  position.Format("%d / %d", n >= 1 && n <= shown ? static_cast<int>(n) : 0, shown);
  Skin().SetDlgItemText(IDC_RECORD_POSITION, position.GetData());
  if (m_viewMode) return;
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_RECORD_SET_QTY), n >= 1 && n <= shown);
  AString selected;
  const int chosen = static_cast<int>(quantities_.Chosen());
  const AString format = TranslateUiString(chosen == 1 ? "%d record selected" : "%d records selected");
  selected.Format(format.GetData(), chosen);
  Skin().SetDlgItemText(IDC_RECORD_SELECTED, selected.GetData());
}

void CDbRecordSelectDlg::SelectRecordRow(int row) {
  if (row < 1 || row > ShownRows()) return;
  grid_.ResetSelectedRange();
  grid_.SetSelectedRange(row, 0, row, grid_.GetColumnCount() - 1);
  grid_.SetFocusCell(row, FirstDataColumn());
  grid_.EnsureVisible(row, FirstDataColumn());
  grid_.RedrawRow(row);
  // The keys go on in the grid, not to the button that was pressed.
  ::SetFocus(grid_.m_hWnd);
  RefreshCounters();
}

BOOL CDbRecordSelectDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    if (msg->wParam == VK_F3) {
      OnSearch();
      return TRUE;
    }
    if (control && msg->wParam == 'A') {
      grid_.SelectAllCells();
      grid_.Invalidate();
      RefreshCounters();
      return TRUE;
    }
    if (control && !shift && (msg->wParam == VK_HOME || msg->wParam == VK_END)) {
      SelectRecordRow(msg->wParam == VK_HOME ? 1 : ShownRows());
      return TRUE;
    }
  }
  return CSkinDialog::PreTranslateMessage(msg);
}

bool CDbRecordSelectDlg::AskedSearch(DbRecordSearch* search, std::string* typed) {
  char text[256] = {};
  ::GetDlgItemTextA(m_hWnd, IDC_RECORD_FIND_TEXT, text, sizeof text);
  *typed = text;
  if (!text[0]) return false;
  HWND history = ::GetDlgItem(m_hWnd, IDC_RECORD_FIND_TEXT);
  if (::SendMessageA(history, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) < 0)
    ::SendMessageA(history, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text));
  const int column = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_RECORD_FIND_COLUMN, CB_GETCURSEL, 0, 0));
  search->table = m_field->dbTable;
  search->keyColumn = keyColumn_;
  search->column = column >= 0 && column < columnCount_ ? columns_[static_cast<size_t>(column)].name : AString();
  // The text goes to the database as the driver's text.
  search->text = WindowTextUtf8(history);
  search->matchCase = ::IsDlgButtonChecked(m_hWnd, IDC_RECORD_MATCH_CASE) == BST_CHECKED;
  search->wholeWord = ::IsDlgButtonChecked(m_hWnd, IDC_RECORD_WHOLE_WORD) == BST_CHECKED;
  return true;
}

void CDbRecordSelectDlg::OnSearch() {
  Skin().SetDlgItemText(IDC_RECORD_SEARCH_NOTE, "");
  DbRecordSearch search;
  std::string text;
  if (!AskedSearch(&search, &text)) return;
  const long long start = RecordOfRow(std::max(grid_.GetSelectedCellRange().minRow, 0));
  long long found = -1;
  bool searched = false;
  if (!search.column.IsEmpty() && rows_.Windowed()) {
    // The database searches the whole table: the records before the one
    // found are never read here.
    AString why;
    const long long place = FindDbRecord(*connection_, search, start, &why);
    searched = place >= 0;
    if (place > 0) found = place;
  }
  // A driver that cannot number the records in a query: the rows are read
  // in turn (every record is shown then: matches are found by the query).
  if (!searched) {
    const int column = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_RECORD_FIND_COLUMN, CB_GETCURSEL, 0, 0));
    found = grid_.FindInColumn(static_cast<int>(start) + 1, (column < 0 ? columnCount_ : column) + FirstDataColumn(),
                               AString(text.c_str()), search.matchCase, !search.wholeWord);
  }
  if (found < 0) {
    UiMessageBox(this, 35011, kMsgBoxOk, false, text.c_str());
    ::SetFocus(grid_.m_hWnd);
    return;
  }
  if (found <= start) Skin().SetDlgItemText(IDC_RECORD_SEARCH_NOTE, TranslateUiString("Passed the end").GetData());
  // A record the matches shown leave out: every record is shown again.
  if (RowOfRecord(found) < 0) ShowAllRecords();
  SelectRecordRow(RowOfRecord(found));
}

void CDbRecordSelectDlg::CheckShowButtons() {
  ::CheckDlgButton(m_hWnd, IDC_RECORD_SHOW_MATCH, showingMatches_ ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, IDC_RECORD_SHOW_ALL_RECORDS, showingMatches_ ? BST_UNCHECKED : BST_CHECKED);
}

void CDbRecordSelectDlg::OnShowMatch() {
  // The two stay opposite: checking one clears the other.
  if (::IsDlgButtonChecked(m_hWnd, IDC_RECORD_SHOW_MATCH) == BST_CHECKED) ShowMatches();
  else ShowAllRecords();
}

void CDbRecordSelectDlg::OnShowAllRecords() {
  if (::IsDlgButtonChecked(m_hWnd, IDC_RECORD_SHOW_ALL_RECORDS) == BST_CHECKED) ShowAllRecords();
  else ShowMatches();
}

void CDbRecordSelectDlg::ShowMatches() {
  Skin().SetDlgItemText(IDC_RECORD_SEARCH_NOTE, "");
  DbRecordSearch search;
  std::string text;
  std::vector<int> places;
  AString why;
  const bool asked = AskedSearch(&search, &text) && !search.column.IsEmpty();
  if (asked && !FindDbRecords(*connection_, search, &places, &why)) {
    AString message = TranslateUiString("SQL select failed");
    message += "\n";
    message += why;
    ShowMsgBoxDlg(this, message, kMsgBoxOk, 1, -1);
  } else if (asked && places.empty()) {
    UiMessageBox(this, 35011, kMsgBoxOk, false, text.c_str());
  }
  if (places.empty()) {
    // Nothing to show but every record.
    CheckShowButtons();
    ::SetFocus(grid_.m_hWnd);
    return;
  }
  matches_ = std::move(places);
  showingMatches_ = true;
  CheckShowButtons();
  grid_.ResetSelectedRange();
  grid_.SetRowCount(ShownRows() + 1);
  grid_.Invalidate();
  SelectRecordRow(1);
}

void CDbRecordSelectDlg::ShowAllRecords() {
  if (!showingMatches_) {
    CheckShowButtons();
    return;
  }
  // The record in focus stays in focus among all the records.
  const long long focus = RecordOfRow(grid_.GetSelectedCellRange().minRow);
  showingMatches_ = false;
  matches_.clear();
  CheckShowButtons();
  grid_.ResetSelectedRange();
  grid_.SetRowCount(static_cast<int>(std::min<long long>(recordCount_ + 1, INT32_MAX)));
  grid_.Invalidate();
  SelectRecordRow(static_cast<int>(focus >= 1 ? focus : 1));
}

void CDbRecordSelectDlg::OnSelectAll() {
  if (!m_viewMode) quantities_.SetAll(1);
  grid_.SelectAllCells();
  grid_.Invalidate();
  RefreshCounters();
}

void CDbRecordSelectDlg::OnClearAll() {
  quantities_.SetAll(0);
  grid_.ResetSelectedRange();
  grid_.Invalidate();
  RefreshCounters();
}

void CDbRecordSelectDlg::OnSetQuantity() {
  const CGridCellRange range = grid_.GetSelectedCellRange();
  const int top = std::max(range.minRow, 1);
  const int bottom = std::min(range.maxRow, ShownRows());
  if (top > bottom) return;
  CSetQuantityDlg ask(this);
  ask.m_quantity = top == bottom ? Quantity(static_cast<int>(RecordOfRow(top))) : 1;
  const INT_PTR answer = ask.DoModal();
  ::SetFocus(grid_.m_hWnd);
  if (answer != IDOK) return;
  // One run, however many records the range covers; the matches shown
  // each on their own.
  if (!showingMatches_) {
    if (!m_viewMode) quantities_.SetRange(top, bottom, ask.m_quantity);
  } else {
    for (int row = top; row <= bottom; ++row) SetQuantity(static_cast<int>(RecordOfRow(row)), ask.m_quantity);
  }
  grid_.Invalidate();
  RefreshCounters();
}

void CDbRecordSelectDlg::OnShowAllFields() {
  showAllFields_ = ::IsDlgButtonChecked(m_hWnd, IDC_RECORD_SHOW_ALL_FIELDS) == BST_CHECKED;
  ShowColumnWidths();
}

std::vector<AString> CDbRecordSelectDlg::KeyChosenRecords(const AString& keyColumn, CSelRecordArray* chosen) {
  // Known by their places only when the records are not in the key's order.
  if (chosen->empty() || keyColumn != keyColumn_) return {};
  std::vector<AString> columns = IdentifyingColumns();
  std::vector<AString> names;
  for (const RecordRows::Column& column : rows_.Columns()) names.push_back(column.name);
  std::vector<int> indexes;
  if (columns.empty() || !FindKeyColumns(names, columns, &indexes)) return {};
  // Only the ends of each run are read: mostly rows the user has just seen,
  // and at worst a window of rows each, never the records in between. A
  // record that cannot be read keeps no key: the print job says so.
  for (SelRecord& entry : *chosen) {
    rows_.KeyOf(entry.record - 1, indexes, &entry.key);
    if (entry.count > 1) rows_.KeyOf(entry.record + entry.count - 2, indexes, &entry.lastKey);
  }
  return columns;
}

void CDbRecordSelectDlg::OnOK() {
  if (m_viewMode || !m_setup || !m_field) {
    CSkinDialog::OnOK();
    return;
  }
  // A choice is kept even when the field page has stored no binding yet.
  CDbBinding binding;
  FindDbBinding(m_setup->dbBindings, m_field->dbSource, m_field->dbTable, &binding);
  if (binding.keyColumn.IsEmpty()) binding.keyColumn = keyColumn_;
  // The choice as runs of records with one quantity each; the labels are
  // counted in 64 bits: the labels of one run are numbered in 32 bits, so a
  // choice of more labels than that is refused before anything is stored.
  CSelRecordArray chosen;
  long long records = 0;
  long long labels = 0;
  quantities_.ForEachChosenRun([&](int first, int last, int q) {
    SelRecord& entry = chosen.emplace_back(first, q, 0, std::string(), last - first + 1);
    records += entry.count;
    labels += entry.Labels();
    return true;
  });
  if (labels > kMaxRunLabels) {
    AString text;
    text.Format(TranslateUiString("The records chosen make %lld labels; one print run takes at most %d. Choose fewer records or smaller quantities.").GetData(),
                labels, kMaxRunLabels);
    ShowMsgBoxDlg(this, text, kMsgBoxOk, 1, -1);
    return;
  }
  m_records = static_cast<int>(records);
  m_totalQuantity = static_cast<int>(labels);
  binding.keyColumns = KeyChosenRecords(binding.keyColumn, &chosen);
  binding.SetSelection(chosen);
  m_setup->dbBindings.SetAt(MakeDbBindingKey(m_field->dbSource, m_field->dbTable), binding);
  CSkinDialog::OnOK();
}
