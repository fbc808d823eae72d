// Input for a test's X server sent from the test process through the XTest
// extension, in xdotool's words: the tests were written as xdotool commands,
// and starting xdotool for every key press and click cost more than most of
// the tests' own work. The server takes these events as it takes a real
// keyboard's and mouse's, and has handled each command when Input returns.
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/platform/x11/x11_server.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
// clang-format on

namespace x11test {
namespace {

// A key or button press the server takes this many milliseconds after the
// event before it: a release and the next press of the same key sharing
// a time stamp are how a program on X11 knows auto-repeat, and a repeated
// key (BackSpace twelve times, "1000" typed) must not look like one.
constexpr unsigned long kEventGap = 1;

struct Connection {
  explicit Connection(const std::string& name) : x(XOpenDisplay(name.c_str())) {}
  ~Connection() {
    if (x) XCloseDisplay(x);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Display* x;
};

// The server's keyboard: which key and shift level gives a symbol, and a
// spare key bound for a character the keyboard lacks (as xdotool binds one).
class Keyboard {
 public:
  explicit Keyboard(Display* x) : x_(x) {
    XDisplayKeycodes(x_, &min_, &max_);
    KeySym* map = XGetKeyboardMapping(x_, static_cast<KeyCode>(min_), max_ - min_ + 1, &perCode_);
    map_.assign(map, map + static_cast<size_t>(max_ - min_ + 1) * perCode_);
    XFree(map);
  }
  ~Keyboard() { Unbind(); }
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  struct Key {
    KeyCode code = 0;
    bool shift = false;
  };
  // The key giving `symbol` without another modifier than Shift; a spare
  // key bound to it when no key does.
  Key Find(KeySym symbol) {
    for (int level = 0; level < std::min(perCode_, 2); ++level)
      for (int code = min_; code <= max_; ++code)
        if (map_[static_cast<size_t>(code - min_) * perCode_ + level] == symbol)
          return {static_cast<KeyCode>(code), level == 1};
    return Bind(symbol);
  }
  // Presses and lets go of `key`, with Shift held when it needs it.
  void Stroke(Key key) {
    const KeyCode shift = XKeysymToKeycode(x_, XK_Shift_L);
    if (key.shift) XTestFakeKeyEvent(x_, shift, True, kEventGap);
    XTestFakeKeyEvent(x_, key.code, True, kEventGap);
    XTestFakeKeyEvent(x_, key.code, False, CurrentTime);
    if (key.shift) XTestFakeKeyEvent(x_, shift, False, CurrentTime);
  }

 private:
  Key Bind(KeySym symbol) {
    if (!spare_) {
      for (int code = max_; code >= min_ && !spare_; --code) {
        const auto first = map_.begin() + static_cast<ptrdiff_t>(code - min_) * perCode_;
        if (std::all_of(first, first + perCode_, [](KeySym s) { return s == NoSymbol; }))
          spare_ = static_cast<KeyCode>(code);
      }
      if (!spare_) return {};
    }
    KeySym both[2] = {symbol, symbol};
    XChangeKeyboardMapping(x_, spare_, 2, both, 1);
    XSync(x_, False);
    return {spare_, false};
  }
  void Unbind() {
    if (!spare_) return;
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(x_, spare_, 2, none, 1);
    XSync(x_, False);
  }

