/*
 * Lets running copies of the program reach each other over Unix stream sockets in a private
 * per-user folder. Each started channel listens on its own "<pid>-<count>.sock", and whichever
 * instance holds an exclusive flock on "main.lock" also listens on "main". A background thread
 * polls a wake pipe, the own socket and, when held, "main", retrying for the lock every
 * kMainRetryMs while it lacks it. A request is a kind byte, a 4-byte little-endian length and the
 * payload, and it is answered with one byte, '1' or '0'. The Send functions compute the folder
 * themselves rather than using a started channel's members.
 */
#include "app/core/instance_channel.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/system/app_folders.h"

namespace {

// Serve answers '0' without reading the payload when the declared length is above this, so a bad
// length cannot make it allocate a large buffer.
constexpr uint32_t kMaxPayload = 64 * 1024;  // a path, with room to spare
// Applied to each wait in ReadExactly separately, so a client sending in several pieces can hold
// the thread longer in total.
constexpr int kServeTimeoutMs = 500;         // a client that stalls is dropped
// Poll timeout of the loop while not "main"; it sets how soon a waiting instance notices that the
// lock is free.
constexpr int kMainRetryMs = 200;            // how often a waiting instance tries for "main"

// Request kinds, sent as the first byte of the header.
constexpr char kOpen = 'O';
constexpr char kActivate = 'A';
constexpr char kQuit = 'Q';

// Fails when the path and its terminating NUL do not fit in sun_path, so a path of sizeof sun_path
// bytes or more is refused.
bool FillAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Our own private folder: 0700, ours, a real folder (not a link).
bool UsablePrivateFolder(const std::string& path) {
  // lstat does not follow a link, so a link to a folder reports as a link and fails S_ISDIR; the
  // permission bits must be exactly 0700, so 0755 is refused.
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 0777) == 0700;
}

// Waits for the descriptor to be readable (or writable); false on time-out.
bool WaitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  // The deadline is fixed once, so a retry after EINTR waits only for the time that is left.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    // A negative remainder is clamped to 0, so a late retry polls without blocking.
    const int r = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
    if (r > 0) return true;
    // A time-out or any error other than an interrupt is a failure. POLLHUP or POLLERR count as
    // ready, and the read that follows then reports the end or the error.
    if (r == 0 || errno != EINTR) return false;
  }
}

// On false, a partial read may already be in the buffer. End of stream (read returns 0) and errors
// both fail.
bool ReadExactly(int fd, void* data, size_t size, int timeoutMs) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    if (!WaitFor(fd, POLLIN, timeoutMs)) return false;
    const ssize_t n = ::read(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// No time-out here. MSG_NOSIGNAL makes a peer that has closed give a false return instead of
// SIGPIPE.
bool WriteAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::send(fd, bytes, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Binds under a temporary name and renames once listening, so a client never
// meets a socket that refuses it only because it is still being set up (and
// takes it for a stale one).
int ListenOn(const std::string& path) {
  // The pid in the temporary name keeps two processes setting up the same path from colliding.
  const std::string pending = path + ".new" + std::to_string(::getpid());
  sockaddr_un address{};
  if (!FillAddress(pending, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  ::unlink(pending.c_str());
  // rename replaces any file already at path in one step, which is how a stale "main" socket is
  // replaced.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
      ::rename(pending.c_str(), path.c_str()) != 0) {
    ::unlink(pending.c_str());
    ::close(fd);
    return -1;
  }
  return fd;
}

// Stale means the socket file exists but nobody listens. Missing covers no file, a path too long
// and any other error.
enum class Connect { Ok, Missing, Stale };

Connect ConnectTo(const std::string& path, int& fd) {
  sockaddr_un address{};
  fd = -1;
  if (!FillAddress(path, address)) return Connect::Missing;
  fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Connect::Missing;
  // On Ok the caller owns fd and must close it; otherwise fd is -1.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return Connect::Ok;
  const int error = errno;
  ::close(fd);
  fd = -1;
  // A socket file with no listener refuses with ECONNREFUSED, so only such a socket is ever
  // removed by callers.
  return error == ECONNREFUSED ? Connect::Stale : Connect::Missing;
}

// One request and its answer; NoInstance when nobody listens there.
// A stale instance socket is removed when `removeStale`; a stale "main" is
// left for the next instance that takes the lock, which replaces it.
CInstanceChannel::Answer Ask(const std::string& path, char kind, std::string_view payload, int timeoutMs,
                             bool removeStale) {
  int fd = -1;
  const Connect c = ConnectTo(path, fd);
  if (c == Connect::Stale && removeStale) ::unlink(path.c_str());
  if (c != Connect::Ok) return CInstanceChannel::Answer::NoInstance;
  // The length is stored low byte first: a 300-byte payload (0x12C) gives bytes 0x2C, 0x01, 0, 0
  // after the kind.
  char header[5] = {kind};
  const auto length = static_cast<uint32_t>(payload.size());
  for (int i = 0; i < 4; ++i) header[1 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  char answer = '0';
  // Only the one-byte answer waits under timeoutMs; the writes have no time-out.
  const bool ok = WriteAll(fd, header, sizeof header) && WriteAll(fd, payload.data(), payload.size()) &&
                  ReadExactly(fd, &answer, 1, timeoutMs);
  ::close(fd);
  // Any failed write or read gives No, as does a '0', which keeps a refusal apart from NoInstance.
  return ok && answer == '1' ? CInstanceChannel::Answer::Yes : CInstanceChannel::Answer::No;
}

// The folder already ends in '/', so this yields "<folder>main".
std::string MainPath(const std::string& folder) { return folder + "main"; }

// Matches names ending in ".sock" with at least one character before it, so "main", "main.lock"
// and ".new<pid>" temporary names are left out. An unreadable folder gives an empty list.
std::vector<std::string> InstanceSockets(const std::string& folder) {
  std::vector<std::string> sockets;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".sock") == 0) sockets.push_back(folder + name);
    }
    ::closedir(dir);
  }
  return sockets;
}

