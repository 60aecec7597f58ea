// Soak run of the connected sensors against the simulator: many search / poll / task cycles on
// the real link thread, with user actions and line faults drawn from a fixed seed. It looks for
// hangs, crashes (CI runs it under the sanitizers), page writes built from a short image, lost
// connections that do not end in the disconnect state, and slow shutdowns.
//
// The normal run is short. The long run is chosen by the environment:
//   ORVANTA_SOAK_CYCLES=N   cycles for each of the four sensors (ADDRESSED firmware 194 and 195,
//                           DIGITAL, ANALOG; they run side by side, one thread each)
//   ORVANTA_SOAK_SEED=S     the seed (the normal run uses a fixed one)
// for example, from the build folder:
//   ORVANTA_SOAK_CYCLES=200 ORVANTA_SOAK_SEED=7 QT_QPA_PLATFORM=offscreen
//     tests/tests_calibration --gtest_filter='Soak.*' > soak.log
// and it prints one summary line (cycles, faults by kind, disconnects, longest shutdown) and a
// line per cycle on standard error.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "calibration/operations.h"
#include "calibration/waits.h"
#include "link/link_thread.h"
#include "link/page_sequences.h"
#include "link/poll.h"
#include "protocol/frames.h"
#include "protocol/pages.h"
#include "sim/simulator.h"
#include "support/recording_display.h"
#include "support/sim_fixture.h"
#include "support/soak_rig.h"

namespace orv {
namespace {

using namespace soak;

constexpr int kNormalCycles = 3;  // for each sensor
constexpr unsigned kNormalSeed = 20240611;
constexpr double kPauseScale = 0.01;

// Ten times the longest single wait of the link; a step that takes longer has hung.
const milliseconds kStepBound =
    10 * longestWait({kAddressedStoreWait, kAddressChangeWait, kAnalogSettleWait, kSaveSettlePause,
                      kPollPause, kShortAnswerPause, kAnalogReopenPause},
                     kPauseScale);

struct SensorKind {
  const char* name;
  SimFamily family;
  std::uint8_t firmware;
};

constexpr std::array kSensors{
    SensorKind{"ADDRESSED fw194", SimFamily::Addressed, 194},
    SensorKind{"ADDRESSED fw195", SimFamily::Addressed, 195},
    SensorKind{"DIGITAL", SimFamily::Digital, 195},
    SensorKind{"ANALOG", SimFamily::Analog, 195},
};

SensorFamily familyOf(SimFamily f) {
  switch (f) {
    case SimFamily::Digital: return SensorFamily::Digital;
    case SimFamily::Analog: return SensorFamily::Analog;
    default: return SensorFamily::Addressed;
  }
}

QString u8(const char* text) { return QString::fromUtf8(text); }

// ---- which task runs ----

// The user task the link thread runs now, and a fault that is to start with the next one (so that
// it meets the task's own exchanges rather than the status read before it).
class TaskWatch {
 public:
  Operations wrap(Operations inner) {
    return Operations{inner.fillSettingsForm, [this, inner](Link& link, Task task) {
                        current_ = task;
                        started_ = true;
                        running_ = true;
                        fireArmed();
                        struct Done {
                          TaskWatch& w;
                          ~Done() {
                            w.running_ = false;
                            ++w.finished_;
                          }
                        } done{*this};
                        if (inner.runTask) inner.runTask(link, task);
                      }};
  }

  bool running() const { return running_; }
  bool started() const { return started_; }
  // The task that started last: the sensor may act on a task's last write only after the task has
  // ended (a shutdown ends it at its next use of the port).
  Task current() const { return current_; }
  int finished() const { return finished_; }

  void arm(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    armed_ = std::move(action);
  }
  // True when the armed action had not fired (it is dropped).
  bool disarm() {
    std::lock_guard lock(mutex_);
    const bool pending = static_cast<bool>(armed_);
    armed_ = nullptr;
    return pending;
  }

 private:
  void fireArmed() {
    std::function<void()> action;
    {
      std::lock_guard lock(mutex_);
      action.swap(armed_);
    }
    if (action) action();
  }

