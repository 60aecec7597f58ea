#pragma once
// Shared parts of the benchmarks: clocks and printing, a display that stamps what the link shows,
// a port that holds the monitor's writes for their time on the wire, the simulator as a child
// process, and the real window as an optional display.
//
// Header only: every *.cpp of this folder is a benchmark program of its own.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "app/theme.h"
#include "app/window_display.h"
#include "link/display.h"
#include "link/forwarding_port.h"
#include "link/qt_serial_port.h"
#include "link/serial_port.h"

extern char** environ;

#ifndef ORVANTA_SIM_PROGRAM
#define ORVANTA_SIM_PROGRAM "orvanta-sensor-sim"  // looked up on PATH
#endif

namespace orv::bench {

using Clock = std::chrono::steady_clock;

inline constexpr double kBitsPerByte = 10.0;  // 8N1: start bit, eight data bits, stop bit

inline double wireSeconds(std::size_t bytes, int baud) {
  return static_cast<double>(bytes) * kBitsPerByte / baud;
}

inline double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

inline double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

// User plus system CPU time of this process so far.
inline double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  const auto tv = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return tv(u.ru_utime) + tv(u.ru_stime);
}

// CPU time of the calling thread; the thread clock, since rusage rounds small spans away.
inline double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// ---- output ----

// Results go to the stream the benchmark was started with; the monitor's diagnostic lines (its
// standard output) go to a file, or nowhere, so that the figures stay readable.
inline FILE*& resultStream() {
  static FILE* stream = stdout;
  return stream;
}

inline void divertDiagnostics(const std::string& path) {
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  if (saved < 0) return;
  FILE* results = ::fdopen(saved, "w");
  if (!results) return;
  std::setvbuf(results, nullptr, _IOLBF, 0);
  const int fd = ::open(path.empty() ? "/dev/null" : path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
  }
  resultStream() = results;
}

__attribute__((format(printf, 1, 2))) inline void say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(resultStream(), format, args);
  va_end(args);
  std::fputc('\n', resultStream());
  std::fflush(resultStream());
}

inline std::string tempPath(const std::string& stem) {
  return (std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid()))).string();
}

// ---- displays ----

// The form values a search and a poll read, kept in memory: the least a display can cost.
// Thread rule: any thread (one mutex).
class MemoryDisplay : public Display {
 public:
  MemoryDisplay() {
    // What the window's forms start with.
    numbers_[Field::lineSpeed] = 19200;
    numbers_[Field::frequencyOutput] = 0;
    texts_[Field::filterLevel] = QStringLiteral("Средняя");
  }
  void showBanner(Banner) override {}
  void setFindLook(FindLook) override {}
  void setLabel(Label label, const QString& text) override {
    std::lock_guard lock(mutex_);
    labels_[label] = text;
  }
  void setLevelBar(double) override {}
  QString text(Field field) override {
    std::lock_guard lock(mutex_);
    const auto it = texts_.find(field);
    return it == texts_.end() ? QString() : it->second;
  }
  void setText(Field field, const QString& text) override {
    std::lock_guard lock(mutex_);
    texts_[field] = text;
  }
  int number(Field field) override {
    std::lock_guard lock(mutex_);
    const auto it = numbers_.find(field);
    return it == numbers_.end() ? 0 : it->second;
  }
  void setNumber(Field field, int value) override {
    std::lock_guard lock(mutex_);
    numbers_[field] = value;
  }
  void setShown(Control, bool) override {}
  void setEntries(Field field, const QStringList& entries) override {
    std::lock_guard lock(mutex_);
    if (!entries.isEmpty()) texts_[field] = entries.front();
  }
  void applyFamilyLayout(SensorFamily) override {}

 private:
  std::mutex mutex_;
  std::map<Field, QString> texts_;
  std::map<Field, int> numbers_;
  std::map<Label, QString> labels_;
};

