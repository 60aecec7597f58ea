/*
 * LevelHistory records the connected sensor's readings, the settled moments and one series per
 * other ticked sensor, all in deques kept oldest first. Points are taken only between a Connected
 * and a NotConnected banner. A disconnect marks the next point of each series that already had
 * data with afterGap, so the chart breaks its line there. Each append trims every deque to kSpan
 * before the new point's time and then emits changed.
 */
#include "ui/level_chart_history.h"

namespace orv {
// Uses toInt, so "57%" gives 57 and " 1234 " gives 1234, while "12.5" and "" give nullopt.
std::optional<double> levelValue(const QString& text) {
  QString digits = text.trimmed();
  if (digits.endsWith(u'%')) digits.chop(1);
  bool ok = false;
  const int value = digits.toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

void LevelHistory::levelShown(const QString& text, Clock::time_point at) {
  // Before the connection is declared, and after it is lost, the label shows no live reading.
  if (!connected_) return;
  const auto value = levelValue(text);
  if (!value) return;
  // The pending gap flag is used by this sample and then cleared, so only one sample starts a new
  // stretch.
  samples_.push_back({at, *value, gapPending_});
  gapPending_ = false;
  forgetBefore(at - kSpan);
  emit changed();
}

void LevelHistory::bannerShown(Banner state, Clock::time_point at) {
  switch (state) {
    case Banner::NotConnected:
      // A gap is marked only if something was drawn before; the first connection has nothing to
      // break from.
      if (connected_ && !samples_.empty()) gapPending_ = true;
      for (Series& series : others_) series.gapPending = connected_ && !series.samples.empty();
      connected_ = false;
      break;
    case Banner::Connected:
      connected_ = true;
      break;
    case Banner::Stable:
      // A settled mark is ignored while disconnected.
      if (!connected_) return;
      settled_.push_back(at);
      forgetBefore(at - kSpan);
      emit changed();
      break;
    default:
      break;
  }
}

void LevelHistory::setSensors(std::uint8_t first, const std::vector<std::uint8_t>& ticked) {
  firstAddress_ = first;
  std::vector<Series> next;
  for (const std::uint8_t address : ticked) {
    Series series{address, {}, false};
    // A sensor that stays keeps what it has drawn.
    for (Series& old : others_)
      if (old.address == address) series.samples = std::move(old.samples);
    next.push_back(std::move(series));
  }
  others_ = std::move(next);
  emit changed();
}

void LevelHistory::otherLevelShown(std::uint8_t address, double value, Clock::time_point at) {
  if (!connected_) return;
  for (Series& series : others_) {
    if (series.address != address) continue;
    series.samples.push_back({at, value, series.gapPending});
    series.gapPending = false;
    // The time of one sensor's reading trims every series, the connected sensor's included.
    forgetBefore(at - kSpan);
    emit changed();
  }
}

// Because every deque is oldest first, popping from the front until the first point inside the
// span is enough.
void LevelHistory::forgetBefore(Clock::time_point oldest) {
  for (Series& series : others_)
    while (!series.samples.empty() && series.samples.front().at < oldest) series.samples.pop_front();
  while (!samples_.empty() && samples_.front().at < oldest) samples_.pop_front();
  while (!settled_.empty() && settled_.front() < oldest) settled_.pop_front();
}

}  // namespace orv
