// find, status, settings and set of every family, through the real program and a simulated
// sensor on a pseudo-terminal.

#include <gtest/gtest.h>

#include <QJsonArray>

#include <functional>

#include "cli_run.h"
#include "protocol/mode_filter.h"
#include "protocol/pages.h"

namespace orv {
namespace {

// One row per sensor family: familyName is the expected JSON "family" string, addressed says
// whether find and settings must carry an "address" key, and thermometer says whether every status
// pass must carry "temperature".
struct FamilyCase {
  const char* name;
  SimFamily family;
  const char* familyName;
  bool addressed;  // has a network address
  bool thermometer;
};
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }

// Only the analog row has neither flag, so for it the test checks that address and temperature are
// absent, not what they hold.
const FamilyCase kFamilies[] = {
    {"addressed", SimFamily::Addressed, "addressed", true, true},
    {"digital", SimFamily::Digital, "digital", true, true},
    {"analog", SimFamily::Analog, "analog", false, false},
};

class EveryFamily : public CliTest, public ::testing::WithParamInterface<FamilyCase> {};

// Each command runs as its own process against the same simulator, so what settings and status
// report comes from the sensor and not from anything kept by an earlier run.
TEST_P(EveryFamily, FindsReadsAndPollsTheSensor) {
  const FamilyCase& c = GetParam();
  SimulatorOptions options = simOptions(c.family);
  // Address 17 is set for every family, but only the addressed rows must report it; analog must
  // leave the key out even though the simulator holds a value.
  options.address = 17;
  startSim(options);
  // The settings read below expects empty 1234 and full 56789, so the first argument is the empty
  // point and the second the full one.
  sim().setCalibration(1234, 56789);
  // A digital sensor keeps its settings in page 3 and copies them into page 2 at every search.
  if (c.family == SimFamily::Digital) sim().setPage(3, sim().page(2));

  const CliRun found = runOnSim({"find"});
  ASSERT_EQ(found.exitCode, 0) << found.err.toStdString();
  const QJsonObject f = found.first();
  EXPECT_EQ(f["family"].toString(), c.familyName);
  EXPECT_EQ(f["port"].toString().toStdString(), simPort());
  EXPECT_EQ(f.contains("address"), c.addressed);
  if (c.addressed) {
    EXPECT_EQ(f["address"].toInt(), 17);
  }
  // Only the Addressed family reports a firmware number, taken from the simulator; the others must
  // omit the key.
  if (c.family == SimFamily::Addressed) {
    EXPECT_EQ(f["firmware"].toInt(), sim().firmware());
  } else {
    EXPECT_FALSE(f.contains("firmware"));
  }

  const CliRun settings = runOnSim({"settings"});
  ASSERT_EQ(settings.exitCode, 0) << settings.err.toStdString();
  const QJsonObject s = settings.first();
  EXPECT_EQ(s["family"].toString(), c.familyName);
  EXPECT_EQ(s["full"].toInt(), 56789);
  EXPECT_EQ(s["empty"].toInt(), 1234);
  EXPECT_EQ(s["filter"].toString(), "medium");  // the simulated sensor's factory filter
  EXPECT_EQ(s.contains("address"), c.addressed);

  // Two passes give two JSON objects numbered 1 and 2, each carrying the simulator's current
  // counter and, for thermometer families, its temperature.
  const CliRun status = runOnSim({"status", "--count", "2"});
  ASSERT_EQ(status.exitCode, 0) << status.err.toStdString();
  const auto passes = status.objects();
  ASSERT_EQ(passes.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const QJsonObject& p = passes[static_cast<std::size_t>(i)];
    EXPECT_EQ(p["pass"].toInt(), i + 1);
    EXPECT_EQ(p["counter"].toInteger(), sim().counter());
    EXPECT_TRUE(p["level"].isDouble());
    EXPECT_FALSE(p["stable"].toBool());  // two steady readings are not yet a settled sensor
    EXPECT_EQ(p.contains("temperature"), c.thermometer);
    if (c.thermometer) {
      EXPECT_EQ(p["temperature"].toInt(), sim().temperature());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, EveryFamily, ::testing::ValuesIn(kFamilies),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Stable once the run of steady readings of the filter level is complete (7 with the filter off),
// and not one pass earlier.
TEST_F(CliTest, StatusTurnsStableAfterTheFilterLevelsRunOfSteadyReadings) {
  startSim(SimFamily::Addressed);
  // The mode byte is kept as it is and only the filter byte changes, to level Off with the first
  // flag false; with its run of 7 steady readings, passes 1 to 7 must be unstable and pass 8 the
  // first stable one.
  sim().setModeFilter(sim().modeByte(), encodeFilterByte(false, FilterLevel::Off));

  const CliRun r = runOnSim({"status", "--count", "8"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const auto passes = r.objects();
  ASSERT_EQ(passes.size(), 8u);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_FALSE(passes[i]["stable"].toBool()) << "pass " << i + 1;
  EXPECT_TRUE(passes[7]["stable"].toBool());
}

// args follow "set" on the command line; readBack holds only the keys the write changes, in the
// program's names; onSensor checks raw simulator state that the JSON does not show.
struct SetCase {
  const char* name;
  SimFamily family;
  QStringList args;
  QJsonObject readBack;  // what the settings must show after the write
  std::function<void(SensorSimulator&)> onSensor;
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class SetEveryFamily : public CliTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetEveryFamily, WritesTheNamedKeysAndReadsThemBack) {
  const SetCase& c = GetParam();
  startSim(c.family);
  // Captured by a separate settings run so that every key the case does not name can be checked as
  // unchanged after the write.
  const QJsonObject before = runOnSim({"settings"}).first();

  const CliRun r = runOnSim(QStringList{"set"} + c.args);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The first object of a successful set is the settings read back after the write, compared both
  // against readBack and against before.
  const QJsonObject after = r.first();
  for (auto it = c.readBack.begin(); it != c.readBack.end(); ++it)
    EXPECT_EQ(after[it.key()], it.value()) << it.key().toStdString();
  // Keys not named keep what the sensor held.
  for (auto it = before.begin(); it != before.end(); ++it)
    if (!c.readBack.contains(it.key())) {
      EXPECT_EQ(after[it.key()], it.value()) << it.key().toStdString();
    }
  // Runs between processes, so it checks bytes the simulator actually stored rather than the
  // program's report.
  c.onSensor(sim());

  // A fresh process sees the same: the values are in the sensor, not in the program.
  const QJsonObject again = runOnSim({"settings"}).first();
  for (auto it = c.readBack.begin(); it != c.readBack.end(); ++it)
    EXPECT_EQ(again[it.key()], it.value()) << it.key().toStdString();
}

// The expected output-type byte in analog page 2 is 21 after output=frequency and 10 after a set
// that keeps the analog output; the index is taken relative to kPageDataAt.
const SetCase kSetCases[] = {
    {"addressed", SimFamily::Addressed,
     {"filter=low", "thermal=0", "range=1023", "address=7"},
     {{"filter", "low"}, {"thermal", false}, {"range", 1023}, {"address", 7}},
     [](SensorSimulator& s) {
       EXPECT_EQ(s.address(), 7);
       // The command-line word low lands in the filter byte as FilterLevel::Minimum.
       EXPECT_EQ(s.filterByte(), encodeFilterByte(false, FilterLevel::Minimum));
     }},
    {"addressed_frequency", SimFamily::Addressed,
     {"frequency=1"},
     {{"frequency", true}},
     [](SensorSimulator& s) { EXPECT_EQ(s.modeByte(), encodeModeByte({true, false, true}).byte); }},
    {"digital", SimFamily::Digital,
     {"filter=off", "min=100", "max=4000", "generation=binary", "interval=5", "address=9"},
     {{"filter", "off"}, {"min", 100}, {"max", 4000}, {"generation", "binary"}, {"interval", 5},
      {"address", 9}},
     [](SensorSimulator& s) { EXPECT_EQ(s.address(), 9); }},
    {"analog_frequency_output", SimFamily::Analog,
     {"output=frequency", "pull_up=1", "min=40", "max=1500"},
     {{"output", "frequency"}, {"pull_up", true}, {"min", 40}, {"max", 1500}},
     [](SensorSimulator& s) { EXPECT_EQ(s.page(2)[kAnalogOutputTypeAt - kPageDataAt], 21); }},
    {"analog_limits", SimFamily::Analog,
     {"min=4", "max=16", "filter=high"},
     {{"min", 4}, {"max", 16}, {"filter", "high"}},
     [](SensorSimulator& s) { EXPECT_EQ(s.page(2)[kAnalogOutputTypeAt - kPageDataAt], 10); }},
};

INSTANTIATE_TEST_SUITE_P(Cli, SetEveryFamily, ::testing::ValuesIn(kSetCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A digital sensor moved to another line speed is found again only at that speed.
TEST_F(CliTest, DigitalSensorAtAnotherSpeedIsFoundWithTheSpeedOption) {
  startSim(SimFamily::Digital);
  // The set command reports the new speed, and the simulator switches to it as well.
  const CliRun moved = runOnSim({"set", "speed=38400"});
  ASSERT_EQ(moved.exitCode, 0) << moved.err.toStdString();
  EXPECT_EQ(moved.first()["speed"].toInt(), 38400);
  EXPECT_EQ(sim().speed(), 38400);

  // At the default speed the sensor no longer answers, so find exits 3; only --speed 38400 finds
  // it again.
  EXPECT_EQ(runOnSim({"find"}).exitCode, 3);
  const CliRun found = runOnSim({"--speed", "38400", "find"});
  EXPECT_EQ(found.exitCode, 0) << found.err.toStdString();
}

}  // namespace
}  // namespace orv
