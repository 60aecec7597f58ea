// Soak run of the firmware restore against a sensor held in its bootloader: the restore button
// pressed on the real link thread, with a bootloader or line fault drawn from a fixed seed, and
// the poll of the sensor the restore leaves connected. It looks for hangs, crashes (CI runs it
// under the sanitizers), a read timeout left at the synchronisation value, lost connections that
// do not end in the disconnect state, and slow shutdowns.
//
// The normal run is short. The long run is chosen by the environment:
//   ORVANTA_SOAK_CYCLES=N   restore cycles
//   ORVANTA_SOAK_SEED=S     the seed (the normal run uses a fixed one)
// for example, from the build folder:
//   ORVANTA_SOAK_CYCLES=100 ORVANTA_SOAK_SEED=7 QT_QPA_PLATFORM=offscreen
//     tests/tests_service --gtest_filter='RestoreSoak.*' > soak.log
// and it prints one summary line (cycles, faults by kind, disconnects, longest shutdown) and a
// line per cycle on standard error.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "link/link_thread.h"
#include "link/poll.h"
#include "protocol/bootloader.h"
#include "service/bootloader_exchange.h"
#include "service/restore.h"
#include "sim/simulator.h"
#include "support/recording_display.h"
#include "support/sim_fixture.h"
#include "support/soak_rig.h"