  std::atomic<bool> running_{false};
  std::atomic<bool> started_{false};
  std::atomic<Task> current_{Task::Status};
  std::atomic<int> finished_{0};
  std::mutex mutex_;
  std::function<void()> armed_;  // guarded by mutex_
};

// ---- what the sensor is sent ----

struct OffsetRange {
  std::size_t from, to;  // frame offsets, `to` excluded
};

// The page-3 bytes a task takes over unchanged from the page-2 image it has just read.
std::vector<OffsetRange> copiedFromPage2(SensorFamily family, Task task) {
  if (task == Task::WriteSettings) return {{13, 19}};  // empty and full
  const bool full = task == Task::FullFromCounter || task == Task::FullFromEntry;
  if (family == SensorFamily::Digital) {
    if (full) return {{4, 16}};
    return {{4, 13}, {16, 19}};
  }
  if (full) return {{7, 16}, {19, 34}};
  return {{7, 13}, {16, 34}};
}

// Watches every unit the simulated sensor takes in, on its serving thread, after the sensor has
// acted on it: a page write must be whole and sealed, and must carry what the sensor held where
// it copies the sensor's own pages. An image cut short and then used would show here as bytes
// that differ (zeros, most often) from the page they were to be copied from.
class PageWriteWatch {
 public:
  PageWriteWatch(SensorSimulator& sim, SensorFamily family, const TaskWatch& tasks)
      : sim_(sim), family_(family), tasks_(tasks), page1_(sim.page(1)) {}

  void operator()(const LogEntry& entry) {
    if (entry.dir != Direction::Received || !isPageWrite(entry.bytes)) return;
    ++writes_;
    const Bytes& frame = entry.bytes;
    if (std::string defect = pageWriteDefect(frame); !defect.empty()) return violation("heard " + defect);
    const auto differs = [&frame](const Page& page, std::size_t from, std::size_t to) {
      for (std::size_t i = from; i < to; ++i)
        if (frame[i] != page[i - kPageDataAt]) return true;
      return false;
    };
    switch (frame[kPageNumberAt]) {
      case 1:  // the ANALOG save puts page 1 back as it was read
        if (differs(page1_, kPageDataAt, kPageCheckAt)) violation("page 1 written with other bytes: " + hex(frame));
        return;
      case 2:  // the DIGITAL copy of page 3, which a page-2 write leaves alone
        if (differs(sim_.page(3), kPageDataAt, kPageCheckAt))
          violation("page 2 written with bytes that are not page 3: " + hex(frame));
        return;
      case 3: {
        if (!tasks_.started()) return violation("page 3 written before any task: " + hex(frame));
        const Task task = tasks_.current();
        const Page page2 = sim_.page(2);  // a page-3 write leaves page 2 as it was read
        for (const OffsetRange& r : copiedFromPage2(family_, task))
          if (differs(page2, r.from, r.to))
            violation(std::string(taskName(task)) + " wrote page 3 with offsets " + std::to_string(r.from) + ".." +
                      std::to_string(r.to - 1) + " unlike page 2 " + hex(page2) + ": " + hex(frame));
        return;
      }
      default: violation("write of page " + std::to_string(frame[kPageNumberAt]) + ": " + hex(frame));
    }
  }

  std::vector<std::string> violations() const {
    std::lock_guard lock(mutex_);
    return violations_;
  }
  int writes() const { return writes_; }

 private:
  void violation(std::string what) {
    std::lock_guard lock(mutex_);
    violations_.push_back(std::move(what));
  }

