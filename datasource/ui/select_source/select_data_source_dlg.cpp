/*
 * Runs the Select Data Source dialog and, on another template, the Likely-Used Databases list.
 * rows_ holds each row's shown text, full text and kind in the list box's order, and the handlers
 * read rows_ at the list box's selected index, so every change to one is made to the other in
 * step. In choose mode the rows come from the ODBC lists and the remembered file sources, and OK
 * connects to the chosen one, asking for a password when needed, before closing; in list mode OK
 * writes the rows back to the likely list.
 */
#include "datasource/ui/select_source/select_data_source_dlg.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "ui/msg_box.h"
#include "ui/ui_language.h"
#include "datasource/db_source_lists.h"
#include "datasource/odbc_connection.h"
#include "datasource/ui/select_source/add_data_source_dlg.h"
#include "datasource/ui/select_source/password_prompt.h"
#include "datasource/ui/select_source/select_source_ids.h"

namespace {

// A file data source shows its file name; the path stays the row's full text.
AString ShownName(const AString& full, int kind) {
  // Kind 0 is a name, shown whole; otherwise the part after the last slash or backslash, so
  // /data/shop.dsn shows shop.dsn.
  if (kind == 0) return full;
  const int slash = std::max(full.ReverseFind('/'), full.ReverseFind('\\'));
  return slash >= 0 ? full.Mid(slash + 1) : full;
}

}  // namespace

AString FormatConnectionDetail(const char* connectString) {
  AString text;
  for (const auto& [key, value] : SplitConnectStringPairs(connectString)) {
    if (strcasecmp(key.GetData(), "PWD") == 0 || strcasecmp(key.GetData(), "PASSWORD") == 0) continue;
    if (!text.IsEmpty()) text += "\n";
    text += key;
    text += "=";
    text += value;
  }
  return text;
}

BEGIN_MESSAGE_MAP(CSelectDataSourceDlg, CSkinDialog)
  ON_BN_CLICKED(IDC_SOURCE_ADD, OnAdd)
  ON_BN_CLICKED(IDC_SOURCE_DETAIL, OnDetail)
  ON_LBN_SELCHANGE(IDC_SOURCE_LIST, OnSelectionChange)
  ON_LBN_DBLCLK(IDC_SOURCE_LIST, OnRowDoubleClick)
  ON_BN_CLICKED(IDC_SOURCE_DELETE, OnDelete)
  ON_BN_CLICKED(IDC_SOURCE_SORT, OnSort)
END_MESSAGE_MAP()

CSelectDataSourceDlg::CSelectDataSourceDlg(CWnd* parent, UINT dialogId)
    : CSkinDialog(dialogId ? dialogId : IDD_SELECT_DATA_SOURCE, parent), listMode_(dialogId != 0) {}

CSelectDataSourceDlg::~CSelectDataSourceDlg() = default;

BOOL CSelectDataSourceDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  if (listMode_) FillLikelyRows();
  else FillRows();
  // Selecting row 0 also fills the full-text box.
  SelectRow(0);
  return TRUE;
}

// Appends to rows_ and adds the shown text to the list box with the kind as item data, returning
// the list box's index; the selection-based handlers assume that index matches the row's place in
// rows_.
int CSelectDataSourceDlg::AddRow(const AString& full, int kind) {
  rows_.push_back({ShownName(full, kind), full, kind});
  const std::u16string wide = UiTextToWide(rows_.back().shown);
  const auto index = static_cast<int>(
      ::SendDlgItemMessageW(m_hWnd, IDC_SOURCE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str())));
  ::SendDlgItemMessageW(m_hWnd, IDC_SOURCE_LIST, LB_SETITEMDATA, static_cast<WPARAM>(index), kind);
  return index;
}

void CSelectDataSourceDlg::FillRows() {
  // Taken before the list is emptied so the selection can be restored, clamped to the new last
  // row: 5 with three rows gives 2.
  const int before = SelectedRow();
  rows_.clear();
  ::SendDlgItemMessageW(m_hWnd, IDC_SOURCE_LIST, LB_RESETCONTENT, 0, 0);
  AArray<AString> names;
  ListOdbcDataSources(&names);
  for (int i = 0; i < names.GetSize(); ++i) AddRow(names[i], 0);
  // Remembered file data sources that exist and are not listed yet; the
  // others leave the remembered list.
  AArray<AString>& files = FileDsnList();
  // Walks backward so RemoveAt doesn't shift entries not yet visited; a file that is missing, or
  // already a row, leaves the remembered list.
  for (int i = files.GetSize() - 1; i >= 0; --i) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(files[i].GetData(), ec);
    const bool listed = std::any_of(rows_.begin(), rows_.end(), [&](const Row& r) { return r.full == files[i]; });
    if (!exists || listed) files.RemoveAt(i);
  }
  for (int i = 0; i < files.GetSize(); ++i) AddRow(files[i], 1);
  SelectRow(std::min(before, static_cast<int>(rows_.size()) - 1));
}

