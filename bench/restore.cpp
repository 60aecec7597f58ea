// A whole firmware restore through the link thread, the real serial port and the real restore job
// against the simulator's bootloader, timed against the line's own limit: every byte that crosses
// the line in the timed span at ten bits a byte (5,800 image bytes and the synchronisation byte out,
// 142 one-byte answers back).
//
// The simulator paces what it sends at the line speed. It takes in what it is sent at once, so by
// default the monitor's writes are held for their time on the wire on the monitor's side (PacedPort);
// --answers-only also shows the run with only the answers paced. A bare loop of plain reads and
// writes on the same line, paced the same way, shows what the pseudo-terminal, the simulator and the
// scheduler take without any monitor code (--no-bare leaves it out).
//
// The clock starts when the job starts on the link thread and stops at the last progress report
// (level bar at 100 %, after the answer to the last record); the status read and the search that
// follow are not timed.
//
// usage: bench_restore [--runs N] [--speeds 19200,115200] [--answers-only] [--no-bare] [--window]
//                      [--diag FILE]
//   --runs N   runs of each kind at each speed (default 5); figures are medians
//   --window   the real main window (offscreen) is the display, as in the program

#include <poll.h>
#include <termios.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench_options.h"
#include "bench_support.h"
#include "calibration/operations.h"
#include "link/app_state.h"
#include "link/link_thread.h"
#include "link/pause.h"
#include "protocol/bootloader.h"
#include "service/restore.h"
#include "settings/settings.h"
#include "sim/pty_endpoint.h"
#include "sim/simulator.h"

namespace orv::bench {
namespace {

using namespace std::chrono_literals;

constexpr auto kRestorePatience = 120s;
constexpr auto kThreadSettle = 100ms;
constexpr double kFullBar = 100.0;
constexpr int kDefaultRuns = 5;

struct Options {
  int runs = kDefaultRuns;
  std::vector<int> speeds;
  bool answersOnly = false;
  bool bare = true;  // also the reference transfer without the monitor
  bool window = false;
  std::string diagPath;
};

struct RestoreRun {
  bool ok = false;
  std::string failure;
  double elapsed = 0;
  std::size_t bytesOut = 0;   // heard by the sensor in the timed span
  std::size_t bytesBack = 0;  // sent by it
  std::size_t records = 0;    // units answered, the synchronisation byte included
  double startup = 0;         // job start to the sensor's first unit, less that unit's wire time
  double turnaround = 0;      // sum over records: answer sent to next record heard, less its wire time
  double simulatorLate = 0;   // sum over records: how much later than its wire time each answer left
  double tail = 0;            // last answer sent to the last progress report
  double linkCpu = 0;         // CPU of the link thread in the timed span
  int displayCalls = 0;       // display calls in the timed span and the time inside them
  double displaySeconds = 0;
};

Bytes testProgram() {
  Bytes program(kProgramBytes);
  std::minstd_rand rng(20240601);
  for (auto& b : program) b = static_cast<std::uint8_t>(rng());
  return program;
}

// The sensor's log in the timed span, record by record.
void analyse(RestoreRun& run, const std::vector<LogEntry>& log, Clock::time_point start, Clock::time_point end,
             int baud, bool paceWrites) {
  const LogEntry* lastSent = nullptr;
  for (std::size_t i = 0; i < log.size(); ++i) {
    const LogEntry& e = log[i];
    if (e.time < start || e.time > end || e.dir != Direction::Received) continue;
    const double heardWire = paceWrites ? wireSeconds(e.bytes.size(), baud) : 0.0;
    run.bytesOut += e.bytes.size();
    if (lastSent) {
      run.turnaround += seconds(e.time - lastSent->time) - heardWire;
    } else {
      run.startup = seconds(e.time - start) - heardWire;
    }
    // The answer to the last record may be logged just after the monitor already read it.
    if (i + 1 < log.size() && log[i + 1].dir == Direction::Sent) {
      const LogEntry& answer = log[i + 1];
      run.bytesBack += answer.bytes.size();
      ++run.records;
      run.simulatorLate += seconds(answer.time - e.time) - wireSeconds(answer.bytes.size(), baud);
      lastSent = &answer;
    }
  }
  if (lastSent) run.tail = seconds(end - lastSent->time);
}

RestoreRun runRestore(Display& base, int baud, bool paceWrites, const std::string& firmwarePath,
                      const Bytes& program) {
  RestoreRun run;
  SimulatorOptions so;
  so.family = SimFamily::Bootloader;
  so.speed = baud;
  so.linkPath = tempPath("orvanta-bench-restore-line");
  so.pacing = true;
  SensorSimulator sim(so);
  const std::string port = sim.portPath();

  Settings settings;
  settings.firmwareFile = firmwarePath;
  settings.extraPorts = {port};
  settings.scanSystemPorts = false;
  AppState state;
  StampingDisplay display(base);
  Pause pause(1.0);
  const Operations ops = calibrationOperations();
  LinkThread link(state, display, settings, ops, pause, [paceWrites] { return makePort(paceWrites); });
  std::this_thread::sleep_for(kThreadSettle);

  std::atomic<bool> cancel{false};
  std::atomic<Clock::rep> started{0};
  std::atomic<double> startCpu{0};
  const bool taken = link.requestJob([&](Link& l) {
    startCpu = threadCpuSeconds();
    started = Clock::now().time_since_epoch().count();
    // The search before a restore leaves the port at the chosen speed.
    l.port.setSpeed(baud);
    restoreJob(l, port, cancel);
  });
  if (!taken) {
    run.failure = "the link thread refused the job";
    return run;
  }
  const auto done = display.waitLevelBar(kFullBar, kRestorePatience);
  // The status read and the search after the transfer are not timed: stop there.
  link.shutdown();
  if (!done) {
    run.failure = "no complete transfer";
    return run;
  }
  const Clock::time_point start{Clock::duration(started.load())};
  run.elapsed = seconds(done->time - start);
  run.linkCpu = done->threadCpu - startCpu;
  // The link thread makes no display call before the job.
  run.displayCalls = done->displayCalls;
  run.displaySeconds = done->displaySeconds;
  if (!sim.applicationStarted()) {
    run.failure = "the bootloader did not start the application";
    return run;
  }
  if (sim.flashBytes(kProgramStart, program.size()) != program) {
    run.failure = "the flash does not hold the program";
    return run;
  }
  analyse(run, sim.log(), start, done->time, baud, paceWrites);
  run.ok = true;
  return run;
}

// The same transfer with no monitor code at all: plain reads and writes on the same line, paced
// the same way. What it takes beyond the wire is the pseudo-terminal, the simulator and the
// scheduler; what the monitor takes beyond that is its own.
std::optional<double> runBare(int baud, const FirmwareImage& image) {
  SimulatorOptions so;
  so.family = SimFamily::Bootloader;
  so.speed = baud;
  so.pacing = true;
  SensorSimulator sim(so);
  const int fd = ::open(sim.portPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  termios t{};
  ::tcgetattr(fd, &t);
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, static_cast<speed_t>(*baudConstant(baud)));
  ::cfsetospeed(&t, static_cast<speed_t>(*baudConstant(baud)));
  ::tcsetattr(fd, TCSANOW, &t);

  std::optional<double> elapsed;
  std::thread([&] {
    ::prctl(PR_SET_TIMERSLACK, 1000UL);  // as PacedPort
    Clock::time_point lineFree{};
    const auto exchange = [&](std::span<const std::uint8_t> record) {
      const auto onWire = std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(wireSeconds(record.size(), baud)));
      lineFree = std::max(lineFree, Clock::now()) + onWire;
      std::this_thread::sleep_until(lineFree);
      if (::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) return false;
      pollfd p{fd, POLLIN, 0};
      std::uint8_t answer = 0;
      return ::poll(&p, 1, static_cast<int>(kReadTimeout.count())) == 1 && ::read(fd, &answer, 1) == 1 &&
             answer == kAck;
    };
    const auto start = Clock::now();
    const std::array<std::uint8_t, 1> sync{kSync};
    if (!exchange(sync)) return;
    for (const BootRecord& record : image.records()) {
      if (!exchange(record)) return;
    }
    elapsed = seconds(Clock::now() - start);
  }).join();
  ::close(fd);
  if (!sim.applicationStarted()) return std::nullopt;
  return elapsed;
}

std::string firmwareFile(const Bytes& program) {
  const std::string path = tempPath("orvanta-bench-firmware") + ".bin";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(program.data()), static_cast<std::streamsize>(program.size()));
  return path;
}

