// Bad command lines, keys and values, a missing port and a port already in use: each ends with
// its exit status and one line on standard error, and nothing reaches the wire that should not.

#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <QJsonArray>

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
  const QString code = r.first()["code"].toString();
  EXPECT_TRUE(code == "usage" || code == "bad_value") << code.toStdString();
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

// A number outside its span is refused with the span of the sensor's own family and output type,
// never another family's.
struct OwnRangeCase {
  const char* name;
  SimFamily family;
  QStringList args;
  const char* named;  // the span the refusal must name
};
void PrintTo(const OwnRangeCase& c, std::ostream* os) { *os << c.name; }

class RefusalNamesTheOwnRange : public CliTest, public ::testing::WithParamInterface<OwnRangeCase> {};

TEST_P(RefusalNamesTheOwnRange, ExitsTwoNamingIt) {
  const OwnRangeCase& c = GetParam();
  startSim(c.family);
  const CliRun r = runOnSim(QStringList{"set"} + c.args);
  EXPECT_EQ(r.exitCode, 2);
  const QString error = r.first()["error"].toString();
  EXPECT_TRUE(error.contains(QString::fromUtf8(c.named))) << error.toStdString();
}

const OwnRangeCase kOwnRanges[] = {
    {"analog_max_in_tenths", SimFamily::Analog, {"max=7.5"},
     "max=7.5: нужно целое от 5 до 20 для аналогового датчика с аналоговым выходом"},
    {"analog_frequency_max", SimFamily::Analog, {"output=frequency", "max=50"},
     "max=50: нужно целое от 100 до 2000 для аналогового датчика с частотным выходом"},
    {"analog_min", SimFamily::Analog, {"min=16"}, "min=16: нужно целое от 0 до 15 для аналогового датчика"},
    {"digital_max_in_tenths", SimFamily::Digital, {"max=7.5"}, "нужно целое от 1 до 4095 для цифрового датчика"},
    {"digital_min", SimFamily::Digital, {"minimum=4095"}, "min=4095: нужно целое от 0 до 4094 для цифрового датчика"},
};

INSTANTIATE_TEST_SUITE_P(Cli, RefusalNamesTheOwnRange, ::testing::ValuesIn(kOwnRanges),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A --port that cannot be used says which of the reasons it is, in words and as a code.
struct PortCase {
  const char* name;
  const char* port;  // under the test's folder, or an absolute path
  const char* words;
  const char* code;
};
void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

class UnusablePort : public CliTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(UnusablePort, ExitsThreeWithTheReason) {
  const PortCase& c = GetParam();
  const QString port = c.port[0] == '/' ? QString::fromLatin1(c.port) : tempPath(QString::fromLatin1(c.port));
  const CliRun r = run({"--json", "find", "--port", port});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(QString::fromUtf8(r.err), QStringLiteral("orvanta-cli: %1: %2\n").arg(QString::fromUtf8(c.words), port));
  EXPECT_EQ(r.first()["code"].toString(), c.code);
  EXPECT_EQ(r.first()["exit"].toInt(), 3);
}

const PortCase kPortCases[] = {
    {"missing", "no-such-port", "порт не найден", "port_missing"},
    {"not_a_terminal", "/dev/null", "не последовательный порт", "not_serial"},
    {"folder", "/", "не последовательный порт", "not_serial"},
};

INSTANTIATE_TEST_SUITE_P(Cli, UnusablePort, ::testing::ValuesIn(kPortCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A search that finds nothing names each port it tried and why, in both outputs.
TEST_F(CliTest, PortWithoutSensorExitsThreeAndSaysWhatItTried) {
  SimulatorOptions options = simOptions(SimFamily::Digital);
  startSim(options);
  sim().setSilent(true);
  const CliRun r = runOnSim({"find"});
  EXPECT_EQ(r.exitCode, 3);
  const QString tried = QString::fromStdString(simPort()) + ": открыт, ответа нет";
  EXPECT_EQ(QString::fromUtf8(r.err), "orvanta-cli: датчик не найден\n  " + tried + "\n");
  EXPECT_EQ(r.first()["code"].toString(), "not_found");
  EXPECT_EQ(r.first()["details"].toArray(), QJsonArray{tried});
}

// The firmware answer of an ADDRESSED sensor fails its check: no connection, and the port is not
// left held, which would have read as busy.
TEST_F(CliTest, AddressedSensorWithABadFirmwareAnswerIsNotFoundAndTheLineIsFree) {
  startSim(SimFamily::Addressed);
  sim().setWrongCheckByte(true);
  const CliRun r = runOnSim({"find"});
  EXPECT_EQ(r.exitCode, 3);
  // The probe was answered and the firmware answer was not: perhaps several sensors on the line.
  EXPECT_TRUE(r.err.startsWith("orvanta-cli: датчик не найден: ответ искажён")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QByteArray(simPort().c_str()) + ": ответ искажён")) << r.err.toStdString();
  EXPECT_EQ(r.first()["code"].toString(), "not_found");

  sim().setWrongCheckByte(false);
  const CliRun again = runOnSim({"find"});
  EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
}

// A path that is no valid UTF-8 is still the file the system has under those bytes.
TEST_F(CliTest, PortPathThatIsNotUtf8IsOpened) {
  startSim(SimFamily::Digital);
  const QByteArray link = QFile::encodeName(tempPath("port-")) + "\xff";
  ASSERT_EQ(::symlink(simPort().c_str(), link.constData()), 0);
  QProcess shell;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", tempPath(""));
  shell.setProcessEnvironment(env);
  // bash's $'...' passes the byte itself; a QProcess argument would be text.
  shell.start("bash", {"-c", QStringLiteral("exec \"%1\" --json --port \"%2\"$'\\xff' find")
                                 .arg(QStringLiteral(ORVANTA_CLI_PROGRAM), tempPath("port-"))});
  ASSERT_TRUE(shell.waitForFinished(60000));
  EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  EXPECT_TRUE(shell.readAllStandardOutput().contains("\"family\":\"digital\""));
}

// An unusable trace file is refused before the port is opened, with the reason in Russian.
TEST_F(CliTest, TraceFileInAMissingFolderExitsTwo) {
  startSim(SimFamily::Digital);
  const QString trace = tempPath("no-folder/trace.txt");
  const CliRun r = runOnSim({"find", "--trace", trace});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(QString::fromUtf8(r.err),
            QStringLiteral("orvanta-cli: не открыть файл трассировки %1: нет такой папки\n").arg(trace));
  EXPECT_EQ(r.first()["code"].toString(), "trace_file");
  EXPECT_TRUE(sim().framesReceived().empty());
}

TEST_F(CliTest, SecondProcessOnABusyPortExitsThreeAndLeavesTheFirstAlone) {
  startSim(SimFamily::Digital);
  auto first = start({"--json", "--port", QString::fromStdString(simPort()), "status", "--count", "3"});
  // The first process holds the port from its search on.
  ASSERT_TRUE(sim().waitForReceived(1, 10s));

  const CliRun second = runOnSim({"find"});
  EXPECT_EQ(second.exitCode, 3);
  EXPECT_TRUE(second.err.contains("порт занят")) << second.err.toStdString();
  EXPECT_EQ(second.first()["code"].toString(), "port_busy");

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
  EXPECT_EQ(r.objects().back()["code"].toString(), "refused");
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
  EXPECT_EQ(lines.back()["code"].toString(), "sensor_lost");
}

}  // namespace
}  // namespace orv
