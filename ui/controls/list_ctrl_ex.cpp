/*
 * Wraps a report-view list of rows, each holding up to kMaxColumns text columns and an LPARAM.
 * Columns are sized as fractions of the client width, and rows are added, read and found by
 * first-column text. Reflected notifications store label edits after an optional m_renameCheck. A
 * newly selected row is sent to the parent as WM_COMMAND with code 1. The class also handles
 * check-box clicks and the Delete key.
 */
#include "ui/controls/list_ctrl_ex.h"

#include <algorithm>

namespace {

constexpr int kSelectionChanged = 1;  // the notification code of the parent's command

}  // namespace

BEGIN_MESSAGE_MAP(CListCtrlEx, CListCtrl)
  ON_NOTIFY_REFLECT_EX(LVN_ENDLABELEDIT, OnEndLabelEdit)
  ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGED, OnItemChanged)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CListCtrlEx::SetReportStyle() {
  ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
  // Other extended styles already set are kept.
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

void CListCtrlEx::SetCheckReportStyle() {
  ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_CHECKBOXES);
}

BOOL CListCtrlEx::SetSmallImages(UINT bitmapId, int imageWidth) {
  // Images are imageWidth wide with black as the mask colour; the list is set directly as the
  // small image list.
  if (!m_smallImages.Create(bitmapId, imageWidth, 1, RGB(0, 0, 0))) return FALSE;
  SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_smallImages.m_hImageList));
  return TRUE;
}

int CListCtrlEx::SetColumns(std::initializer_list<Column> columns) {
  RECT client{};
  GetClientRect(&client);
  const int width = client.right - client.left;
  // With no columns, or a first column without a name, the list gets one unnamed column of full
  // width and returns 1.
  if (columns.size() == 0 || !columns.begin()->name) {
    InsertColumn(0, "", LVCFMT_LEFT, width);
    return 1;
  }
  int count = 0;
  double used = 0;
  for (const Column& c : columns) {
    if (!c.name || count == kMaxColumns) break;
    // A fraction of 0 takes the width still unused. For example, 0.3, 0.5 and 0 on 400 pixels give
    // 120, 200 and 80. Columns stop at the first null name or at kMaxColumns.
    const double fraction = c.fraction == 0 ? 1 - used : c.fraction;
    used += fraction;
    InsertColumn(count, c.name, LVCFMT_LEFT, static_cast<int>(width * fraction));
    ++count;
  }
  // The last column is then autosized with its header taken into account.
  SetColumnWidth(count - 1, LVSCW_AUTOSIZE_USEHEADER);
  return count;
}

int CListCtrlEx::GetColumnCount() const { return CListCtrl::GetColumnCount(); }

int CListCtrlEx::AddRow(std::initializer_list<const char*> texts, bool imageFlag, LPARAM value) {
  // Adding a row to a list without columns first makes one full-width column.
  if (GetColumnCount() <= 0) {
    RECT client{};
    GetClientRect(&client);
    InsertColumn(0, "", LVCFMT_LEFT, client.right - client.left);
  }
  const int columns = GetColumnCount();
  int row = GetItemCount();
  int column = 0;
  for (const char* text : texts) {
    // Texts stop at the first null, at the column count, or at kMaxColumns.
    if (!text || column >= columns || column >= kMaxColumns) break;
    if (column == 0) {
      LVITEMA item{};
      item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
      item.iItem = row;
      item.pszText = const_cast<char*>(text);
      // imageFlag picks image 0 or 1. The row InsertItem returns is used for the other columns.
      item.iImage = imageFlag ? 0 : 1;
      item.lParam = value;
      row = InsertItem(&item);
    } else {
      SetItemText(row, column, text);
    }
    ++column;
  }
  return row;
}

AString CListCtrlEx::TextOf(int row, int column) const {
  char buffer[kTextLimit + 1] = {};
  const int n = GetItemText(row, column, buffer, sizeof buffer);
  // The buffer is zeroed and one longer than kTextLimit. The count is clamped so the copy never
  // reads past it.
  return AString(std::clamp(n, 0, kTextLimit), buffer);
}

int CListCtrlEx::GetRow(int index, std::span<AString* const> texts, LPARAM* value) const {
  if (index < 0 || index >= GetItemCount()) return 0;
  // Fills up to the least of the span size, kMaxColumns and the column count. Null pointers are
  // skipped but still counted.
  const int n = std::min({static_cast<int>(texts.size()), kMaxColumns, GetColumnCount()});
  for (int i = 0; i < n; ++i) {
    if (texts[static_cast<size_t>(i)]) *texts[static_cast<size_t>(i)] = TextOf(index, i);
  }
  if (value) *value = static_cast<LPARAM>(GetItemData(index));
  return n;
}

