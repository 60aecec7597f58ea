// A line of several ADDRESSED sensors from the command line: scan, --address on the commands that
// talk to one sensor, the reason a search gives when several sensors answer its probe, and the
// address that another sensor of the line already answers at.

#include <gtest/gtest.h>

#include <QFile>

#include "cli_run.h"
#include "protocol/frames.h"

namespace orv {
namespace {

// One addressed sensor at 3 and one line sensor at 5, which is line sensor index 0. Their levels
// differ (1200 and 3400), so each answer shows which sensor gave it.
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
  // The range 1 to 6 covers both addresses. The output has one JSON object per sensor, the sensor
  // at 3 first.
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
  // The range 6 to 8 holds neither 3 nor 5, so no sensor answers and scan exits 3.
  const CliRun scan = runOnSim({"scan", "--from", "6", "--to", "8"});
  EXPECT_EQ(scan.exitCode, 3);
  // Which ports it tried and what each gave, as a failed find tells.
  EXPECT_TRUE(QString::fromUtf8(scan.err).contains(QString::fromStdString(simPort()) + ": открыт, ответа нет"))
      << scan.err.toStdString();
}

TEST_F(LineCli, FindWithoutAnAddressNamesSeveralSensorsAndTheScan) {
  // Without --address the probe reaches both sensors. The refusal must point at scan and never at
  // the window's menu.
  const CliRun find = runOnSim({"find"});
  EXPECT_EQ(find.exitCode, 3);
  const QString err = QString::fromUtf8(find.err);
  EXPECT_TRUE(err.contains("возможно, на линии несколько датчиков (orvanta-cli scan)")) << err.toStdString();
  EXPECT_FALSE(err.contains("Настройка")) << "the window's menu is no way on the command line";
}

struct MoveCase {
  const char* name;
  bool fromFile;  // the address comes from a file saved from the other sensor
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class AddressOfAnotherSensor : public LineCli, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(AddressOfAnotherSensor, IsRefusedBeforeAnythingIsWritten) {
  QStringList args{"set", "--address", "3"};
  // Sensor 3 is asked to take address 5, which line sensor 0 holds. The address comes either as a
  // command argument or from a settings file saved from that sensor.
  if (GetParam().fromFile) {
    const QString path = tempPath("sensor5.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"family":"ADDRESSED","fields":{"address":5,"range":1023,"thermal":false,"frequency":false,
                   "self_generation":false,"filter":"Минимальная"}})");
    file.close();
    args << "--from" << path;
  } else {
    args << "address=5";
  }
  // Clearing the log leaves only this run's frames for the check below.
  sim().clearLog();

  const CliRun set = runOnSim(args);

  EXPECT_EQ(set.exitCode, 2) << set.err.toStdString();
  EXPECT_EQ(set.first()["code"].toString(), "address_taken");
  EXPECT_TRUE(set.first()["error"].toString().contains("адрес 5 уже занят на линии")) << set.err.toStdString();
  // Both sensors keep their addresses, 3 and 5.
  EXPECT_EQ(sim().address(), 3);
  EXPECT_EQ(sim().lineSensor(0).address, 5);
  // Byte 2 of a frame is the command checked here. Neither a parameter write nor an address write
  // may appear.
  for (const Bytes& frame : sim().framesReceived()) {
    EXPECT_NE(frame[2], kCmdSetParameters);
    EXPECT_NE(frame[2], kCmdSetAddress);
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, AddressOfAnotherSensor,
                         ::testing::Values(MoveCase{"Argument", false}, MoveCase{"FromFile", true}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// Two sensors at address 5 beside one at 3: their firmware answers agree, their status answers
// collide.
class LineWithTwins : public CliTest {
 protected:
  // Line sensors 0 and 1 both answer at 5, at levels 1500 and 3000.
  void SetUp() override {
    CliTest::SetUp();
    SimulatorOptions options = simOptions(SimFamily::Addressed);
    options.address = 3;
    options.moreOnLine = {5, 5};
    startSim(options);
    sim().setLineSensorLevel(0, 1500);
    sim().setLineSensorLevel(1, 3000);
  }
};

// The sensor at 3 answers cleanly. Address 5 comes out marked garbled, then an error object with
// code bad_answer follows, and the exit code is 1.
TEST_F(LineWithTwins, ScanReportsTheGarbledAddressAndFails) {
  const CliRun scan = runOnSim({"scan", "--from", "1", "--to", "6"});
  EXPECT_EQ(scan.exitCode, 1);
  const auto lines = scan.objects();
  ASSERT_EQ(lines.size(), 3u) << scan.out.toStdString();
  EXPECT_EQ(lines[0]["address"].toInt(), 3);
  EXPECT_FALSE(lines[0].contains("garbled"));
  EXPECT_EQ(lines[1]["address"].toInt(), 5);
  EXPECT_EQ(lines[1]["garbled"].toBool(), true);
  EXPECT_EQ(lines[2]["code"].toString(), "bad_answer");
  EXPECT_TRUE(QString::fromUtf8(scan.err).contains("возможно, несколько датчиков с адресом 5")) << scan.err.toStdString();

  // Without --json the same report is text made of key=value words.
  const CliRun text = run({"--port", QString::fromStdString(simPort()), "scan", "--from", "5", "--to", "5"});
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_TRUE(text.out.contains("address=5 garbled=true")) << text.out.toStdString();
}

TEST_F(LineCli, AddressTalksToThatSensorOnly) {
  // --address 5 reads level 3400 from line sensor 0, not the 1200 of the sensor at 3.
  const CliRun status = runOnSim({"status", "--address", "5"});
  ASSERT_EQ(status.exitCode, 0) << status.err.toStdString();
  EXPECT_EQ(status.first()["level"].toInt(), 3400);

  sim().clearLog();
  const CliRun set = runOnSim({"set", "--address", "5", "filter=low"});
  ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
  // Byte 1 of each frame is the address it is sent to.
  for (const Bytes& frame : sim().framesReceived()) EXPECT_EQ(frame[1], 5) << "only sensor 5 is asked";
  // Line sensor 0's filter, just set, must differ from sim().filterByte(), so the change did not
  // land on both sensors.
  EXPECT_NE(sim().lineSensor(0).filter, sim().filterByte());
}

struct UsageCase {
  const char* name;
  QStringList args;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class LineUsage : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

// No simulator runs in this fixture, so only the argument check decides the outcome: exit 2.
TEST_P(LineUsage, IsRefusedBeforeAnythingIsSent) {
  const CliRun r = run(GetParam().args);
  EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
}

// The cases are: addresses 0 and 256, which lie outside the accepted range; scan, which takes a
// range and not --address; find, which takes no range; and a range that runs backwards.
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
