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

bool ignoredAtStart(int signo) {
  struct sigaction now {};
  return sigaction(signo, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

// A stop signal ignored by whoever started us (nohup, a background job) stays ignored: blocked
// and taken by sigwait, it would stop us anyway.
sigset_t stopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signo : kStopSignals) {
    if (!ignoredAtStart(signo)) sigaddset(&set, signo);
  }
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
  set_ = stopSignalSet();
  for (const int signo : kStopSignals) {
    if (sigismember(&set_, signo) == 1) wakeSignal_ = signo;
  }
  if (wakeSignal_ == 0) return;  // every stop signal ignored: nothing to watch
  if (pthread_sigmask(SIG_BLOCK, &set_, nullptr) != 0) return;
  watcher_ = std::thread(watch, set_);
}

StopSignalWatch::~StopSignalWatch() {
  if (!watcher_.joinable()) return;
  watchEnding = true;
  pthread_kill(watcher_.native_handle(), wakeSignal_);
  watcher_.join();
  // A stop that came meanwhile now takes its usual action: the program ends anyway.
  pthread_sigmask(SIG_UNBLOCK, &set_, nullptr);
}

}  // namespace orv::cli

#else

namespace orv::cli {

// Windows frees a dead process's ports and console mode by itself.
StopSignalWatch::StopSignalWatch() = default;
StopSignalWatch::~StopSignalWatch() = default;

}  // namespace orv::cli

#endif
