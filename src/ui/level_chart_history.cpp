#include "ui/level_chart_history.h"

namespace orv {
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
  samples_.push_back({at, *value, gapPending_});
  gapPending_ = false;
  forgetBefore(at - kSpan);
  emit changed();
}

void LevelHistory::bannerShown(Banner state, Clock::time_point at) {
  switch (state) {
    case Banner::NotConnected:
      if (connected_ && !samples_.empty()) gapPending_ = true;
      connected_ = false;
      break;
    case Banner::Connected:
      connected_ = true;
      break;
    case Banner::Stable:
      if (!connected_) return;
      settled_.push_back(at);
      forgetBefore(at - kSpan);
      emit changed();
      break;
    default:
      break;
  }
}

void LevelHistory::forgetBefore(Clock::time_point oldest) {
  while (!samples_.empty() && samples_.front().at < oldest) samples_.pop_front();
  while (!settled_.empty() && settled_.front() < oldest) settled_.pop_front();
}

}  // namespace orv