  SensorSimulator& sim_;
  const SensorFamily family_;
  const TaskWatch& tasks_;
  const Page page1_;  // page 1 never changes but by the save putting it back
  std::atomic<int> writes_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> violations_;  // guarded by mutex_
};

// ---- one cycle ----

enum class Action { WriteSettings, FullFromCounter, EmptyFromCounter, ForcedPair, PortList, Search, Poll };

const char* actionName(Action a) {
  switch (a) {
    case Action::WriteSettings: return "Install";
    case Action::FullFromCounter: return "FullCurrent";
    case Action::EmptyFromCounter: return "EmptyCurrent";
    case Action::ForcedPair: return "Fullforced+Emptyforced";
    case Action::PortList: return "port-list refresh";
    case Action::Search: return "search";
    case Action::Poll: return "poll";
  }
  return "?";
}

bool isTask(Action a) {
  return a == Action::WriteSettings || a == Action::FullFromCounter || a == Action::EmptyFromCounter ||
         a == Action::ForcedPair;
}

bool userTaskQueued(const TaskQueue& queue) {
  for (Task t : queue.snapshot())
    if (t != Task::Status) return true;
  return false;
}

class Cycle {
 public:
  Cycle(const SensorKind& kind, std::mt19937& rng, Tally& tally, std::string context)
      : family_(familyOf(kind.family)), rng_(rng), tally_(tally), context_(std::move(context)) {
    SimulatorOptions options = simOptions(kind.family);
    options.firmware = kind.firmware;
    sim_ = startSimulator(options);
    // Away from the factory empty point, so that a full point taken from the counter differs.
    sim_->setCounter(static_cast<std::uint32_t>(uniform(25000, 100000)));
    pages_ = std::make_unique<PageWriteWatch>(*sim_, family_, tasks_);
    sim_->setLogObserver([this](const LogEntry& e) { (*pages_)(e); });

    // The form as the window starts it.
    ui_.setText(Field::filterLevel, u8("Максимальная"));
    ui_.setNumber(Field::lineSpeed, kDefaultBaud);
    ui_.setText(Field::maximum, "4095");
    ui_.setText(Field::minimum, "0");
    ui_.setText(Field::generationMode, u8("Нет"));
    ui_.setText(Field::outputType, u8("Аналоговый"));
    settings_.extraPorts = {sim_->portPath()};
    settings_.scanSystemPorts = false;
    thread_ = std::make_unique<LinkThread>(state_, ui_, settings_, tasks_.wrap(calibrationOperations()), pause_,
                                           soakPortFactory(probe_));
  }

  ~Cycle() {
    if (thread_) thread_->shutdown();
    sim_->stop();  // no observer call after this
  }

  // What happened, for the messages and the long run's log.
  const std::string& context() const { return context_; }

  void run(std::optional<Fault> fault) {
    if (!search() && healthy_) ADD_FAILURE() << "a healthy sensor was not found [" << where() << "]";
    const int actions = uniform(3, 6);
    const int faultAt = uniform(0, actions - 1);
    for (int i = 0; i < actions && healthy_; ++i) {
      if (!state_.connected && !recover()) break;
      act(randomAction(), i == faultAt ? fault : std::nullopt);
    }
    finish();
  }

 private:
  // ---- random draws ----
  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  template <typename T>
  T pick(std::initializer_list<T> values) {
    return *(values.begin() + uniform(0, static_cast<int>(values.size()) - 1));
  }
  template <typename T>
  T weighted(std::initializer_list<std::pair<T, double>> choices) {
    std::vector<double> weights;
    for (const auto& c : choices) weights.push_back(c.second);
    const auto i = std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(rng_);
    return (choices.begin() + static_cast<std::ptrdiff_t>(i))->first;
  }

  Action randomAction() {
    return weighted<Action>({{Action::WriteSettings, 3},
                             {Action::FullFromCounter, 2},
                             {Action::EmptyFromCounter, 2},
                             {Action::ForcedPair, 2},
                             {Action::PortList, 1},
                             {Action::Search, 1},
                             {Action::Poll, 2}});
  }

  std::string where() const { return context_ + ", " + step_; }

  // ---- form values as a user might type them ----

  QString calibrationEntry() {
    if (chance(0.75)) return QString::number(uniform(1, 0xFFFFFF));
    return u8(pick<const char*>({" 4096 ", "+77", "0", "4294967295", "4294967296", "-1", "99999999999999", "abc",
                                 "", "12 34"}));
  }

  QString filterText() {
    return u8(pick<const char*>({"Максимальная", "Средняя", "Минимальная", "Отключена", "Никакая"}));
  }

  QString addressEntry() {
    const double p = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (p < 0.6) return QString::number(state_.sensorAddress.load());
    if (p < 0.85) return QString::number(uniform(1, 255));
    return u8(pick<const char*>({"0", "256", "x", "", "007"}));
  }

  QString number(int lo, int hi) { return chance(0.9) ? QString::number(uniform(lo, hi)) : u8("1.5"); }

