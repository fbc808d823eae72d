/*
 * Skins a dialog that is not derived from the skinned bases by replacing its window procedure.
 * SkinPlainDialog allocates a PlainSkin holding the skin and the replaced procedure, stores a
 * pointer to it in a window property, swaps in SkinnedDialogProc and attaches the skin. On every
 * message SkinnedDialogProc looks the record up through that property, routes painting, caption
 * and hit-test messages into the skin, and passes the rest to the saved procedure. The record
 * lives until WM_NCDESTROY, where the old procedure is restored and the record freed.
 * PlainDialogSkin reads the same property.
 */
#include "ui/plain_dialog_skin.h"

#include <memory>

namespace {

// The property under which the PlainSkin pointer sits; a window that has it counts as already
// skinned.
constexpr const char* kSkinProperty = "TavPlainDialogSkin";

struct PlainSkin {
  CDialogSkin skin;
  // The procedure that was in place before SkinnedDialogProc; every message the skin does not
  // consume goes on to it.
  WNDPROC previous = nullptr;
};

PlainSkin* SkinOfWindow(HWND dialog) { return static_cast<PlainSkin*>(::GetPropA(dialog, kSkinProperty)); }

// Casting each half of lParam through short keeps negative coordinates, so x = -10 comes out as
// -10 and not 65526.
CPoint PointOf(LPARAM lParam) {
  return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

LRESULT SkinnedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PlainSkin* plain = SkinOfWindow(dialog);
  // Messages that arrive before the property is set or after it is removed find no record and get
  // the default window procedure.
  if (!plain) return ::DefWindowProcA(dialog, message, wParam, lParam);
  const WNDPROC previous = plain->previous;
  CDialogSkin& skin = plain->skin;
  // The fallback handed to the skin's handlers, so that they can run the dialog's own handling
  // when they choose to.
  const auto byDefault = [&] { return ::CallWindowProcA(previous, dialog, message, wParam, lParam); };
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = ::BeginPaint(dialog, &ps);
      skin.Paint(dc);
      ::EndPaint(dialog, &ps);
      return 0;
    }
    case WM_NCPAINT:
      return skin.HandleNcPaint(byDefault);
    case WM_NCACTIVATE:
      return skin.HandleNcActivate(wParam, byDefault);
    case WM_NCLBUTTONDOWN:
      return skin.HandleNcButtonDown(PointOf(lParam), byDefault);
    case WM_LBUTTONUP:
      return skin.HandleButtonUp(PointOf(lParam), byDefault);
    case WM_NCHITTEST:
      return skin.HandleNcHitTest(PointOf(lParam), byDefault);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // The skin's key handling needs a MSG, so one is rebuilt from the parameters. Its result is
      // ignored and the key still reaches the saved procedure below.
      MSG msg{dialog, message, wParam, lParam, 0, {0, 0}};
      skin.PreTranslateMessage(&msg);
      break;
    }
    case WM_NCDESTROY: {
      // The skin goes with the window: the controls get their procedures
      // back, the dialog its own.
      std::unique_ptr<PlainSkin> owned(plain);
      ::RemovePropA(dialog, kSkinProperty);
      ::SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      // Detach runs after the procedure is restored, while owned still keeps the record alive; the
      // record is freed when the block returns.
      owned->skin.Detach();
      return ::CallWindowProcA(previous, dialog, message, wParam, lParam);
    }
    default:
      break;
  }
  return ::CallWindowProcA(previous, dialog, message, wParam, lParam);
}

}  // namespace

int SkinPlainDialog(HWND dialog) {
  // Null windows, destroyed windows and windows that are already skinned get 0, so a second call
  // never wraps the procedure twice.
  if (!dialog || !::IsWindow(dialog) || SkinOfWindow(dialog)) return 0;
  CWnd* owner = CWnd::FromHandle(dialog);
  auto plain = std::make_unique<PlainSkin>();
  // The property is set before the procedure is swapped, so SkinnedDialogProc finds the record
  // from its first message; on failure the unique_ptr frees the record.
  if (!::SetPropA(dialog, kSkinProperty, plain.get())) return 0;
  plain->previous = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinnedDialogProc)));
  // The second argument, which the skinned bases fill with their template id, is -1 here.
  plain->skin.Attach(owner, -1);
  // Ownership passes to the window; the record is deleted at WM_NCDESTROY.
  plain.release();
  // The skin's drawing follows the first paint, as in the skinned bases.
  ::InvalidateRect(dialog, nullptr, TRUE);
  return 1;
}

CDialogSkin* PlainDialogSkin(HWND dialog) {
  PlainSkin* plain = dialog ? SkinOfWindow(dialog) : nullptr;
  return plain ? &plain->skin : nullptr;
}
