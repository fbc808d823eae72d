/*
 * Draws and edits a single-line field whose text and selection live in the system control as
 * UTF-16, with EditExText translating them into the byte indexes of m_codePage used by m_caret,
 * anchor_ and m_firstVisible. Each handler reads the selection through GetByteSel and updates the
 * caret and anchor. It then calls ScrollToCaret to move m_firstVisible until the caret fits, and
 * Repaint to redraw. Painting, hit testing and caret placement all measure with CharWidth, which
 * switches to a Chinese font for double-byte characters. Code page 1200 is handled as UTF-8 for
 * byte indexes and the clipboard.
 */
#include "ui/controls/edit_ex.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "foundation/codepage/codepage.h"
#include "foundation/settings/process_settings.h"
#include "foundation/system/clipboard_text.h"
#include "foundation/uifonts/ui_fonts.h"
#include "platform/gdi/gdi_owners.h"

namespace {

// The pixel height of a drawn character cell, used for the selection and tab fills.
constexpr int kCellHeight = 17;
constexpr COLORREF kDisabledFill = RGB(183, 183, 183);
constexpr COLORREF kReadOnlyFill = RGB(203, 203, 189);

HFONT StockGuiFont() {
  HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
  // Falls back to another stock font when the GUI font is unavailable.
  if (!font) font = GetStockObject(ANSI_VAR_FONT);
  return static_cast<HFONT>(font);
}

// The font a double-byte character is drawn in: the interface's Chinese font
// of its script when there is one, else the interface font.
HFONT PairFont(int codePage) {
  // Every code page other than Big5 gets the GB font.
  HFONT font = codePage == fdn_app::codepage::kBig5 ? fdn_app::FixedFontBig5() : fdn_app::FixedFontGb();
  return font ? font : StockGuiFont();
}

// A negative state, meaning the high bit is set, means the key is down.
bool KeyHeld(int key) { return GetKeyState(key) < 0; }

}  // namespace

IMPLEMENT_DYNCREATE(CEditEx, CEdit)

BEGIN_MESSAGE_MAP(CEditEx, CEdit)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_MESSAGE(EM_REPLACESEL, OnReplaceSel)
END_MESSAGE_MAP()

CEditEx::CEditEx()
    : m_bkColour(GetSysColor(COLOR_WINDOW)),
      m_textColour(GetSysColor(COLOR_WINDOWTEXT)),
      m_selBkColour(GetSysColor(COLOR_HIGHLIGHT)),
      m_selTextColour(GetSysColor(COLOR_HIGHLIGHTTEXT)),
      m_codePage(fdn_app::CodePageFromLanguage(fdn_app::UiLanguageKind(), true)) {}

EditExText CEditEx::ShownText() const {
  // Without a window the text is empty.
  const int length = m_hWnd ? GetWindowTextLengthW(m_hWnd) : 0;
  // One extra unit for the terminator GetWindowTextW writes, then resized to what was actually
  // copied.
  std::u16string units(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  const int got = length > 0 ? GetWindowTextW(m_hWnd, units.data(), length + 1) : 0;
  units.resize(static_cast<size_t>(std::max(got, 0)));
  // Code page 1200 maps to UTF-8, so each unit still has byte indexes.
  return EditExText(units, m_codePage == 1200 ? CP_UTF8 : m_codePage);
}

void CEditEx::GetByteSel(int& start, int& end) const {
  DWORD s = 0, e = 0;
  ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  const EditExText text = ShownText();
  // EM_GETSEL gives unit indexes, which are turned into byte indexes of the shown code page.
  start = text.ByteOfUnit(static_cast<int>(s));
  end = text.ByteOfUnit(static_cast<int>(e));
}

void CEditEx::SetByteSel(int start, int end) {
  const EditExText text = ShownText();
  ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(text.UnitOfByte(start)),
                 static_cast<LPARAM>(text.UnitOfByte(end)));
}

