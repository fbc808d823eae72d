// The status bar's panes: which are drawn by the bar, what they say, and the
// double click that opens the target resolution and printer choice.
#include "app/frame/label_status_bar.h"

#include <algorithm>
#include <cstdio>

#include "app/frame/frame_host.h"
#include "app/frame/frame_ids.h"
#include "ui/ui_language.h"
#include "foundation/util/value_format.h"

namespace {

// DrawItem indexes this table with the pane index, so its order must stay the order given to
// SetIndicators.
constexpr UINT kIndicators[] = {ID_PANE_DPI, ID_PANE_PRINTER, ID_PANE_LABEL_SIZE, ID_PANE_CURSOR, ID_PANE_READ_ONLY};
// The panes the bar draws itself, in the order they are switched over.
constexpr UINT kOwnerDrawn[] = {ID_PANE_PRINTER, ID_PANE_LABEL_SIZE, ID_PANE_CURSOR, ID_PANE_DPI};
// Colour of the size and cursor panes; the DPI and printer panes are drawn black.
constexpr COLORREF kPaneTextColour = RGB(4, 3, 1);
constexpr int kMinimumHeight = 24;

// Output longer than 127 characters is cut off by snprintf.
std::string Printf(const char* format, double a, double b) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// A word of a pane in the interface language (the English word as it stands).
std::string Word(const char* english) { return TranslateUiString(english).GetData(); }

// A pane's text holding words of the interface language, which are in its
// code page, not the system's: drawn as UTF-16.
void DrawUiText(HDC dc, const std::string& text, RECT box, UINT format) {
  const std::u16string wide = UiTextToWide(text.c_str(), static_cast<int>(text.size()));
  ::DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &box, format);
}

}  // namespace

BEGIN_MESSAGE_MAP(CLabelStatusBar, CStatusBar)
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

BOOL CLabelStatusBar::CreatePanes(CWnd* parent) {
  if (!Create(parent, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP, IDW_STATUS_BAR)) return FALSE;
  // Double clicks reach the bar only when its class asks for them.
  ::SetClassLongPtrA(m_hWnd, GCL_STYLE, ::GetClassLongPtrA(m_hWnd, GCL_STYLE) | CS_DBLCLKS);
  if (!SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)))) return FALSE;
  UINT id = 0, style = 0;
  int width = 0;
  const int sizeIndex = CommandToIndex(ID_PANE_LABEL_SIZE);
  GetPaneInfo(sizeIndex, id, style, width);
  // The label size pane takes up the spare width of the bar.
  SetPaneInfo(sizeIndex, id, style | SBPS_STRETCH, width);
  // Owner-drawn panes are painted through DrawItem, not from their pane text.
  for (const UINT paneId : kOwnerDrawn) {
    const int index = CommandToIndex(paneId);
    GetPaneInfo(index, id, style, width);
    SetPaneInfo(index, id, style | SBPS_OWNERDRAW, width);
  }
  SetPaneText(CommandToIndex(ID_PANE_READ_ONLY), "");
  return TRUE;
}

// A negative unit other than kHideCursor leaves m_unit as it was.
void CLabelStatusBar::StoreUnit(int unit) {
  if (unit >= 0 || unit == kHideCursor) m_unit = unit;
}

// Only the pane's rectangle from SB_GETRECT is invalidated; with now it is painted at once,
// otherwise at the next paint. Nothing is done before the window exists.
void CLabelStatusBar::InvalidatePane(UINT id, bool now) {
  if (!m_hWnd) return;
  RECT r{};
  SendMessage(SB_GETRECT, static_cast<WPARAM>(CommandToIndex(id)), reinterpret_cast<LPARAM>(&r));
  ::InvalidateRect(m_hWnd, &r, TRUE);
  if (now) ::UpdateWindow(m_hWnd);
}

void CLabelStatusBar::SetDpiText(const char* text) {
  m_dpiText = text ? text : "";
  // DPI and printer changes paint at once; the size and cursor panes wait for the next paint.
  InvalidatePane(ID_PANE_DPI, true);
}

void CLabelStatusBar::SetPrinterText(const char* name) {
  m_printerText = name ? name : "";
  InvalidatePane(ID_PANE_PRINTER, true);
}

void CLabelStatusBar::SetLabelSize(int width, int height, int unit) {
  StoreUnit(unit);
  m_showsLayout = true;
  ConvertLayoutUnits(width, height, unit, &m_labelWidth, &m_labelHeight);
  InvalidatePane(ID_PANE_LABEL_SIZE, false);
}