// Passes every call on to the display behind it and notes when banners and level bars were shown,
// so that a benchmark can stop its clock at the very call.
// Thread rule: any thread (one mutex); the waits run on the benchmark's own thread.
class StampingDisplay : public Display {
 public:
  struct Stamp {
    Clock::time_point time;
    double value;
    double threadCpu;      // CPU seconds of the calling thread (the link thread) so far
    int displayCalls;      // calls made on the display so far, this one included
    double displaySeconds; // time spent inside them so far
  };

  explicit StampingDisplay(Display& inner) : inner_(inner) {}

 private:
  // Every call is timed: with the window, it is the hand-off to the UI thread and the work there.
  template <typename Call>
  auto timed(Call call) {
    struct Count {
      StampingDisplay& d;
      Clock::time_point t0 = Clock::now();
      ~Count() {
        d.calls_ += 1;
        d.insideNs_ += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
      }
    } count{*this};
    return call();
  }

 public:
  void showBanner(Banner state) override {
    timed([&] { inner_.showBanner(state); });
    note(banners_, static_cast<int>(state));
  }
  void setLevelBar(double value) override {
    timed([&] { inner_.setLevelBar(value); });
    note(levelBars_, value, value >= wantedBar());
  }
  void setFindLook(FindLook look) override { timed([&] { inner_.setFindLook(look); }); }
  void setLabel(Label label, const QString& text) override { timed([&] { inner_.setLabel(label, text); }); }
  QString text(Field field) override { return timed([&] { return inner_.text(field); }); }
  void setText(Field field, const QString& text) override { timed([&] { inner_.setText(field, text); }); }
  int number(Field field) override { return timed([&] { return inner_.number(field); }); }
  void setNumber(Field field, int value) override { timed([&] { inner_.setNumber(field, value); }); }
  FormValues readForm(const std::vector<Field>& fields) override {
    return timed([&] { return inner_.readForm(fields); });
  }
  void setShown(Control control, bool shown) override { timed([&] { inner_.setShown(control, shown); }); }
  void setEntries(Field field, const QStringList& entries) override {
    timed([&] { inner_.setEntries(field, entries); });
  }
  void applyFamilyLayout(SensorFamily family) override { timed([&] { inner_.applyFamilyLayout(family); }); }

  // The first banner `state` shown, waiting for it up to `timeout`.
  std::optional<Stamp> waitBanner(Banner state, std::chrono::milliseconds timeout) {
    return waitFor(banners_, [state](double v) { return v == static_cast<int>(state); }, timeout);
  }
  // The first level bar at `value` or above. Only that one wakes the waiter: a wake-up per record
  // would put the benchmark's own thread on the restore's critical path.
  std::optional<Stamp> waitLevelBar(double value, std::chrono::milliseconds timeout) {
    {
      std::lock_guard lock(mutex_);
      wantedBar_ = value;
    }
    return waitFor(levelBars_, [value](double v) { return v >= value; }, timeout);
  }
  std::vector<Stamp> banners() const {
    std::lock_guard lock(mutex_);
    return banners_;
  }
  std::vector<Stamp> levelBars() const {
    std::lock_guard lock(mutex_);
    return levelBars_;
  }

 private:
  void note(std::vector<Stamp>& stamps, double value, bool wake = true) {
    const auto now = Clock::now();
    const double cpu = threadCpuSeconds();
    {
      std::lock_guard lock(mutex_);
      stamps.push_back({now, value, cpu, calls_.load(), static_cast<double>(insideNs_.load()) / 1e9});
    }
    if (wake) changed_.notify_all();
  }

  double wantedBar() const {
    std::lock_guard lock(mutex_);
    return wantedBar_;
  }

  template <typename Match>
  std::optional<Stamp> waitFor(const std::vector<Stamp>& stamps, Match match, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    std::optional<Stamp> found;
    changed_.wait_for(lock, timeout, [&] {
      for (const Stamp& s : stamps) {
        if (match(s.value)) {
          found = s;
          return true;
        }
      }
      return false;
    });
    return found;
  }

