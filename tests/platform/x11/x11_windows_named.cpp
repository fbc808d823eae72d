// Windows found by title on a test's X server, read in this process: a
// tool started for each look costs far more than the look, and tests look
// many times while they wait for a window.
#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/x11/x11_server.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

namespace x11test {
namespace {

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// A window's title: _NET_WM_NAME (UTF-8), else WM_NAME.
std::string TitleOf(Display* x, Window w, Atom netWmName, Atom utf8) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(x, w, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data && format == 8) {
    title.assign(reinterpret_cast<const char*>(data), count);
  } else {
    char* name = nullptr;
    if (XFetchName(x, w, &name) && name) title = name;
    if (name) XFree(name);
  }
  if (data) XFree(data);
  return title;
}

// A window's class (WM_CLASS's second part), as `xdotool search --class` matches it.
std::string ClassOf(Display* x, Window w) {
  XClassHint hint{};
  if (!XGetClassHint(x, w, &hint)) return {};
  std::string c = hint.res_class ? hint.res_class : "";
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return c;
}

struct Search {
  Display* x;
  const std::regex& pattern;
  bool onlyVisible;
  bool byClass;
  Atom netWmName, utf8;
  std::vector<unsigned long> found;

  bool Matches(Window w) {
    if (onlyVisible) {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(x, w, &a) || a.map_state != IsViewable) return false;
    }
    return std::regex_search(byClass ? ClassOf(x, w) : TitleOf(x, w, netWmName, utf8), pattern);
  }
  // Each level's windows before their children's, bottom to top, as xdotool goes.
  void Under(Window parent, int depth) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, parent, &root, &up, &children, &count)) return;
    const std::vector<Window> list(children, children + count);
    if (children) XFree(children);
    for (Window c : list)
      if (Matches(c)) found.push_back(c);
    if (depth < 8)
      for (Window c : list) Under(c, depth + 1);
  }
};

}  // namespace

std::string Server::WindowName(unsigned long window) const {
  Display* x = XOpenDisplay(name_.c_str());
  if (!x) return {};
  const auto previous = XSetErrorHandler(IgnoreErrors);
  std::string title =
      window ? TitleOf(x, window, XInternAtom(x, "_NET_WM_NAME", False), XInternAtom(x, "UTF8_STRING", False)) : "";
  XSync(x, False);
  XCloseDisplay(x);
  XSetErrorHandler(previous);
  return title;
}

namespace {

std::vector<unsigned long> Find(const std::string& display, const std::string& pattern, bool onlyVisible,
                                bool byClass) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return {};
  // Windows may go while they are looked at.
  const auto previous = XSetErrorHandler(IgnoreErrors);
  const std::regex compiled(pattern, std::regex::extended | std::regex::icase);
  Search search{x, compiled, onlyVisible, byClass, XInternAtom(x, "_NET_WM_NAME", False),
                XInternAtom(x, "UTF8_STRING", False), {}};
  search.Under(DefaultRootWindow(x), 0);
  XCloseDisplay(x);
  XSetErrorHandler(previous);
  return search.found;
}

}  // namespace

std::vector<unsigned long> Server::WindowsNamed(const std::string& pattern, bool onlyVisible) const {
  return Find(name_, pattern, onlyVisible, false);
}

std::vector<unsigned long> Server::WindowsOfClass(const std::string& pattern) const {
  return Find(name_, pattern, true, true);
}

std::vector<unsigned long> Server::WindowsNamedBySize(const std::string& pattern) const {
  std::vector<std::pair<long, unsigned long>> sized;
  for (unsigned long w : WindowsNamed(pattern)) {
    const std::vector<long> g = Geometry(w);
    sized.emplace_back(g[2] * g[3], w);
  }
  // The same area keeps the search's order.
  std::stable_sort(sized.begin(), sized.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<unsigned long> windows;
  for (const auto& s : sized) windows.push_back(s.second);
  return windows;
}

}  // namespace x11test