// Sockets of instances that died without closing are removed.
void RemoveStaleSockets(const std::string& folder) {
  // A live socket is closed at once; its Serve then reads end of stream and answers '0' to nobody,
  // which MSG_NOSIGNAL keeps harmless.
  for (const std::string& path : InstanceSockets(folder)) {
    int fd = -1;
    const Connect c = ConnectTo(path, fd);
    if (c == Connect::Ok) ::close(fd);
    if (c == Connect::Stale) ::unlink(path.c_str());
  }
}

}  // namespace

// An absolute XDG_RUNTIME_DIR is used when set. A failure there returns empty rather than falling
// back to /tmp. Each path returned ends in '/' so names can be appended, and an empty result means
// no channel to every caller.
std::string CInstanceChannel::Folder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
    std::string folder = runtime;
    if (folder.back() != '/') folder += '/';
    folder += "tavrendel";
    // EEXIST is accepted because the folder stays between runs; UsablePrivateFolder then decides
    // whether it is used.
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) {
      if (UsablePrivateFolder(folder)) return folder + "/";
    }
    return {};
  }
  // The uid in the name gives each user a separate fallback folder.
  const std::string folder = "/tmp/tavrendel-" + std::to_string(::getuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  // Someone else's folder, or one others may write into, is not used.
  return UsablePrivateFolder(folder) ? folder + "/" : std::string();
}

// Stop comes first so a second Start releases the earlier sockets and thread. Failing to become
// "main" is not a failure, but a failed own socket or wake pipe releases everything and returns
// false.
bool CInstanceChannel::Start(Handlers handlers) {
  Stop();
  m_folder = Folder();
  if (m_folder.empty()) return false;
  m_handlers = std::move(handlers);
  RemoveStaleSockets(m_folder);
  // The process id names the socket; a count tells apart two channels of
  // one process.
  static std::atomic<int> serial{0};
  // serial++ yields the old value, so pid 4321's second channel is "4321-1.sock".
  m_ownPath = m_folder + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".sock";
  m_ownSocket = ListenOn(m_ownPath);
  // The pipe exists only to wake the loop when Stop writes to it.
  if (m_ownSocket < 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) {
    Stop();
    return false;
  }
  // Tried before the thread starts, so m_main can already be true when Start returns.
  TryBecomeMain();
  // The thread reads and changes m_mainSocket and m_lockFd; Stop joins it before touching them.
  m_thread = std::thread([this] { Loop(); });
  return true;
}

// The "main" socket is unlinked while the lock is still held. Releasing the lock first could let
// another instance rename its new socket into place, which this unlink would then delete.
void CInstanceChannel::Stop() {
  if (m_thread.joinable()) {
    const char byte = 0;
    // The byte must get through before the join, since poll has no time-out while this instance is
    // "main".
    while (::write(m_wake[1], &byte, 1) < 0 && errno == EINTR) {
    }
    m_thread.join();
  }
  if (m_mainSocket >= 0) {
    ::unlink(MainPath(m_folder).c_str());
    ::close(m_mainSocket);
    m_mainSocket = -1;
  }
  if (m_lockFd >= 0) {
    ::close(m_lockFd);  // lets the next instance take "main"
    m_lockFd = -1;
  }
  if (m_ownSocket >= 0) {
    ::close(m_ownSocket);
    ::unlink(m_ownPath.c_str());
    m_ownSocket = -1;
  }
  // Descriptors are set to -1 so a second Stop, as the first step of Start, leaves them alone.
  for (int& fd : m_wake) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  m_main = false;
}

