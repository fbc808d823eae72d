// Skinned statics, check boxes, radio buttons and push buttons.
#include "ui/skin_ctrl.h"

#include <algorithm>
#include <strings.h>

#include "ui/ui_language.h"
#include "ui/ui_text_draw.h"
#include "foundation/codepage/codepage.h"

namespace {

// Statics whose text the program changes while the dialog runs: they read it
// again at every paint.
bool RereadsText(int id) { return id == 1052 || id == 1053; }
// Only statics consult this in PaintCaptionControl, so a button with id 1 keeps the system text
// colour.
bool IsBlueCaption(int id) { return RereadsText(id) || id == 1 || id == 2 || id == 6 || id == 7; }

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Draws a one-pixel frame in the given colour; the brush is created and deleted on each call.
void FrameWithColour(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSkinCtrl, CButton)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_SKIN_GETCHECK, OnGetCheck)
ON_MESSAGE(WM_SKIN_SETCHECK, OnSetCheck)
ON_MESSAGE(WM_GETDLGCODE, OnDlgCode)
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

bool CSkinCtrl::SubclassControl(HWND window) {
  // A window already wrapped by a permanent framework object is refused before anything is read or
  // changed.
  if (!window || CWnd::FromHandlePermanent(window)) return false;
  char className[81] = {};
  GetClassNameA(window, className, sizeof className);
  isStatic_ = strcasecmp(className, "Static") == 0;
  char text[257] = {};
  GetWindowTextA(window, text, sizeof text);
  // The caption is read and translated before subclassing, from at most 256 characters of the
  // window text.
  caption_ = TranslateUiString(text);
  if (!SubclassWindow(window)) return false;
  // Three-state boxes (5, 6) are check boxes too: drawn as push buttons they
  // would lose their box.
  const UINT type = GetStyle() & 0xFF;
  if (isStatic_) {
    kind_ = Kind::kStatic;
  } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE) {
    kind_ = Kind::kCheck;
  } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
    kind_ = Kind::kRadio;
  } else {
    kind_ = Kind::kPush;
  }
  // Only push buttons go through DrawPushButton; statics, check boxes and radio buttons go through
  // PaintCaptionControl.
  selfDrawn_ = kind_ == Kind::kPush;
  mousePressed_ = false;
  mouseInside_ = false;
  // The system must never draw the untranslated text of a box.
  if (IsCheckOrRadio()) ::SetWindowTextA(window, "");
  return true;
}

// Used by DrawPushButton to ask for the default button; it falls back to the owner when no window
// was set.
CWnd* CSkinCtrl::NotifyWindow() const { return notify_ ? notify_ : GetOwner(); }

// With notify set, the owner gets BN_CLICKED and the partner is left alone. Without it, a changed
// state is sent to the partner inverted. Example: A holds 1 and gets SetCheck(0,0), so B gets
// SETCHECK(1,0). If B was 0, it changes and sends SETCHECK(0,0) back to A. A already holds 0, so
// the exchange stops there.
int CSkinCtrl::SetCheck(int state, int notify) {
  const int old = checked_;
  checked_ = state;
  if (notify) {
    if (CWnd* owner = GetOwner()) {
      owner->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    }
  } else if (partner_ && old != state) {
    // Only a change goes on to the partner, so the pair settles after one
    // exchange instead of calling each other for ever.
    ::SendMessageA(partner_, WM_SKIN_SETCHECK, state ? 0 : 1, 0);
  }
  Repaint();
  return old;
}

LRESULT CSkinCtrl::OnGetCheck(WPARAM, LPARAM) { return checked_; }
LRESULT CSkinCtrl::OnSetCheck(WPARAM state, LPARAM notify) {
  return SetCheck(static_cast<int>(state), static_cast<int>(notify));
}

// Returning TRUE without erasing leaves all background filling to the paint handlers.
BOOL CSkinCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinCtrl::OnPaint() {
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  if (selfDrawn_) {
    ButtonState state;
    state.focus = ::GetFocus() == m_hWnd;
    // The button is drawn pressed only while it is held and the pointer is still over it, so
    // dragging off shows it raised.
    state.pressed = mousePressed_ && mouseInside_;
    state.disabled = !IsWindowEnabled();
    DrawPushButton(dc, client, state);
  } else {
    PaintCaptionControl(dc);
  }
}

