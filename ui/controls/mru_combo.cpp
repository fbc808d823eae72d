/*
 * Keeps a per-key history of typed texts in a combo box and draws its items itself. Init loads the
 * history file named by the key. AddToHistory moves a text to the top, trims the list to
 * m_maxEntries and writes the file back. With m_checkFiles set, a selected path that no longer
 * exists is dropped when the list closes. In code page 1200 mode the texts as given live in
 * m_items, and GetItemText, GetText, SelectText and DrawItem read them from there instead of from
 * the list.
 */
#include "ui/controls/mru_combo.h"

#include <sys/stat.h>

#include <algorithm>

#include "ui/controls/input_helpers.h"
#include "ui/controls/mru_history.h"
#include "ui/msg_box.h"
#include "ui/ui_language.h"
#include "foundation/codepage/codepage.h"
#include "foundation/settings/process_settings.h"
#include "foundation/uifonts/mbcs_text.h"
#include "platform/gdi/gdi_owners.h"

namespace {

constexpr int kItemHeight = 19;
// The kind of colour request the framework passes with WM_CTLCOLOREDIT.
constexpr UINT kCtlColorEdit = WM_CTLCOLOREDIT - WM_CTLCOLORMSGBOX;

// Falls back to ANSI_VAR_FONT when no default GUI font is available; drawing and the drop-width
// measuring both use it, so they agree.
HFONT StockGuiFont() {
  HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
  if (!font) font = GetStockObject(ANSI_VAR_FONT);
  return static_cast<HFONT>(font);
}

// Only an existing regular file counts: a directory, an empty path or a null path reads as
// missing.
bool FileExists(const char* path) {
  struct stat st {};
  return path && *path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// A path of the history that is gone: the user is told once, the entry then
// leaves the history.
void ReportMissingHistoryFile(CWnd* owner) { UiMessageBoxText(owner, "File does not exist.", kMsgBoxOk, false); }

}  // namespace

BEGIN_MESSAGE_MAP(CMruComboBox, CComboBox)
  ON_WM_CTLCOLOR()
  ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, OnDropDown)
  ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, OnCloseUp)
  ON_MESSAGE(CB_RESETCONTENT, OnResetContent)
END_MESSAGE_MAP()

CMruComboBox::CMruComboBox()
    : m_codePage(fdn_app::CodePageFromLanguage(fdn_app::UiLanguageKind(), true)), m_folder(DefaultHistoryFolder()) {}

std::string CMruComboBox::HistoryPath() const { return HistoryFilePath(m_folder, m_key.GetData()); }

// An empty or null key falls back to "temp", and "NoMRU" in any letter case turns loading and
// writing off.
void CMruComboBox::Init(const char* key, int itemHeight) {
  SendMessage(CB_SETITEMHEIGHT, 0, static_cast<LPARAM>(itemHeight));
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(StockGuiFont()), TRUE);
  SendMessage(CB_LIMITTEXT, kHistoryEntryLimit);
  m_key = key && *key ? key : "temp";
  m_historyOff = m_key.CompareNoCase("NoMRU") == 0;
  if (!m_historyOff) LoadHistory();
}

void CMruComboBox::LoadHistory() {
  const std::string path = HistoryPath();
  // A missing file leaves the list empty and nothing selected; otherwise the entries go in in file
  // order, most recent first, and the first one is selected.
  if (::access(path.c_str(), F_OK) != 0) return;  // no history yet: nothing selected
  for (const AString& entry : ReadHistoryFile(path, m_maxEntries, m_codePage)) AddString(entry.GetData());
  SetCurSel(0);
}

// Rebuilds the file from the list's current items, not from m_items, so deletions made in the list
// are what gets written; false when the file could not be written.
bool CMruComboBox::WriteHistory() const {
  std::vector<AString> entries;
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    const int length = GetLBTextLen(i);
    if (length <= 0) continue;  // unreadable or empty
    AString text;
    char* buffer = text.GetBuffer(length + 1);
    const int got = GetLBText(i, buffer);
    // A failed read gives a negative count; clamping it at 0 leaves an empty text.
    text.ReleaseBuffer(std::max(got, 0));
    entries.push_back(text);
  }
  return WriteHistoryFile(HistoryPath(), entries);
}