  void fillForm(Action action) {
    switch (action) {
      case Action::WriteSettings:
        typist_.text(Field::filterLevel, filterText());
        typist_.text(Field::address, addressEntry());
        if (family_ == SensorFamily::Addressed) {
          for (Field f : {Field::range, Field::selfGeneration, Field::frequencyOutput, Field::thermalCompensation})
            ui_.setNumber(f, uniform(0, 1));
        } else if (family_ == SensorFamily::Digital) {
          ui_.setNumber(Field::lineSpeed,
                        chance(0.8) ? kDefaultBaud : pick<int>({9600, 38400, 57600, 115200, 4800}));
          typist_.text(Field::generationMode, u8(pick<const char*>({"Нет", "Бинарная", "Символьная", "Иная"})));
          typist_.text(Field::generationInterval, number(0, 300));
          typist_.text(Field::minimum, number(-5, 4200));
          typist_.text(Field::maximum, number(-5, 4200));
        } else {
          const bool frequency = chance(0.5);
          typist_.text(Field::outputType, u8(chance(0.9) ? (frequency ? "Частотный" : "Аналоговый") : "Иной"));
          ui_.setNumber(Field::pullUp, uniform(0, 1));
          typist_.text(Field::minimum, frequency ? number(0, 2100) : number(0, 22));
          typist_.text(Field::maximum, frequency ? number(0, 2100) : number(0, 22));
        }
        return;
      case Action::ForcedPair:
        typist_.text(Field::fullValue, calibrationEntry());
        typist_.text(Field::emptyValue, calibrationEntry());
        return;
      default:
        return;
    }
  }

  // ---- faults ----

  struct PreparedFault {
    std::string text;
    std::function<void()> apply;  // any thread: the simulator locks its own state
  };

  // Draws the fault's parameters now, on the test thread, so the random stream does not depend
  // on when (or whether) the link thread applies it.
  PreparedFault prepare(Fault f) {
    SensorSimulator* sim = sim_.get();
    switch (f) {
      case Fault::Silent: return {"silent", [sim] { sim->setSilent(true); }};
      case Fault::ShortAnswers: {
        const auto k = static_cast<std::size_t>(uniform(0, family_ == SensorFamily::Addressed ? 24 : 68));
        return {"answers cut to " + std::to_string(k), [sim, k] { sim->cutAnswersTo(k); }};
      }
      case Fault::WrongCheckByte: return {"wrong check bytes", [sim] { sim->setWrongCheckByte(true); }};
      case Fault::LineDrop: {
        const auto n = static_cast<std::size_t>(uniform(0, 6));
        return {"line drop after " + std::to_string(n) + " requests", [sim, n] { sim->dropLineAfter(n); }};
      }
      default: return {"hang-up", [sim] { sim->hangUp(); }};
    }
  }

  static bool killsLine(Fault f) { return f == Fault::LineDrop || f == Fault::HangUp; }

  // ---- steps ----

  bool step(const std::string& name, milliseconds bound, const std::function<bool()>& done) {
    step_ = name;
    if (finishes(ui_, name, bound, done, context_)) return true;
    healthy_ = false;
    return false;
  }

  bool idle() {
    return !thread_->busy() && !tasks_.running() && (!state_.connected || !userTaskQueued(state_.queue));
  }

  // A search from the idle thread; true when it declared a connection.
  bool search() {
    const std::size_t before = ui_.banners().size();
    if (!thread_->requestSearch()) {
      ADD_FAILURE() << "search refused by an idle link thread [" << where() << "]";
      healthy_ = false;
      return false;
    }
    if (!step("search", kStepBound, [this] { return !thread_->busy(); })) return false;
    const auto banners = ui_.banners();
    return std::find(banners.begin() + static_cast<std::ptrdiff_t>(before), banners.end(), Banner::Connected) !=
           banners.end();
  }

  // After a lost connection: the sensor, healthy again, must be found again unless it now listens
  // at another speed than the form's (a speed change whose confirmation was cut off).
  bool recover() {
    context_ += ", search again";
    sim_->clearFaults();
    if (sim_->lineGone()) sim_->reconnect();
    const bool reachable = sim_->speed() == ui_.number(Field::lineSpeed);
    const bool found = search();
    if (!healthy_) return false;
    if (reachable && !found)
      ADD_FAILURE() << "the sensor was not found again once its faults were gone [" << where() << "]";
    return found;
  }

