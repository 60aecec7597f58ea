// Hands-free recording's rule over scripted polls: each case feeds banner states and readings at
// given seconds, adds a row whenever the rule says so (as the window does) and lists what
// happened.

#include "calibration/auto_record.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace orv {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kFirstRow = 1000;

struct Event {
  int second;
  std::variant<Banner, std::int64_t> what;  // a banner state or a reading
};

Event banner(int second, Banner state) { return {second, state}; }
Event reading(int second, std::int64_t value) { return {second, value}; }

// One reading a second from `from` to `to`, all the same value.
std::vector<Event> readings(int from, int to, std::int64_t value) {
  std::vector<Event> out;
  for (int s = from; s <= to; ++s) out.push_back(reading(s, value));
  return out;
}

std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* name;
  std::vector<Event> events;
  std::vector<std::string> expected;  // "<second>s row <reading>" / "<second>s falls <reading>"
  AutoRecordRule rule = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> run(const Case& c) {
  AutoRecorder recorder(c.rule);
  std::int64_t lastRow = kFirstRow;
  const AutoRecorder::Clock::time_point t0{};
  std::vector<std::string> out;
  for (const Event& e : c.events) {
    const auto at = t0 + std::chrono::seconds(e.second);
    if (const auto* state = std::get_if<Banner>(&e.what)) {
      recorder.bannerShown(*state, at);
      continue;
    }
    const std::int64_t value = std::get<std::int64_t>(e.what);
    switch (recorder.readingShown(value, lastRow, at)) {
      case AutoRecordStep::Nothing:
        break;
      case AutoRecordStep::AddRow:
        out.push_back(std::to_string(e.second) + "s row " + std::to_string(value));
        recorder.rowAdded();
        lastRow = value;
        break;
      case AutoRecordStep::Falling:
        out.push_back(std::to_string(e.second) + "s falls " + std::to_string(value));
        break;
    }
  }
  return out;
}

// A portion poured at `from`: the reading sloshes (the poll says "Cтабилизация" on each swing)
// for a few seconds, then holds at `settled` and the poll says "Стабилизирован" at `stableAt`.
std::vector<Event> pour(int from, std::int64_t settled, int stableAt, int until) {
  std::vector<Event> out{banner(from, Banner::Stabilising), reading(from, settled + 90),
                         banner(from + 1, Banner::Stabilising), reading(from + 1, settled - 150),
                         banner(from + 2, Banner::Stabilising), reading(from + 2, settled + 60)};
  for (int s = from + 3; s <= until; ++s) {
    if (s == stableAt) out.push_back(banner(s, Banner::Stable));
    out.push_back(reading(s, settled));
  }
  return out;
}

class AutoRecordRuleTest : public ::testing::TestWithParam<Case> {};

TEST_P(AutoRecordRuleTest, AddsOneRowPerSettledRise) {
  const Case& c = GetParam();
  EXPECT_EQ(run(c), c.expected);
}

