#pragma once
// Pieces shared by the soak runs against the simulator: the run length from the environment, the
// fault tally and its summary line, a port that reports what the link thread does with it, the
// hang watchdogs and the disconnect-state check.
//
// Thread rule: SoakPort is made and used on the link thread; its PortProbe is read by the test
// thread (atomics, and the violations under their own mutex). Everything else lives on the
// thread that drives one soak worker.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "link/app_state.h"
#include "link/forwarding_port.h"
#include "link/link_thread.h"
#include "link/qt_serial_port.h"
#include "protocol/crc.h"
#include "protocol/frames.h"
#include "protocol/pages.h"
#include "support/recording_display.h"

namespace orv::soak {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// ---- run length ----

struct RunLength {
  int cycles;
  unsigned seed;
  bool longMode;  // set by the environment: print the summary line
};

// ORVANTA_SOAK_CYCLES and ORVANTA_SOAK_SEED override the short run of the normal test.
inline RunLength runLength(int normalCycles, unsigned normalSeed) {
  RunLength run{normalCycles, normalSeed, false};
  if (const char* n = std::getenv("ORVANTA_SOAK_CYCLES"); n && *n) {
    run.cycles = std::max(1, std::atoi(n));
    run.longMode = true;
  }
  if (const char* s = std::getenv("ORVANTA_SOAK_SEED"); s && *s)
    run.seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
  return run;
}

// ---- hang bounds ----

// The longest single wait of the link at this pause scale: a port read timeout, unless a scaled
// pause is longer still.
inline milliseconds longestWait(std::initializer_list<milliseconds> pauses, double scale) {
  milliseconds longest = kReadTimeout;
  for (milliseconds p : pauses)
    longest = std::max(longest, milliseconds(static_cast<long long>(static_cast<double>(p.count()) * scale)));
  return longest;
}

// Shutdown stops the pauses at once; only the read in progress runs out its timeout.
inline constexpr milliseconds kShutdownBound = 2s + kReadTimeout;
// Past this the link thread is taken for lost and the process ends, so that a hang is reported
// here and not as a test-runner timeout.
inline constexpr milliseconds kAbandonAfter = 20 * kShutdownBound;

// Ends the process with a message unless disarmed in time: a thread that does not come back from
// shutdown cannot be recovered from inside the test.
class Deadman {
 public:
  Deadman(milliseconds limit, std::string what) : what_(std::move(what)) {
    thread_ = std::thread([this, limit] {
      std::unique_lock lock(mutex_);
      if (!wake_.wait_for(lock, limit, [this] { return disarmed_; })) {
        std::fprintf(stderr, "soak: HANG: %s did not return within %lld ms\n", what_.c_str(),
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::abort();
      }
    });
  }
  ~Deadman() {
    {
      std::lock_guard lock(mutex_);
      disarmed_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Deadman(const Deadman&) = delete;
  Deadman& operator=(const Deadman&) = delete;

 private:
  std::string what_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool disarmed_ = false;  // guarded by mutex_
  std::thread thread_;
};

// Runs shutdown under the deadman and gives its duration.
inline milliseconds timedShutdown(LinkThread& thread, const std::string& context) {
  Deadman deadman(kAbandonAfter, "shutdown [" + context + "]");
  const auto start = std::chrono::steady_clock::now();
  thread.shutdown();
  return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
}

// ---- faults and the tally ----

enum class Fault { Silent, ShortAnswers, WrongCheckByte, LineDrop, HangUp, RefusedRecord, IgnoredRecord, RefusedSync };
inline constexpr std::array kAllFaults{Fault::Silent,   Fault::ShortAnswers,  Fault::WrongCheckByte,
                                       Fault::LineDrop, Fault::HangUp,        Fault::RefusedRecord,
                                       Fault::IgnoredRecord, Fault::RefusedSync};

inline const char* faultName(Fault f) {
  switch (f) {
    case Fault::Silent: return "silent";
    case Fault::ShortAnswers: return "short-answers";
    case Fault::WrongCheckByte: return "wrong-check-byte";
    case Fault::LineDrop: return "line-drop";
    case Fault::HangUp: return "hang-up";
    case Fault::RefusedRecord: return "refused-record";
    case Fault::IgnoredRecord: return "ignored-record";
    case Fault::RefusedSync: return "refused-sync";
  }
  return "?";
}

// Faults drawn without replacement from a shuffled bag that is refilled when empty, so that a
// short run meets every kind too (an empty entry is a cycle without a fault).
class FaultBag {
 public:
  explicit FaultBag(std::vector<std::optional<Fault>> kinds) : kinds_(std::move(kinds)) {}
  std::optional<Fault> draw(std::mt19937& rng) {
    if (bag_.empty()) {
      bag_ = kinds_;
      std::shuffle(bag_.begin(), bag_.end(), rng);
    }
    const std::optional<Fault> f = bag_.back();
    bag_.pop_back();
    return f;
  }

 private:
  std::vector<std::optional<Fault>> kinds_;
  std::vector<std::optional<Fault>> bag_;
};

struct Tally {
  int cycles = 0;
  std::array<int, kAllFaults.size()> faults{};
  int disconnects = 0;  // lost connections checked for the disconnect state
  int tasks = 0;        // user tasks that ran
  int pageWrites = 0;   // page writes the sensor took in, each one checked
  milliseconds maxShutdown{0};

  void fault(Fault f) { ++faults[static_cast<std::size_t>(f)]; }
  void shutdown(milliseconds d) { maxShutdown = std::max(maxShutdown, d); }
  void add(const Tally& o) {
    cycles += o.cycles;
    for (std::size_t i = 0; i < faults.size(); ++i) faults[i] += o.faults[i];
    disconnects += o.disconnects;
    tasks += o.tasks;
    pageWrites += o.pageWrites;
    maxShutdown = std::max(maxShutdown, o.maxShutdown);
  }

  std::string summary(const char* run, unsigned seed) const {
    std::ostringstream out;
    int total = 0;
    for (int n : faults) total += n;
    out << "soak " << run << ": seed " << seed << ", cycles " << cycles << ", faults " << total << " (";
    bool first = true;
    for (Fault f : kAllFaults) {
      const int n = faults[static_cast<std::size_t>(f)];
      if (n == 0) continue;
      out << (first ? "" : ", ") << faultName(f) << " " << n;
      first = false;
    }
    out << ")";
    if (tasks > 0) out << ", tasks " << tasks;
    if (pageWrites > 0) out << ", page writes checked " << pageWrites;
    out << ", disconnects seen " << disconnects << ", max shutdown "
        << maxShutdown.count() << " ms";
    return out.str();
  }
};

// ---- the port ----

// What the test can see of the port the link thread owns.
struct PortProbe {
  std::atomic<bool> open{false};
  std::atomic<long long> readTimeoutMs{kReadTimeout.count()};
  std::atomic<int> writes{0};
  std::atomic<int> statusRequests{0};  // status reads begun (any family's request)

  void violation(std::string what) {
    std::lock_guard lock(mutex_);
    violations_.push_back(std::move(what));
  }
  std::vector<std::string> violations() const {
    std::lock_guard lock(mutex_);
    return violations_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> violations_;  // guarded by mutex_
};

inline std::string hex(std::span<const std::uint8_t> bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 0x0F];
  }
  return out;
}

inline bool isPageWrite(std::span<const std::uint8_t> frame) {
  return frame.size() >= 3 && frame[0] == kRequestPrefix && frame[1] == kBroadcast && frame[2] == kCmdPageWrite;
}

// Empty when the page-write frame is whole and sealed; else what is wrong with it.
inline std::string pageWriteDefect(std::span<const std::uint8_t> frame) {
  if (frame.size() != kPageFrameLength)
    return "page write of " + std::to_string(frame.size()) + " bytes: " + hex(frame);
  if (crc8OfFirst(frame, kPageCheckAt) != frame[kPageCheckAt])
    return "page write with a wrong check byte: " + hex(frame);
  return {};
}

inline bool isStatusRequest(std::span<const std::uint8_t> frame) {
  const bool addressed = frame.size() == 4 && frame[0] == kRequestPrefix && frame[2] == kCmdStatus;
  return addressed || std::ranges::equal(frame, kDataReadRequest) || std::ranges::equal(frame, kReadPage2);
}

// The real port, reporting to the probe; every page write the monitor sends is checked here,
// before the line can cut or merge it.
class SoakPort : public ForwardingPort {
 public:
  explicit SoakPort(std::shared_ptr<PortProbe> probe)
      : ForwardingPort(std::make_unique<QtSerialPort>()), probe_(std::move(probe)) {}

  PortError setName(const std::string& name) override {
    const PortError e = ForwardingPort::setName(name);
    probe_->open = isOpen();
    return e;
  }
  PortError open() override {
    const PortError e = ForwardingPort::open();
    probe_->open = isOpen();
    return e;
  }
  void close() override {
    ForwardingPort::close();
    probe_->open = false;
  }
  void setReadTimeout(milliseconds t) override {
    ForwardingPort::setReadTimeout(t);
    probe_->readTimeoutMs = t.count();
  }
  PortError write(std::span<const std::uint8_t> bytes) override {
    ++probe_->writes;
    if (isStatusRequest(bytes)) ++probe_->statusRequests;
    if (isPageWrite(bytes))
      if (std::string defect = pageWriteDefect(bytes); !defect.empty()) probe_->violation("sent " + defect);
    return ForwardingPort::write(bytes);
  }

 private:
  std::shared_ptr<PortProbe> probe_;
};

inline PortFactory soakPortFactory(std::shared_ptr<PortProbe> probe) {
  return [probe] { return std::make_unique<SoakPort>(probe); };
}

// ---- the user's typing ----

// Types into the form from the test thread, as the user does on the UI thread.
class Typist {
 public:
  explicit Typist(RecordingDisplay& ui) : ui_(ui) {}
  void text(Field field, const QString& value) { ui_.setText(field, value); }
  void entries(Field field, const QStringList& value) { ui_.setEntries(field, value); }

 private:
  RecordingDisplay& ui_;
};

// ---- checks ----

// Empty when the screen and the port show the disconnect state; else what differs.
inline std::string disconnectStateDefects(const AppState& state, const RecordingDisplay& ui, const PortProbe& probe) {
  std::string out;
  const auto add = [&out](const std::string& s) { out += (out.empty() ? "" : "; ") + s; };
  if (state.connected) add("Connect is 1");
  if (ui.banner() != Banner::NotConnected) add("banner " + std::to_string(static_cast<int>(ui.banner())));
  if (probe.open) add("port open");
  if (ui.findLook() != FindLook::Idle) add("find look not idle");
  for (Label l : {Label::counter, Label::level, Label::temperature})
    if (ui.label(l) != QStringLiteral("0")) add("readout \"" + ui.label(l).toStdString() + "\"");
  if (ui.levelBar() > 0) add("level bar " + std::to_string(ui.levelBar()));
  return out;
}

// Waits for the predicate; a timeout is a hang of the monitor and fails the test with the step.
inline bool finishes(RecordingDisplay& ui, const std::string& step, milliseconds bound,
                     const std::function<bool()>& done, const std::string& context) {
  if (ui.waitUntil(done, bound)) return true;
  ADD_FAILURE() << "HANG: " << step << " did not finish within " << bound.count() << " ms [" << context << "]";
  return false;
}

// As finishes(), for a long exchange that keeps the port busy: the bound applies to the time
// without a single write, and `cap` to the whole.
inline bool keepsProgressing(RecordingDisplay& ui, const PortProbe& probe, const std::string& step,
                             milliseconds quietBound, milliseconds cap, const std::function<bool()>& done,
                             const std::string& context) {
  const auto start = std::chrono::steady_clock::now();
  int writes = probe.writes;
  auto lastProgress = start;
  for (;;) {
    if (ui.waitUntil(done, 50ms)) return true;
    const auto now = std::chrono::steady_clock::now();
    if (const int w = probe.writes; w != writes) {
      writes = w;
      lastProgress = now;
    }
    if (now - lastProgress > quietBound) {
      ADD_FAILURE() << "HANG: " << step << " sent nothing for " << quietBound.count() << " ms and did not finish ["
                    << context << "]";
      return false;
    }
    if (now - start > cap) {
      ADD_FAILURE() << "HANG: " << step << " did not finish within " << cap.count() << " ms [" << context << "]";
      return false;
    }
  }
}

}  // namespace orv::soak
