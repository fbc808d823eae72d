/*
 * Runs a private Xvfb and, if asked, openbox on it, and starts tools against that display. The
 * constructor spawns Xvfb with -displayfd pointed at a pipe, reads the display number it writes,
 * and, for a window manager, waits until openbox marks the root window. An empty name_ means the
 * start failed; Stop ends the window manager before the server. Run feeds a tool's input and
 * collects its output at once. Screen pictures are read with XGetImage and written with libpng.
 */
#include "tests/platform/x11/x11_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <png.h>

// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

extern char** environ;

namespace x11test {

// check runs once before any waiting, then after each wake-up: a root property change or 100 ms of
// quiet. The loop stops on any state other than Waiting or at the deadline, and only Ready counts
// as success.
bool WaitOnRoot(const std::string& display, std::chrono::milliseconds limit,
                const std::function<RootWait(Display*)>& check) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  // A property change on the root window wakes poll early instead of after the full 100 ms.
  XSelectInput(x, DefaultRootWindow(x), PropertyChangeMask);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  RootWait state = RootWait::Waiting;
  while ((state = check(x)) == RootWait::Waiting && std::chrono::steady_clock::now() < deadline) {
    pollfd p{ConnectionNumber(x), POLLIN, 0};
    poll(&p, 1, 100);
    // The events themselves are dropped; reading them empties the socket so the next poll sleeps
    // until something new arrives.
    while (XPending(x)) {
      XEvent e;
      XNextEvent(x, &e);
    }
  }
  XCloseDisplay(x);
  return state == RootWait::Ready;
}

namespace {

// The pointers point into `strings`, so it must stay alive and unresized while they are used; the
// final null ends an argv or envp array.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// A negative `in` or `out` leaves that descriptor inherited, and `keep` becomes the child's fd 3.
// The pipes here are O_CLOEXEC, so only the duplicated ends reach the new program.
pid_t SpawnWith(std::vector<std::string> argv, std::vector<std::string> env, int in, int out, int keep = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, 0);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
  if (keep >= 0 && keep != 3) posix_spawn_file_actions_adddup2(&actions, keep, 3);
  auto args = Pointers(argv);
  auto vars = Pointers(env);
  pid_t pid = -1;
  // posix_spawnp looks the program up on PATH; any failure is reported as pid -1.
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), vars.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Reads a line (the display number) from the server, waiting at most 10 s.
std::string ReadLine(int fd) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The timeout passed to poll is the time left, so a server that writes nothing stops the wait
  // after 10 s in total, not after 10 s per read.
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    // A timeout goes round again, where `left` is then 0 or less and ends the read.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[32];
    const ssize_t n = read(fd, buf, sizeof buf);
    // End of file before a newline means the server exited without a display number.
    if (n <= 0) return {};
    line.append(buf, static_cast<size_t>(n));
  }
  return line.substr(0, line.find('\n'));
}

// waitpid collects the process so it leaves no zombie; resetting pid makes a second call, such as
// the destructor's after Stop, do nothing.
void StopProcess(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  pid = -1;
}

// Waits until a window manager says on the root window that it runs.
bool WaitForWindowManager(const std::string& name) {
  return WaitOnRoot(name, std::chrono::seconds(10), [](Display* x) {
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // count is 1 only when the property exists with type WINDOW.
    const bool ready = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success &&
                       count == 1;
    if (data) XFree(data);
    return ready ? RootWait::Ready : RootWait::Waiting;
  });
}

}  // namespace

Server::Server(Options options) : options_(options) {
  int fds[2];
  // On any failure below name_ stays empty, which callers take as no server.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
  // -displayfd: the server takes a free display number and writes it to fd 3.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  pid_ = SpawnWith({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, env, -1, -1,
                   fds[1]);
  // With our copy of the write end closed, a server that dies gives ReadLine end of file rather
  // than a 10 s wait.
  close(fds[1]);
  const std::string number = pid_ > 0 ? ReadLine(fds[0]) : std::string();
  close(fds[0]);
  if (number.empty()) {
    StopProcess(pid_);
    return;
  }
  // A line "1" gives the display name ":1".
  name_ = ":" + number;
  if (options.windowManager) {
    wm_ = SpawnWith({"openbox", "--sm-disable"}, Environment(), -1, -1);
    // Stop clears name_, so a window manager that never appears fails the whole server.
    if (wm_ <= 0 || !WaitForWindowManager(name_)) Stop();
  }
}

Server::~Server() { Stop(); }

void Server::Stop() {
  // The window manager goes first, while the server it is a client of still runs.
  StopProcess(wm_);
  StopProcess(pid_);
  name_.clear();
}

// Any inherited DISPLAY is dropped so that a tool always finds this server.
std::vector<std::string> Server::Environment() const {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  env.push_back("DISPLAY=" + name_);
  return env;
}