// The runs of one kind at one speed, gathered for their medians.
struct Series {
  std::vector<double> elapsed, limits, startup, turnaround, late, tail, cpu, inside;
  std::string each;
  RestoreRun last;

  void add(const RestoreRun& run, int baud, bool paceWrites) {
    const std::size_t lineBytes = paceWrites ? run.bytesOut + run.bytesBack : run.bytesBack;
    elapsed.push_back(run.elapsed);
    limits.push_back(wireSeconds(lineBytes, baud));
    startup.push_back(run.startup);
    turnaround.push_back(run.turnaround);
    late.push_back(run.simulatorLate);
    tail.push_back(run.tail);
    cpu.push_back(run.linkCpu);
    inside.push_back(run.displaySeconds);
    char cell[32];
    std::snprintf(cell, sizeof cell, "%s%.4f", each.empty() ? "" : " ", run.elapsed);
    each += cell;
    last = run;
  }

  void report(int baud, bool paceWrites) const {
    if (elapsed.empty()) return;
    const double t = median(elapsed);
    const double limit = median(limits);
    const auto records = static_cast<double>(last.records);
    if (paceWrites) {
      say("restore %d bit/s: %.4f s, line limit %.4f s (%zu bytes out, %zu back), ratio %.4f (%+.2f %%)  [runs: %s]",
          baud, t, limit, last.bytesOut, last.bytesBack, t / limit, (t / limit - 1.0) * 100.0, each.c_str());
    } else {
      say("restore %d bit/s, answers paced only: %.4f s, answers' wire time %.4f s (%zu bytes), above it %.1f ms, "
          "%.0f us per record  [runs: %s]",
          baud, t, limit, last.bytesBack, (t - limit) * 1e3, (t - limit) / records * 1e6, each.c_str());
    }
    say("  of which beyond the wire: start %.1f ms (file, image, port open), monitor's turnarounds %.1f ms "
        "(%.0f us per record), simulator's late answers %.1f ms (%.0f us each), end %.2f ms; "
        "link thread CPU %.1f ms (%.0f us per record); %d display calls, %.1f ms inside them",
        median(startup) * 1e3, median(turnaround) * 1e3, median(turnaround) / records * 1e6, median(late) * 1e3,
        median(late) / records * 1e6, median(tail) * 1e3, median(cpu) * 1e3, median(cpu) / records * 1e6,
        last.displayCalls, median(inside) * 1e3);
  }
};