  // Runs the action's request and waits until the link thread has served it.
  void perform(Action action) {
    switch (action) {
      case Action::WriteSettings:
      case Action::FullFromCounter:
      case Action::EmptyFromCounter:
      case Action::ForcedPair: {
        fillForm(action);
        // A full and an empty point taken at one counter value leave an ANALOG sensor without a
        // level range, so the counter usually moves between two calibrations.
        if (chance(0.6)) sim_->moveCounterTo(static_cast<std::uint32_t>(uniform(5000, 150000)));
        int queued = 1;
        switch (action) {
          case Action::WriteSettings: addWriteSettingsTask(state_); break;
          case Action::FullFromCounter: state_.queue.appendWhile(state_.connected, {Task::FullFromCounter}); break;
          case Action::EmptyFromCounter: state_.queue.appendWhile(state_.connected, {Task::EmptyFromCounter}); break;
          default:
            addFullFromEntryTask(state_);
            addEmptyFromEntryTask(state_);
            queued = 2;
        }
        step(actionName(action), queued * kStepBound, [this] { return idle(); });
        return;
      }
      case Action::PortList: {
        typist_.entries(Field::restorePort, {});
        if (!thread_->requestPortList()) {
          ADD_FAILURE() << "port-list refresh refused by an idle link thread [" << where() << "]";
          return;
        }
        if (!step("port-list refresh", kStepBound, [this] { return !ui_.entries(Field::restorePort).isEmpty(); }))
          return;
        pollPasses(1);
        return;
      }
      case Action::Search:
        search();
        return;
      case Action::Poll:
        pollPasses(uniform(1, 3));
        return;
    }
  }

  // Waits for n more status reads to begin, or for the connection to end.
  void pollPasses(int n) {
    for (int i = 0; i < n && healthy_; ++i) {
      const int before = probe_->statusRequests;
      if (!step("poll pass", kStepBound, [&] { return !state_.connected || probe_->statusRequests > before; })) return;
    }
    step("poll pass", kStepBound, [this] { return idle(); });
  }

  void act(Action action, std::optional<Fault> fault) {
    const bool wasConnected = state_.connected;
    std::string faultText;
    std::thread hanger;
    if (fault) {
      const PreparedFault prepared = prepare(*fault);
      // A fault armed for a task's start meets its exchanges (and its short-image guards) rather
      // than the status read queued before it.
      const bool atTaskStart = isTask(action) && chance(0.7);
      if (atTaskStart && *fault == Fault::HangUp) {
        const auto delay = milliseconds(uniform(0, 400));
        hanger = std::thread([this, delay, hangUp = prepared.apply] {
          ui_.waitUntil([this] { return tasks_.running() || !state_.connected; }, kStepBound);
          std::this_thread::sleep_for(delay);
          hangUp();
        });
        faultText = "hang-up " + std::to_string(delay.count()) + " ms into the task";
      } else if (atTaskStart) {
        tasks_.arm(prepared.apply);
        faultText = prepared.text + " from the task's start";
      } else {
        prepared.apply();
        faultText = prepared.text;
      }
      context_ += ", " + std::string(actionName(action)) + " with fault " + faultText;
    } else {
      context_ += ", " + std::string(actionName(action));
    }

    perform(action);
    if (hanger.joinable()) hanger.join();
    const bool neverFired = fault && tasks_.disarm();
    if (fault && !neverFired) tally_.fault(*fault);

    if (fault && !neverFired && killsLine(*fault) && healthy_ && wasConnected) {
      // The line is gone: the next exchange fails, at the latest after the requests it still serves.
      step("disconnect after the line went away", 8 * kStepBound, [this] { return !state_.connected; });
    }
    if (!healthy_) return;
    if (fault) sim_->clearFaults();
    if (wasConnected && !state_.connected) expectDisconnectState();
  }

  void expectDisconnectState() {
    ++tally_.disconnects;
    step_ = "disconnect state";
    if (ui_.waitUntil([this] { return disconnectStateDefects(state_, ui_, *probe_).empty() && !thread_->busy(); },
                      kStepBound))
      return;
    ADD_FAILURE() << "lost connection not in the disconnect state: " << disconnectStateDefects(state_, ui_, *probe_)
                  << " [" << where() << "]";
  }