// A tab is m_tabWidth blanks wide, so 4 blanks of 3 pixels give 12. A double-byte character is
// measured in PairFont, and the previous font is selected again afterwards.
int CEditEx::CharWidth(HDC dc, const EditExText& text, int byte) {
  const char16_t unit = text.UnitAt(byte);
  SIZE size{0, 0};
  if (unit == u'\t') {
    GetTextExtentPoint32W(dc, u" ", 1, &size);
    return m_tabWidth * size.cx;
  }
  HGDIOBJ previous = text.IsDoubleByte(byte) ? SelectObject(dc, PairFont(m_codePage)) : nullptr;
  const WCHAR wide = unit;
  GetTextExtentPoint32W(dc, &wide, 1, &size);
  if (previous) SelectObject(dc, previous);
  return size.cx;
}

int CEditEx::ClientWidth() const {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  return client.right;
}

int CEditEx::CharIndexFromX(int x) {
  const EditExText text = ShownText();
  WindowDc window(m_hWnd);
  SelectScope font(window.get(), StockGuiFont());
  const int right = ClientWidth();
  // Widths are added from the first visible character. A point in a character's left half lands
  // before it, and one in the right half lands after it. With 8-pixel single-byte characters, x=3
  // gives byte 0, x=5 gives byte 1 and x=12 gives byte 2.
  int at = text.CharStart(m_firstVisible), left = 0;
  while (at < text.ByteLength()) {
    const int w = CharWidth(window.get(), text, at);
    // A character that would cross the right edge is not shown, so the index stops before it.
    if (left + w > right) return at;
    if (x < left + w / 2) return at;
    if (x < left + w) return text.Next(at);
    left += w;
    at = text.Next(at);
  }
  return text.ByteLength();
}

int CEditEx::XFromCharIndex(HDC dc, int index) {
  const EditExText text = ShownText();
  // With no DC given, it measures on a DC of its own window.
  WindowDc window(dc ? nullptr : m_hWnd);
  HDC use = dc ? dc : window.get();
  SelectScope font(use, dc ? nullptr : StockGuiFont());
  // Adds the widths between the first visible character and index, so an index left of the view
  // gives a negative x.
  const int from = std::min(index, m_firstVisible), to = std::max(index, m_firstVisible);
  int width = 0;
  for (int at = text.CharStart(from); at < to && at < text.ByteLength(); at = text.Next(at))
    width += CharWidth(use, text, at);
  return index >= m_firstVisible ? width : -width;
}

void CEditEx::PlaceCaret() {
  // Only the focused window owns the caret.
  if (::GetFocus() != m_hWnd) return;
  // y is 0 in a combo box and 1 otherwise, matching the row OnPaint draws at.
  SetCaretPos(XFromCharIndex(nullptr, m_caret), m_inCombo ? 0 : 1);
}

void CEditEx::ScrollToCaret() {
  const EditExText text = ShownText();
  // Clamps the caret into the text and onto a character's start, so it never sits between the two
  // bytes of a double-byte character.
  m_caret = text.CharStart(std::clamp(m_caret, 0, text.ByteLength()));
  if (m_caret == text.ByteLength()) m_caret = text.ByteLength();
  // When the caret is right of the view, the first visible character steps right until the caret's
  // x plus one pixel fits the client width. When it is at or left of the view, the view starts at
  // the caret.
  if (m_caret > m_firstVisible) {
    const int width = ClientWidth();
    while (m_firstVisible < m_caret && XFromCharIndex(nullptr, m_caret) + 1 > width)
      m_firstVisible = text.Next(m_firstVisible);
  } else {
    m_firstVisible = m_caret;
  }
  PlaceCaret();
}

void CEditEx::Repaint(BOOL erase) {
  // In a combo box the combo draws the field: it is repainted with the edit.
  if (m_inCombo) ::InvalidateRect(::GetParent(m_hWnd), nullptr, erase);
  Invalidate(erase);
}

void CEditEx::SelectAll() {
  const int length = ShownText().ByteLength();
  SetByteSel(0, length);
  // The anchor goes to 0 and the caret to the end, so Shift with arrows then changes the selection
  // from its end.
  anchor_ = 0;
  m_caret = length;
  // Resetting the view lets ScrollToCaret scroll forward from the start until the end shows.
  m_firstVisible = 0;
  ScrollToCaret();
  Repaint();
}

void CEditEx::CopyText() {
  int start = 0, end = 0;
  GetByteSel(start, end);
  if (start == end) return;
  // The bytes of the shown code page between the two selection ends go to the clipboard.
  const std::string bytes = ShownText().Bytes().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  fdn_app::CopyTextToClipboard(bytes.c_str(), false, m_codePage == 1200 ? CP_UTF8 : m_codePage);
}

