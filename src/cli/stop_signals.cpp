#include "cli/stop_signals.h"

#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "cli/secret_input.h"
#include "link/exclusive_ports.h"

namespace orv::cli {
namespace {

constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP};
constexpr char kWatchEnds = 0;  // not a signal number: the watcher's own end

// Read end, write end. Written by the handler, read by the watcher.
int stopPipe[2] = {-1, -1};

void onStopSignal(int signo) {
  // Only async-signal-safe calls here.
  const int saved = errno;
  const char byte = static_cast<char>(signo);
  [[maybe_unused]] const auto written = ::write(stopPipe[1], &byte, 1);
  errno = saved;
}

void setAction(int signo, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // the port's and the prompt's reads go on until the watcher acts
  sigaction(signo, &action, nullptr);
}

void watch() {
  char byte = kWatchEnds;
  ssize_t got;
  do got = ::read(stopPipe[0], &byte, 1);
  while (got < 0 && errno == EINTR);
  if (got != 1 || byte == kWatchEnds) return;
  dropAllExclusiveForExit();  // the flocks go with the process
  restoreEchoForExit();
  const int signo = byte;
  setAction(signo, SIG_DFL);
  ::kill(::getpid(), signo);
}

}  // namespace

StopSignalWatch::StopSignalWatch() {
  setAction(SIGPIPE, SIG_IGN);
  if (::pipe2(stopPipe, O_CLOEXEC) != 0) return;
  watcher_ = std::thread(watch);
  for (const int signo : kStopSignals) setAction(signo, onStopSignal);
}

StopSignalWatch::~StopSignalWatch() {
  if (!watcher_.joinable()) return;
  for (const int signo : kStopSignals) setAction(signo, SIG_DFL);
  const char byte = kWatchEnds;
  [[maybe_unused]] const auto written = ::write(stopPipe[1], &byte, 1);
  watcher_.join();
  ::close(stopPipe[0]);
  ::close(stopPipe[1]);
  stopPipe[0] = stopPipe[1] = -1;
}

}  // namespace orv::cli

#else

namespace orv::cli {

// Windows frees a dead process's ports and console mode by itself.
StopSignalWatch::StopSignalWatch() = default;
StopSignalWatch::~StopSignalWatch() = default;

}  // namespace orv::cli

#endif
