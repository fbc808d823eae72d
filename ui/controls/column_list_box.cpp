/*
 * Keeps each row's text in m_rowTexts and, depending on the column count, its column texts in
 * m_firstColumn and m_secondColumn. These are inserted and removed at the same index as the list
 * box's own item, so the arrays stay parallel to the rows. PutRow is where a row enters the list;
 * the add and insert methods first apply IsNewRow's duplicate test. Reads come from the arrays
 * rather than the control, and drawing turns the stored text into UTF-16 with ToListText.
 */
#include "ui/controls/column_list_box.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_owners.h"
#include "platform/nls/nls_text.h"

// With code page 1200 or a wide AString the bytes are read as little-endian pairs, so the 6 bytes
// 41 00 42 00 43 00 give the three units "ABC". An odd trailing byte is dropped. Any other text is
// converted from m_codePage.
std::u16string CColumnListBox::ToListText(const AString& text) const {
  if (m_codePage == kUtf16CodePage || text.IsWide()) {
    std::u16string wide(static_cast<size_t>(text.GetLength() / 2), u'\0');
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.GetData());
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return wide;
  }
  return nls::ToUtf16(static_cast<UINT>(m_codePage), std::string_view(text.GetData(), text.GetLength()));
}

void CColumnListBox::SetColumns(int columns, int codePage) {
  // Values outside 0..2 are clamped, so 5 keeps two columns and -1 keeps none.
  m_columns = std::clamp(columns, 0, 2);
  m_codePage = codePage;
  // Without a window there is no control to size yet.
  if (m_hWnd) SetItemHeight(0, kItemHeight);
}