  Display* x_;
  int min_ = 0, max_ = 0, perCode_ = 0;
  std::vector<KeySym> map_;
  KeyCode spare_ = 0;
};

// The X symbol of a character: Latin-1 as itself, the rest of Unicode
// through the 0x01000000 range, the control characters as their keys.
KeySym SymbolOf(char32_t c) {
  if (c == '\n' || c == '\r') return XK_Return;
  if (c == '\t') return XK_Tab;
  if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return c;
  return 0x01000000 | c;
}

// The symbol of a word in xdotool's key names: its own X name, a modifier's
// short name, or the character it is.
KeySym SymbolNamed(const std::string& word) {
  static const struct {
    const char* name;
    KeySym symbol;
  } kModifiers[] = {{"ctrl", XK_Control_L}, {"control", XK_Control_L}, {"alt", XK_Alt_L},
                    {"shift", XK_Shift_L},  {"super", XK_Super_L},     {"meta", XK_Meta_L}};
  for (const auto& m : kModifiers)
    if (strcasecmp(word.c_str(), m.name) == 0) return m.symbol;
  if (const KeySym s = XStringToKeysym(word.c_str()); s != NoSymbol) return s;
  return word.size() == 1 ? SymbolOf(static_cast<unsigned char>(word[0])) : NoSymbol;
}

// A UTF-8 string's characters.
std::u32string Characters(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
    out.push_back(c);
    i += static_cast<size_t>(length);
  }
  return out;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

class Interpreter {
 public:
  Interpreter(Display* x, std::string* error) : x_(x), error_(error), keyboard_(x) {}

  bool Run(const std::vector<std::string>& words) {
    words_ = &words;
    at_ = 0;
    while (at_ < words.size()) {
      const std::string command = words[at_++];
      bool ok = false;
      if (command == "key" || command == "keydown" || command == "keyup") ok = Key(command);
      else if (command == "type") ok = Type();
      else if (command == "mousemove") ok = MouseMove();
      else if (command == "click") ok = Click();
      else if (command == "mousedown" || command == "mouseup") ok = Button(command == "mousedown");
      else if (command == "windowactivate") ok = Activate();
      else if (command == "windowmove" || command == "windowsize") ok = Configure(command == "windowmove");
      else ok = Fail("no such command: " + command);
      if (!ok) return false;
      XSync(x_, False);
    }
    return true;
  }

 private:
  // The options before a command's arguments: each --name, with a value
  // for those that take one.
  struct Options {
    int repeat = 1;
    unsigned long window = 0;
    bool sync = false;
  };
  Options ReadOptions() {
    Options o;
    while (at_ < words_->size() && (*words_)[at_].rfind("--", 0) == 0) {
      const std::string option = (*words_)[at_++];
      const bool valued = option == "--repeat" || option == "--delay" || option == "--window";
      const std::string value = valued && at_ < words_->size() ? (*words_)[at_++] : std::string();
      if (option == "--repeat") o.repeat = std::max(1, std::atoi(value.c_str()));
      if (option == "--window") o.window = std::strtoul(value.c_str(), nullptr, 0);
      if (option == "--sync") o.sync = true;
      // --delay: the server takes each event when it comes, in order, and
      // the test waits for what it checks; --clearmodifiers: no modifier is
      // ever left held here.
    }
    return o;
  }
  bool Next(std::string* word) {
    if (at_ >= words_->size()) return false;
    *word = (*words_)[at_++];
    return true;
  }
  bool NextNumber(long* n) {
    std::string word;
    if (!Next(&word)) return false;
    char* end = nullptr;
    *n = std::strtol(word.c_str(), &end, 10);
    return end && *end == '\0' && !word.empty();
  }
  bool Fail(const std::string& why) {
    if (error_) *error_ = why;
    return false;
  }