void CEditEx::CutText() {
  int start = 0, end = 0;
  GetByteSel(start, end);
  if (start == end) return;
  CopyText();
  ::SendMessageW(m_hWnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u""));
  m_caret = anchor_ = start;
  ScrollToCaret();
  Repaint(TRUE);
}

void CEditEx::PasteText() {
  // The clipboard's text in the code page the edit shows, so what is pasted
  // is what the interface language can show.
  const int codePage = m_codePage == 1200 ? CP_UTF8 : m_codePage;
  char* bytes = nullptr;
  // The buffer returned here is released below with std::free.
  const int length = fdn_app::GetClipboardText(&bytes, codePage, false, nullptr, false, false);
  if (bytes && length > 0) InsertUnits(DecodeEditText(std::string_view(bytes, static_cast<size_t>(length)), codePage), TRUE);
  std::free(bytes);
  // Lets OnChar swallow the WM_CHAR that follows this same Ctrl+V.
  m_pasteDone = 1;
}

void CEditEx::InsertUnits(const std::u16string& units, BOOL undoable) {
  // Nothing is sent for empty text, so an empty paste leaves the selection in place.
  if (units.empty()) return;
  ::SendMessageW(m_hWnd, EM_REPLACESEL, undoable, reinterpret_cast<LPARAM>(units.c_str()));
}

LRESULT CEditEx::OnReplaceSel(WPARAM, LPARAM) {
  // The control replaces the text first. The caret then goes to the end of the control's resulting
  // selection, after the inserted text.
  const LRESULT result = Default();
  int start = 0, end = 0;
  GetByteSel(start, end);
  m_caret = anchor_ = end;
  ScrollToCaret();
  Repaint(TRUE);
  return result;
}

void CEditEx::OnPaint() {
  CPaintDC paint(this);
  HDC dc = paint.m_hDC;
  RECT client{};
  GetClientRect(&client);
  const DWORD style = GetStyle();
  COLORREF fill = m_bkColour;
  // Disabled wins over read-only for the fill colour.
  if (!IsWindowEnabled()) fill = kDisabledFill;
  else if (style & ES_READONLY) fill = kReadOnlyFill;
  {
    UniqueBrush brush(CreateSolidBrush(fill));
    FillRect(dc, &client, brush.get());
  }
  SetBkMode(dc, TRANSPARENT);
  SelectScope font(dc, StockGuiFont());
  const EditExText text = ShownText();
  int start = 0, end = 0;
  GetByteSel(start, end);
  // The selection is highlighted only with the focus or ES_NOHIDESEL.
  const bool showSelection = ::GetFocus() == m_hWnd || (style & ES_NOHIDESEL);
  const int y = m_inCombo ? 0 : 1;
  int x = 0;
  for (int at = text.CharStart(m_firstVisible); at < text.ByteLength(); at = text.Next(at)) {
    const int w = CharWidth(dc, text, at);
    // Stops at the first character that would cross the right edge, as CharIndexFromX does.
    if (x + w > client.right) break;
    const bool selected = showSelection && at >= start && at < end;
    const RECT cell{x, y, x + w, y + kCellHeight};
    const char16_t unit = text.UnitAt(at);
    // Tabs are filled as blank space, and selected cells get the selection background.
    if (unit == u'\t' || selected) {
      UniqueBrush brush(CreateSolidBrush(selected ? m_selBkColour : fill));
      FillRect(dc, &cell, brush.get());
    }
    if (unit != u'\t') {
      SetTextColor(dc, selected ? m_selTextColour : m_textColour);
      // Double-byte characters are drawn in the Chinese font, and the rest in the GUI font
      // selected above.
      SelectScope pair(dc, text.IsDoubleByte(at) ? PairFont(m_codePage) : nullptr);
      const WCHAR wide = unit;
      TextOutW(dc, x, y, &wide, 1);
    }
    x += w;
  }
  // This runs once: the first paint that finds the whole non-empty text selected moves the caret
  // to its end.
  if (m_caretPending) {
    m_caretPending = 0;
    if (text.ByteLength() > 0 && start == 0 && end == text.ByteLength()) m_caret = end;
  }
}