void CSkinCtrl::PaintCaptionControl(HDC dc) {
  RECT client;
  GetClientRect(&client);
  RECT fill = client;
  // The fill reaches 2 pixels past the client rectangle on every side.
  InflateRect(&fill, 2, 2);
  FillRect(dc, &fill, GetSysColorBrush(COLOR_BTNFACE));

  const int height = client.bottom - client.top;
  int boxSide = 0;
  if (IsCheckOrRadio()) {
    // The box side is the smaller of 10 points in device pixels and the system check size. At 96
    // dpi, 96*10/72 gives 13 pixels, so a 15-pixel check metric still yields a 13-pixel box.
    boxSide = std::min(GetDeviceCaps(dc, LOGPIXELSY) * 10 / 72, GetSystemMetrics(SM_CXMENUCHECK));
    // The box is centred vertically and clamped to 0 when the control is shorter than the box.
    RECT box{0, std::max(0, (height - boxSide) / 2), 0, 0};
    box.right = box.left + boxSide;
    box.bottom = box.top + boxSide;
    UINT state = kind_ == Kind::kRadio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    // The box state comes from the system button's own check state, not from checked_.
    if (SendMessage(BM_GETCHECK) != 0) state |= DFCS_CHECKED;
    if (!IsWindowEnabled()) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);
  }

  const int id = GetDlgCtrlID();
  // Only statics 1052 and 1053 reread their text. A nonempty text replaces the caption, translated
  // unless the interface is English; an empty one keeps the old caption.
  if (isStatic_ && RereadsText(id)) {
    char text[1024] = {};
    GetWindowTextA(m_hWnd, text, sizeof text);
    if (*text) caption_ = IsEnglishUi() ? AString(text) : TranslateUiString(text);
  }

  UiTextScope scope(dc, UiFont());
  const SIZE extent = MeasureUiText(dc, caption_);
  int x = 0;
  int y = 0;
  if (isStatic_) {
    if (GetStyle() & SS_RIGHT) x = std::max<int>(0, client.right - extent.cx - 2);
  } else {
    y = std::max<int>(0, (height - extent.cy) / 2);
    // Box controls start their text one and a half box widths in, for example 13 + 6 = 19 pixels.
    // Statics have boxSide 0 and start at 0, or are right-aligned with 2 pixels to spare.
    x = boxSide + boxSide / 2;
  }
  // Kept for CaptionRect: the text width plus 2, cut 1 pixel short of the client edge, and at
  // least 16 pixels high.
  captionRect_ = RECT{x, y, std::min<int>(x + extent.cx + 2, client.right - 1), y + std::max<int>(extent.cy, 16)};
  COLORREF colour = isStatic_ && IsBlueCaption(id) ? kBlue : GetSysColor(COLOR_BTNTEXT);
  // Disabled grey overrides the blue.
  if (!IsWindowEnabled()) colour = GetSysColor(COLOR_GRAYTEXT);
  SetTextColor(dc, colour);
  DrawUiText(dc, x, y, caption_);
  if (IsCheckOrRadio() && ::GetFocus() == m_hWnd) {
    RECT focus = captionRect_;
    // The focus mark grows by one pixel on the left, top and right; its bottom stays on the
    // caption rectangle's.
    focus.left -= 1;
    focus.top -= 1;
    focus.right += 1;
    ::DrawFocusRect(dc, &focus);
  }
}