int CListCtrlEx::GetRow(int index, std::span<char* const> buffers, LPARAM* value) const {
  if (index < 0 || index >= GetItemCount()) return 0;
  const int columns = std::min(kMaxColumns, GetColumnCount());
  int n = 0;
  for (char* buffer : buffers) {
    if (!buffer || n >= columns) break;
    // Each buffer must hold kTextLimit + 1 characters; the first null buffer ends the row.
    GetItemText(index, n, buffer, kTextLimit + 1);
    ++n;
  }
  if (value) *value = static_cast<LPARAM>(GetItemData(index));
  return n;
}

int CListCtrlEx::FindRow(int start, const char* name, LPARAM* value) const {
  const int count = GetItemCount();
  for (int i = std::max(start, 0); i < count; ++i) {
    // Matches the first column case-insensitively from `start`; returns -1 when no row matches.
    if (TextOf(i, 0).CompareNoCase(name) == 0) {
      if (value) *value = static_cast<LPARAM>(GetItemData(i));
      return i;
    }
  }
  return -1;
}

int CListCtrlEx::GetSelectedIndex() const { return GetNextItem(-1, LVNI_SELECTED); }

int CListCtrlEx::SelectItem(int index) {
  const int count = GetItemCount();
  if (count == 0) return 1;
  // Out-of-range indexes clamp to the first or last row. The result is 1 even for an empty list.
  index = std::clamp(index, 0, count - 1);
  SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  return 1;
}

void CListCtrlEx::DeleteSelected() {
  const int selected = GetSelectedIndex();
  if (selected < 0) return;
  DeleteItem(selected);
  // The same index is selected again: the row that followed, or the new last row after deleting
  // the last.
  if (GetItemCount() > 0) SelectItem(selected);
  SetFocus();
}

int CListCtrlEx::MakeUniqueName(CListCtrlEx* list, AString& text) {
  const AString edited = text;
  AString candidate = edited;
  // Appends "(2)", "(3)" and so on to the edited text until no row's first column matches. For
  // example, "Row" with "Row" and "Row(2)" listed becomes "Row(3)".
  for (int n = 2; list->FindRow(0, candidate.GetData(), nullptr) >= 0; ++n) candidate.Format("%s(%d)", edited.GetData(), n);
  text = candidate;
  return 1;
}

BOOL CListCtrlEx::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
  const auto* info = reinterpret_cast<const NMLVDISPINFOA*>(header);
  *result = FALSE;  // the text is set here, never by the control
  // A null text means the edit was cancelled, so nothing changes.
  if (!info->item.pszText) return TRUE;
  AString text(info->item.pszText);
  // The check may rewrite the text or reject it by returning false. Returning TRUE keeps the
  // notification from the parent.
  if (!m_renameCheck || m_renameCheck(this, text)) SetItemText(info->item.iItem, info->item.iSubItem, text.GetData());
  return TRUE;
}

BOOL CListCtrlEx::OnItemChanged(NMHDR* header, LRESULT*) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // Only a change into the selected state is reported. Returning FALSE still lets the parent see
  // the notification.
  const bool nowSelected = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
  if ((change->uChanged & LVIF_STATE) && nowSelected) {
    if (HWND parent = ::GetParent(m_hWnd))
      ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kSelectionChanged), reinterpret_cast<LPARAM>(m_hWnd));
  }
  return FALSE;
}

void CListCtrlEx::OnLButtonDown(UINT flags, CPoint point) {
  UINT where = 0;
  const int item = HitTest(point, &where);
  // A click counts as a check toggle only on a row's state icon while check boxes are on.
  const bool onCheck = item >= 0 && (where & LVHT_ONITEMSTATEICON) && (GetExtendedStyle() & LVS_EX_CHECKBOXES);
  const BOOL before = onCheck ? GetCheck(item) : FALSE;
  CListCtrl::OnLButtonDown(flags, point);
  // The check ends as the opposite of what it was before the click,
  // whatever the control's own handling of the click did.
  if (onCheck) SetCheck(item, !before);
}

BOOL CListCtrlEx::PreTranslateMessage(MSG* msg) {
  // Delete acts only when enabled and the list itself has the focus. The key is still passed on to
  // the base.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE && m_deleteKeyEnabled && ::GetFocus() == m_hWnd)
    DeleteSelected();
  return CListCtrl::PreTranslateMessage(msg);
}
