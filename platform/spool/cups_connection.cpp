#include "platform/spool/cups_connection.h"

#include <atomic>
#include <chrono>

namespace spool {
namespace {

using Clock = std::chrono::steady_clock;

// libcups asks whether to go on waiting after every poll that saw nothing.
// A request fails after this long without progress; once one has, the next
// ones fail at their first silent poll until the server answers again.
constexpr double kPollSeconds = 0.5;
constexpr auto kPoll = std::chrono::milliseconds(500);
constexpr auto kStalled = std::chrono::seconds(4);

std::atomic<bool> g_stalled{false};

int GoOnWaiting(http_t* http, void*) {
  // One request waits at a time on a thread: its silence began at the first
  // of the calls that came one poll after another.
  thread_local http_t* waiting = nullptr;
  thread_local Clock::time_point since, last;
  const Clock::time_point now = Clock::now();
  if (http != waiting || now - last > 2 * kPoll) {
    waiting = http;
    since = now - kPoll;
  }
  last = now;
  if (!g_stalled && now - since < kStalled) return 1;
  g_stalled = true;
  return 0;
}

void SetWait(http_t* http) { httpSetTimeout(http, kPollSeconds, GoOnWaiting, nullptr); }

}  // namespace

UniqueHttp ConnectToServer() {
  UniqueHttp http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr));
  if (http) SetWait(http.get());
  return http;
}

http_t* QueryConnection() {
  thread_local UniqueHttp connection;
  // A connection left in a failed request (libcups keeps the last status
  // per thread) is not used again.
  if (connection && (httpError(connection.get()) != 0 || cupsLastError() >= IPP_STATUS_ERROR_INTERNAL))
    connection.reset();
  if (!connection) connection = ConnectToServer();
  if (connection) SetWait(connection.get());
  return connection.get();
}

void ServerAnswered() { g_stalled = false; }

}  // namespace spool