void CSkinCtrl::DrawPushButton(HDC dc, const RECT& client, const ButtonState& state) {
  RECT face = client;
  if (CWnd* notify = NotifyWindow()) {
    // WM_USER asks the notify window for its default button, and only the low bytes of the ids are
    // compared. A match draws a black frame and shrinks the face by one pixel.
    const LRESULT defaultId = notify->SendMessage(WM_USER);
    if ((defaultId & 0xFF) == (GetDlgCtrlID() & 0xFF)) {
      FrameWithColour(dc, client, kBlack);
      InflateRect(&face, -1, -1);
    }
  }
  // A paired button is drawn flat, pushed while checked_ is set and framed in blue, so its frame
  // ignores the mouse press.
  if (partner_) {
    UINT look = DFCS_BUTTONPUSH | DFCS_FLAT;
    if (checked_) look |= DFCS_PUSHED | DFCS_CHECKED;
    DrawFrameControl(dc, &face, DFC_BUTTON, look);
    FrameWithColour(dc, face, kBlue);
    if (checked_) {
      // The bitmap is loaded and freed on each paint; if it fails to load, the button is drawn
      // without it. It is centred vertically and placed a third of its own width in from the
      // face's left edge.
      if (HBITMAP glyph = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_SKIN_PAIR_CHECK))) {
        BITMAP info{};
        GetObjectA(glyph, sizeof info, &info);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, glyph);
        const int top = face.top + (face.bottom - face.top - info.bmHeight) / 2;
        BitBlt(dc, face.left + info.bmWidth / 3, top, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(glyph);
      }
    }
  } else {
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (state.pressed ? DFCS_PUSHED : 0));
  }

  UiTextScope scope(dc, UiFont());
  const SIZE extent = MeasureUiText(dc, caption_);
  // A pressed button shifts its text one pixel right and one pixel down.
  const int offset = state.pressed ? 1 : 0;
  const int x = std::max<int>(0, face.left + (face.right - face.left - extent.cx) / 2) + offset;
  const int y = std::max<int>(0, face.top + (face.bottom - face.top - extent.cy) / 2) + offset;
  SetTextColor(dc, GetSysColor(state.disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  DrawUiText(dc, x, y, caption_);
  captionRect_ = RECT{x, y, x + extent.cx, y + extent.cy};

  if (state.focus && !state.disabled) {
    RECT focus = client;
    const int side = std::min(client.right - client.left, client.bottom - client.top);
    // The inset is 3 pixels, or a quarter of the shorter side when that side is under 16. A
    // 12-pixel-high button gives 3, and an 8-pixel-high one gives 2.
    const int inset = side < 16 ? side / 4 : 3;
    InflateRect(&focus, -inset, -inset);
    ::DrawFocusRect(dc, &focus);
  }
}

void CSkinCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
  ButtonState state;
  // The same drawing on the owner-draw path; the state comes from the draw-item structure instead
  // of the mouse fields.
  state.focus = dis->itemAction == ODA_FOCUS || (dis->itemState & ODS_FOCUS);
  state.pressed = (dis->itemState & ODS_SELECTED) != 0;
  state.disabled = (dis->itemState & ODS_DISABLED) != 0;
  DrawPushButton(dis->hDC, dis->rcItem, state);
}

void CSkinCtrl::OnLButtonDown(UINT, CPoint) {
  // Default runs first, so the system's button handling sees the press before the flags change.
  Default();
  mousePressed_ = true;
  mouseInside_ = true;
  Repaint();
}

void CSkinCtrl::OnLButtonUp(UINT, CPoint) {
  // A release over a paired button sets checked_ directly and sends the partner 0 with notify. The
  // partner's owner then hears a click carrying the partner's id.
  if (partner_ && mousePressed_ && mouseInside_) {
    checked_ = 1;
    ::SendMessageA(partner_, WM_SKIN_SETCHECK, 0, 1);
  }
  Default();
  mousePressed_ = false;
  Repaint();
}

void CSkinCtrl::OnMouseMove(UINT, CPoint point) {
  Default();
  // Tracking happens only while the button is pressed, and a repaint happens only when the pointer
  // crosses the client edge.
  if (!mousePressed_) return;
  RECT client;
  GetClientRect(&client);
  const bool inside = PtInRect(&client, point) != 0;
  if (inside != mouseInside_) {
    mouseInside_ = inside;
    Repaint();
  }
}

