// An X server for one test: Xvfb on a display number it picks itself (so
// parallel tests never meet), optionally with a small window manager, and
// the desktop tools run against it (xclip); its pictures read and written,
// its keys pressed and its pointer moved (in xdotool's words) in this process.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _XDisplay Display;

namespace x11test {

// Watches the root window's properties on `display` until `check` says the
// awaited state is there (or that it will never come), or `limit` passes.
enum class RootWait { Waiting, Ready, Failed };
bool WaitOnRoot(const std::string& display, std::chrono::milliseconds limit,
                const std::function<RootWait(Display*)>& check);

class Server {
 public:
  struct Options {
    int width = 1280;
    int height = 1024;
    bool windowManager = false;
  };
  explicit Server(Options options);
  Server() : Server(Options{}) {}
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool Running() const { return !name_.empty(); }
  const std::string& Name() const { return name_; }  // ":N"
  pid_t Pid() const { return pid_; }
  // Stops the server now (its clients lose their connection).
  void Stop();

  // Runs a tool against this display and waits for it; its exit status, and
  // what it printed when `out` is given; `in` is written to its input.
  int Run(const std::vector<std::string>& argv, std::string* out = nullptr, std::string_view in = {}) const;
  // Starts a tool and returns at once (its pid); Finished says whether it ended.
  pid_t Start(const std::vector<std::string>& argv, int* outFd = nullptr) const;

  // Waits until the window manager and every program with a window here
  // have handled everything sent to them before, and drawn it (x11_idle.cpp);
  // false when `limit` passed first.
  bool WaitForIdle(std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

  // The windows whose title matches `pattern` (an extended regular
  // expression, either case), as `xdotool search --name` lists them;
  // `onlyVisible`: those shown (x11_windows_named.cpp).
  std::vector<unsigned long> WindowsNamed(const std::string& pattern, bool onlyVisible = true) const;
  // The shown windows whose class (WM_CLASS) matches, as `xdotool search
  // --class` lists them.
  std::vector<unsigned long> WindowsOfClass(const std::string& pattern) const;
  // The shown windows whose title matches, the smallest first (by area of
  // their Geometry): the main window and a message box may share a name.
  std::vector<unsigned long> WindowsNamedBySize(const std::string& pattern) const;

  // xdotool's commands as the tests write them (key, keydown, keyup, type,
  // mousemove, click, mousedown, mouseup, windowactivate, windowmove,
  // windowsize; chained as xdotool chains them), sent through XTest from this
  // process; the server has taken them when it returns (x11_input.cpp).
  // False, with the reason in *error, for what it cannot do.
  bool Input(const std::vector<std::string>& command, std::string* error = nullptr) const;
  // A window's place as `xdotool getwindowgeometry` reports it: x, y, width,
  // height (all 0 for a window that is gone).
  std::vector<long> Geometry(unsigned long window) const;
  // The pointer's place on the screen.
  std::pair<int, int> Pointer() const;
  // The window the window manager has made active, or 0.
  unsigned long ActiveWindow() const;
  // A window's title as `xdotool getwindowname` gives it ("" when it is gone).
  std::string WindowName(unsigned long window) const;

  // The root window's pixels as 0xRRGGBB, row by row.
  std::vector<uint32_t> Screenshot() const;
  bool SavePicture(int x, int y, int width, int height, const std::string& path) const;

 private:
  std::vector<std::string> Environment() const;
  pid_t pid_ = -1;
  pid_t wm_ = -1;
  std::string name_;
  Options options_;
};

}  // namespace x11test