// With outFd, the child's stdout goes to a pipe whose read end the caller then owns; without it
// fds[1] stays -1 and stdout is inherited.
pid_t Server::Start(const std::vector<std::string>& argv, int* outFd) const {
  int fds[2] = {-1, -1};
  if (outFd && pipe2(fds, O_CLOEXEC) != 0) return -1;
  const pid_t pid = SpawnWith(argv, Environment(), -1, fds[1]);
  if (outFd) {
    close(fds[1]);
    *outFd = fds[0];
  }
  return pid;
}

int Server::Run(const std::vector<std::string>& argv, std::string* out, std::string_view in) const {
  signal(SIGPIPE, SIG_IGN);  // a tool that stops reading its input fails, not the test program
  int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1};
  if (pipe2(inPipe, O_CLOEXEC) != 0) return -1;
  // Output nobody reads goes nowhere: a tool that leaves a daemon behind
  // (xclip serving what it copied) must not keep a pipe of ours open.
  const int sink = out ? -1 : open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (out && pipe2(outPipe, O_CLOEXEC) != 0) return -1;
  // stdin is always a pipe, so a tool never reads the test's own input.
  const pid_t pid = SpawnWith(argv, Environment(), inPipe[0], out ? outPipe[1] : sink);
  close(inPipe[0]);
  if (out) close(outPipe[1]);
  if (sink >= 0) close(sink);
  // Input and output at once: neither side may fill its pipe and wait.
  size_t written = 0;
  // Empty input is closed at once, so the tool sees end of file.
  if (in.empty()) {
    close(inPipe[1]);
    inPipe[1] = -1;
  }
  std::string got;
  while (inPipe[1] >= 0 || outPipe[0] >= 0) {
    pollfd p[2];
    int count = 0;
    if (outPipe[0] >= 0) p[count++] = {outPipe[0], POLLIN, 0};
    if (inPipe[1] >= 0) p[count++] = {inPipe[1], POLLOUT, 0};
    if (poll(p, count, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < count; ++i) {
      if (p[i].fd == inPipe[1] && (p[i].revents & (POLLOUT | POLLERR | POLLHUP))) {
        // Writes go in chunks of at most 64 KiB; a failed write, as from a tool that closed its
        // input, stops further writing.
        const ssize_t n = write(inPipe[1], in.data() + written, std::min<size_t>(in.size() - written, 65536));
        if (n > 0) written += static_cast<size_t>(n);
        if (n <= 0 || written == in.size()) {
          close(inPipe[1]);
          inPipe[1] = -1;
        }
      } else if (p[i].fd == outPipe[0] && (p[i].revents & (POLLIN | POLLHUP | POLLERR))) {
        char buf[65536];
        const ssize_t n = read(outPipe[0], buf, sizeof buf);
        if (n > 0) {
          got.append(buf, static_cast<size_t>(n));
        } else {
          // End of file or a read error closes our end, which ends the loop once input is done.
          close(outPipe[0]);
          outPipe[0] = -1;
        }
      }
    }
  }
  int status = 0;
  if (pid > 0)
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  if (out) *out = std::move(got);
  // Gives -1 when the tool could not be started or was ended by a signal.
  return pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// A part of the root window's pixels as 0xRRGGBB, row by row; empty when
// the server's pixels are not 32-bit red-green-blue.
std::vector<uint32_t> RootPixels(const std::string& display, int left, int top, int width, int height) {
  std::vector<uint32_t> pixels;
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return pixels;
  XImage* image = XGetImage(x, DefaultRootWindow(x), left, top, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  // Only 32-bit little-endian pixels with 8-bit red, green and blue in this mask order are read;
  // any other layout yields no pixels.
  if (image && image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000 &&
      image->green_mask == 0xFF00 && image->blue_mask == 0xFF) {
    pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      // Rows are bytes_per_line apart, which may be more than width * 4.
      const auto* row = reinterpret_cast<const uint32_t*>(image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line);
      // Drops the top byte, so 0xFF336699 becomes 0x336699.
      for (int col = 0; col < width; ++col) pixels[static_cast<size_t>(y) * width + col] = row[col] & 0xFFFFFF;
    }
  }
  if (image) XDestroyImage(image);
  XCloseDisplay(x);
  return pixels;
}

}  // namespace

// Pictures are read through Xlib in this process: a tool started for each
// one costs far more than the picture.
std::vector<uint32_t> Server::Screenshot() const {
  // The whole screen, at the size the server was started with.
  return RootPixels(name_, 0, 0, options_.width, options_.height);
}

bool Server::SavePicture(int x, int y, int width, int height, const std::string& path) const {
  const std::vector<uint32_t> pixels = RootPixels(name_, x, y, width, height);
  if (pixels.empty()) return false;
  std::vector<unsigned char> rgb;
  // Each pixel is split in PNG_FORMAT_RGB order: 0x336699 gives 0x33, 0x66, 0x99.
  rgb.reserve(pixels.size() * 3);
  for (uint32_t p : pixels) {
    rgb.push_back(static_cast<unsigned char>(p >> 16));
    rgb.push_back(static_cast<unsigned char>(p >> 8));
    rgb.push_back(static_cast<unsigned char>(p));
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGB;
  // A row stride of 0 makes libpng work the stride out from the width; it returns nonzero on
  // success.
  return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

}  // namespace x11test
