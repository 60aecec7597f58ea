// Why a search found nothing: each port it tried, in words, told to the display, against
// pseudo-terminals (silent, unusable, denied, held by another program) and port doubles.

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include "link/diagnostics.h"
#include "link/port_details.h"
#include "link/port_list.h"
#include "link/qt_serial_port.h"
#include "link/search.h"
#include "link/search_report.h"
#include "poll_harness.h"

namespace orv {
namespace {

class ReportingDisplay : public RecordingDisplay {
 public:
  void searchReport(const QStringList& lines) override {
    std::lock_guard lock(mutex_);
    reports_.push_back(lines);
  }
  std::vector<QStringList> reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<QStringList> reports_;
};

struct ReportHarness : LinkHarness {
  ReportHarness() : LinkHarness(std::make_unique<ReportingDisplay>()) {}
  ReportingDisplay& reporting() { return static_cast<ReportingDisplay&>(ui); }
  QStringList lastReport() {
    const auto all = reporting().reports();
    EXPECT_FALSE(all.empty()) << "the search told nothing";
    return all.empty() ? QStringList{} : all.back();
  }
};

// A pseudo-terminal that nobody answers on.
class SilentLine {
 public:
  SilentLine() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) slave_ = ::ptsname(master_);
  }
  ~SilentLine() {
    if (master_ >= 0) ::close(master_);
  }
  const std::string& path() const { return slave_; }

 private:
  int master_ = -1;
  std::string slave_;
};

TEST(SearchReport, SilentPortAndUnusableAnswerAreTold) {
  SilentLine silent;
  ASSERT_FALSE(silent.path().empty());
  SimulatorOptions odd = simOptions(SimFamily::Digital);
  SensorSimulator unusable(odd);
  Page page0 = unusable.page(0);
  page0[0] = 'X';
  unusable.setPage(0, page0);

  ReportHarness h;
  h.usePorts({silent.path(), unusable.portPath()});
  DiagnosticCapture diagnostics;
  findSensor(h.link);

  const QStringList expected{QString::fromStdString(silent.path()) + ": открыт, ответа нет",
                             QString::fromStdString(unusable.portPath()) + ": ответ не распознан (69 байт)"};
  EXPECT_EQ(h.lastReport(), expected);
  for (const QString& line : expected)
    EXPECT_TRUE(diagnostics.contains("search: " + line.toStdString())) << line.toStdString();
}

struct ProbeAnsweredCase {
  const char* name;
  std::vector<std::uint8_t> moreOnLine;
  std::function<void(SensorSimulator&)> fault;
};

void PrintTo(const ProbeAnsweredCase& c, std::ostream* os) { *os << c.name; }

class ProbeAnsweredButNoSensor : public ::testing::TestWithParam<ProbeAnsweredCase> {};

// The probe is answered, but the sensor at the address it names then does not answer as it
// should: the report names the likely reason, and the port is let go for the line window.
TEST_P(ProbeAnsweredButNoSensor, SuggestsSeveralSensorsAndLetsThePortGo) {
  const ProbeAnsweredCase& c = GetParam();
  SimulatorOptions options = simOptions(SimFamily::Addressed);
  options.moreOnLine = c.moreOnLine;
  SensorSimulator line(options);
  if (c.fault) c.fault(line);
  ReportHarness h;
  h.usePorts({line.portPath()});
  DiagnosticCapture diagnostics;
  findSensor(h.link);

  EXPECT_FALSE(h.state.connected);
  EXPECT_EQ(h.ui.findLook(), FindLook::Idle);
  const QString expected = QString::fromStdString(line.portPath()) +
                           ": ответ искажён: возможно, на линии несколько датчиков (Настройка → Датчики на линии…)";
  EXPECT_EQ(h.lastReport(), QStringList{expected});
  EXPECT_TRUE(diagnostics.contains("search: " + expected.toStdString()));
  EXPECT_FALSE(h.port.isOpen());
  QtSerialPort other;
  other.setName(line.portPath());
  EXPECT_EQ(other.open(), PortError::None) << "another program can have the port";
}

