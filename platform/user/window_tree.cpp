// The window tree: parents, owners, children in Z order, and the calls that
// walk it (GetWindow, GetParent, EnumWindows, FindWindow...).
#include <algorithm>

#include "platform/display/display.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {
bool IsTopmost(const Window* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; }
}  // namespace

// Inserts the window into the parent's children, which are kept in Z order with the front as the
// top. It sets the parent pointer but does not unlink the window from an earlier parent, so
// callers unlink first, as SetParent does. For HWND_TOP or HWND_TOPMOST under a desktop parent, a
// non-topmost window goes at the first non-topmost slot: with children [T1, T2, A], where the T
// windows are topmost, a new window C gives [T1, T2, C, A].
void LinkWindow(Window& window, Window& parent, HWND insertAfter) {
  auto& list = parent.children;
  window.parent = &parent;
  // This is found before any insertion and is used by at most one insert. It is end() when every
  // child is topmost.
  auto firstNonTopmost = std::find_if(list.begin(), list.end(), [](Window* w) { return !IsTopmost(w); });
  if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
    // Topmost windows stay above the others.
    list.insert(IsTopmost(&window) || parent.desktop == false ? list.begin() : firstNonTopmost, &window);
  } else if (insertAfter == HWND_BOTTOM || insertAfter == HWND_NOTOPMOST) {
    // HWND_NOTOPMOST puts the window at the top of the non-topmost band, and HWND_BOTTOM puts it
    // at the very end.
    if (insertAfter == HWND_NOTOPMOST) list.insert(firstNonTopmost, &window);
    else list.push_back(&window);
  } else {
    auto it = std::find_if(list.begin(), list.end(), [&](Window* w) { return w->handle == insertAfter; });
    // A handle that is not among the children puts the window at the bottom.
    list.insert(it == list.end() ? list.end() : it + 1, &window);
  }
}

// Does nothing for a window without a parent. It removes every copy of the pointer from the list,
// and the window's own children stay attached to it.
void UnlinkWindow(Window& window) {
  if (!window.parent) return;
  auto& list = window.parent->children;
  list.erase(std::remove(list.begin(), list.end(), &window), list.end());
  window.parent = nullptr;
}

// The check is strict: a window is not its own descendant. Because it walks every parent, a
// desktop that the chain reaches counts as an ancestor.
bool IsDescendant(const Window& ancestor, const Window& window) {
  for (const Window* w = window.parent; w; w = w->parent)
    if (w == &ancestor) return true;
  return false;
}

// Climbs until the parent is the desktop or null. A top-level window, or one without a parent,
// returns itself.
Window* TopLevelOf(Window& window) {
  Window* w = &window;
  while (w->parent && !w->parent->desktop) w = w->parent;
  return w;
}

// Each rect is relative to its parent's client area, so the client left and top of the window and
// of each non-desktop ancestor are summed. A child with client left 12 inside a top-level window
// with client left 108 gives screen x 120.
POINT ClientOrigin(const Window& window) {
  POINT p{window.clientRect.left, window.clientRect.top};
  for (const Window* w = window.parent; w && !w->desktop; w = w->parent) {
    p.x += w->clientRect.left;
    p.y += w->clientRect.top;
  }
  return p;
}

// A top-level window's rect is already in screen coordinates. Any other window's rect is shifted
// by its parent's client origin.
RECT ScreenWindowRect(const Window& window) {
  RECT r = window.windowRect;
  if (window.parent && !window.parent->desktop) {
    const POINT o = ClientOrigin(*window.parent);
    OffsetRect(&r, o.x, o.y);
  }
  return r;
}

// Keeps the client size and moves the rect to the screen client origin.
RECT ScreenClientRect(const Window& window) {
  const POINT o = ClientOrigin(window);
  return RECT{o.x, o.y, o.x + window.clientRect.right - window.clientRect.left,
              o.y + window.clientRect.bottom - window.clientRect.top};
}