  // key [options] ctrl+s Return ...: each combination pressed in turn,
  // modifiers first and let go last.
  bool Key(const std::string& command) {
    const Options o = ReadOptions();
    std::vector<std::string> combos;
    std::string word;
    while (at_ < words_->size() && !IsCommand((*words_)[at_]) && Next(&word)) combos.push_back(word);
    if (combos.empty()) return Fail(command + " without a key");
    for (int r = 0; r < o.repeat; ++r)
      for (const std::string& combo : combos) {
        std::vector<Keyboard::Key> keys;
        for (size_t start = 0; start <= combo.size();) {
          size_t plus = combo.find('+', start + 1);  // "plus" itself, or a lone "+", is a key
          if (plus == std::string::npos) plus = combo.size();
          const std::string name = combo.substr(start, plus - start);
          const KeySym symbol = SymbolNamed(name);
          if (symbol == NoSymbol) return Fail("no key named " + name);
          keys.push_back(keyboard_.Find(symbol));
          if (!keys.back().code) return Fail("no key for " + name);
          start = plus + 1;
        }
        if (o.window) {
          SendKeys(o.window, keys, command);
          continue;
        }
        const bool down = command != "keyup", up = command != "keydown";
        if (keys.size() == 1 && down && up) {
          keyboard_.Stroke(keys.front());
          continue;
        }
        if (down)
          for (const auto& k : keys) XTestFakeKeyEvent(x_, k.code, True, kEventGap);
        if (up)
          for (auto k = keys.rbegin(); k != keys.rend(); ++k) XTestFakeKeyEvent(x_, k->code, False, CurrentTime);
      }
    return true;
  }
  // Keys sent to one window (xdotool's --window): events delivered to it
  // alone, whichever window has the focus.
  void SendKeys(unsigned long window, const std::vector<Keyboard::Key>& keys, const std::string& command) {
    unsigned state = 0;
    auto send = [&](const Keyboard::Key& k, bool down) {
      XKeyEvent e{};
      e.type = down ? KeyPress : KeyRelease;
      e.display = x_;
      e.window = window;
      e.root = DefaultRootWindow(x_);
      e.time = CurrentTime;
      e.same_screen = True;
      e.keycode = k.code;
      e.state = state | (k.shift ? ShiftMask : 0);
      XEvent any;
      any.xkey = e;
      XSendEvent(x_, window, True, down ? KeyPressMask : KeyReleaseMask, &any);
    };
    const bool down = command != "keyup", up = command != "keydown";
    if (down)
      for (const auto& k : keys) send(k, true);
    if (up)
      for (auto k = keys.rbegin(); k != keys.rend(); ++k) send(*k, false);
  }
  static bool IsCommand(const std::string& word) {
    static const char* kCommands[] = {"key",   "keydown",   "keyup",          "type",       "mousemove", "click",
                                      "mousedown", "mouseup", "windowactivate", "windowmove", "windowsize"};
    return std::any_of(std::begin(kCommands), std::end(kCommands), [&](const char* c) { return word == c; });
  }

  // type [options] text: each character's key, Shift held where it needs it.
  bool Type() {
    ReadOptions();
    std::string text;
    if (!Next(&text)) return Fail("type without a text");
    for (const char32_t c : Characters(text)) {
      const Keyboard::Key key = keyboard_.Find(SymbolOf(c));
      if (!key.code) return Fail("no key to type " + text);
      keyboard_.Stroke(key);
      // A bound spare key must give its character before it is bound anew.
      XSync(x_, False);
    }
    return true;
  }

  // mousemove [--window id] x y: the pointer to a point of the screen, or
  // of the window's client area.
  bool MouseMove() {
    const Options o = ReadOptions();
    long px = 0, py = 0;
    if (!NextNumber(&px) || !NextNumber(&py)) return Fail("mousemove wants x and y");
    int x = static_cast<int>(px), y = static_cast<int>(py);
    if (o.window) {
      Window child = 0;
      if (!XTranslateCoordinates(x_, o.window, DefaultRootWindow(x_), x, y, &x, &y, &child))
        return Fail("no such window");
    }
    XTestFakeMotionEvent(x_, DefaultScreen(x_), x, y, CurrentTime);
    XSync(x_, False);
    return true;
  }
  bool Click() {
    const Options o = ReadOptions();
    long button = 0;
    if (!NextNumber(&button)) return Fail("click wants a button");
    for (int r = 0; r < o.repeat; ++r) {
      XTestFakeButtonEvent(x_, static_cast<unsigned>(button), True, kEventGap);
      XTestFakeButtonEvent(x_, static_cast<unsigned>(button), False, CurrentTime);
    }
    return true;
  }
  bool Button(bool down) {
    ReadOptions();
    long button = 0;
    if (!NextNumber(&button)) return Fail("a button is wanted");
    XTestFakeButtonEvent(x_, static_cast<unsigned>(button), down, kEventGap);
    return true;
  }

