/*
 * Formats exchange lines as log text and hands them to one listener at a time. The atomic flag
 * lets note() skip building a line when nobody listens. report() calls the listener while holding
 * the same mutex that attach() and detach() take, so neither can swap the listener mid-call.
 */
#include "link/exchange_tap.h"

#include <QDateTime>

#include "link/frame_words.h"

namespace orv {
namespace {

QString directionText(FrameDirection d) {
  switch (d) {
    case FrameDirection::Sent: return QStringLiteral("→");
    case FrameDirection::Received: return QStringLiteral("←");
    case FrameDirection::Note: break;
  }
  return QStringLiteral("·");
}

}  // namespace

QString exchangeLineText(const ExchangeLine& line) {
  // Converting to milliseconds since the epoch lets QDateTime show local clock time down to the
  // millisecond.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(line.time.time_since_epoch());
  const QString time = QDateTime::fromMSecsSinceEpoch(ms.count()).toString(QStringLiteral("HH:mm:ss.zzz"));
  QString text = time + QStringLiteral("  ") + directionText(line.direction) + QStringLiteral("  ") +
                 line.port + QStringLiteral("  ");
  // A note or an empty read has no bytes, so the hex column is left out rather than shown empty.
  if (!line.bytes.empty()) text += frameHex(line.bytes, line.secret) + QStringLiteral("  ");
  return text + line.words;
}

void ExchangeTap::attach(Listener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
  // An empty std::function counts as not listening, so attaching one turns the tap off.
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
