#pragma once
// Every pause of the link thread goes through one Pause, so that tests can shorten the waits (the
// scale) and shutdown can cut them short. Port read timeouts are not scaled.
//
// Thread rule: operator() runs on the link thread; stop() may be called from any thread.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace orv {

// Thrown on the link thread when the program is shutting down; the thread's top catches it.
struct LinkStopped : std::runtime_error {
  LinkStopped() : std::runtime_error("link stopped") {}
};

class Pause {
 public:
  explicit Pause(double scale = 1.0) : scale_(scale) {}

  // Waits `duration` times the scale. Throws LinkStopped once stop() has been called.
  void operator()(std::chrono::milliseconds duration);
  void stop();
  bool stopped() const;
  double scale() const { return scale_; }

 private:
  const double scale_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopped_ = false;  // guarded by mutex_
};

}  // namespace orv
