// A line of several ADDRESSED sensors from the command line: scan, --address on the commands that
// talk to one sensor, and the reason a search gives when several sensors answer its probe.

#include <gtest/gtest.h>

#include "cli_run.h"

namespace orv {
namespace {

class LineCli : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    SimulatorOptions options = simOptions(SimFamily::Addressed);
    options.address = 3;
    options.moreOnLine = {5};
    startSim(options);
    sim().setLevel(1200);
    sim().setLineSensorLevel(0, 3400);
  }
};

TEST_F(LineCli, ScanPrintsEverySensorOfTheLine) {
  const CliRun scan = runOnSim({"scan", "--from", "1", "--to", "6"});
  ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
  const auto sensors = scan.objects();
  ASSERT_EQ(sensors.size(), 2u);
  EXPECT_EQ(sensors[0]["port"].toString().toStdString(), simPort());
  EXPECT_EQ(sensors[0]["address"].toInt(), 3);
  EXPECT_EQ(sensors[0]["firmware"].toInt(), 195);
  EXPECT_EQ(sensors[0]["level"].toInt(), 1200);
  EXPECT_EQ(sensors[1]["address"].toInt(), 5);
  EXPECT_EQ(sensors[1]["level"].toInt(), 3400);
  EXPECT_TRUE(sensors[1].contains("counter"));
  EXPECT_TRUE(sensors[1].contains("temperature"));
}

TEST_F(LineCli, ScanOfARangeWithoutSensorsExits3) {
  const CliRun scan = runOnSim({"scan", "--from", "6", "--to", "8"});
  EXPECT_EQ(scan.exitCode, 3);
  // Which ports it tried and what each gave, as a failed find tells.
  EXPECT_TRUE(QString::fromUtf8(scan.err).contains(QString::fromStdString(simPort()) + ": открыт, ответа нет"))
      << scan.err.toStdString();
}

TEST_F(LineCli, FindWithoutAnAddressNamesSeveralSensors) {
  const CliRun find = runOnSim({"find"});
  EXPECT_EQ(find.exitCode, 3);
  EXPECT_TRUE(QString::fromUtf8(find.err).contains("возможно, на линии несколько датчиков")) << find.err.toStdString();
}

TEST_F(LineCli, AddressTalksToThatSensorOnly) {
  const CliRun status = runOnSim({"status", "--address", "5"});
  ASSERT_EQ(status.exitCode, 0) << status.err.toStdString();
  EXPECT_EQ(status.first()["level"].toInt(), 3400);

  sim().clearLog();
  const CliRun set = runOnSim({"set", "--address", "5", "filter=low"});
  ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
  for (const Bytes& frame : sim().framesReceived()) EXPECT_EQ(frame[1], 5) << "only sensor 5 is asked";
  EXPECT_NE(sim().lineSensor(0).filter, sim().filterByte());
}

struct UsageCase {
  const char* name;
  QStringList args;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class LineUsage : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(LineUsage, IsRefusedBeforeAnythingIsSent) {
  const CliRun r = run(GetParam().args);
  EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cli, LineUsage,
    ::testing::Values(UsageCase{"AddressZero", {"find", "--address", "0"}},
                      UsageCase{"AddressTooHigh", {"status", "--address", "256"}},
                      UsageCase{"AddressOnScan", {"scan", "--address", "3"}},
                      UsageCase{"RangeOnFind", {"find", "--from", "3"}},
                      UsageCase{"RangeBackwards", {"scan", "--from", "9", "--to", "3"}}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

}  // namespace
}  // namespace orv
