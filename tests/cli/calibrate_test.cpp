// calibrate full/empty/length on the addressed and the paged families, through the real program.

#include <gtest/gtest.h>

#include <optional>

#include "cli_run.h"

namespace orv {
namespace {

constexpr std::uint32_t kEmpty = 20000;
constexpr std::uint32_t kFull = 101900;
constexpr std::uint32_t kCounterNow = 60000;
// "Рассчитать" for a 30 cm probe.
constexpr std::uint32_t kEmpty30cm = 28898;
constexpr std::uint32_t kFull30cm = 47757;

struct CalibrateCase {
  const char* name;
  SimFamily family;
  QStringList args;
  std::uint32_t empty;  // what the sensor must hold afterwards
  std::uint32_t full;
};
void PrintTo(const CalibrateCase& c, std::ostream* os) { *os << c.name; }

class Calibrate : public CliTest, public ::testing::WithParamInterface<CalibrateCase> {};

TEST_P(Calibrate, WritesThePointsAndReadsThemBack) {
  const CalibrateCase& c = GetParam();
  startSim(c.family);
  sim().setCalibration(kEmpty, kFull);
  if (c.family == SimFamily::Digital) sim().setPage(3, sim().page(2));
  sim().setCounter(kCounterNow);

  const CliRun r = runOnSim(QStringList{"calibrate"} + c.args);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonObject shown = r.first();
  EXPECT_EQ(shown["empty"].toInteger(), c.empty);
  EXPECT_EQ(shown["full"].toInteger(), c.full);
  const std::uint32_t heldEmpty = sim().calibration().empty, heldFull = sim().calibration().full;
  EXPECT_EQ(heldEmpty, c.empty);
  EXPECT_EQ(heldFull, c.full);
}

const CalibrateCase kCases[] = {
    {"addressed_full_typed", SimFamily::Addressed, {"full", "120000"}, kEmpty, 120000},
    {"addressed_empty_current", SimFamily::Addressed, {"empty"}, kCounterNow, kFull},
    {"addressed_length", SimFamily::Addressed, {"length", "30"}, kEmpty30cm, kFull30cm},
    {"digital_full_current", SimFamily::Digital, {"full"}, kEmpty, kCounterNow},
    {"digital_empty_typed", SimFamily::Digital, {"empty", "5000"}, 5000, kFull},
    // Both points in one go: the second task must not bring the first point's old value back.
    {"digital_length", SimFamily::Digital, {"length", "30"}, kEmpty30cm, kFull30cm},
    {"analog_full_typed", SimFamily::Analog, {"full", "90000"}, kEmpty, 90000},
    {"analog_length", SimFamily::Analog, {"length", "30"}, kEmpty30cm, kFull30cm},
};

INSTANTIATE_TEST_SUITE_P(Cli, Calibrate, ::testing::ValuesIn(kCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The tab's pair check: a point that would cross the other is refused before any write.
TEST_F(CliTest, CalibrationThatWouldCrossTheOtherPointWritesNothing) {
  startSim(SimFamily::Digital);
  sim().setCalibration(kEmpty, kFull);
  sim().setPage(3, sim().page(2));
  const Page page3 = sim().page(3);

  const CliRun r = runOnSim({"calibrate", "empty", "200000"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.first().contains("error"));
  EXPECT_EQ(sim().page(3), page3);
  EXPECT_FALSE(sim().accessGranted());  // no write began: the access password was never sent
}

// A point from the current reading is judged against the stored other point: full 20003 below
// the stored empty 44781 is an inverted calibration, refused with its reason and nothing written.
TEST_F(CliTest, FullFromAReadingBelowTheStoredEmptyIsRefused) {
  startSim(SimFamily::Addressed);
  sim().setCalibration(44781, kFull);
  sim().setCounter(20003);

  const CliRun r = runOnSim({"calibrate", "full"});
  EXPECT_EQ(r.exitCode, 2);
  const QString error = r.first()["error"].toString();
  EXPECT_TRUE(error.contains("20003") && error.contains("44781")) << error.toStdString();
  EXPECT_EQ(sim().calibration().empty, 44781u);
  EXPECT_EQ(sim().calibration().full, kFull);
}

}  // namespace
}  // namespace orv