// Gives the window's frame position inside its top-level window's frame, which is {0,0} for a
// top-level window itself. A top-level window at screen x 100 with a child at screen x 130 gives x
// 30.
POINT SurfaceOffset(const Window& window) {
  const Window* top = &window;
  while (top->parent && !top->parent->desktop) top = top->parent;
  const RECT mine = ScreenWindowRect(window);
  return POINT{mine.left - top->windowRect.left, mine.top - top->windowRect.top};
}

// The window and each ancestor below the desktop must be visible. The desktop's own visibility is
// not looked at.
bool ReallyVisible(const Window& window) {
  for (const Window* w = &window; w && !w->desktop; w = w->parent)
    if (!w->Visible()) return false;
  return true;
}

// Takes a snapshot of the handles in Z order. EnumWindows takes the lock around this call.
std::vector<HWND> ChildHandles(const Window& parent) {
  std::vector<HWND> out;
  out.reserve(parent.children.size());
  for (const Window* c : parent.children) out.push_back(c->handle);
  return out;
}

}  // namespace user

using namespace user;

// The desktop is resized under the lock on every call, not only when it is first made.
HWND GetDesktopWindow() {
  EnsureSystemClasses();
  // The desktop is as large as the screen of the display in use, which may
  // have been chosen after the desktop window was made.
  const SIZE screen = display::Current().ScreenSize();
  Window& desktop = Desktop();
  {
    UserLock lock;
    desktop.windowRect = desktop.clientRect = RECT{0, 0, screen.cx, screen.cy};
  }
  return desktop.handle;
}

// The error is set only when no record is found. A record whose life is Dead returns FALSE without
// setting an error.
BOOL IsWindow(HWND window) {
  WindowPtr w = FindWinQuiet(window);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w && w->life != Life::Dead ? TRUE : FALSE;
}