// An equal entry already present is removed first so the text appears once. Returns 0 for an empty
// text or one made only of line ends.
int CMruComboBox::AddToHistory(const AString& given) {
  if (given.IsEmpty()) return 0;
  const AString text = CutHistoryEntry(given, m_codePage);
  if (text.IsEmpty()) return 0;  // nothing but line ends
  const int found = FindStringExact(-1, text.GetData());
  if (found >= 0) DeleteString(static_cast<UINT>(found));
  InsertString(0, text.GetData());
  SetWindowText(text.GetData());
  // One insert can exceed the limit by at most one: with m_maxEntries 16 the list reaches 17 and
  // index 16, the oldest, goes.
  if (GetCount() > m_maxEntries) DeleteString(static_cast<UINT>(m_maxEntries));
  if (!m_historyOff) WriteHistory();
  UpdateDropWidth(m_hWnd);
  return 1;
}

int CMruComboBox::AddCurrentText() {
  AString text;
  GetText(text);
  return AddToHistory(text);
}

int CMruComboBox::AddTranslatedString(const char* text, bool raw) {
  if (raw || IsEnglishUi()) return AddString(text);
  return AddString(TranslateUiString(text).GetData());
}

// In code page 1200 mode the list gets the decoded wide text through the wide message. The
// returned index is the position in m_items.
int CMruComboBox::AddListString(const AString& text) {
  m_items.push_back(text);
  if (m_codePage == 1200) {
    ::SendMessageW(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DecodeEditText(
                                                 std::string_view(text.GetData(), static_cast<size_t>(text.GetLength())),
                                                 1200).c_str()));
  } else {
    AddString(text.GetData());
  }
  return static_cast<int>(m_items.size()) - 1;
}

void CMruComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }

// Handles CB_RESETCONTENT from any sender, so a cleared list also empties m_items and has its drop
// width measured anew; Default clears the items.
LRESULT CMruComboBox::OnResetContent(WPARAM, LPARAM) {
  m_dropWidth = 0;
  m_items.clear();
  return Default();
}

// Linear search: the first item with the data wins, and -1 comes back when none has it.
int CMruComboBox::FindItemData(DWORD_PTR data) const {
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    if (GetItemData(i) == data) return i;
  }
  return -1;
}

int CMruComboBox::SelectText(const AString& text, int defaultIndex) {
  int found = -1;
  // In code page 1200 mode the first stored item that begins with the text's bytes matches, not
  // only an equal one.
  if (m_codePage == 1200) {
    for (size_t i = 0; i < m_items.size() && found < 0; ++i) {
      const AString& item = m_items[i];
      if (item.GetLength() >= text.GetLength() &&
          std::equal(text.GetData(), text.GetData() + text.GetLength(), item.GetData()))
        found = static_cast<int>(i);
    }
  } else {
    found = FindStringExact(-1, text.GetData());
  }
  // With no match the default index is selected; a default of -1 leaves nothing selected.
  const int index = found >= 0 ? found : defaultIndex;
  SetCurSel(index);
  return index;
}

// A negative index means the current selection. With nothing selected, or an index past m_items in
// code page 1200 mode, the text is left unchanged.
void CMruComboBox::GetItemText(int index, AString& text) const {
  if (index < 0) index = GetCurSel();
  if (index < 0) return;
  if (m_codePage == 1200) {
    if (static_cast<size_t>(index) >= m_items.size()) return;
    text = m_items[static_cast<size_t>(index)];
    text.SetWide(true);
    return;
  }
  const int length = GetLBTextLen(index);
  if (length < 0) return;
  AString result;
  char* buffer = result.GetBuffer(length + 1);
  const int got = GetLBText(index, buffer);
  result.ReleaseBuffer(std::max(got, 0));
  result.SetWide(false);
  text = result;
}

// In code page 1200 mode this is the selected stored item, or empty with no selection; otherwise
// it is the window text.
void CMruComboBox::GetText(AString& text) const {
  if (m_codePage == 1200) {
    const int at = GetCurSel();
    text = at >= 0 && static_cast<size_t>(at) < m_items.size() ? m_items[static_cast<size_t>(at)] : AString();
    return;
  }
  GetWindowString(GetSafeHwnd(), &text);
}

// Only grows m_dropWidth; only OnResetContent sets it back to 0.
void CMruComboBox::UpdateDropWidth(HWND measureOn) {
  WindowDc window(measureOn);
  if (!window) return;
  SelectScope font(window.get(), StockGuiFont());
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    AString text;
    GetItemText(i, text);
    SIZE size{0, 0};
    if (text.IsWide())
      GetTextExtentPoint32W(window.get(), reinterpret_cast<LPCWSTR>(text.GetData()), text.GetLength() / 2, &size);
    else
      GetTextExtentPoint32A(window.get(), text.GetData(), text.GetLength(), &size);
    // The kept width is eight ninths of the measured extent: a 180-pixel text gives 160.
    m_dropWidth = std::max<int>(m_dropWidth, size.cx * 8 / 9);
  }
}

