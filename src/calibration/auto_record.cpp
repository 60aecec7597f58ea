#include "calibration/auto_record.h"

#include <algorithm>

namespace orv {

void AutoRecorder::bannerShown(Banner state, Clock::time_point at) {
  if (!isBannerState(state)) return;
  if (state == Banner::Stable) {
    // Shown once per steady run; shown again (after a read error), it does not extend the run.
    if (!stableSince_) stableSince_ = at;
    return;
  }
  stableSince_.reset();
}

AutoRecorder::Side AutoRecorder::sideOf(std::int64_t reading, std::int64_t lastRow) const {
  if (reading < lastRow) return Side::Fallen;
  if (reading - lastRow >= rule_.minimumRise) return Side::Risen;
  return Side::Level;
}

bool AutoRecorder::settledSince(Clock::time_point since, Clock::time_point at) const {
  if (!stableSince_) return false;
  return at - std::max(since, *stableSince_) >= rule_.settleTime;
}

AutoRecordStep AutoRecorder::readingShown(std::int64_t reading, std::int64_t lastRow, Clock::time_point at) {
  const Side side = sideOf(reading, lastRow);
  if (lastRow_ != lastRow) {
    // A new last row (added, deleted or opened) is weighed afresh, the settling time too.
    lastRow_ = lastRow;
    side_ = side;
    sideSince_ = at;
    riseAnswered_ = false;
    fallReported_ = false;
  }
  // The settling time counts from the moment the reading got where it is.
  if (side != side_) {
    side_ = side;
    sideSince_ = at;
    riseAnswered_ = false;
  }
  // A fall ends when a steady reading is back; a swing of the slosh above the row is no return.
  if (side_ != Side::Fallen && stableSince_) fallReported_ = false;

  if (side_ == Side::Level || !settledSince(sideSince_, at)) return AutoRecordStep::Nothing;
  if (side_ == Side::Risen) {
    if (riseAnswered_ || asked_) return AutoRecordStep::Nothing;
    asked_ = at;
    return AutoRecordStep::AddRow;
  }
  if (fallReported_) return AutoRecordStep::Nothing;
  fallReported_ = true;
  return AutoRecordStep::Falling;
}

void AutoRecorder::rowAdded() {
  asked_.reset();
  riseAnswered_ = true;
}

void AutoRecorder::rowRefused() {
  if (!asked_) return;
  // Asked again a settling time after this ask, not at every poll.
  sideSince_ = std::max(sideSince_, *asked_);
  asked_.reset();
}

void AutoRecorder::reset() {
  asked_.reset();
  stableSince_.reset();
  lastRow_.reset();
  side_ = Side::Level;
  riseAnswered_ = false;
  fallReported_ = false;
}

}  // namespace orv