const Case kCases[] = {
    {"PourSloshSettle",
     // Stable at 10 s; five seconds later the row, and nothing more while it stays.
     pour(0, 1100, 10, 30),
     {"15s row 1100"}},
    {"TwoRisesInARow",
     pour(0, 1100, 10, 20) + pour(21, 1180, 30, 45),
     {"15s row 1100", "35s row 1180"}},
    {"RiseBelowTheMinimum",
     // 19 over the last row is not a portion; 20 is.
     pour(0, 1019, 10, 20) + pour(21, 1020, 30, 40),
     {"35s row 1020"}},
    {"StableBrokenJustBeforeTheSettlingTime",
     // Stable at 10 s, broken at 14 s: the settling time starts again at the next "Стабилизирован".
     pour(0, 1100, 10, 13) + std::vector<Event>{banner(14, Banner::Stabilising)} + readings(14, 19, 1100) +
         std::vector<Event>{banner(20, Banner::Stable)} + readings(20, 26, 1100),
     {"25s row 1100"}},
    {"DisconnectBreaksTheSettledState",
     // The connection is lost at 13 s; after it comes back the poll has not said "Стабилизирован".
     pour(0, 1100, 10, 12) + std::vector<Event>{banner(13, Banner::NotConnected), reading(13, 0),
                                                banner(16, Banner::Connected)} +
         readings(16, 30, 1100),
     {}},
    {"ReadingRisesOnlyAfterTheStableState",
     // Already stable when the reading creeps up: it must then stay risen for the settling time.
     std::vector<Event>{banner(0, Banner::Stable)} + readings(0, 9, 1005) + readings(10, 13, 1030) +
         readings(14, 14, 1010) + readings(15, 25, 1030),
     {"20s row 1030"}},
    {"FallIsReportedOnceAndNeverRecorded",
     // Sloshing below the last row says nothing; a settled fall is said once, even across a new
     // steady run, until the reading is back; then a later fall is said again.
     pour(0, 950, 10, 20) + pour(21, 940, 30, 40) + pour(41, 1000, 50, 56) + pour(57, 990, 66, 72),
     {"15s falls 950", "71s falls 990"}},
    {"ShorterSettlingTimeAndLargerMinimum",
     pour(0, 1040, 10, 20) + pour(21, 1060, 30, 40),
     {"31s row 1060"},
     {50, 1s}},
    {"OtherStatesAlsoBreakIt",
     // A settings write ("Параметры установлены") ends the steady run; a state-less value does not.
     std::vector<Event>{banner(0, Banner::Stable)} + readings(0, 2, 1100) +
         std::vector<Event>{banner(3, Banner::SettingsWritten)} + readings(3, 10, 1100) +
         std::vector<Event>{banner(11, Banner::Stable)} + readings(11, 13, 1100) +
         std::vector<Event>{banner(14, Banner::None)} + readings(14, 17, 1100),
     {"16s row 1100"}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, AutoRecordRuleTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(AutoRecordRule, RefusedRowIsAskedForAgainAfterTheSettlingTime) {
  AutoRecorder recorder;
  const AutoRecorder::Clock::time_point t0{};
  recorder.bannerShown(Banner::Stable, t0);
  EXPECT_EQ(recorder.readingShown(1100, kFirstRow, t0), AutoRecordStep::Nothing);
  EXPECT_EQ(recorder.readingShown(1100, kFirstRow, t0 + 5s), AutoRecordStep::AddRow);
  // While the table has not answered, the row is not asked for twice.
  EXPECT_EQ(recorder.readingShown(1100, kFirstRow, t0 + 6s), AutoRecordStep::Nothing);
  recorder.rowRefused();
  // Not at every poll, but once the settling time has passed since the refused ask; the rise
  // is still the same one (the steady state has not been said again).
  EXPECT_EQ(recorder.readingShown(1100, kFirstRow, t0 + 9s), AutoRecordStep::Nothing);
  EXPECT_EQ(recorder.readingShown(1100, kFirstRow, t0 + 10s), AutoRecordStep::AddRow);
  recorder.rowRefused();
  EXPECT_EQ(recorder.readingShown(1100, kFirstRow, t0 + 15s), AutoRecordStep::AddRow);
  // Added this time: the rise is answered, though the last row was not read again yet.
  recorder.rowAdded();
  EXPECT_EQ(recorder.readingShown(1100, kFirstRow, t0 + 16s), AutoRecordStep::Nothing);
  EXPECT_EQ(recorder.readingShown(1100, kFirstRow, t0 + 60s), AutoRecordStep::Nothing);
  // The technician deletes a row by hand: a new last row is weighed afresh.
  EXPECT_EQ(recorder.readingShown(1100, 900, t0 + 61s), AutoRecordStep::Nothing);
  EXPECT_EQ(recorder.readingShown(1100, 900, t0 + 66s), AutoRecordStep::AddRow);
}

TEST(AutoRecordRule, ResetForgetsTheSteadyRun) {
  AutoRecorder recorder;
  const AutoRecorder::Clock::time_point t0{};
  recorder.bannerShown(Banner::Stable, t0);
  recorder.reset();
  EXPECT_EQ(recorder.readingShown(1100, kFirstRow, t0 + 1s), AutoRecordStep::Nothing);
  EXPECT_EQ(recorder.readingShown(1100, kFirstRow, t0 + 20s), AutoRecordStep::Nothing)
      << "switched on again, it waits for the poll to say \"Стабилизирован\"";
}

}  // namespace
}  // namespace orv
