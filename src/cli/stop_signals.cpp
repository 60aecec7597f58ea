#include "cli/stop_signals.h"

#ifndef _WIN32

#include <pthread.h>
#include <signal.h>

#include <array>
#include <atomic>

#include "cli/secret_input.h"
#include "link/exclusive_ports.h"

namespace orv::cli {
namespace {

constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP};

// Set by the main thread before it wakes the watcher to end it; read by the watcher.
std::atomic<bool> watchEnding{false};

sigset_t stopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signo : kStopSignals) sigaddset(&set, signo);
  return set;
}

// The stop signals are blocked in every thread and taken here with sigwait: no handler runs in
// the middle of a read, and a read restarted at the prompt cannot keep a deferred handler from
// running (as a sanitizer's runtime defers them).
void watch(sigset_t set) {
  int signo = 0;
  while (sigwait(&set, &signo) != 0) {
  }
  if (watchEnding) return;
  dropAllExclusiveForExit();  // the flocks go with the process
  restoreEchoForExit();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signo, &action, nullptr);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signo);
  pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  // Delivered to this thread, the only one taking it now: the process ends by the signal.
  ::raise(signo);
}

}  // namespace

StopSignalWatch::StopSignalWatch() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  // Blocked before any other thread exists, so every thread made later inherits the mask.
  const sigset_t set = stopSignalSet();
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
  watcher_ = std::thread(watch, set);
}

StopSignalWatch::~StopSignalWatch() {
  if (!watcher_.joinable()) return;
  watchEnding = true;
  pthread_kill(watcher_.native_handle(), kStopSignals.front());
  watcher_.join();
  // A stop that came meanwhile now takes its usual action: the program ends anyway.
  const sigset_t set = stopSignalSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace orv::cli

#else

namespace orv::cli {

// Windows frees a dead process's ports and console mode by itself.
StopSignalWatch::StopSignalWatch() = default;
StopSignalWatch::~StopSignalWatch() = default;

}  // namespace orv::cli

#endif
