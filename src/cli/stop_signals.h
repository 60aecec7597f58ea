#pragma once
// How orvanta-cli ends when it is told to stop: SIGINT (Ctrl-C), SIGTERM and SIGHUP hand every
// port back out of exclusive mode and put the terminal's echo back, then end the process by the
// same signal, as a shell expects. SIGPIPE is ignored: a closed standard output is a write error
// that the command sees and ends on in order.
//
// Thread rule: made and destroyed on the main thread, once, before any port is opened; a watcher
// thread of its own does the stop's work outside the signal handler.

#include <thread>

namespace orv::cli {

class StopSignalWatch {
 public:
  StopSignalWatch();
  ~StopSignalWatch();  // the signals' usual actions again; the watcher ends
  StopSignalWatch(const StopSignalWatch&) = delete;
  StopSignalWatch& operator=(const StopSignalWatch&) = delete;

 private:
  std::thread watcher_;
};

}  // namespace orv::cli
