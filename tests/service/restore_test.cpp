// The firmware restore: the checks of the restore button, the job on the link thread and the
// whole run against a sensor waiting in its bootloader.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "boot_rig.h"
#include "link/diagnostics.h"
#include "link/forwarding_port.h"
#include "link/link_thread.h"
#include "protocol/frames.h"
#include "service/bootloader_exchange.h"
#include "service/restore.h"

namespace orv {
namespace {

using namespace std::chrono_literals;

// The password typed in the passing rows. SetUp stores only its hash, so each press is checked
// against that hash.
constexpr const char* kPassword = "31415926";

class Restore : public BootRig {
 protected:
  // Every test starts with a valid restore password and a raw .bin of testProgram(); only tests
  // that change settings.firmwareFile see another file.
  void SetUp() override {
    BootRig::SetUp();
    ASSERT_TRUE(dir.isValid());
    settings.restorePasswordHash = hashRestorePassword(kPassword);
    settings.firmwareFile = writeFile("fw.bin", testProgram());
  }

  // Uses EXPECT rather than ASSERT because it returns a value. The QFile closes when it leaves
  // scope, so the bytes are on disk before the returned path is read.
  std::string writeFile(const char* name, const Bytes& content) {
    QFile f(dir.filePath(QString::fromUtf8(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(content.data()), static_cast<qint64>(content.size()));
    return f.fileName().toStdString();
  }

  // Goes through requestRestore, which makes the same checks as the restore button. It passes the
  // fixture's control, so the started job shares its phases and cancel flag with the test.
  RestoreRequestOutcome press(LinkThread& thread, const char* typed) {
    return requestRestore(ui, state, settings, thread, QString::fromUtf8(typed), control);
  }

  // The phases the restore reports, in order, from whichever thread reports them.
  std::vector<RestorePhase> phases() {
    // Returns a copy taken under the lock, so the caller can inspect it while the observer may
    // still be appending.
    std::lock_guard lock(phaseMutex);
    return phaseLog;
  }
  void recordPhases() {
    // The observer may fire on the link thread, which is why it takes the lock. It records
    // control.phase() as it stands at each call.
    control.setObserver([this] {
      std::lock_guard lock(phaseMutex);
      phaseLog.push_back(control.phase());
    });
  }

  QTemporaryDir dir;
  RestoreControl control;
  // Never set in these tests; the direct flashFirmware calls pass it so that they run to their
  // end.
  std::atomic<bool> cancel{false};
  std::mutex phaseMutex;
  std::vector<RestorePhase> phaseLog;  // guarded by phaseMutex
};

struct RestoreRequestCase {
  const char* name;
  std::optional<const char*> port;  // nullopt: the simulated sensor's port
  // The value written to state.connected before the press.
  bool connected;
  const char* typed;
  RestoreRequestOutcome outcome;
  Banner banner;
};

void PrintTo(const RestoreRequestCase& c, std::ostream* os) { *os << c.name; }

class RestoreRequestChecks : public Restore, public ::testing::WithParamInterface<RestoreRequestCase> {};

// Every refusal shows its one banner and leaves the line alone.
TEST_P(RestoreRequestChecks, RefusesWithItsBanner) {
  const RestoreRequestCase& c = GetParam();
  // "" leaves no port to pick and "Non COM" names one that cannot be opened; both must give
  // NoPort.
  ui.setText(Field::restorePort, QString::fromStdString(c.port ? *c.port : simPort()));
  state.connected = c.connected;
  LinkThread thread(state, ui, settings, ops, pause);

  EXPECT_EQ(press(thread, c.typed), c.outcome);
  // Exactly one banner: a refusal shows nothing else, not even ReconnectDevice.
  EXPECT_EQ(ui.banners(), std::vector<Banner>{c.banner});
  EXPECT_FALSE(thread.busy());
  // Shut down before the simulator's log is read, so any job the press might have started has
  // finished.
  thread.shutdown();
  EXPECT_TRUE(sim().log().empty());
}

// The rows fix the order of the checks: a missing port beats a connected sensor, and a connected
// sensor beats a wrong password. The password is compared exactly as typed, so a trailing blank
// makes it wrong.
INSTANTIATE_TEST_SUITE_P(
    Restore, RestoreRequestChecks,
    ::testing::Values(RestoreRequestCase{"PortListNotFilled", "", false, kPassword, RestoreRequestOutcome::NoPort,
                                         Banner::NoPorts},
                      RestoreRequestCase{"NoPortCanBeOpened", "Non COM", false, kPassword,
                                         RestoreRequestOutcome::NoPort, Banner::NoPorts},
                      RestoreRequestCase{"NoPortWinsOverConnected", "", true, kPassword, RestoreRequestOutcome::NoPort,
                                         Banner::NoPorts},
                      RestoreRequestCase{"SensorConnected", std::nullopt, true, kPassword,
                                         RestoreRequestOutcome::Connected, Banner::DisconnectDevice},
                      RestoreRequestCase{"ConnectedWinsOverWrongPassword", std::nullopt, true, "x",
                                         RestoreRequestOutcome::Connected, Banner::DisconnectDevice},
                      RestoreRequestCase{"WrongPassword", std::nullopt, false, "31415927",
                                         RestoreRequestOutcome::WrongPassword, Banner::WrongPassword},
                      RestoreRequestCase{"TrailingBlank", std::nullopt, false, "31415926 ",
                                         RestoreRequestOutcome::WrongPassword, Banner::WrongPassword},
                      RestoreRequestCase{"EmptyPassword", std::nullopt, false, "", RestoreRequestOutcome::WrongPassword,
                                         Banner::WrongPassword}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

TEST_F(Restore, BusyLinkRefusesWithoutTouchingTheBanner) {
  ui.setText(Field::restorePort, QString::fromStdString(simPort()));
  LinkThread thread(state, ui, settings, ops, pause);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> running{false};
  // The job blocks on the shared future and holds the link thread until the test releases it.
  ASSERT_TRUE(thread.requestJob([&, released](Link&) {
    running = true;
    released.wait();
  }));
  // Waits until the job is actually running, so the press meets a thread that is busy rather than
  // one still starting.
  ASSERT_TRUE(ui.waitUntil([&] { return running.load(); }, 5s));

  // Unlike every other refusal, Busy leaves the banners untouched.
  EXPECT_EQ(press(thread, kPassword), RestoreRequestOutcome::Busy);
  EXPECT_TRUE(ui.banners().empty());

  // Released before shutdown, so the blocked job can return.
  release.set_value();
  thread.shutdown();
  EXPECT_TRUE(sim().log().empty());
}

// A file that cannot give the program is found before any byte goes out.
struct BadFileCase {
  const char* name;
  const char* fileName;
  std::optional<Bytes> content;  // nullopt: no such file
  // The reason expected after the path in the diagnostic line.
  const char* reason;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadFirmwareFile : public Restore, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFirmwareFile, ShowsErrorAndSendsNothing) {
  const BadFileCase& c = GetParam();
  // For the missing case only the path is set; nothing is created at it.
  settings.firmwareFile = c.content ? writeFile(c.fileName, *c.content)
                                    : dir.filePath(QString::fromUtf8(c.fileName)).toStdString();
  ui.setText(Field::restorePort, QString::fromStdString(simPort()));
  DiagnosticCapture diags;
  recordPhases();
  LinkThread thread(state, ui, settings, ops, pause);

  // The press itself succeeds, because the file is read only inside the job; a bad file therefore
  // surfaces as Error after ReconnectDevice.
  EXPECT_EQ(press(thread, kPassword), RestoreRequestOutcome::Started);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.banner() == Banner::Error; }, 10s));
  // Waiting for the thread to go idle after Error ensures the job has reported its last phase
  // before phases() is read.
  ASSERT_TRUE(ui.waitUntil([&] { return !thread.busy(); }, 10s));
  thread.shutdown();

  EXPECT_EQ(ui.banners(), (std::vector<Banner>{Banner::ReconnectDevice, Banner::Error}));
  // Going from WaitingForBootloader straight to Idle shows that the transfer never began.
  EXPECT_EQ(phases(), (std::vector<RestorePhase>{RestorePhase::WaitingForBootloader, RestorePhase::Idle}));
  EXPECT_TRUE(diags.contains("Файл прошивки " + settings.firmwareFile + ": " + c.reason))
      << ::testing::PrintToString(diags.lines());
  // An empty log shows that nothing reached the sensor.
  EXPECT_TRUE(sim().log().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Restore, BadFirmwareFile,
    ::testing::Values(
        BadFileCase{"Missing", "sensor.hex", std::nullopt, "файл не найден"},
        BadFileCase{"BadChecksum", "sensor.hex",
                    Bytes{':', '0', '1', '8', 'A', '0', '0', '0', '0', '1', '1', '0', '0', '\n'},
                    "неверная контрольная сумма записи, строка 1"}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// The whole restore as the button starts it: Banner::ReconnectDevice at once, the transfer with the
// level bar, then the status read and the search that connect the freshly started sensor.
TEST_F(Restore, RightPasswordFlashesAndReconnects) {
  ui.setText(Field::restorePort, QString::fromStdString(simPort()));
  recordPhases();
  LinkThread thread(state, ui, settings, ops, pause);

  EXPECT_EQ(press(thread, kPassword), RestoreRequestOutcome::Started);
  ASSERT_FALSE(ui.banners().empty());
  // ReconnectDevice is shown by the press itself, before the job has run.
  EXPECT_EQ(ui.banners().front(), Banner::ReconnectDevice);

  // Allows up to 60 s because the whole image is sent. Both the banner and state.connected must
  // show the sensor found again.
  ASSERT_TRUE(ui.waitUntil([&] { return ui.banner() == Banner::Connected && state.connected.load(); }, 60s))
      << ::testing::PrintToString(ui.banners());
  // The job ends once the search has connected; the poll loop goes on without it.
  ASSERT_TRUE(ui.waitUntil([&] { return phases().size() == 4; }, 10s));
  thread.shutdown();

  EXPECT_EQ(phases(), (std::vector<RestorePhase>{RestorePhase::WaitingForBootloader, RestorePhase::Transferring,
                                                 RestorePhase::Reconnecting, RestorePhase::Idle}));

  // Each bar is a percentage of 141. The first record gives 100 / 141, about 0.709, hence
  // EXPECT_DOUBLE_EQ. The last record reaches exactly 100, so an exact comparison holds there.
  const auto bars = ui.levelBars();
  ASSERT_GE(bars.size(), kRecordCount);
  EXPECT_DOUBLE_EQ(bars[0], 100.0 / 141);
  EXPECT_EQ(bars[kRecordCount - 1], 100.0);
  EXPECT_EQ(sim().flashBytes(kProgramStart, kProgramBytes, 0xEE), flashedProgram());
  EXPECT_TRUE(sim().applicationStarted());
  // The status read comes first after the synchronisation byte and the whole image.
  EXPECT_TRUE(heardNext(sim(), 1 + kImageBytes, statusRequest(sim().address())));
  // The family is known only because the search after the status read found the sensor.
  EXPECT_EQ(state.family.load(), SensorFamily::Addressed);
}

TEST_F(Restore, RefusedRecordStillReadsStatusAndSearches) {
  // The second record is refused, yet its bar still advances to 200 / 141.
  sim().refuseBootRecord(2);
  DiagnosticCapture diags;
  // Called directly on the fixture's link, without LinkThread or the password checks.
  flashFirmware(link, testImage(), cancel);

  const auto bars = ui.levelBars();
  ASSERT_GE(bars.size(), 2u);
  EXPECT_DOUBLE_EQ(bars[1], 200.0 / 141);
  // After the sync byte, the erase and its refused argument: the status read.
  EXPECT_TRUE(heardNext(sim(), 1 + 2 + 2, statusRequest(sim().address())));
  const auto looks = ui.findLooks();
  // A Busy look shows that the search ran after the refusal. No Error banner and no kFlashFailed
  // line shows that a refused record does not fail the restore.
  EXPECT_NE(std::find(looks.begin(), looks.end(), FindLook::Busy), looks.end());
  const auto banners = ui.banners();
  EXPECT_EQ(std::find(banners.begin(), banners.end(), Banner::Error), banners.end());
  EXPECT_FALSE(diags.contains(kFlashFailed));
}

// A port failure ends the restore with Banner::Error; no search follows and the line is left at its
// usual timeout.
enum class Failure { OpenFails, LineGoneWhileWaiting, LineGoneDuringTransfer };

struct FailureCase {
  const char* name;
  Failure failure;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FlashFirmwareFailure : public Restore, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FlashFirmwareFailure, ReportsError) {
  const Failure failure = GetParam().failure;
  switch (failure) {
    case Failure::OpenFails:
      // A name no port has, so the very first open fails.
      port.setName(simPort() + "-absent");
      break;
    case Failure::LineGoneWhileWaiting:
      // A silent sensor keeps the restore waiting for the bootloader when the line drops.
      sim().setSilent(true);
      sim().dropLineAfter(2);
      break;
    case Failure::LineGoneDuringTransfer:
      sim().dropLineAfter(20);
      break;
  }
  DiagnosticCapture diags;
  flashFirmware(link, testImage(), cancel);

  EXPECT_EQ(ui.banner(), Banner::Error);
  EXPECT_TRUE(diags.contains(kFlashFailed));
  // The read timeout is restored to kReadTimeout even when the restore fails.
  EXPECT_EQ(port.readTimeout(), kReadTimeout);
  // No find look at all: a failure before the search starts no search.
  EXPECT_TRUE(ui.findLooks().empty());
  EXPECT_FALSE(state.connected.load());
  // Only a transfer cut short has bars, and its last bar stays below 100.
  if (failure == Failure::LineGoneDuringTransfer) {
    ASSERT_FALSE(ui.levelBars().empty());
    EXPECT_LT(ui.levelBars().back(), 100.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Restore, FlashFirmwareFailure,
                         ::testing::Values(FailureCase{"OpenFails", Failure::OpenFails},
                                           FailureCase{"LineGoneWhileWaiting",
                                                       Failure::LineGoneWhileWaiting},
                                           FailureCase{"LineGoneDuringTransfer",
                                                       Failure::LineGoneDuringTransfer}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// Someone else takes the port once the transfer is over: every open after the first is refused.
class TakenAfterFirstOpen : public ForwardingPort {
 public:
  explicit TakenAfterFirstOpen(SerialPort& port) : ForwardingPort(port) {}

  // The first call opens the real port. Every later call returns InUse without touching it, though
  // it is still counted.
  PortError open() override { return opens_++ == 0 ? ForwardingPort::open() : PortError::InUse; }

 private:
  int opens_ = 0;
};

// The search after a complete transfer cannot open its port: the restore ends as failed instead of
// leaving the status read's banner and the search's busy look.
enum class Blocked { FixedPortAbsent, PortTakenAfterTransfer };

struct BlockedCase {
  const char* name;
  Blocked blocked;
};

void PrintTo(const BlockedCase& c, std::ostream* os) { *os << c.name; }

class SearchAfterTransfer : public Restore, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(SearchAfterTransfer, CannotOpenItsPort) {
  // Known from an earlier connection: the status read then shows its readings and banner.
  state.firmware = sim().firmware();
  // Wraps the fixture's port, so the transfer through takenLink succeeds and the search's later
  // open is refused.
  TakenAfterFirstOpen taken(port);
  Link takenLink{taken, state, ui, pause, settings, ops};
  // This case runs the fixture's usual link, with the fixed port field naming a port that does not
  // exist.
  if (GetParam().blocked == Blocked::FixedPortAbsent)
    ui.setText(Field::fixedPort, QString::fromStdString(simPort() + "-absent"));
  DiagnosticCapture diags;
  flashFirmware(GetParam().blocked == Blocked::PortTakenAfterTransfer ? takenLink : link, testImage(), cancel);

  // The application started and its status was requested, so the failure belongs to the search
  // alone.
  EXPECT_TRUE(sim().applicationStarted());
  EXPECT_TRUE(heardNext(sim(), 1 + kImageBytes, statusRequest(sim().address())));
  EXPECT_EQ(ui.banner(), Banner::Error) << ::testing::PrintToString(ui.banners());
  EXPECT_TRUE(diags.contains(kFlashFailed));
  EXPECT_EQ(port.readTimeout(), kReadTimeout);
  // Busy then Idle: the search began and its look was reset when it failed.
  EXPECT_EQ(ui.findLooks(), (std::vector<FindLook>{FindLook::Busy, FindLook::Idle}));
  EXPECT_FALSE(state.connected.load());
}

INSTANTIATE_TEST_SUITE_P(
    Restore, SearchAfterTransfer,
    ::testing::Values(BlockedCase{"FixedPortAbsent", Blocked::FixedPortAbsent},
                      BlockedCase{"PortTakenAfterTransfer", Blocked::PortTakenAfterTransfer}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

TEST_F(Restore, CancelWhileWaitingClosesThePort) {
  sim().setSilent(true);
  // Cancels from a second thread once waitForReceived(3, 10s) returns, while the silent sensor
  // keeps the restore waiting.
  std::thread canceller([&] {
    sim().waitForReceived(3, 10s);
    control.cancel();
  });
  // Passing control's own flag is what lets control.cancel() reach this call.
  flashFirmware(link, testImage(), *control.flag());
  canceller.join();

  // A cancel shows only NotConnected, never Error, and draws no level bars.
  EXPECT_EQ(ui.banners(), std::vector<Banner>{Banner::NotConnected});
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(port.readTimeout(), kReadTimeout);
  EXPECT_TRUE(ui.findLooks().empty());
  EXPECT_TRUE(ui.levelBars().empty());
  EXPECT_FALSE(state.connected.load());
}

}  // namespace
}  // namespace orv