  // windowactivate [--sync] id: the window manager asked to make it the
  // active window, as a pager asks; --sync waits until it is.
  bool Activate() {
    const Options o = ReadOptions();
    std::string word;
    if (!Next(&word)) return Fail("windowactivate wants a window");
    const Window window = std::strtoul(word.c_str(), nullptr, 0);
    const Atom active = XInternAtom(x_, "_NET_ACTIVE_WINDOW", False);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = x_;
    e.xclient.window = window;
    e.xclient.message_type = active;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // asked by a pager
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_, DefaultRootWindow(x_), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
    XSync(x_, False);
    if (!o.sync) return true;
    const bool ok = WaitOnRoot(DisplayString(x_), std::chrono::seconds(20), [&](Display* d) {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      Window now = 0;
      if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                             XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
          data && count == 1)
        now = *reinterpret_cast<const Window*>(data);
      if (data) XFree(data);
      return now == window ? RootWait::Ready : RootWait::Waiting;
    });
    return ok || Fail("the window did not become active");
  }

  // windowmove id x y, windowsize id width height: asked of the window
  // manager as the program itself would ask.
  bool Configure(bool move) {
    ReadOptions();
    std::string word;
    long a = 0, b = 0;
    if (!Next(&word) || !NextNumber(&a) || !NextNumber(&b)) return Fail("a window and two numbers are wanted");
    const Window window = std::strtoul(word.c_str(), nullptr, 0);
    if (move) XMoveWindow(x_, window, static_cast<int>(a), static_cast<int>(b));
    else XResizeWindow(x_, window, static_cast<unsigned>(a), static_cast<unsigned>(b));
    return true;
  }

  Display* x_;
  std::string* error_;
  Keyboard keyboard_;
  const std::vector<std::string>* words_ = nullptr;
  size_t at_ = 0;
};

}  // namespace

bool Server::Input(const std::vector<std::string>& command, std::string* error) const {
  Connection c(name_);
  if (!c.x) return false;
  int event = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(c.x, &event, &errorBase, &major, &minor)) {
    if (error) *error = "the server has no XTest";
    return false;
  }
  // This connection's events are its own, whatever another client grabs.
  XTestGrabControl(c.x, True);
  return Interpreter(c.x, error).Run(command);
}

// As `xdotool getwindowgeometry` gives it, which the tests' coordinates were
// measured with: the size of the window and, for one the window manager has
// framed, its client area's corner moved once more by its place in the frame.
std::vector<long> Server::Geometry(unsigned long window) const {
  std::vector<long> g(4, 0);
  Connection c(name_);
  if (!c.x) return g;
  const auto previous = XSetErrorHandler(IgnoreErrors);
  XWindowAttributes a{};
  if (XGetWindowAttributes(c.x, window, &a)) {
    Window root = 0, parent = 0, *children = nullptr, child = 0;
    unsigned count = 0;
    XQueryTree(c.x, window, &root, &parent, &children, &count);
    if (children) XFree(children);
    int x = a.x, y = a.y;
    if (parent != a.root) XTranslateCoordinates(c.x, window, a.root, a.x, a.y, &x, &y, &child);
    g = {x, y, a.width, a.height};
  }
  XSync(c.x, False);
  XSetErrorHandler(previous);
  return g;
}

std::pair<int, int> Server::Pointer() const {
  Connection c(name_);
  if (!c.x) return {-1, -1};
  Window root = 0, child = 0;
  int x = -1, y = -1, wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(c.x, DefaultRootWindow(c.x), &root, &child, &x, &y, &wx, &wy, &mask);
  return {x, y};
}

unsigned long Server::ActiveWindow() const {
  Connection c(name_);
  if (!c.x) return 0;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window active = 0;
  if (XGetWindowProperty(c.x, DefaultRootWindow(c.x), XInternAtom(c.x, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data && count == 1)
    active = *reinterpret_cast<const Window*>(data);
  if (data) XFree(data);
  return active;
}

}  // namespace x11test
