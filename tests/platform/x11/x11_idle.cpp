// Waiting for the programs on a test's X server to be idle: each program
// with a window is asked (a TAVRENDEL_IDLE client message) and answers on
// the asker's window once its queue is empty and nothing waits to be drawn.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/x11/x11_server.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
// clang-format on

namespace x11test {
namespace {

// A window may go away between being listed and being asked: that is no
// fault of the test. Set while the waiting connection is open.
bool windowWentAway = false;
int NoteError(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow) windowWentAway = true;
  return 0;
}

std::vector<long> LongProperty(Display* x, Window w, Atom property, Atom type) {
  std::vector<long> values;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x, w, property, 0, 1024, False, type, &actual, &format, &count, &after, &data) == Success &&
      data && format == 32 && actual == type) {
    const long* items = reinterpret_cast<const long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

// A process that still runs (an ended one that nobody waited for yet is a zombie).
bool Runs(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

class IdleWait {
 public:
  explicit IdleWait(Display* x) : x_(x), root_(DefaultRootWindow(x)) {
    const char* names[] = {"TAVRENDEL_IDLE", "_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS",
                           "_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST", "_NET_WM_PID"};
    Atom* slots[] = {&idle_, &frameExtents_, &requestFrameExtents_, &wmCheck_, &clientList_, &pid_};
    Atom values[std::size(names)];
    XInternAtoms(x_, const_cast<char**>(names), static_cast<int>(std::size(names)), False, values);
    for (size_t i = 0; i < std::size(names); ++i) *slots[i] = values[i];
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    asker_ = XCreateWindow(x_, root_, -10, -10, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent, CWEventMask, &a);
    const std::vector<long> check = LongProperty(x_, root_, wmCheck_, XA_WINDOW);
    windowManager_ = !check.empty() && check[0] != 0;
  }

  // The window manager has handled everything sent before: it answered a
  // question asked after it. (A click on a window goes to the window manager
  // first, which lets it through to the program when it gets to it.)
  bool WindowManagerCaughtUp(std::chrono::steady_clock::time_point deadline) {
    if (!windowManager_) return true;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = asker_;
    e.xclient.message_type = requestFrameExtents_;
    e.xclient.format = 32;
    XSendEvent(x_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(x_);
    bool answered = false;
    Wait(deadline, [&](const XEvent& ev) {
      answered = answered || (ev.type == PropertyNotify && ev.xproperty.window == asker_ &&
                              ev.xproperty.atom == frameExtents_);
      return answered;
    });
    return answered;
  }

  // Every program with a window has handled what it was sent before and drawn it.
  bool ProgramsCaughtUp(std::chrono::steady_clock::time_point deadline) {
    XDeleteProperty(x_, asker_, idle_);
    // One window of each program: the window manager's list of the windows it manages.
    std::map<long, Window> programs;
    for (long w : LongProperty(x_, root_, clientList_, XA_WINDOW)) {
      const std::vector<long> pid = LongProperty(x_, static_cast<Window>(w), pid_, XA_CARDINAL);
      if (!pid.empty()) programs.emplace(pid[0], static_cast<Window>(w));
    }
    std::map<long, long> waiting;  // the number asked with: the program's pid
    long number = 0;
    for (const auto& [pid, window] : programs) {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = window;
      e.xclient.message_type = idle_;
      e.xclient.format = 32;
      e.xclient.data.l[0] = ++number;
      e.xclient.data.l[1] = static_cast<long>(asker_);
      windowWentAway = false;
      XSendEvent(x_, window, False, NoEventMask, &e);
      XSync(x_, False);
      if (!windowWentAway) waiting.emplace(number, pid);
    }
    const auto answered = [&] {
      for (long n : LongProperty(x_, asker_, idle_, XA_CARDINAL)) waiting.erase(n);
      std::erase_if(waiting, [](const auto& asked) { return !Runs(asked.second); });
      return waiting.empty();
    };
    if (answered()) return true;
    Wait(deadline, [&](const XEvent&) { return answered(); });
    return waiting.empty();
  }

  ~IdleWait() { XDestroyWindow(x_, asker_); }

 private:
  // Reads events until `done` says so or the deadline passes; `done` is
  // also asked every 50 ms without an event.
  template <class Done>
  void Wait(std::chrono::steady_clock::time_point deadline, Done done) {
    while (std::chrono::steady_clock::now() < deadline) {
      while (XPending(x_)) {
        XEvent e;
        XNextEvent(x_, &e);
        if (done(e)) return;
      }
      pollfd p{ConnectionNumber(x_), POLLIN, 0};
      if (poll(&p, 1, 50) == 0 && done(XEvent{})) return;
    }
  }

  Display* x_;
  Window root_;
  Window asker_ = 0;
  bool windowManager_ = false;
  Atom idle_ = 0, frameExtents_ = 0, requestFrameExtents_ = 0, wmCheck_ = 0, clientList_ = 0, pid_ = 0;
};

}  // namespace

bool Server::WaitForIdle(std::chrono::milliseconds limit) const {
  Display* x = XOpenDisplay(name_.c_str());
  if (!x) return false;
  const auto previous = XSetErrorHandler(NoteError);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool idle = true;
  {
    IdleWait wait(x);
    // Twice: what a program asked of the window manager (a window shown,
    // the focus moved) comes back to the program as events it then handles.
    for (int round = 0; round < 2 && idle; ++round)
      idle = wait.WindowManagerCaughtUp(deadline) && wait.ProgramsCaughtUp(deadline);
  }
  XCloseDisplay(x);
  XSetErrorHandler(previous);
  return idle;
}

}  // namespace x11test