INSTANTIATE_TEST_SUITE_P(
    Search, ProbeAnsweredButNoSensor,
    ::testing::Values(
        // The answers to the broadcast probe and the firmware query collide into one mixed byte.
        ProbeAnsweredCase{"TwoSensorsCollide", {2}, {}},
        ProbeAnsweredCase{"WrongFirmwareCheckByte", {}, [](SensorSimulator& s) { s.setWrongCheckByte(true); }},
        // As when the mixed byte names an address no sensor has.
        ProbeAnsweredCase{"SilentAtTheNamedAddress", {}, [](SensorSimulator& s) { s.silenceAfter(1); }}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

TEST(SearchReport, TheCommandLineIsToldToScan) {
  const PortTrial garbled{"ttyUSB0", PortOutcome::Garbled};
  EXPECT_EQ(trialText(garbled, Wording::Source, LineListing::CommandLine),
            "ttyUSB0: ответ искажён: возможно, на линии несколько датчиков (orvanta-cli scan)");
}

TEST(SearchReport, FoundSensorClearsTheReport) {
  SensorSimulator sim(simOptions(SimFamily::Digital));
  ReportHarness h;
  h.usePorts({"/nonexistent/ttyGONE", sim.portPath()});
  findSensor(h.link);
  ASSERT_TRUE(h.state.connected);
  EXPECT_TRUE(h.lastReport().isEmpty());
}

TEST(SearchReport, NamedPortThatIsGoneLeavesNoPortsWithItsReason) {
  ReportHarness h;
  h.usePorts({"/nonexistent/ttyGONE"});
  findSensor(h.link);
  EXPECT_EQ(h.ui.banners(), std::vector<Banner>{Banner::NoPorts});
  EXPECT_EQ(h.lastReport(), QStringList{"/nonexistent/ttyGONE: порт исчез"});
}

// The search's own open fails as the system would make it fail.
class RefusingPort : public QtSerialPort {
 public:
  explicit RefusingPort(PortError error) : error_(error) {}
  PortError open() override { return error_; }

 private:
  PortError error_;
};

struct Refusal {
  const char* name;
  PortError error;
  const char* words;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class SearchOpenRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(SearchOpenRefusal, IsToldForThatPort) {
  SensorSimulator sim(simOptions(SimFamily::Digital));
  ReportingDisplay ui;
  ui.setNumber(Field::lineSpeed, kDefaultBaud);
  Settings settings;
  settings.scanSystemPorts = false;
  settings.extraPorts = {sim.portPath()};
  AppState state;
  Pause pause{kTestPauseScale};
  RefusingPort port(GetParam().error);
  Operations ops;
  Link link{port, state, ui, pause, settings, ops};

  findSensor(link);
  ASSERT_FALSE(ui.reports().empty());
  const QStringList lines = ui.reports().back();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].startsWith(QString::fromStdString(sim.portPath()) + ": " + GetParam().words))
      << lines[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Errors, SearchOpenRefusal,
                         ::testing::Values(Refusal{"Denied", PortError::Denied, "нет прав на открытие порта"},
                                           Refusal{"InUse", PortError::InUse, "занят другой программой"},
                                           Refusal{"Absent", PortError::Absent, "порт исчез"}),
                         [](const auto& row) { return std::string(row.param.name); });

// Joining a group is advice only where the group is the system's serial group; a port of root or of
// a program's own group is no port for the user, and "join group root" is no advice to give.
TEST(SearchReport, OnlyTheUsualSerialGroupsAreNamedToJoin) {
  const struct {
    const char* owner;
    const char* join;
  } cases[] = {{"dialout", "dialout"}, {"uucp", "uucp"}, {"root", ""},       {"tty", ""},
               {"", ""},               {"Dialout", ""},  {"dialout2", ""}, {"plugdev", ""}};
  for (const auto& c : cases) EXPECT_EQ(serialGroupToJoin(c.owner), c.join) << c.owner;
}

// A pseudo-terminal that only its owner and its group may open, opened as another user: root is
// made an ordinary user for this thread's file access. Owned by group tty it says the user has no
// right; given to dialout it names that group.
TEST(SearchReport, DeniedPortNamesItsGroupOnlyWhenItIsTheUsualOne) {
  const struct {
    const char* group;
    const char* words;
  } cases[] = {{nullptr, ": нет прав на открытие порта"},
               {"dialout",
                ": нет доступа — пользователь должен входить в группу dialout, которой принадлежит порт, "
                "и войти в систему заново"}};
  const bool root = ::geteuid() == 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group ? c.group : "own group");
    SilentLine line;
    ASSERT_FALSE(line.path().empty());
    if (c.group) {
      const group* g = ::getgrnam(c.group);
      if (!root || !g) continue;  // only root may give the port to another group
      ASSERT_EQ(::chown(line.path().c_str(), static_cast<uid_t>(-1), g->gr_gid), 0);
    }
    ASSERT_EQ(::chmod(line.path().c_str(), root ? 0660 : 0), 0);
    if (root) {
      constexpr uid_t kNobody = 65534;
      ::setfsgid(kNobody);
      ::setfsuid(kNobody);
    }
    const PortError problem = portOpenProblem(line.path());
    if (root) {
      ::setfsuid(0);
      ::setfsgid(0);
    }
    ASSERT_EQ(problem, PortError::Denied);
    EXPECT_EQ(trialText({line.path(), outcomeOf(problem)}).toStdString(), line.path() + c.words);
  }
}

// Every port is there but none may be opened: the banner says so instead of "no ports".
TEST(SearchReport, PortsTheUserMayNotOpenAreNoAccessNotNoPorts) {
  SilentLine line;
  ASSERT_FALSE(line.path().empty());
  ReportHarness h;
  h.usePorts({line.path()});
  const bool root = ::geteuid() == 0;
  ASSERT_EQ(::chmod(line.path().c_str(), root ? 0600 : 0), 0);
  if (root) {
    constexpr uid_t kNobody = 65534;
    ::setfsgid(kNobody);
    ::setfsuid(kNobody);
  }
  findSensor(h.link);
  if (root) {
    ::setfsuid(0);
    ::setfsgid(0);
  }
  EXPECT_EQ(h.ui.banners(), std::vector<Banner>{Banner::NoPortAccess});
  EXPECT_EQ(h.lastReport(), QStringList{QString::fromStdString(line.path()) + ": нет прав на открытие порта"});
}

// Another program holds the line with flock; the search names it.
TEST(SearchReport, PortHeldByAnotherProgramIsNamed) {
  SilentLine line;
  ASSERT_FALSE(line.path().empty());
  QProcess holder;
  holder.start("flock", {"--nonblock", "--close", QString::fromStdString(line.path()), "sleep", "30"});
  ASSERT_TRUE(holder.waitForStarted());
  // Until flock has taken the lock the port is free; wait for the refusal, not for a time.
  PortError problem = PortError::None;
  for (int i = 0; i < 500 && problem == PortError::None; ++i) {
    problem = portOpenProblem(line.path());
    if (problem == PortError::None) QThread::msleep(10);
  }
  ASSERT_EQ(problem, PortError::InUse);

  ReportHarness h;
  h.usePorts({line.path()});
  findSensor(h.link);
  EXPECT_EQ(h.lastReport(), QStringList{QString::fromStdString(line.path()) + ": занят другой программой (flock)"});
  holder.kill();
  holder.waitForFinished();
}

}  // namespace
}  // namespace orv
