// Bad command lines, keys and values, a missing port and a port already in use: each ends with
// its exit status and one line on standard error, and nothing reaches the wire that should not.

#include <gtest/gtest.h>

#include <chrono>

#include "cli_run.h"

namespace orv {
namespace {

using namespace std::chrono_literals;

// Refused before the port is opened: the sensor hears nothing at all.
struct UsageCase {
  const char* name;
  QStringList args;
};
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class RefusedBeforeAnyByte : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(RefusedBeforeAnyByte, ExitsTwoAndSendsNothing) {
  startSim(SimFamily::Digital);
  const CliRun r = runOnSim(GetParam().args);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
  EXPECT_TRUE(r.first().contains("error"));
  EXPECT_TRUE(sim().framesReceived().empty());
}

const UsageCase kUsageCases[] = {
    {"unknown_command", {"frobnicate"}},
    {"unknown_option", {"find", "--loud"}},
    {"set_without_keys", {"set"}},
    {"unknown_key", {"set", "bogus=1"}},
    {"not_an_assignment", {"set", "filter"}},
    {"filter_word", {"set", "filter=loud"}},
    {"range_value", {"set", "range=2048"}},
    {"address_zero", {"set", "address=0"}},
    {"min_not_number", {"set", "min=x"}},
    {"speed_not_offered", {"set", "speed=14400"}},
    {"key_twice", {"set", "filter=low", "filter=high"}},
    {"probe_too_short", {"calibrate", "length", "10"}},
    {"probe_too_long", {"calibrate", "length", "101"}},
    {"negative_point", {"calibrate", "full", "-5"}},
    {"point_over_limit", {"calibrate", "empty", "16000000"}},
    {"count_zero", {"status", "--count", "0"}},
    {"count_elsewhere", {"find", "--count", "3"}},
    {"search_speed", {"--speed", "1234", "find"}},
};

INSTANTIATE_TEST_SUITE_P(Cli, RefusedBeforeAnyByte, ::testing::ValuesIn(kUsageCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Refused once the family is known: the sensor hears the search and the settings read, exactly
// as for `settings`, and no write.
struct FamilyRefusal {
  const char* name;
  SimFamily family;
  QStringList args;
};
void PrintTo(const FamilyRefusal& c, std::ostream* os) { *os << c.name; }

class RefusedAfterTheSearch : public CliTest, public ::testing::WithParamInterface<FamilyRefusal> {};

TEST_P(RefusedAfterTheSearch, ExitsTwoAndWritesNothing) {
  const FamilyRefusal& c = GetParam();
  startSim(c.family);
  ASSERT_EQ(runOnSim({"settings"}).exitCode, 0);
  const auto readOnly = sim().framesReceived();
  sim().clearLog();

  const CliRun r = runOnSim(QStringList{"set"} + c.args);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
  EXPECT_EQ(sim().framesReceived(), readOnly);
}

const FamilyRefusal kFamilyRefusals[] = {
    {"addressed_min", SimFamily::Addressed, {"min=5"}},
    {"addressed_frequency_with_self_generation", SimFamily::Addressed,
     {"frequency=1", "self_generation=1"}},
    {"digital_range", SimFamily::Digital, {"range=1023"}},
    {"digital_min_not_below_max", SimFamily::Digital, {"min=4000", "max=100"}},
    {"analog_address", SimFamily::Analog, {"address=3"}},
    {"analog_pull_up_on_analog_output", SimFamily::Analog, {"pull_up=1"}},
    {"analog_max_outside_analog_output", SimFamily::Analog, {"max=25"}},
    {"analog_limits_of_analog_output_on_frequency", SimFamily::Analog,
     {"output=frequency", "min=4", "max=18"}},
};

INSTANTIATE_TEST_SUITE_P(Cli, RefusedAfterTheSearch, ::testing::ValuesIn(kFamilyRefusals),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(CliTest, MissingPortExitsThree) {
  const CliRun r = run({"--json", "find", "--port", tempPath("no-such-port")});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(r.err.contains("порт не найден")) << r.err.toStdString();
  EXPECT_EQ(r.first()["exit"].toInt(), 3);
}

TEST_F(CliTest, PortWithoutSensorExitsThree) {
  SimulatorOptions options = simOptions(SimFamily::Digital);
  startSim(options);
  sim().setSilent(true);
  const CliRun r = runOnSim({"find"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(r.err.contains("датчик не найден")) << r.err.toStdString();
}

TEST_F(CliTest, SecondProcessOnABusyPortExitsThreeAndLeavesTheFirstAlone) {
  startSim(SimFamily::Digital);
  auto first = start({"--json", "--port", QString::fromStdString(simPort()), "status", "--count", "3"});
  // The first process holds the port from its search on.
  ASSERT_TRUE(sim().waitForReceived(1, 10s));

  const CliRun second = runOnSim({"find"});
  EXPECT_EQ(second.exitCode, 3);
  EXPECT_TRUE(second.err.contains("порт занят")) << second.err.toStdString();

  const CliRun done = finish(*first);
  EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
  EXPECT_EQ(done.objects().size(), 3u);
}

// A paged sensor that refuses the access password keeps its settings; the read-back shows it.
TEST_F(CliTest, SensorThatRefusesTheWriteExitsOne) {
  startSim(SimFamily::Digital);
  sim().setPassword("87654321");
  const CliRun r = runOnSim({"set", "filter=off"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("не принял")) << r.err.toStdString();
  EXPECT_EQ(r.first()["filter"].toString(), "medium");  // what the sensor still holds
}

// A sensor lost in the middle of the passes is a sensor fault.
TEST_F(CliTest, SensorLostWhilePollingExitsOne) {
  startSim(SimFamily::Addressed);
  sim().dropLineAfter(4);  // the search takes three requests, the first pass one more
  const CliRun r = runOnSim({"status", "--count", "3"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("потеряна")) << r.err.toStdString();
  const auto lines = r.objects();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().contains("error"));
}

}  // namespace
}  // namespace orv