bool benchmark(Display& base, const Options& o) {
  const Bytes program = testProgram();
  const std::string path = firmwareFile(program);
  ImageError imageError = ImageError::None;
  const FirmwareImage image = FirmwareImage::build(program, imageError);
  say("restore of %zu program bytes (%zu records, %zu bytes); simulator answers paced; display: %s; "
      "%d run(s) each, kinds taking turns, medians",
      program.size(), kRecordCount, image.byteCount(), o.window ? "main window (offscreen)" : "in memory", o.runs);
  bool ok = true;
  for (const int baud : o.speeds) {
    std::vector<double> bare;
    Series paced, answersOnly;
    // Taking turns, so that every kind meets the same load of a shared machine.
    for (int r = 0; r < o.runs; ++r) {
      if (o.bare) {
        if (const auto t = runBare(baud, image)) {
          bare.push_back(*t);
        } else {
          say("restore %d bit/s, bare loop: FAILED", baud);
          ok = false;
        }
      }
      for (const bool paceWrites : {true, false}) {
        if (!paceWrites && !o.answersOnly) continue;
        const RestoreRun run = runRestore(base, baud, paceWrites, path, program);
        if (!run.ok) {
          say("restore %d bit/s: FAILED (%s)", baud, run.failure.c_str());
          ok = false;
          continue;
        }
        (paceWrites ? paced : answersOnly).add(run, baud, paceWrites);
      }
    }
    if (!bare.empty()) {
      const double t = median(bare);
      const double limit = wireSeconds(image.byteCount() + 1 + kRecordCount + 1, baud);
      say("restore %d bit/s, bare loop without the monitor: %.4f s, line limit %.4f s, ratio %.4f (%+.2f %%), "
          "%.0f us per record beyond the wire",
          baud, t, limit, t / limit, (t / limit - 1.0) * 100.0, (t - limit) / (kRecordCount + 1) * 1e6);
    }
    paced.report(baud, true);
    answersOnly.report(baud, false);
  }
  std::remove(path.c_str());
  return ok;
}

std::vector<int> parseSpeeds(std::string_view text) {
  std::vector<int> speeds;
  std::stringstream in{std::string(text)};
  for (std::string item; std::getline(in, item, ',');) {
    const int v = std::atoi(item.c_str());
    if (v > 0) speeds.push_back(v);
  }
  return speeds;
}

// nullopt to go on; otherwise the exit code.
std::optional<int> parse(int argc, char** argv, Options& o) {
  BenchOptions options(QStringLiteral("Firmware restore time against the line's own limit."), kDefaultRuns,
                       QStringLiteral("Runs of each kind at each speed; figures are medians."));
  options.addDisplayOptions();
  QCommandLineParser& parser = options.parser();
  const QCommandLineOption speeds(QStringLiteral("speeds"), QStringLiteral("Line speeds in bit/s, comma-separated."),
                                  QStringLiteral("LIST"), QStringLiteral("19200,115200"));
  const QCommandLineOption answersOnly(QStringLiteral("answers-only"),
                                       QStringLiteral("Also the run with only the answers paced."));
  const QCommandLineOption noBare(QStringLiteral("no-bare"),
                                  QStringLiteral("Leave out the bare transfer without the monitor."));
  parser.addOptions({speeds, answersOnly, noBare});
  if (const auto rc = options.parse(argc, argv)) return rc;

  if (!parser.positionalArguments().isEmpty())
    return options.usageError(QStringLiteral("Unknown argument: %1").arg(parser.positionalArguments().constFirst()));
  o.runs = options.runs();
  o.window = options.window();
  o.diagPath = options.diagPath();
  o.speeds = parseSpeeds(parser.value(speeds).toStdString());
  o.answersOnly = parser.isSet(answersOnly);
  o.bare = !parser.isSet(noBare);
  if (o.speeds.empty()) return 2;
  return std::nullopt;
}

}  // namespace
}  // namespace orv::bench

int main(int argc, char** argv) {
  using namespace orv::bench;
  Options o;
  if (const auto rc = parse(argc, argv, o)) return *rc;
  divertDiagnostics(o.diagPath);
  return runWithDisplay(argc, argv, o.window,
                        [&o](orv::Display& display) { return benchmark(display, o) ? 0 : 1; });
}
