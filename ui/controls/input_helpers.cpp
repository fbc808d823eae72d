/*
 * Free helpers for dialog controls, working on window handles or framework windows: spin-arrow
 * handlers for edits, selection by item data, drop-down widening, window text and point-to-pixel
 * conversion. CFocusReportEdit forwards its focus changes to its parent as private messages.
 */
#include "ui/controls/input_helpers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/window_helpers/length_spin.h"
#include "platform/gdi/gdi_owners.h"

namespace {

CString DialogItemText(CWnd* dialog, int id) {
  CString text;
  dialog->GetDlgItemText(id, text);
  return text;
}

}  // namespace

// The foundation's rule, on the framework's dialog object.
int SpinUnitEdit(int direction, int editId, double minimum, double maximum, int unit, CWnd* dialog, int steps) {
  // Passes the dialog's window handle, or null without a dialog, to the overload that takes a
  // handle.
  return SpinUnitEdit(direction, editId, minimum, maximum, unit, dialog ? dialog->m_hWnd : nullptr, steps);
}

int SpinIntEdit(int direction, int editId, int minimum, int maximum, CWnd* dialog) {
  // atoi reads 0 from text that is not a number. Widening to long long keeps value + 1 from
  // overflowing at the int maximum.
  const long long value = std::atoi(DialogItemText(dialog, editId));
  long long result;
  // Direction 0 raises the value and caps it at maximum; direction 1 lowers it and floors it at
  // minimum. For example, "5" with maximum 5 stays 5.
  if (direction == 0) {
    result = std::min<long long>(value + 1, maximum);
  } else if (direction == 1) {
    result = std::max<long long>(value - 1, minimum);
  } else {
    return 1;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%lld", result);
  dialog->SetDlgItemText(editId, text);
  return 1;
}

LRESULT SelectItemByData(HWND dialog, int controlId, DWORD_PTR value, bool combo) {
  const UINT count = combo ? CB_GETCOUNT : LB_GETCOUNT;
  const UINT getData = combo ? CB_GETITEMDATA : LB_GETITEMDATA;
  const UINT select = combo ? CB_SETCURSEL : LB_SETCURSEL;
  const int n = static_cast<int>(SendDlgItemMessageA(dialog, controlId, count, 0, 0));
  // found starts at 0, so a value no entry holds selects entry 0.
  int found = 0;
  for (int i = 0; i < n; ++i) {
    if (static_cast<DWORD_PTR>(SendDlgItemMessageA(dialog, controlId, getData, static_cast<WPARAM>(i), 0)) == value) {
      found = i;
      break;
    }
  }
  return SendDlgItemMessageA(dialog, controlId, select, static_cast<WPARAM>(found), 0);
}

void WidenDropDownToItems(HWND combo) {
  HDC dc = GetDC(combo);
  // The combo's own font is selected so widths match the list. The old font is restored before the
  // DC is released.
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0)));
  int widest = 0;
  const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // The buffer holds the text plus its terminator, then is cut to the copied count; an error
    // count gives an empty string.
    std::u16string item(static_cast<size_t>(std::max<LRESULT>(0, SendMessageW(combo, CB_GETLBTEXTLEN, i, 0))) + 1, u'\0');
    item.resize(static_cast<size_t>(
        std::max<LRESULT>(0, SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data())))));
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(item.c_str()), static_cast<int>(item.size()), &size);
    widest = std::max<int>(widest, size.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(combo, dc);
  // The item's margins and the list's scroll bar.
  const int needed = widest + 8 + GetSystemMetrics(SM_CXVSCROLL);
  RECT box{};
  GetWindowRect(combo, &box);
  // The list is only ever widened.
  if (needed > box.right - box.left) SendMessageW(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(needed), 0);
}

void GetWindowString(HWND window, AString* text) {
  const int length = GetWindowTextLengthA(window);
  AString result;
  if (length > 0) {
    char* buffer = result.GetBuffer(length + 1);
    const int got = GetWindowTextA(window, buffer, length + 1);
    result.ReleaseBuffer(std::max(got, 0));
  }
  *text = result;
}

int ScreenPixelsPerInch() {
  // The static is set on the first call only. It falls back to 96 without a screen DC or with a
  // zero reading.
  static const int dpi = [] {
    WindowDc screen(nullptr);
    const int value = screen ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
    return value > 0 ? value : 96;
  }();
  return dpi;
}

// MulDiv rounds. For example, 12 points at 96 pixels per inch give 16 pixels.
int PointsToPixels(int points, int pixelsPerInch) { return MulDiv(points, pixelsPerInch, 72); }

int PointsToScreenPixels(int points) { return PointsToPixels(points, ScreenPixelsPerInch()); }

BEGIN_MESSAGE_MAP(CFocusReportEdit, CEdit)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CFocusReportEdit::OnSetFocus(CWnd* old) {
  CEdit::OnSetFocus(old);
  // The report follows the edit's own handling. It carries the control id and the window; without
  // a parent nothing is sent.
  Report(kMsgEditFocusGained);
}

void CFocusReportEdit::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  Report(kMsgEditFocusLost);
}

void CFocusReportEdit::Report(UINT message) {
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return;
  ::SendMessageA(parent, message, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(m_hWnd));
}