// OnPaint fills the whole client area, so the background is not erased here.
BOOL CEditEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CEditEx::OnSetFocus(CWnd* old) {
  // Default handling runs first so the control's selection is set before it is read.
  CEdit::OnSetFocus(old);
  int start = 0, end = 0;
  GetByteSel(start, end);
  m_caret = end;
  anchor_ = start;
  ScrollToCaret();
  // The caret is shown only after ScrollToCaret has placed it.
  ShowCaret(m_hWnd);
  Repaint();
}

void CEditEx::OnKillFocus(CWnd* next) {
  HideCaret(m_hWnd);
  CEdit::OnKillFocus(next);
  Repaint();
}

void CEditEx::MoveCaretTo(int caret, bool extend) {
  m_caret = caret;
  // Without extend the anchor follows and the selection collapses to the caret. The selection is
  // always stored with its smaller end first.
  if (!extend) anchor_ = caret;
  SetByteSel(std::min(anchor_, m_caret), std::max(anchor_, m_caret));
}

void CEditEx::OnLButtonDown(UINT flags, CPoint point) {
  // A click on an unfocused edit goes to the system control, which takes the focus.
  if (::GetFocus() != m_hWnd) {
    CEdit::OnLButtonDown(flags, point);
    return;
  }
  int start = 0, end = 0;
  GetByteSel(start, end);
  const int caret = CharIndexFromX(point.x);
  if (flags & MK_SHIFT) {
    // The selection runs from the other end of the old one to the caret.
    anchor_ = m_caret == start ? end : start;
    MoveCaretTo(caret, true);
  } else {
    MoveCaretTo(caret, false);
  }
  // Capture lets OnMouseMove keep extending the selection while the button is held.
  SetCapture();
  PlaceCaret();
  Repaint();
}

void CEditEx::OnMouseMove(UINT flags, CPoint point) {
  if (!(flags & MK_LBUTTON) || ::GetCapture() != m_hWnd) {
    CEdit::OnMouseMove(flags, point);
    return;
  }
  // x is clamped to the client area, so dragging past the left edge selects only to the first
  // visible character.
  const int x = std::clamp<int>(point.x, 0, ClientWidth());
  MoveCaretTo(CharIndexFromX(x), true);
  ScrollToCaret();
  Repaint();
}

void CEditEx::OnLButtonUp(UINT flags, CPoint point) {
  if (::GetCapture() != m_hWnd) {
    CEdit::OnLButtonUp(flags, point);
    return;
  }
  int start = 0, end = 0;
  GetByteSel(start, end);
  // After the drag, the caret takes the end opposite the anchor.
  m_caret = anchor_ == start ? end : start;
  ReleaseCapture();
  PlaceCaret();
}

void CEditEx::OnLButtonDblClk(UINT flags, CPoint point) {
  // The system control picks the selection first; its ends become the anchor and the caret.
  CEdit::OnLButtonDblClk(flags, point);
  int start = 0, end = 0;
  GetByteSel(start, end);
  anchor_ = start;
  m_caret = end;
  ScrollToCaret();
  Repaint();
}

