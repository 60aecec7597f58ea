#pragma once
// When hands-free recording adds a tank table row: after a portion the reading has risen by at
// least the minimum rise over the last row's reading and has then stayed settled, that is the
// poll's "Стабилизирован" state has held without a break for the settling time. The poll sets
// that state once per steady run; any other state it shows (stabilising, lost, reconnected, a
// write) ends the run. A settled reading below the last row is never recorded: it is reported
// once, until the reading is back at the last row's level.
//
// Plain logic without widgets or clocks of its own: the caller passes each poll's time.
//
// Thread rule: one thread (the window's UI thread).

#include <chrono>
#include <cstdint>
#include <optional>

#include "link/banner.h"

namespace orv {

struct AutoRecordRule {
  static constexpr std::int64_t kDefaultMinimumRise = 20;
  static constexpr std::chrono::seconds kDefaultSettleTime{5};
  std::int64_t minimumRise = kDefaultMinimumRise;  // in the table's readings
  std::chrono::seconds settleTime = kDefaultSettleTime;
};

enum class AutoRecordStep {
  Nothing,
  AddRow,   // add a row with this reading, then tell rowAdded or rowRefused
  Falling,  // the settled reading is below the last row: say so (once per fall)
};

class AutoRecorder {
 public:
  using Clock = std::chrono::steady_clock;

  explicit AutoRecorder(AutoRecordRule rule = {}) : rule_(rule) {}

  const AutoRecordRule& rule() const { return rule_; }
  void setRule(const AutoRecordRule& rule) { rule_ = rule; }

  // A banner state the poll showed. Only "Стабилизирован" starts a steady run; every other state
  // ends it (a value without a state changes nothing).
  void bannerShown(Banner state, Clock::time_point at);

  // A poll's reading in the table's units against the last row's reading.
  AutoRecordStep readingShown(std::int64_t reading, std::int64_t lastRow, Clock::time_point at);

  // What became of the row last asked for. Only an added row answers the rise; a refused one (no
  // portion typed, another sensor connected) is asked for again once the settling time has passed
  // since the ask, so recording goes on when the cause is mended.
  void rowAdded();
  void rowRefused();

  // A settled fall was reported and the reading has not come back since.
  bool falling() const { return fallReported_; }

  // Forgets the steady run and what was reported (recording switched off or on again).
  void reset();

 private:
  enum class Side { Level, Risen, Fallen };
  Side sideOf(std::int64_t reading, std::int64_t lastRow) const;
  // Settled on this side since `since` for the whole settling time.
  bool settledSince(Clock::time_point since, Clock::time_point at) const;

  AutoRecordRule rule_;
  std::optional<Clock::time_point> stableSince_;  // the running steady state began then
  std::optional<std::int64_t> lastRow_;           // the last row the readings were weighed against
  Side side_ = Side::Level;
  Clock::time_point sideSince_{};  // the reading has been on side_ since then
  bool riseAnswered_ = false;      // this rise was answered with a row already
  std::optional<Clock::time_point> asked_;  // a row was asked for then; its answer is awaited
  bool fallReported_ = false;      // this fall was reported already
};

}  // namespace orv