void CLabelStatusBar::SetCursorPos(double x, double y, int unit) {
  StoreUnit(unit);
  // The same input reads 25.4 mm or 1.00 inch for 1000.
  const auto convert = [this](double v) { return m_unit == kPaneUnitMm ? v * 0.0254 : v / 1000; };
  // A value of -1 or less leaves that coordinate as it was, so one axis can change alone.
  if (x > -1) m_cursorX = convert(x);
  if (y > -1) m_cursorY = convert(y);
  InvalidatePane(ID_PANE_CURSOR, false);
}

void CLabelStatusBar::SetReadOnly(bool readOnly) {
  CString text;
  // When not read-only the text stays empty, which clears the pane.
  if (readOnly) text.LoadString(IDS_READ_ONLY);
  SetPaneText(CommandToIndex(ID_PANE_READ_ONLY), text);
  if (m_hWnd) ::UpdateWindow(m_hWnd);
}

void CLabelStatusBar::ClearLayoutPanes() {
  m_showsLayout = false;
  m_dpiText = "";
  m_printerText = "";
  SetReadOnly(false);
  // The whole bar is repainted, not only the changed panes.
  if (m_hWnd) Invalidate(TRUE);
}

std::string CLabelStatusBar::LabelSizeText() const {
  if (!m_showsLayout) return {};
  // Millimetres get one decimal, inches two: 101.6 by 50.8 mm gives "   101.6(W) x 50.8(H)" after
  // the translated label.
  return Word("Label Size:") + (m_unit == kPaneUnitMm ? Printf("   %.01f(W) x %.01f(H)", m_labelWidth, m_labelHeight)
                                                      : Printf("   %.02f(W) x %.02f(H)", m_labelWidth, m_labelHeight));
}

std::string CLabelStatusBar::CursorText() const {
  // Nothing is shown without a layout, with a coordinate at -1 or below, or with a unit below -99.
  if (!m_showsLayout || m_cursorX <= -1 || m_cursorY <= -1 || m_unit < -99) return {};
  return m_unit == kPaneUnitMm ? Printf("%.01f, %.01f    (", m_cursorX, m_cursorY) + Word("mm") + ")"
                               : Printf("%.02f, %.02f    (", m_cursorX, m_cursorY) + Word("inch") + ")";
}

void CLabelStatusBar::DrawItem(LPDRAWITEMSTRUCT dis) {
  // itemID is the pane's index; indexes past the table are ignored.
  if (!dis || dis->itemID >= std::size(kIndicators)) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  const CRect r(dis->rcItem);
  // A transparent background draws the text over the bar; the mode and colour are restored at the
  // end.
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColour = dc->GetTextColor();
  CRect text(r);
  switch (kIndicators[dis->itemID]) {
    case ID_PANE_DPI:
    case ID_PANE_PRINTER: {
      const AString& s = kIndicators[dis->itemID] == ID_PANE_DPI ? m_dpiText : m_printerText;
      // An empty DPI or printer text draws nothing.
      if (!s.IsEmpty()) {
        dc->SetTextColor(RGB(0, 0, 0));
        text.left += 2;
        dc->DrawText(s.GetData(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
      break;
    }
    case ID_PANE_LABEL_SIZE: {
      dc->SetTextColor(kPaneTextColour);
      text.left += 3;
      const std::string s = LabelSizeText();
      // Drawn through DrawUiText because the text holds translated words.
      if (!s.empty()) DrawUiText(dis->hDC, s, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      break;
    }
    case ID_PANE_CURSOR: {
      const std::string s = CursorText();
      if (!s.empty()) {
        dc->SetTextColor(kPaneTextColour);
        DrawUiText(dis->hDC, s, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
      break;
    }
    default:
      break;
  }
  dc->SetTextColor(oldColour);
  dc->SetBkMode(oldMode);
}

CSize CLabelStatusBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  CSize size = CStatusBar::CalcFixedLayout(stretch, horizontal);
  // Only a horizontal bar is raised to kMinimumHeight.
  if (horizontal) size.cy = std::max<int>(size.cy, kMinimumHeight);
  return size;
}

void CLabelStatusBar::OnLButtonDblClk(UINT flags, CPoint point) {
  // The bar's own handling runs first.
  Default();
  // Reader mode offers no resolution or printer choice.
  if (ReaderMode()) return;
  for (const UINT id : {ID_PANE_DPI, ID_PANE_PRINTER}) {
    RECT r{};
    SendMessage(SB_GETRECT, static_cast<WPARAM>(CommandToIndex(id)), reinterpret_cast<LPARAM>(&r));
    if (::PtInRect(&r, point)) {
      // Posted, not sent, so the command runs after the click has been handled. point and the pane
      // rectangle are both in the bar's client coordinates.
      if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, ID_SET_TARGET_DPI, 0);
      return;
    }
  }
  (void)flags;
}