// "main" belongs to whoever holds the lock beside it; the holder's death
// frees the lock, and the socket it leaves is stale and replaced.
void CInstanceChannel::TryBecomeMain() {
  if (m_mainSocket >= 0) return;
  if (m_lockFd < 0) {
    const std::string lockPath = m_folder + "main.lock";
    // The lock file stays open while waiting, so each later retry only calls flock.
    m_lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd < 0) return;
  }
  // LOCK_NB fails at once while another holds the lock. flock locks on separate opens conflict
  // even within one process, so two channels of one process still give one "main".
  if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) return;
  m_mainSocket = ListenOn(MainPath(m_folder));
  if (m_mainSocket < 0) {
    ::flock(m_lockFd, LOCK_UN);
    return;
  }
  m_main = true;
}

void CInstanceChannel::Loop() {
  for (;;) {
    // The third entry is passed to poll only when count is 3, so a -1 there is never polled.
    pollfd fds[3] = {{m_wake[0], POLLIN, 0}, {m_ownSocket, POLLIN, 0}, {m_mainSocket, POLLIN, 0}};
    const nfds_t count = m_mainSocket >= 0 ? 3 : 2;
    const int r = ::poll(fds, count, m_mainSocket >= 0 ? -1 : kMainRetryMs);
    // Any poll error other than EINTR ends the thread; Stop still joins it normally.
    if (r < 0 && errno != EINTR) return;
    // Checked before serving, so a waiting Stop is not held up by clients; a hangup on the pipe
    // also ends the loop.
    if (fds[0].revents) return;
    // One connection is accepted per listener in each round; others wait for the next poll.
    if (r > 0 && fds[1].revents & POLLIN) Serve(m_ownSocket);
    if (r > 0 && count == 3 && fds[2].revents & POLLIN) Serve(m_mainSocket);
    if (m_mainSocket < 0) TryBecomeMain();
  }
}

// Every accepted connection gets one answer byte and is closed, even a malformed one. Handlers run
// on the channel's thread.
void CInstanceChannel::Serve(int listener) {
  const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  char header[5];
  bool yes = false;
  if (ReadExactly(fd, header, sizeof header, kServeTimeoutMs)) {
    uint32_t length = 0;
    // The cast to unsigned char keeps a byte such as 0xFF from sign-extending and setting the high
    // bits.
    for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(static_cast<unsigned char>(header[1 + i])) << (8 * i);
    std::string payload;
    if (length <= kMaxPayload) {
      // A zero length is accepted: ReadExactly with size 0 returns true at once.
      payload.resize(length);
      if (ReadExactly(fd, payload.data(), length, kServeTimeoutMs)) {
        switch (header[0]) {
          case kOpen:
            // Requires a non-empty payload with no NUL byte, so the handler gets a path usable as
            // a C string; the handler's result becomes the answer.
            yes = !payload.empty() && payload.find('\0') == std::string::npos && m_handlers.open &&
                  m_handlers.open(payload);
            break;
          case kActivate: yes = m_handlers.activate && m_handlers.activate(); break;
          // Quit is answered yes whether or not a handler is set.
          case kQuit:
            if (m_handlers.quit) m_handlers.quit();
            yes = true;
            break;
          default: break;
        }
      }
    }
  }
  const char answer = yes ? '1' : '0';
  // A failed answer is ignored; the client may already have gone.
  WriteAll(fd, &answer, 1);
  ::close(fd);
}

// Only "main" receives opens. Its stale socket is not removed here but replaced by the next lock
// holder, and an empty path gives NoInstance without connecting.
CInstanceChannel::Answer CInstanceChannel::SendOpen(std::string_view path, int timeoutMs) {
  const std::string folder = Folder();
  if (folder.empty() || path.empty()) return Answer::NoInstance;
  return Ask(MainPath(folder), kOpen, path, timeoutMs, false);
}

CInstanceChannel::Answer CInstanceChannel::SendActivate(int timeoutMs) {
  const std::string folder = Folder();
  if (folder.empty()) return Answer::NoInstance;
  return Ask(MainPath(folder), kActivate, {}, timeoutMs, false);
}

// Asks every ".sock" socket, the caller's own channel included, and removes refused ones. Since
// quit is always answered yes, the count is the instances that answered within timeoutMs.
int CInstanceChannel::SendQuitToAll(int timeoutMs) {
  const std::string folder = Folder();
  if (folder.empty()) return 0;
  int told = 0;
  for (const std::string& path : InstanceSockets(folder))
    if (Ask(path, kQuit, {}, timeoutMs, true) == Answer::Yes) ++told;
  return told;
}