bool CColumnListBox::IsMultiSelect() const {
  return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

int CColumnListBox::PutRow(int index, const AString& text, const AString& secondText) {
  // The control gets a process-code-page copy only when it stores strings. Otherwise it gets an
  // empty string, and the real text lives only in m_rowTexts.
  const std::string shown = (GetStyle() & LBS_HASSTRINGS) ? nls::FromUtf16(CP_ACP, ToListText(text)) : std::string();
  const int row = index < 0 ? AddString(shown.c_str()) : InsertString(index, shown.c_str());
  // A failed insertion returns a negative value before any array changes, so the arrays keep
  // matching the control's rows.
  if (row < 0) return row;
  m_rowTexts.InsertAt(row, text);
  // Without LBS_HASSTRINGS the control keeps the passed pointer as the item's data, so that data
  // is reset to 0.
  if (!(GetStyle() & LBS_HASSTRINGS)) SetItemData(row, 0);
  if (m_columns >= 1) m_firstColumn.InsertAt(row, text);
  if (m_columns >= 2) m_secondColumn.InsertAt(row, secondText);
  return row;
}

int CColumnListBox::AddRow(const AString& text, const AString& secondText, int uniqueMode) {
  return InsertRow(-1, text, secondText, uniqueMode);
}

int CColumnListBox::InsertRow(int index, const AString& text, const AString& secondText, int uniqueMode) {
  // uniqueMode becomes the ColumnRow kind. Mode 1 tests the text, and any other positive mode
  // tests the second text when there is one.
  if (uniqueMode > 0 && !IsNewRow({text, secondText, uniqueMode})) return -1;
  return PutRow(index, text, secondText);
}

int CColumnListBox::AddRow(const ColumnRow& row) {
  // Unlike the other overloads, this one tests for duplicates whatever row.kind is.
  if (!IsNewRow(row)) return -1;
  return PutRow(-1, row.text, row.secondText);
}

int CColumnListBox::DeleteRow(int n) {
  // The range is checked before the arrays are touched, and each array is trimmed only when it
  // holds that index.
  if (n < 0 || n >= GetCount()) return -1;
  if (m_columns >= 1 && n < m_firstColumn.GetSize()) m_firstColumn.RemoveAt(n);
  if (m_columns >= 2 && n < m_secondColumn.GetSize()) m_secondColumn.RemoveAt(n);
  if (n < m_rowTexts.GetSize()) m_rowTexts.RemoveAt(n);
  // The control's item is removed last, and its result is returned.
  return DeleteString(static_cast<UINT>(n));
}

void CColumnListBox::ResetContent() {
  CListBox::ResetContent();
  m_firstColumn.RemoveAll();
  m_secondColumn.RemoveAll();
  m_rowTexts.RemoveAll();
}

AString CColumnListBox::GetRowText(int n) const {
  // Returns empty for a row the control has but m_rowTexts lacks.
  if (n < 0 || n >= GetCount() || n >= m_rowTexts.GetSize()) return AString();
  return m_rowTexts[n];
}

int CColumnListBox::GetColumnText(int n, AString& out) const {
  if (n < 0 || n >= GetCount()) return 0;
  // With columns this is the first-column text, otherwise the row text.
  out = m_columns >= 1 && n < m_firstColumn.GetSize() ? m_firstColumn[n] : GetRowText(n);
  return 1;
}

int CColumnListBox::GetThirdColumnText(int n, AString& out, bool exact) const {
  if (m_columns < 2 || n < 0 || n >= GetCount() || n >= m_secondColumn.GetSize()) return 0;
  out = m_secondColumn[n];
  // An empty second text falls back to the first-column text unless exact is set. MoveRow asks for
  // exact, so an empty second text stays empty.
  if (out.IsEmpty() && !exact && n < m_firstColumn.GetSize() && !m_firstColumn[n].IsEmpty()) out = m_firstColumn[n];
  return 1;
}

int CColumnListBox::GetTextLen(int n) const {
  AString text;
  if (!GetColumnText(n, text)) return -1;
  return text.GetLength();
}

int CColumnListBox::GetMaxTextLen() const {
  int longest = 0;
  // GetTextLen's -1 never beats the starting 0, so an empty list gives 0.
  for (int i = 0; i < GetCount(); ++i) longest = std::max(longest, GetTextLen(i));
  return longest;
}

int CColumnListBox::FindExact(int start, const AString& text) const {
  for (int i = std::max(start, 0); i < GetCount(); ++i) {
    AString row;
    GetColumnText(i, row);
    // Lengths are compared first, so memcmp never reads past either text. The match is byte for
    // byte and case-sensitive.
    if (row.GetLength() == text.GetLength() && std::memcmp(row.GetData(), text.GetData(), text.GetLength()) == 0)
      return i;
  }
  return -1;
}

namespace {

std::u16string Upper(std::u16string text) {
  ::CharUpperBuffW(reinterpret_cast<LPWSTR>(text.data()), static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

int CColumnListBox::IsNewRow(const ColumnRow& row) const {
  // Kind 1, or an empty second text, falls to the exact first-column search. Otherwise second
  // texts are compared uppercased, so "C:\Data" and "c:\data" count as the same. Only lists with
  // two columns have second texts to compare.
  if (row.kind != 1 && !row.secondText.IsEmpty()) {
    // Second texts (paths, connection strings) match without regard to case.
    const std::u16string wanted = Upper(ToListText(row.secondText));
    for (int i = 0; i < m_secondColumn.GetSize(); ++i) {
      if (Upper(ToListText(m_secondColumn[i])) == wanted) return 0;
    }
    return 1;
  }
  // FindExact compares GetColumnText, which is the first-column text when columns exist.
  return FindExact(0, row.text) < 0 ? 1 : 0;
}

int CColumnListBox::ClearSelection() {
  // Multiple-selection lists clear everything with SetSel(-1); single-selection lists take
  // SetCurSel(-1).
  if (IsMultiSelect()) {
    SetSel(-1, FALSE);
  } else {
    SetCurSel(-1);
  }
  return GetCount();
}

void CColumnListBox::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  // Every row gets the same fixed height and width.
  mis->itemHeight = kItemHeight;
  mis->itemWidth = kItemWidth;
}

void CColumnListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  // Skips items of other control types and an itemID outside the rows, such as -1.
  if (dis->CtlType != ODT_LISTBOX || static_cast<int>(dis->itemID) < 0 ||
      static_cast<int>(dis->itemID) >= GetCount())
    return;
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  HDC dc = dis->hDC;
  RECT rect = dis->rcItem;
  ::FillRect(dc, &rect, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // The background mode and text colour are restored at the end. The font is put back as the
  // SelectScope block closes.
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  {
    SelectScope font(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    RECT textRect = rect;
    ::InflateRect(&textRect, -2, -2);
    const std::u16string text = ToListText(GetRowText(static_cast<int>(dis->itemID)));
    ::DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &textRect,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  // The focus rectangle is drawn over the filled row, after the text.
  if (dis->itemState & ODS_FOCUS) ::DrawFocusRect(dc, &rect);
  ::SetTextColor(dc, oldColour);
  ::SetBkMode(dc, oldMode);
}