void CSelectDataSourceDlg::FillLikelyRows() {
  rows_.clear();
  ::SendDlgItemMessageW(m_hWnd, IDC_SOURCE_LIST, LB_RESETCONTENT, 0, 0);
  // A nonzero value marks a file source, kind 1.
  for (const NamedValue& source : LikelyUsedDbSources()) AddRow(source.text, source.value ? 1 : 0);
}

// The list box shows the rows as they now stand.
void CSelectDataSourceDlg::ShowRows() {
  // Rows are moved out first because AddRow appends to rows_; adding them back rebuilds both in
  // the current order.
  std::vector<Row> rows = std::move(rows_);
  rows_.clear();
  ::SendDlgItemMessageW(m_hWnd, IDC_SOURCE_LIST, LB_RESETCONTENT, 0, 0);
  for (const Row& row : rows) AddRow(row.full, row.kind);
}

void CSelectDataSourceDlg::OnDelete() {
  const int row = SelectedRow();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  // Erased from rows_ and the list box alike; the same index then selects the next row, or the
  // last, or none (-1) when the list is empty.
  rows_.erase(rows_.begin() + row);
  ::SendDlgItemMessageW(m_hWnd, IDC_SOURCE_LIST, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
  SelectRow(std::min(row, static_cast<int>(rows_.size()) - 1));
}

void CSelectDataSourceDlg::OnSort() {
  // Each click flips the order, starting ascending as the flag starts false; the stable sort keeps
  // rows with equal shown text in their order.
  sortedAscending_ = !sortedAscending_;
  std::stable_sort(rows_.begin(), rows_.end(), [this](const Row& a, const Row& b) {
    const int order = strcasecmp(a.shown.GetData(), b.shown.GetData());
    return sortedAscending_ ? order < 0 : order > 0;
  });
  ShowRows();
  SelectRow(0);
}

int CSelectDataSourceDlg::SelectedRow() const {
  // -1 before the window exists; LB_GETCURSEL also gives -1 with no selection.
  if (!m_hWnd) return -1;
  return static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_SOURCE_LIST, LB_GETCURSEL, 0, 0));
}

void CSelectDataSourceDlg::SelectRow(int row) {
  ::SendDlgItemMessageW(m_hWnd, IDC_SOURCE_LIST, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  ShowFullText();
}

void CSelectDataSourceDlg::ShowFullText() {
  const int row = SelectedRow();
  const AString text = row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)].full : AString();
  Skin().SetDlgItemText(IDC_SOURCE_FULL_TEXT, text.GetData());
}

void CSelectDataSourceDlg::OnSelectionChange() { ShowFullText(); }

void CSelectDataSourceDlg::OnRowDoubleClick() { OnOK(); }

void CSelectDataSourceDlg::OnAdd() {
  CAddDataSourceDlg add(this);
  // A name already listed as a data source by name is selected rather than added twice; file rows
  // aren't compared.
  if (add.DoModal() != IDOK || add.m_name.IsEmpty()) return;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].kind == 0 && rows_[i].full == add.m_name) {
      SelectRow(static_cast<int>(i));
      return;
    }
  }
  SelectRow(AddRow(add.m_name, 0));
}

void CSelectDataSourceDlg::OnDetail() {
  const int row = SelectedRow();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  const Row& chosen = rows_[static_cast<size_t>(row)];
  COdbcConnection connection;
  // Connecting, with a password prompt when needed, gives the driver's completed string; a failed
  // or cancelled connection shows nothing.
  if (!ConnectDataSourceAsking(this, chosen.full, chosen.kind != 0, &connection)) return;
  ShowMsgBoxDlg(this, FormatConnectionDetail(connection.GetCompletedConnectString()), kMsgBoxOk, 1, -1, chosen.shown);
}

void CSelectDataSourceDlg::OnOK() {
  // List mode writes the rows, in shown order, over the likely list and closes without connecting.
  if (listMode_) {
    std::vector<NamedValue>& likely = LikelyUsedDbSources();
    likely.clear();
    for (const Row& r : rows_) likely.push_back(NamedValue{r.full, r.kind});
    CSkinDialog::OnOK();
    return;
  }
  const int row = SelectedRow();
  // With no row selected the dialog closes and m_chosenName keeps its value; a source that doesn't
  // connect keeps the dialog open.
  if (row >= 0 && row < static_cast<int>(rows_.size())) {
    const Row& chosen = rows_[static_cast<size_t>(row)];
    COdbcConnection connection;
    if (!ConnectDataSourceAsking(this, chosen.full, chosen.kind != 0, &connection)) {
      // Why it does not connect, in the driver's words.
      AString text = TranslateUiString("Incomplete data source!");
      if (!connection.GetErrorText().IsEmpty()) {
        text += "\n";
        text += connection.GetErrorText();
      }
      ShowMsgBoxDlg(this, text, kMsgBoxOk, 1, -1);
      return;
    }
    m_chosenName = chosen.full;
    m_chosenKind = chosen.kind;
  }
  CSkinDialog::OnOK();
}

int RunLikelyDatabasesDialog(CWnd* parent) {
  CSelectDataSourceDlg dialog(parent, IDD_LIKELY_DATA_SOURCES);
  return dialog.DoModal() == IDOK ? 1 : 0;
}
