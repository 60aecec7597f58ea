#pragma once
// How orvanta-cli ends when it is told to stop: SIGINT (Ctrl-C), SIGTERM and SIGHUP hand every
// port back out of exclusive mode and put the terminal's echo back, then end the process by the
// same signal, as a shell expects; one that was ignored when the program started (nohup) stays
// ignored. SIGPIPE is ignored: a closed standard output is a write error that the command sees
// and ends on in order.
//
// Thread rule: made first in main, before any other thread starts, and destroyed there; a watcher
// thread of its own takes the signals (blocked in every other thread) and does the stop's work.

#ifndef _WIN32
#include <signal.h>
#endif

#include <thread>

namespace orv::cli {

class StopSignalWatch {
 public:
  StopSignalWatch();
  ~StopSignalWatch();  // the signals' usual actions again; the watcher ends
  StopSignalWatch(const StopSignalWatch&) = delete;
  StopSignalWatch& operator=(const StopSignalWatch&) = delete;

 private:
#ifndef _WIN32
  sigset_t set_{};     // the stop signals taken by the watcher
  int wakeSignal_ = 0; // one of them, sent to the watcher to end it
#endif
  std::thread watcher_;
};

}  // namespace orv::cli
