#include "link/exchange_tap.h"

namespace orv {

void ExchangeTap::attach(Listener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
  listening_.store(static_cast<bool>(listener_), std::memory_order_release);
}

void ExchangeTap::detach() {
  std::lock_guard lock(mutex_);
  listening_.store(false, std::memory_order_release);
  listener_ = nullptr;
}

void ExchangeTap::report(ExchangeLine line) {
  // Held while calling, so that detach() waits for a call in progress.
  std::lock_guard lock(mutex_);
  if (listener_) listener_(line);
}

void ExchangeTap::note(const QString& port, const QString& words) {
  if (!listening()) return;
  ExchangeLine line;
  line.time = std::chrono::system_clock::now();
  line.port = port;
  line.words = words;
  report(std::move(line));
}

}  // namespace orv
