// For the benchmarks that run each case in a fresh child process, so that
// the peak resident size is the case's own: the child's report through a
// pipe, and the peak (VmHWM) the child reads of itself.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

inline long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Runs `body(fd)` in a fresh child process, which writes one Report to fd
// and ends without returning; true when a whole report came back.
template <class Report, class Body>
bool ReportFromChild(Report& report, Body body) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    body(fds[1]);
  }
  ::close(fds[1]);
  const bool got = ::read(fds[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
  ::close(fds[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  return got;
}
