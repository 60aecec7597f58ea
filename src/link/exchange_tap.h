#pragma once
// Where the frames of the line go while somebody listens: the exchange log window. Nobody
// listening costs one atomic load per frame; the frames are then neither copied nor decoded.
//
// Thread rule: attach/detach from any thread (the UI thread in practice); report and note from the
// thread that owns the port. The listener is called on that thread, never after detach() returns,
// and must not wait for the thread that calls detach().

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

#include "protocol/bytes.h"

namespace orv {

enum class FrameDirection { Sent, Received, Note };

struct ExchangeLine {
  std::chrono::system_clock::time_point time;
  FrameDirection direction = FrameDirection::Note;
  QString port;
  Bytes bytes;          // empty for a note and for a read that brought nothing
  bool secret = false;  // the bytes are not to be shown
  QString words;
};

// One line as the log shows and saves it and a trace file keeps it:
// "12:00:01.234  →  ttyUSB0  31 FF 23 02 3D  чтение страницы 2".
QString exchangeLineText(const ExchangeLine& line);

class ExchangeTap {
 public:
  using Listener = std::function<void(const ExchangeLine&)>;

  // One listener at a time; a new one replaces the old.
  void attach(Listener listener);
  void detach();
  bool listening() const { return listening_.load(std::memory_order_acquire); }

  void report(ExchangeLine line);
  // A line in words only (why a search found nothing, for example).
  void note(const QString& port, const QString& words);

 private:
  std::atomic<bool> listening_{false};
  std::mutex mutex_;
  Listener listener_;  // guarded by mutex_
};

}  // namespace orv