HWND GetParent(HWND window) {
  WindowPtr w = FindWin(window);
  if (!w) return nullptr;
  UserLock lock;
  // A child returns its parent unless the parent is the desktop, a popup returns its owner, and
  // any other top-level window returns null.
  if (w->IsChild()) return w->parent && !w->parent->desktop ? w->parent->handle : nullptr;
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND GetAncestor(HWND window, UINT flags) {
  WindowPtr w = FindWin(window);
  if (!w) return nullptr;
  UserLock lock;
  // The desktop has no ancestor for any flag.
  if (w->desktop) return nullptr;
  switch (flags) {
    // Unlike GetParent, this returns the desktop's handle for a top-level window.
    case GA_PARENT: return w->parent ? w->parent->handle : nullptr;
    case GA_ROOT: return TopLevelOf(*w)->handle;
    case GA_ROOTOWNER: {
      HWND h = TopLevelOf(*w)->handle;
      // Starting from the root, each owner is looked up by handle. The walk stops at a window that
      // is gone or has no owner.
      for (;;) {
        WindowPtr cur = FindWinQuiet(h);
        if (!cur || !cur->owner) return h;
        h = cur->owner;
      }
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND GetWindow(HWND window, UINT command) {
  WindowPtr w = FindWin(window);
  if (!w) return nullptr;
  UserLock lock;
  switch (command) {
    case GW_CHILD: return w->children.empty() ? nullptr : w->children.front()->handle;
    case GW_OWNER: return w->owner;
    // Only top-level windows are searched, in Z order. For a disabled main window M that owns a
    // disabled dialog D, which in turn owns an enabled message box B, the search steps M to D to B
    // and returns B. The depth cap of 64 ends any longer chain with null.
    case GW_ENABLEDPOPUP: {
      // The shown, enabled window that w's owned windows lead to: the modal
      // dialog over a disabled owner, or the one over a disabled dialog of it.
      const Window* owner = w.get();
      for (int depth = 0; depth < 64; ++depth) {
        const Window* popup = nullptr;
        for (const Window* t : Desktop().children)
          if (t->owner == owner->handle && t->Visible() && t->life == Life::Alive) {
            popup = t;
            break;
          }
        if (!popup) return nullptr;
        if (!(popup->style & WS_DISABLED)) return popup->handle;
        owner = popup;
      }
      return nullptr;
    }
    default: break;
  }
  // The sibling commands need a parent list, so a window that is not linked returns null.
  if (!w->parent) return nullptr;
  const auto& list = w->parent->children;
  auto it = std::find(list.begin(), list.end(), w.get());
  if (it == list.end()) return nullptr;
  switch (command) {
    case GW_HWNDFIRST: return list.front()->handle;
    case GW_HWNDLAST: return list.back()->handle;
    case GW_HWNDNEXT: return it + 1 == list.end() ? nullptr : (*(it + 1))->handle;
    case GW_HWNDPREV: return it == list.begin() ? nullptr : (*(it - 1))->handle;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

// A null window means the desktop, so the result is the topmost top-level window. GetNextWindow
// passes any command through unchanged.
HWND GetTopWindow(HWND window) { return GetWindow(window ? window : GetDesktopWindow(), GW_CHILD); }
HWND GetNextWindow(HWND window, UINT command) { return GetWindow(window, command); }

BOOL IsChild(HWND parent, HWND window) {
  WindowPtr p = FindWinQuiet(parent);
  WindowPtr w = FindWinQuiet(window);
  if (!p || !w) return FALSE;
  UserLock lock;
  // The climb goes on only while the current window has the child style, so a popup ends the
  // search. The window itself never counts as its own child.
  for (const Window* cur = w.get(); cur && cur->IsChild(); cur = cur->parent)
    if (cur->parent == p.get()) return TRUE;
  return FALSE;
}

namespace {

// Enumerates handles gathered first, so a callback that destroys or creates
// windows does not disturb the walk; windows destroyed meanwhile are skipped.
BOOL EnumHandles(const std::vector<HWND>& handles, WNDENUMPROC callback, LPARAM param) {
  for (HWND h : handles) {
    if (!IsWindow(h)) continue;
    if (!callback(h, param)) return FALSE;
  }
  return TRUE;
}

// Walks depth first in Z order, so each child is followed by its whole subtree. Recursion depth
// equals the depth of the tree.
void GatherDescendants(const Window& parent, std::vector<HWND>& out) {
  for (const Window* c : parent.children) {
    out.push_back(c->handle);
    GatherDescendants(*c, out);
  }
}

// A null class or a null title matches any window. Titles are compared exactly, with case. A class
// given as an atom is compared with the class atom.
bool NameMatches(const Window& w, LPCWSTR className, LPCWSTR windowName) {
  if (className) {
    if (IsAtomArg(className)) {
      if (w.cls->atom != static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))) return false;
    } else {
      ClassPtr c = FindClass(className, w.instance);
      if (!c || c != w.cls) {
        // Same name, another module's class: still the class asked for by name.
        std::u16string a = w.cls->name, b = className;
        // Only a to z are folded, so "button" matches a class named "BUTTON" but other letters
        // must match exactly.
        auto up = [](std::u16string s) {
          for (auto& ch : s)
            if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - 32);
          return s;
        };
        if (up(a) != up(b)) return false;
      }
    }
  }
  return !windowName || w.text == windowName;
}

}  // namespace

// Only top-level windows are enumerated, in Z order. The callback runs without the lock held.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM param) {
  if (!callback) return Fail(ERROR_INVALID_PARAMETER);
  std::vector<HWND> handles;
  {
    UserLock lock;
    handles = ChildHandles(Desktop());
  }
  return EnumHandles(handles, callback, param);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM param) {
  if (!callback) return Fail(ERROR_INVALID_PARAMETER);
  // A null parent enumerates every window below the desktop, at all depths.
  WindowPtr p = parent ? FindWin(parent) : nullptr;
  if (parent && !p) return FALSE;
  std::vector<HWND> handles;
  {
    UserLock lock;
    GatherDescendants(p ? *p : Desktop(), handles);
  }
  return EnumHandles(handles, callback, param);
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM param) {
  if (!callback) return Fail(ERROR_INVALID_PARAMETER);
  std::vector<HWND> handles;
  {
    UserLock lock;
    // Only top-level windows of the thread are gathered, not their children.
    for (const Window* w : Desktop().children)
      if (w->thread == threadId) handles.push_back(w->handle);
  }
  return EnumHandles(handles, callback, param);
}

HWND FindWindowExW(HWND parent, HWND after, LPCWSTR className, LPCWSTR windowName) {
  WindowPtr p = parent ? FindWin(parent) : nullptr;
  if (parent && !p) return nullptr;
  UserLock lock;
  const Window& base = p ? *p : Desktop();
  // The search looks only at direct children, in Z order, starting after 'after'. If 'after' is
  // not one of the children, nothing matches and the call fails with ERROR_FILE_NOT_FOUND.
  bool started = after == nullptr;
  for (const Window* c : base.children) {
    if (!started) {
      started = c->handle == after;
      continue;
    }
    if (NameMatches(*c, className, windowName)) return c->handle;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  return FindWindowExW(nullptr, nullptr, className, windowName);
}

HWND FindWindowExA(HWND parent, HWND after, LPCSTR className, LPCSTR windowName) {
  // The wide copies live until the W call returns, so the pointers passed to it stay valid. An
  // atom is passed through unconverted, and a null argument stays null.
  const std::u16string c = className && !IsAtomArg(className) ? ToWide(className) : u"";
  const std::u16string n = windowName ? ToWide(windowName) : u"";
  LPCWSTR cw = !className ? nullptr : IsAtomArg(className) ? reinterpret_cast<LPCWSTR>(className) : c.c_str();
  return FindWindowExW(parent, after, cw, windowName ? n.c_str() : nullptr);
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  return FindWindowExA(nullptr, nullptr, className, windowName);
}

HWND GetDlgItem(HWND dialog, int id) {
  WindowPtr d = FindWin(dialog);
  if (!d) return nullptr;
  UserLock lock;
  // Only direct children with the child style are checked, and the first in Z order with the id
  // wins.
  for (const Window* c : d->children)
    if (c->IsChild() && static_cast<int>(c->id) == id) return c->handle;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  WindowPtr w = FindWin(window);
  if (!w) return 0;
  UserLock lock;
  return w->IsChild() ? static_cast<int>(w->id) : 0;
}

// The process id is always the current process's. For an unknown handle, 0 is returned and
// *processId is left untouched.
DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  WindowPtr w = FindWin(window);
  if (!w) return 0;
  if (processId) *processId = GetCurrentProcessId();
  UserLock lock;
  return w->thread;
}

HWND SetParent(HWND window, HWND newParent) {
  WindowPtr w = FindWin(window);
  if (!w) return nullptr;
  WindowPtr p = newParent ? FindWin(newParent) : nullptr;
  if (newParent && !p) return nullptr;
  HWND old = nullptr;
  {
    UserLock lock;
    Window& target = p ? *p : Desktop();
    // Making a window its own parent, or putting it under its own descendant, would make a cycle
    // in the tree. The desktop cannot be moved.
    if (w->desktop || &target == w.get() || IsDescendant(*w, target)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    // The old parent may be the desktop, whose handle is then returned.
    old = w->parent ? w->parent->handle : nullptr;
    // The screen rect is taken before relinking, while the old parent chain still holds. Moving to
    // the new parent's client coordinates keeps the window still on screen: a window at screen
    // (150, 80) under a new parent with client origin (100, 50) ends at (50, 30), and its client
    // rect moves by the same delta.
    const RECT screen = ScreenWindowRect(*w);
    UnlinkWindow(*w);
    LinkWindow(*w, target, HWND_TOP);
    // Keep the window where it is on the screen.
    RECT r = screen;
    if (!target.desktop) {
      const POINT o = ClientOrigin(target);
      OffsetRect(&r, -o.x, -o.y);
    }
    const int dx = r.left - w->windowRect.left, dy = r.top - w->windowRect.top;
    OffsetRect(&w->windowRect, dx, dy);
    OffsetRect(&w->clientRect, dx, dy);
    // A top-level window needs its own surface. A child's surface is dropped, since SurfaceOffset
    // places it on its top-level window.
    if (target.desktop) EnsureSurface(*w);
    else w->surface.reset();
  }
  // The window is invalidated after the lock is released.
  InvalidateRect(window, nullptr, TRUE);
  return old;
}