void CSkinCtrl::OnKeyDown(UINT ch, UINT, UINT) {
  // Keys the control claims stop here. Other keys of a plain self-drawn push button are dropped
  // without reaching the system.
  if (HandleKey(static_cast<int>(ch))) return;
  if (Swallows()) return;
  Default();
  Repaint();
}

void CSkinCtrl::OnKeyUp(UINT, UINT, UINT) {
  if (Swallows()) return;
  Default();
  Repaint();
}

void CSkinCtrl::OnKillFocus(CWnd*) {
  // Losing the focus is likewise kept from the system for plain self-drawn push buttons.
  if (Swallows()) return;
  Default();
  Repaint();
}

void CSkinCtrl::OnSetFocus(CWnd*) {
  Default();
  Repaint();
}

bool CSkinCtrl::HandlesKey(int key) const {
  if (partner_) {
    const bool toPartner = placeInPair_ == 0 ? (key == VK_LEFT || key == VK_UP) : (key == VK_RIGHT || key == VK_DOWN);
    return toPartner || key == VK_SPACE;
  }
  // Unpaired, only self-drawn push buttons claim Return and Space; statics, check boxes and radio
  // buttons claim nothing.
  return selfDrawn_ && (key == VK_RETURN || key == VK_SPACE);
}

bool CSkinCtrl::HandleKey(int key) {
  if (!HandlesKey(key)) return false;
  if (partner_) {
    // Space checks this button and sends the partner 0 without notify. If the partner changes, it
    // sends 1 back, which finds this button already checked and stops.
    if (key == VK_SPACE) {
      checked_ = 1;
      ::SendMessageA(partner_, WM_SKIN_SETCHECK, 0, 0);
      ::InvalidateRect(partner_, nullptr, FALSE);
      Repaint();
    } else {
      ::SendMessageA(partner_, WM_SKIN_SETCHECK, 1, 0);
      ::SetFocus(partner_);
    }
    // An arrow sends the partner 1 and moves the focus to it. The partner's change comes back here
    // as 0, and this button's change returns to a partner that already holds 1, which ends the
    // exchange. Both branches consume the key.
    return true;
  }
  // Return or Space on a plain push button becomes BN_CLICKED sent to the owner, as a click would.
  if (CWnd* owner = GetOwner()) {
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
  }
  return true;
}

// The dialog manager asks before it uses a key itself: the keys the control
// handles come to it as WM_KEYDOWN.
LRESULT CSkinCtrl::OnDlgCode(WPARAM, LPARAM lParam) {
  LRESULT code = Default();
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  // DLGC_WANTMESSAGE is added only for key-downs that HandlesKey claims; all other keys keep the
  // system's code.
  if (msg && msg->message == WM_KEYDOWN && HandlesKey(static_cast<int>(msg->wParam))) code |= DLGC_WANTMESSAGE;
  return code;
}

BOOL CSkinCtrl::PreTranslateMessage(MSG* msg) {
  // Claimed keys are handled here, ahead of the base translation, and the message is consumed.
  if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd && HandleKey(static_cast<int>(msg->wParam))) return TRUE;
  return CButton::PreTranslateMessage(msg);
}

// A static's text set after it was skinned (a dialog filling in a value)
// becomes its caption, translated as at skinning; buttons take their
// captions through the skin.
LRESULT CSkinCtrl::OnSetText(WPARAM, LPARAM) {
  const LRESULT result = Default();
  if (!isStatic_) return result;
  // The text is read back as UTF-16, up to 1023 characters, and converted to the interface code
  // page before translation.
  char16_t wide[1024] = {};
  const int n = ::GetWindowTextW(m_hWnd, reinterpret_cast<LPWSTR>(wide), 1024);
  AString text;
  if (n > 0) {
    // n wide characters are 2n bytes.
    AString in(n * 2, reinterpret_cast<const char*>(wide));
    in.SetWide(true);
    WideToMultiByte(in, &text, UiCodePage());
  }
  // An empty text clears the caption.
  caption_ = IsEnglishUi() ? text : TranslateUiString(text.GetData());
  Invalidate(TRUE);
  return result;
}