namespace orv {
namespace {

using namespace soak;

constexpr int kNormalCycles = 4;
constexpr unsigned kNormalSeed = 20240611;
constexpr double kPauseScale = 0.01;
constexpr const char* kPassword = "27182818";

// Ten times the longest single wait of the restore and the poll after it.
const milliseconds kStepBound =
    10 * longestWait({kSyncRefusedPause, kPollPause, kShortAnswerPause, kRecordAnswerTimeout}, kPauseScale);
// The transfer writes a record at least every read timeout while it goes on; this caps the whole.
const milliseconds kRestoreCap = kStepBound + static_cast<long long>(kRecordCount) * kRecordAnswerTimeout;

// The restore password's hash line, made once: the key derivation is slow on purpose.
const std::string& passwordHash() {
  static const std::string hash = hashRestorePassword(kPassword);
  return hash;
}

// A program of random length and content; what the flash must hold after a complete transfer.
Bytes randomProgram(std::mt19937& rng) {
  Bytes p(std::uniform_int_distribution<std::size_t>(1, kProgramBytes)(rng));
  for (std::uint8_t& b : p) b = static_cast<std::uint8_t>(rng());
  return p;
}

class RestoreCycle {
 public:
  RestoreCycle(std::mt19937& rng, Tally& tally, std::string context, const QTemporaryDir& dir)
      : rng_(rng), tally_(tally), context_(std::move(context)) {
    sim_ = startSimulator(SimFamily::Bootloader);
    program_ = randomProgram(rng_);
    QFile file(dir.filePath(QStringLiteral("program.bin")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(program_.data()), static_cast<qint64>(program_.size()));
    file.close();

    settings_.firmwareFile = file.fileName().toStdString();
    settings_.restorePasswordHash = passwordHash();
    settings_.extraPorts = {sim_->portPath()};
    settings_.scanSystemPorts = false;
    ui_.setNumber(Field::lineSpeed, kDefaultBaud);
    ui_.setText(Field::filterLevel, QString::fromUtf8("Максимальная"));
    ui_.setText(Field::restorePort, QString::fromStdString(sim_->portPath()));
    thread_ = std::make_unique<LinkThread>(state_, ui_, settings_, Operations{}, pause_, soakPortFactory(probe_));
  }

  ~RestoreCycle() {
    if (thread_) thread_->shutdown();
    sim_->stop();
  }

  // What happened, for the messages and the long run's log.
  const std::string& context() const { return context_; }

  void run(std::optional<Fault> fault) {
    std::thread helper;
    if (fault) {
      context_ += ", fault " + applyFault(*fault, helper);
      tally_.fault(*fault);
    }

    EXPECT_EQ(requestRestore(ui_, state_, settings_, *thread_, QString::fromUtf8(kPassword), control_),
              RestoreRequestOutcome::Started)
        << context_;
    const bool done = keepsProgressing(ui_, *probe_, "restore", kStepBound, kRestoreCap,
                                       [this] { return !thread_->busy(); }, context_);
    if (helper.joinable()) helper.join();
    if (!done) return finish();

    step_ = "after the restore";
    EXPECT_EQ(probe_->readTimeoutMs, kReadTimeout.count())
        << "read timeout left at " << probe_->readTimeoutMs << " ms [" << where() << "]";
    if (!fault) {
      const auto banners = ui_.banners();
      EXPECT_NE(std::find(banners.begin(), banners.end(), Banner::Connected), banners.end())
          << "no connection after a clean restore [" << where() << "]";
      Bytes expected = program_;
      expected.resize(kProgramBytes, 0x00);
      EXPECT_EQ(sim_->flashBytes(kProgramStart, kProgramBytes, 0xEE), expected) << where();
      EXPECT_TRUE(sim_->applicationStarted()) << where();
    }
    if (fault) sim_->clearFaults();
    if (state_.connected) pollAfterRestore();
    if (healthy_) checkLostConnection();
    finish();
  }

 private:
  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  std::string where() const { return context_ + ", " + step_; }
  // Sets the fault up before the button is pressed; a hang-up or the user's cancel comes later,
  // from the helper thread.
  std::string applyFault(Fault f, std::thread& helper) {
    const auto k = static_cast<std::size_t>(uniform(1, static_cast<int>(kRecordCount)));
    switch (f) {
      case Fault::RefusedRecord: sim_->refuseBootRecord(k); return "record " + std::to_string(k) + " refused";
      case Fault::IgnoredRecord: sim_->ignoreBootRecord(k); return "record " + std::to_string(k) + " ignored";
      case Fault::LineDrop: {
        const auto n = static_cast<std::size_t>(uniform(0, static_cast<int>(kRecordCount) + 8));
        sim_->dropLineAfter(n);
        return "line drop after " + std::to_string(n) + " units";
      }
      case Fault::HangUp: {
        const auto delay = milliseconds(uniform(0, 1500));
        helper = std::thread([this, delay] {
          std::this_thread::sleep_for(delay);
          sim_->hangUp();
        });
        return "hang-up after " + std::to_string(delay.count()) + " ms";
      }
      default: {
        // Nobody answers the synchronisation usefully: only the user's cancel ends the wait.
        if (f == Fault::Silent) sim_->setSilent(true);
        else sim_->setRefuseSync(true);
        const auto delay = milliseconds(uniform(100, 1200));
        helper = std::thread([this, delay] {
          // The user cancels a wait that has begun: the press itself clears the cancel.
          ui_.waitUntil([this] { return probe_->writes > 0; }, kStepBound);
          std::this_thread::sleep_for(delay);
          control_.cancel();
        });
        return std::string(faultName(f)) + ", cancelled after " + std::to_string(delay.count()) + " ms";
      }
    }
  }

  bool step(const std::string& name, const std::function<bool()>& done) {
    step_ = name;
    if (finishes(ui_, name, kStepBound, done, context_)) return true;
    healthy_ = false;
    return false;
  }

  // The restored sensor is polled; then the user or the line may end the connection.
  void pollAfterRestore() {
    for (int i = uniform(1, 3); i > 0 && state_.connected; --i) {
      const int before = probe_->statusRequests;
      if (!step("poll pass", [&] { return !state_.connected || probe_->statusRequests > before; })) return;
    }
    if (!state_.connected) return;
    const int ending = uniform(0, 2);
    if (ending == 0) return;  // still connected at shutdown
    if (ending == 1) {
      typist_.entries(Field::restorePort, {});
      EXPECT_TRUE(thread_->requestPortList()) << where();
    } else {
      sim_->hangUp();
    }
    step(ending == 1 ? "disconnect after the port-list refresh" : "disconnect after a hang-up",
         [this] { return !state_.connected; });
  }

  // A connection the restore declared and something ended since must show the disconnect state.
  void checkLostConnection() {
    const auto banners = ui_.banners();
    if (state_.connected || std::find(banners.begin(), banners.end(), Banner::Connected) == banners.end()) return;
    ++tally_.disconnects;
    step_ = "disconnect state";
    if (!ui_.waitUntil([this] { return disconnectStateDefects(state_, ui_, *probe_).empty(); }, kStepBound))
      ADD_FAILURE() << "lost connection not in the disconnect state: "
                    << disconnectStateDefects(state_, ui_, *probe_) << " [" << where() << "]";
  }

  void finish() {
    step_ = state_.connected ? "shutdown while polling" : "shutdown while idle";
    const milliseconds took = timedShutdown(*thread_, where());
    tally_.shutdown(took);
    EXPECT_LE(took, kShutdownBound) << "shutdown took " << took.count() << " ms [" << where() << "]";
    EXPECT_FALSE(probe_->open) << "port left open by shutdown [" << where() << "]";
    thread_.reset();
    for (const std::string& v : probe_->violations()) ADD_FAILURE() << v << " [" << context_ << "]";
  }

  std::mt19937& rng_;
  Tally& tally_;
  std::string context_;
  std::string step_ = "start";
  bool healthy_ = true;
  Bytes program_;

  std::unique_ptr<SensorSimulator> sim_;
  RecordingDisplay ui_;
  Typist typist_{ui_};
  AppState state_;
  Settings settings_;
  Pause pause_{kPauseScale};
  RestoreControl control_;
  std::shared_ptr<PortProbe> probe_ = std::make_shared<PortProbe>();
  std::unique_ptr<LinkThread> thread_;
};

TEST(RestoreSoak, RestoreSurvivesBootloaderAndLineFaults) {
  const RunLength run = runLength(kNormalCycles, kNormalSeed);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::mt19937 rng(run.seed);
  FaultBag faults({std::nullopt, Fault::RefusedRecord, Fault::IgnoredRecord, Fault::RefusedSync, Fault::Silent,
                   Fault::LineDrop, Fault::HangUp});
  Tally total;
  for (int c = 0; c < run.cycles && !::testing::Test::HasFatalFailure(); ++c) {
    const std::string context = "seed " + std::to_string(run.seed) + ", restore cycle " + std::to_string(c + 1);
    const auto start = std::chrono::steady_clock::now();
    Tally tally;
    std::string story;
    {
      RestoreCycle cycle(rng, tally, context, dir);
      cycle.run(faults.draw(rng));
      story = cycle.context();
    }
    ++tally.cycles;
    total.add(tally);
    if (run.longMode) {
      const auto took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
      std::fprintf(stderr, "%s: %lld ms, %d disconnects\n", story.c_str(), static_cast<long long>(took.count()),
                   tally.disconnects);
    }
  }
  if (run.longMode) std::fprintf(stderr, "%s\n", total.summary("restore", run.seed).c_str());
}

}  // namespace
}  // namespace orv