  // Shutdown at a random moment: idle, inside a task, or inside a status read.
  void finish() {
    if (healthy_ && state_.connected) {
      switch (uniform(0, 3)) {
        case 0:
          addWriteSettingsTask(state_);
          ui_.waitUntil([this] { return tasks_.running() || !state_.connected; }, kStepBound);
          step_ = "shutdown inside a task";
          break;
        case 1: {
          const int before = probe_->statusRequests;
          ui_.waitUntil([&] { return probe_->statusRequests > before || !state_.connected; }, kStepBound);
          step_ = "shutdown inside a status read";
          break;
        }
        default: step_ = "shutdown while polling";
      }
    } else {
      step_ = "shutdown while idle";
    }
    if (chance(0.25)) ui_.setGone();  // the window closed first
    const milliseconds took = timedShutdown(*thread_, where());
    tally_.shutdown(took);
    EXPECT_LE(took, kShutdownBound) << "shutdown took " << took.count() << " ms [" << where() << "]";
    EXPECT_FALSE(probe_->open) << "port left open by shutdown [" << where() << "]";
    thread_.reset();
    sim_->stop();

    tally_.tasks += tasks_.finished();
    tally_.pageWrites += pages_->writes();
    for (const std::string& v : pages_->violations()) ADD_FAILURE() << v << " [" << context_ << "]";
    for (const std::string& v : probe_->violations()) ADD_FAILURE() << v << " [" << context_ << "]";
  }

  const SensorFamily family_;
  std::mt19937& rng_;
  Tally& tally_;
  std::string context_;
  std::string step_ = "start";
  bool healthy_ = true;  // false after a hang: the cycle goes straight to shutdown

  std::unique_ptr<SensorSimulator> sim_;
  RecordingDisplay ui_;
  Typist typist_{ui_};
  AppState state_;
  Settings settings_;
  Pause pause_{kPauseScale};
  std::shared_ptr<PortProbe> probe_ = std::make_shared<PortProbe>();
  TaskWatch tasks_;
  std::unique_ptr<PageWriteWatch> pages_;
  std::unique_ptr<LinkThread> thread_;
};

// One sensor kind, cycle after cycle, with a random stream of its own.
Tally soakSensor(const SensorKind& kind, std::size_t index, const RunLength& run) {
  std::mt19937 rng(run.seed + static_cast<unsigned>(index) * 7919u);
  // Silence is in the bag once only: every read then runs out its timeout.
  FaultBag faults({std::nullopt, Fault::Silent, Fault::ShortAnswers, Fault::ShortAnswers, Fault::WrongCheckByte,
                   Fault::LineDrop, Fault::HangUp, Fault::HangUp});
  Tally tally;
  for (int c = 0; c < run.cycles; ++c) {
    const std::string context =
        "seed " + std::to_string(run.seed) + ", " + kind.name + " cycle " + std::to_string(c + 1);
    const auto start = std::chrono::steady_clock::now();
    Tally cycleTally;
    std::string story;
    {
      Cycle cycle(kind, rng, cycleTally, context);
      cycle.run(faults.draw(rng));
      story = cycle.context();
    }
    ++cycleTally.cycles;
    tally.add(cycleTally);
    if (run.longMode) {
      const auto took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
      std::fprintf(stderr, "%s: %lld ms, %d tasks, %d disconnects\n", story.c_str(),
                   static_cast<long long>(took.count()), cycleTally.tasks, cycleTally.disconnects);
    }
    if (::testing::Test::HasFatalFailure()) break;
  }
  return tally;
}

TEST(Soak, ConnectedSensorsSurviveFaultsAndUserActions) {
  const RunLength run = runLength(kNormalCycles, kNormalSeed);
  std::array<Tally, kSensors.size()> tallies;
  // Plain threads: ThreadSanitizer sees their join, so the tallies are read after they are written.
  std::vector<std::thread> workers;
  for (std::size_t i = 0; i < kSensors.size(); ++i)
    workers.emplace_back([&, i] { tallies[i] = soakSensor(kSensors[i], i, run); });
  for (auto& w : workers) w.join();

  Tally total;
  for (const Tally& t : tallies) total.add(t);
  if (run.longMode) std::fprintf(stderr, "%s\n", total.summary("connected sensors", run.seed).c_str());
  // Not a figure to meet: a run in which nothing went wrong on purpose has tested nothing.
  int faults = 0;
  for (int n : total.faults) faults += n;
  EXPECT_GT(faults, 0);
  EXPECT_GT(total.disconnects, 0);
}

}  // namespace
}  // namespace orv