  Display& inner_;
  std::atomic<int> calls_{0};
  std::atomic<long long> insideNs_{0};
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Stamp> banners_;    // guarded by mutex_
  std::vector<Stamp> levelBars_;  // guarded by mutex_
  double wantedBar_ = 0;          // guarded by mutex_; level bars below it wake nobody
};

// Runs the benchmark on a worker thread. With `window`, the real main window (offscreen unless a
// platform is chosen) is the display and the main thread runs its event loop meanwhile, so that
// every display call pays the hand-off to the UI thread as in the program.
inline int runWithDisplay(int argc, char** argv, bool window, const std::function<int(Display&)>& body) {
  if (!window) {
    MemoryDisplay memory;
    return body(memory);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  applyTheme(app);
  MainWindow mainWindow;
  WindowDisplay display(mainWindow);
  mainWindow.show();
  int rc = 1;
  std::thread worker([&] {
    rc = body(display);
    QMetaObject::invokeMethod(&app, [&app] { app.quit(); }, Qt::QueuedConnection);
  });
  app.exec();
  worker.join();
  return rc;
}

// ---- the line ----

// The simulator paces only what it sends. This port holds each of the monitor's writes until its
// last byte would have reached the far end at the port's speed (the line taken in turn, as a UART
// sends), so that the monitor's own bytes cost their time on the wire too.
// Thread rule: made and used on the link thread, as every port.
class PacedPort : public ForwardingPort {
 public:
  explicit PacedPort(std::unique_ptr<SerialPort> inner) : ForwardingPort(std::move(inner)) {
    // The default 50 us timer slack would add up over a restore's 141 records.
    ::prctl(PR_SET_TIMERSLACK, 1000UL);
  }

  PortError write(std::span<const std::uint8_t> bytes) override {
    if (!isOpen()) return ForwardingPort::write(bytes);
    const auto onWire = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(wireSeconds(bytes.size(), speed())));
    lineFree_ = std::max(lineFree_, Clock::now()) + onWire;
    std::this_thread::sleep_until(lineFree_);
    return ForwardingPort::write(bytes);
  }

 private:
  Clock::time_point lineFree_{};
};

inline std::unique_ptr<SerialPort> makePort(bool paceWrites) {
  auto port = std::make_unique<QtSerialPort>();
  if (!paceWrites) return port;
  return std::make_unique<PacedPort>(std::move(port));
}

// ---- the simulator in a process of its own ----

// orvanta-sensor-sim started as a child, so that its CPU time is not this process's. Its frame
// printout goes to `logPath`. Stopped with SIGTERM (it ends cleanly on it) and reaped.
class ChildSimulator {
 public:
  ChildSimulator(const std::vector<std::string>& args, const std::string& linkPath, const std::string& logPath)
      : linkPath_(linkPath) {
    std::vector<std::string> all{ORVANTA_SIM_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--link", linkPath});
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int rc = ::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) pid_ = -1;
  }
  ~ChildSimulator() { stop(); }
  ChildSimulator(const ChildSimulator&) = delete;
  ChildSimulator& operator=(const ChildSimulator&) = delete;

  bool started() const { return pid_ > 0; }

  // The simulator has made its link to the pseudo-terminal.
  bool waitForLine(std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    constexpr auto kLook = std::chrono::milliseconds(20);
    while (Clock::now() < deadline) {
      std::error_code ec;
      if (std::filesystem::is_symlink(linkPath_, ec)) return true;
      std::this_thread::sleep_for(kLook);
    }
    return false;
  }

  // User plus system CPU seconds the child has used so far (from /proc), nullopt if unknown.
  std::optional<double> cpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // Fields 3..13 come before utime (14) and stime (15).
    for (int i = 3; i <= 13 && rest >> field; ++i) {
    }
    if (!(rest >> utime >> stime)) return std::nullopt;
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  std::string linkPath_;
  pid_t pid_ = -1;
};

}  // namespace orv::bench