BOOL CMruComboBox::OnDropDown() {
  // The list opens at least as wide as its widest entry.
  if (m_dropWidth == 0) UpdateDropWidth(m_hWnd);
  RECT window{};
  GetWindowRect(&window);
  // Only a combo narrower than the widest entry gets a wider drop-down; returning FALSE lets the
  // parent receive the notification too.
  if (window.right - window.left < m_dropWidth) SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(m_dropWidth));
  return FALSE;
}

BOOL CMruComboBox::OnCloseUp() {
  if (m_checkFiles && GetCurSel() >= 0) CheckSelectedFile();
  return FALSE;
}

// Removes a selected path that is empty or not a regular file, selects the first item and, with
// history on, writes the shortened list back.
void CMruComboBox::CheckSelectedFile() {
  AString path;
  GetItemText(-1, path);
  if (!path.IsEmpty() && FileExists(path.GetData())) return;
  ReportMissingHistoryFile(GetParent());
  DeleteString(static_cast<UINT>(GetCurSel()));
  SetCurSel(0);
  if (!m_historyOff) WriteHistory();
}

HBRUSH CMruComboBox::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) {
  // The base answers first: taking the edit over replaces the temporary
  // object the framework made for it.
  const HWND edit = ctlColor == kCtlColorEdit && window ? window->m_hWnd : nullptr;
  HBRUSH brush = CComboBox::OnCtlColor(dc, window, ctlColor);
  if (edit) TakeOverEdit(edit);
  return brush;
}

// The static edge is added at any colour request that finds it missing. The subclassing happens
// once, and the edit gets its in-combo flag and code page before it.
void CMruComboBox::TakeOverEdit(HWND edit) {
  const LONG_PTR exStyle = GetWindowLongPtrA(edit, GWL_EXSTYLE);
  if (!(exStyle & WS_EX_STATICEDGE)) SetWindowLongPtrA(edit, GWL_EXSTYLE, exStyle | WS_EX_STATICEDGE);
  if (m_editTakenOver) return;
  m_editTakenOver = 1;
  m_edit.m_inCombo = 1;
  m_edit.m_codePage = m_codePage;
  m_edit.SubclassWindow(edit);
  ::InvalidateRect(edit, nullptr, TRUE);
}

void CMruComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = kItemHeight; }

void CMruComboBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  // An item ID of -1 comes with an empty list, and nothing is drawn.
  if (dis->itemID == static_cast<UINT>(-1)) return;
  HDC dc = dis->hDC;
  // Saved and restored so the colour, mode and font changes do not stay with the DC.
  const int saved = SaveDC(dc);
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, StockGuiFont());
  {
    UniqueBrush brush(CreateSolidBrush(back));
    FillRect(dc, &dis->rcItem, brush.get());
  }
  RECT r = dis->rcItem;
  AString text;
  const int index = static_cast<int>(dis->itemID);
  // An index outside the list draws m_displayText without the 2-pixel inset.
  if (index >= 0 && index < GetCount()) {
    GetItemText(index, text);
    InflateRect(&r, -2, -2);
  } else {
    text = m_displayText;
  }
  // Code page 1200 texts go out as UTF-16 with half the byte length, the two listed double-byte
  // code pages go through DrawTextMbcs, and any other is drawn as ANSI clipped to the rectangle.
  if (m_codePage == 1200) {
    TextOutW(dc, r.left, r.top, reinterpret_cast<LPCWSTR>(text.GetData()), text.GetLength() / 2);
  } else if (m_codePage == 936 || m_codePage == 950) {
    fdn_app::DrawTextMbcs(dc, r.left, r.top, text.GetData(), 0, r.bottom - r.top, &r, true, fdn_app::kFontFollowUi,
                          m_codePage == 936, false);
  } else {
    ExtTextOutA(dc, r.left, r.top, ETO_CLIPPED, &r, text.GetData(), static_cast<UINT>(text.GetLength()), nullptr);
  }
  if (dis->itemState & ODS_FOCUS) DrawFocusRect(dc, &dis->rcItem);
  RestoreDC(dc, saved);
}