void CEditEx::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const bool shift = KeyHeld(VK_SHIFT), control = KeyHeld(VK_CONTROL);
  const EditExText text = ShownText();
  int start = 0, end = 0;
  GetByteSel(start, end);
  switch (key) {
    // These keys are consumed here without reaching the control.
    case VK_PRIOR: case VK_NEXT: case VK_NUMLOCK: case VK_SCROLL: case VK_CANCEL: case VK_ESCAPE:
    case VK_CAPITAL: case VK_SHIFT: case VK_CONTROL: case VK_MENU:
      return;
    // Pause only runs a pending select-all when m_selectAllPending is set.
    case VK_PAUSE:
      if (m_selectAllPending) {
        m_selectAllPending = 0;
        SelectAll();
      }
      return;
    case VK_HOME:
      MoveCaretTo(0, shift);
      // Home shows the text from its start.
      m_firstVisible = 0;
      break;
    case VK_END:
      MoveCaretTo(text.ByteLength(), shift);
      break;
    case VK_UP:
    case VK_LEFT:
      // In a combo box, Up and Down keep the system control's handling.
      if (key == VK_UP && m_inCombo) {
        CEdit::OnKeyDown(key, repeat, flags);
        return;
      }
      // Previous and Next step whole characters, so crossing a double-byte character moves the
      // caret two bytes.
      MoveCaretTo(text.Previous(m_caret), shift);
      if (m_caret < m_firstVisible) m_firstVisible = m_caret;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      if (key == VK_DOWN && m_inCombo) {
        CEdit::OnKeyDown(key, repeat, flags);
        return;
      }
      MoveCaretTo(text.Next(m_caret), shift);
      if (XFromCharIndex(nullptr, m_caret) > ClientWidth()) {
        // Past the right edge the view moves on by up to four bytes.
        const int target = m_firstVisible + 4;
        while (m_firstVisible < m_caret && text.Next(m_firstVisible) <= target) m_firstVisible = text.Next(m_firstVisible);
      }
      break;
    case VK_BACK:
      // The deletion comes with the character; the view steps back first
      // when the caret stands at its left edge.
      if (m_caret == m_firstVisible && m_firstVisible > 0) m_firstVisible = text.Previous(m_firstVisible);
      return;
    case VK_DELETE:
      if (shift) {
        CutText();
        return;
      }
      // The system control holds a double-byte character as one unit: one
      // deletion removes both of its bytes.
      m_caret = start;
      CEdit::OnKeyDown(key, repeat, flags);
      GetByteSel(start, end);
      // After the deletion, the caret and anchor collapse at the selection's start.
      m_caret = anchor_ = start;
      break;
    case VK_INSERT:
      // Ctrl+Insert copies and Shift+Insert pastes.
      if (control) CopyText();
      else if (shift) PasteText();
      return;
    default:
      if (control && key == 'X') {
        CutText();
        return;
      }
      if (control && key == 'C') {
        CopyText();
        return;
      }
      if (control && key == 'V') {
        PasteText();
        return;
      }
      // Other keys go to the control, and the caret follows the end of its resulting selection.
      CEdit::OnKeyDown(key, repeat, flags);
      GetByteSel(start, end);
      m_caret = end;
      break;
  }
  // Every case that breaks out of the switch scrolls and repaints; the early returns skip this.
  ScrollToCaret();
  Repaint();
}

void CEditEx::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (m_pasteDone) {
    m_pasteDone = 0;
    if (ch == 0x16) return;  // the Ctrl+V of a paste already done
  }
  const int before = m_firstVisible;
  const std::string oldText = ShownText().Bytes();
  const UINT acp = GetACP();
  // A lead byte held from an earlier WM_CHAR is joined with this trail byte and decoded from the
  // system code page.
  if (m_pendingLead) {
    const char pair[2] = {static_cast<char>(m_pendingLead), static_cast<char>(ch)};
    m_pendingLead = 0;
    InsertUnits(DecodeEditText(std::string_view(pair, 2), static_cast<int>(acp)), TRUE);
  } else if (ch < 0x100 && fdn_app::IsMultiByteAnsiCodePage() && IsDBCSLeadByteEx(acp, static_cast<BYTE>(ch))) {
    m_pendingLead = static_cast<BYTE>(ch);  // waits for its trail byte
    return;
  } else {
    CEdit::OnChar(ch, repeat, flags);
  }
  const EditExText text = ShownText();
  int start = 0, end = 0;
  GetByteSel(start, end);
  m_caret = anchor_ = end;
  // Typing at the right edge scrolls the view right until the caret fits.
  while (m_firstVisible < m_caret && XFromCharIndex(nullptr, m_caret) > ClientWidth())
    m_firstVisible = text.Next(m_firstVisible);
  // When the caret is at or left of the view, the view steps back by up to four bytes. From 10 it
  // goes back while the previous start is at least 6, keeping a character or two before the caret
  // visible.
  if (m_caret <= m_firstVisible && m_firstVisible > 0) {
    const int target = std::max(0, m_firstVisible - 4);
    while (m_firstVisible > 0 && text.Previous(m_firstVisible) >= target) m_firstVisible = text.Previous(m_firstVisible);
  }
  PlaceCaret();
  // Erases only when the view scrolled or the text changed.
  Repaint(before != m_firstVisible || oldText != text.Bytes());
}
