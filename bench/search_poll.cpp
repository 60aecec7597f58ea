// Search, poll period and CPU use of the monitor, end to end over a pseudo-terminal with the
// simulator, the real serial port and real waits.
//
// For each family: time from the search request to Banner::Connected ("Подключен"), against the
// waits the protocol itself imposes on that path (read timeouts that must run out, fixed pauses,
// and the answers' time on the wire, which the simulator paces at the line speed); then the poll
// period from the simulator's log against the poll pause plus one pass's exchanges. Last, the CPU
// time of this process over a stretch of polling a DIGITAL sensor served by orvanta-sensor-sim in a
// process of its own.
//
// usage: bench_search_poll [SECONDS] [--runs N] [--window] [--pace-writes] [--diag FILE]
//                          [--no-search] [--no-cpu] [--only CASE] [--log]
//   SECONDS        polling time of the CPU measurement (default 60)
//   --runs N       searches per family (default 3); figures are medians
//   --window       the real main window (offscreen) is the display, as in the program
//   --pace-writes  the monitor's own bytes also take their time on the wire
//   --diag FILE    the monitor's diagnostic lines go there (default: nowhere)
//   --only CASE    one case: "addressed fw194", "addressed fw195", "digital" or "analog"
//   --log          the simulator's log of each search, in ms from the search request

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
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
#include "link/poll.h"
#include "link/qt_serial_port.h"
#include "protocol/bytes.h"
#include "protocol/frames.h"
#include "protocol/pages.h"
#include "protocol/status_record.h"
#include "settings/settings.h"
#include "sim/simulator.h"

namespace orv::bench {
namespace {

using namespace std::chrono_literals;

constexpr int kBaud = kDefaultBaud;
constexpr auto kSearchPatience = 20s;
constexpr auto kThreadSettle = 100ms;      // the link thread has made its port and waits
constexpr auto kPollSettle = 2s;           // the first pass fills the forms; not steady polling
constexpr auto kLogLook = 50ms;
constexpr int kDefaultCpuSeconds = 60;
constexpr int kDefaultRuns = 3;

// ---- the protocol's own waits ----

// One exchange as the protocol defines it: request and answer lengths, whether the read must run
// to its timeout (no answer, or fewer bytes than asked), and a fixed pause after it.
struct Exchange {
  std::size_t request;
  std::size_t answer;
  bool timesOut = false;
  std::chrono::milliseconds pauseAfter{0};
};
using Path = std::vector<Exchange>;

double protocolWaits(const Path& path, int baud, bool paceWrites) {
  double total = 0;
  for (const Exchange& e : path) {
    // The read timeout starts once the request is written, so an answer inside it costs nothing
    // more.
    if (paceWrites) total += wireSeconds(e.request, baud);
    total += e.timesOut ? seconds(kReadTimeout) : wireSeconds(e.answer, baud);
    total += seconds(e.pauseAfter);
  }
  return total;
}

struct Case {
  const char* name;
  SimFamily family;
  std::uint8_t firmware;
};

constexpr std::uint8_t kAddress = 1;

Exchange addressedStatus(std::uint8_t firmware) {
  const bool shortRecord = firmware < kLongRecordFirmware;  // one byte less than the read asks for
  return {statusRequest(kAddress).size(), shortRecord ? kStatusRead - 1 : kStatusRead, shortRecord,
          shortRecord ? kShortAnswerPause : 0ms};
}

Path searchPath(const Case& c) {
  switch (c.family) {
    case SimFamily::Addressed:
      return {{kReadPage0.size(), 0, true},  // a page read goes unanswered
              {kAddressProbe.size(), kProbeRead},
              addressedStatus(c.firmware),
              {firmwareQuery(kAddress).size(), kFirmwareRead}};
    case SimFamily::Digital:
      return {{kReadPage0.size(), kPageRead},
              {kReadPage3.size(), kPageRead},  // the page copy
              {kPageFrameLength, kPageWriteRead},
              {kDataReadRequest.size(), kDataRead},
              {kReadPage2.size(), kPageRead}};
    case SimFamily::Analog:
      return {{kReadPage0.size(), kPageRead}, {kReadPage2.size(), kPageRead}};
    case SimFamily::Bootloader:
      break;
  }
  return {};
}

Path pollPath(const Case& c) {
  Path path;
  switch (c.family) {
    case SimFamily::Addressed: path = {addressedStatus(c.firmware)}; break;
    case SimFamily::Digital:
      path = {{kDataReadRequest.size(), kDataRead}, {kReadPage2.size(), kPageRead}};
      break;
    case SimFamily::Analog: path = {{kReadPage2.size(), kPageRead}}; break;
    case SimFamily::Bootloader: break;
  }
  if (!path.empty()) path.back().pauseAfter += kPollPause;
  return path;
}

// The request that opens each poll pass.
bool isPollRequest(const Case& c, const Bytes& frame) {
  switch (c.family) {
    case SimFamily::Addressed: return frame.size() > 2 && frame[2] == kCmdStatus;
    case SimFamily::Digital:
      return std::equal(frame.begin(), frame.end(), kDataReadRequest.begin(), kDataReadRequest.end());
    case SimFamily::Analog:
      return std::equal(frame.begin(), frame.end(), kReadPage2.begin(), kReadPage2.end());
    case SimFamily::Bootloader: break;
  }
  return false;
}

// ---- search and poll period ----

struct Options {
  int cpuSeconds = kDefaultCpuSeconds;
  int runs = kDefaultRuns;
  bool window = false;
  bool paceWrites = false;
  bool search = true;
  bool cpu = true;
  std::string only;  // one family's case by name, e.g. "analog"
  bool log = false;  // print the simulator's log of each search
  std::string diagPath;
};

struct SearchRun {
  bool connected = false;
  double elapsed = 0;
  std::size_t requests = 0;  // requests the sensor heard before the connection
  double before = 0;         // search request to the first request heard (port list, open)
  double simulatorLate = 0;  // answers that left later than their wire time
  double after = 0;          // last answer sent to Banner::Connected
  double linkCpu = 0;        // CPU of the link thread up to Banner::Connected
  int displayCalls = 0;      // display calls up to Banner::Connected and the time inside them
  double displaySeconds = 0;
  std::vector<double> periods;
};

SearchRun runSearch(Display& base, const Case& c, const Options& o, std::size_t periods) {
  SimulatorOptions so;
  so.family = c.family;
  so.firmware = c.firmware;
  so.address = kAddress;
  so.speed = kBaud;
  so.linkPath = tempPath("orvanta-bench-line");
  so.pacing = true;
  SensorSimulator sim(so);

  Settings settings;
  settings.extraPorts = {sim.portPath()};
  settings.scanSystemPorts = false;
  AppState state;
  StampingDisplay display(base);
  Pause pause(1.0);
  const Operations ops = calibrationOperations();
  LinkThread link(state, display, settings, ops, pause, [&o] { return makePort(o.paceWrites); });
  std::this_thread::sleep_for(kThreadSettle);

  SearchRun run;
  const auto start = Clock::now();
  if (!link.requestSearch()) return run;
  const auto banner = display.waitBanner(Banner::Connected, kSearchPatience);
  if (!banner) {
    link.shutdown();
    return run;
  }
  run.connected = true;
  const Clock::time_point connected = banner->time;
  run.elapsed = seconds(connected - start);
  run.linkCpu = banner->threadCpu;
  run.displayCalls = banner->displayCalls;
  run.displaySeconds = banner->displaySeconds;

  // Poll passes until enough periods are in the log (or a generous time has passed).
  const double period = protocolWaits(pollPath(c), kBaud, o.paceWrites);
  const auto deadline = Clock::now() + std::chrono::duration<double>(period * (periods + 2) + 5.0);
  std::vector<Clock::time_point> polls;
  while (Clock::now() < deadline) {
    polls.clear();
    for (const LogEntry& e : sim.log()) {
      if (e.dir == Direction::Received && e.time > connected && isPollRequest(c, e.bytes)) polls.push_back(e.time);
    }
    if (polls.size() > periods) break;
    std::this_thread::sleep_for(kLogLook);
  }
  link.shutdown();

  const std::vector<LogEntry> log = sim.log();
  const LogEntry* previous = nullptr;
  for (const LogEntry& e : log) {
    if (e.time > connected) break;
    if (o.log) {
      static constexpr const char* kArrows[] = {"<-", "->", "??"};
      say("  %10.3f ms %s %s", seconds(e.time - start) * 1e3, kArrows[static_cast<int>(e.dir)],
          hexText(e.bytes).c_str());
    }
    if (e.dir == Direction::Sent) {
      if (previous) run.simulatorLate += seconds(e.time - previous->time) - wireSeconds(e.bytes.size(), kBaud);
    } else {
      // An unanswered page read reaches an addressed sensor as bytes it does not understand.
      if (run.requests++ == 0) run.before = seconds(e.time - start);
    }
    previous = &e;
  }
  if (previous) run.after = seconds(connected - previous->time);
  for (std::size_t i = 1; i < polls.size(); ++i) run.periods.push_back(seconds(polls[i] - polls[i - 1]));
  return run;
}

// What opening and closing the port costs by itself; a search does both twice (the port list
// tries every candidate, then the scan opens it for good).
void portCost() {
  constexpr int kRounds = 20;
  SimulatorOptions so;
  so.family = SimFamily::Analog;
  so.linkPath = tempPath("orvanta-bench-open");
  SensorSimulator sim(so);
  std::vector<double> opens, closes;
  double cpu = 0;
  std::thread([&] {
    const double cpu0 = threadCpuSeconds();
    QtSerialPort port;
    port.setName(sim.portPath());
    port.setSpeed(kBaud);
    for (int i = 0; i < kRounds; ++i) {
      const auto t0 = Clock::now();
      if (port.open() != PortError::None) return;
      const auto t1 = Clock::now();
      port.close();
      const auto t2 = Clock::now();
      opens.push_back(seconds(t1 - t0));
      closes.push_back(seconds(t2 - t1));
    }
    cpu = threadCpuSeconds() - cpu0;
  }).join();
  if (opens.empty()) {
    say("port open: FAILED");
    return;
  }
  say("port open %.2f ms, close %.2f ms (medians of %d, longest open %.2f ms); CPU %.2f ms per open and close",
      median(opens) * 1e3, median(closes) * 1e3, kRounds, *std::max_element(opens.begin(), opens.end()) * 1e3,
      cpu / static_cast<double>(opens.size()) * 1e3);
}

double overheadPercent(double measured, double waits) { return (measured - waits) / waits * 100.0; }

bool searchBenchmark(Display& base, const Options& o) {
  const std::vector<Case> cases{{"addressed fw194", SimFamily::Addressed, 194},
                                {"addressed fw195", SimFamily::Addressed, 195},
                                {"digital", SimFamily::Digital, 195},
                                {"analog", SimFamily::Analog, 195}};
  say("line %d bit/s, simulator answers paced%s; display: %s; %d run(s) per family, medians", kBaud,
      o.paceWrites ? ", monitor's writes paced" : " (the monitor's writes are not)",
      o.window ? "main window (offscreen)" : "in memory", o.runs);
  portCost();
  bool ok = true;
  for (const Case& c : cases) {
    if (!o.only.empty() && o.only != c.name) continue;
    const Path path = searchPath(c);
    const double waits = protocolWaits(path, kBaud, o.paceWrites);
    const double expectedPeriod = protocolWaits(pollPath(c), kBaud, o.paceWrites);
    const std::size_t periods = c.firmware < kLongRecordFirmware ? 3 : 5;  // a short record costs 3 s a pass
    std::vector<double> times, allPeriods, before, late, after, cpu, inside;
    int calls = 0;
    std::string each;
    for (int r = 0; r < o.runs; ++r) {
      const SearchRun run = runSearch(base, c, o, periods);
      if (!run.connected) {
        say("search %s: NO CONNECTION (run %d)", c.name, r + 1);
        ok = false;
        continue;
      }
      if (run.requests != path.size())
        say("search %s: the sensor heard %zu requests, the path has %zu", c.name, run.requests, path.size());
      times.push_back(run.elapsed);
      before.push_back(run.before);
      late.push_back(run.simulatorLate);
      after.push_back(run.after);
      cpu.push_back(run.linkCpu);
      inside.push_back(run.displaySeconds);
      calls = run.displayCalls;
      allPeriods.insert(allPeriods.end(), run.periods.begin(), run.periods.end());
      char cell[32];
      std::snprintf(cell, sizeof cell, "%s%.4f", each.empty() ? "" : " ", run.elapsed);
      each += cell;
    }
    if (times.empty()) continue;
    const double t = median(times);
    say("search %s: %.4f s, protocol waits %.4f s, overhead %.2f %% (%.1f ms)  [runs: %s]", c.name, t, waits,
        overheadPercent(t, waits), (t - waits) * 1e3, each.c_str());
    const double b = median(before), l = median(late), a = median(after);
    say("  of which: before the first request %.1f ms (port list, open), simulator's late answers %.1f ms, "
        "between exchanges %.1f ms, last answer to the banner %.1f ms; link thread CPU %.1f ms; "
        "%d display calls, %.1f ms inside them",
        b * 1e3, l * 1e3, (t - waits - b - l - a) * 1e3, a * 1e3, median(cpu) * 1e3, calls, median(inside) * 1e3);
    if (!allPeriods.empty()) {
      const double p = median(allPeriods);
      const double worst = *std::max_element(allPeriods.begin(), allPeriods.end());
      say("poll period %s: %.4f s (median of %zu, longest %.4f), pause + exchange %.4f s, overhead %.2f %% (%.1f ms)",
          c.name, p, allPeriods.size(), worst, expectedPeriod, overheadPercent(p, expectedPeriod),
          (p - expectedPeriod) * 1e3);
    }
  }
  return ok;
}

// ---- CPU while polling ----

std::size_t countLines(const std::string& path, std::string_view needle) {
  std::ifstream in(path);
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find(needle) != std::string::npos) ++n;
  }
  return n;
}

bool cpuBenchmark(Display& base, const Options& o) {
  const std::string line = tempPath("orvanta-bench-cpu-line");
  const std::string simLog = tempPath("orvanta-bench-cpu-sim") + ".log";
  ChildSimulator sim({"--family", "digital", "--speed", std::to_string(kBaud)}, line, simLog);
  if (!sim.started() || !sim.waitForLine(5s)) {
    say("cpu: the simulator program did not start (%s)", ORVANTA_SIM_PROGRAM);
    return false;
  }

  Settings settings;
  settings.extraPorts = {line};
  settings.scanSystemPorts = false;
  AppState state;
  StampingDisplay display(base);
  Pause pause(1.0);
  const Operations ops = calibrationOperations();

  // This process before any link work: what the display alone costs while idle.
  const auto idleSpan = std::chrono::seconds(std::max(1, std::min(5, o.cpuSeconds / 6)));
  const double idleCpu0 = cpuSeconds();
  const auto idle0 = Clock::now();
  std::this_thread::sleep_for(idleSpan);
  const double idlePercent = (cpuSeconds() - idleCpu0) / seconds(Clock::now() - idle0) * 100.0;

  LinkThread link(state, display, settings, ops, pause, [] { return makePort(false); });
  std::this_thread::sleep_for(kThreadSettle);
  link.requestSearch();
  if (!display.waitBanner(Banner::Connected, kSearchPatience)) {
    say("cpu: NO CONNECTION to the digital sensor");
    link.shutdown();
    return false;
  }
  std::this_thread::sleep_for(kPollSettle);

  // The simulator prints every frame; its data read requests count the passes.
  const std::string dataRead = "<- " + hexText(kDataReadRequest);
  const std::size_t polls0 = countLines(simLog, dataRead);
  const auto simCpu0 = sim.cpuSeconds();
  const double cpu0 = cpuSeconds();
  const auto wall0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(o.cpuSeconds));
  const double cpu1 = cpuSeconds();
  const auto wall1 = Clock::now();
  const auto simCpu1 = sim.cpuSeconds();
  const std::size_t polls = countLines(simLog, dataRead) - polls0;
  const bool stillConnected = state.connected;
  link.shutdown();
  sim.stop();
  std::remove(simLog.c_str());

  const double wall = seconds(wall1 - wall0);
  const double cpu = cpu1 - cpu0;
  say("cpu polling digital for %.1f s: %.3f s CPU = %.3f %% of one core (%zu passes, %.2f ms CPU per pass); "
      "idle before the search %.3f %%",
      wall, cpu, cpu / wall * 100.0, polls, polls ? cpu / polls * 1e3 : 0.0, idlePercent);
  if (simCpu0 && simCpu1)
    say("cpu of the simulator process meanwhile (not counted above): %.3f %% of one core",
        (*simCpu1 - *simCpu0) / wall * 100.0);
  if (!stillConnected || polls == 0) {
    say("cpu: the connection was lost while polling");
    return false;
  }
  return true;
}

// nullopt to go on; otherwise the exit code.
std::optional<int> parse(int argc, char** argv, Options& o) {
  BenchOptions options(QStringLiteral("Search time, poll period and CPU use of the monitor."), kDefaultRuns,
                       QStringLiteral("Searches per family; figures are medians."));
  options.addDisplayOptions();
  QCommandLineParser& parser = options.parser();
  parser.addPositionalArgument(
      QStringLiteral("SECONDS"),
      QStringLiteral("Polling time of the CPU measurement (default %1).").arg(kDefaultCpuSeconds),
      QStringLiteral("[SECONDS]"));
  const QCommandLineOption paceWrites(QStringLiteral("pace-writes"),
                                      QStringLiteral("The monitor's own bytes also take their time on the wire."));
  const QCommandLineOption noSearch(QStringLiteral("no-search"), QStringLiteral("Leave the searches out."));
  const QCommandLineOption noCpu(QStringLiteral("no-cpu"), QStringLiteral("Leave the CPU measurement out."));
  const QCommandLineOption only(
      QStringLiteral("only"),
      QStringLiteral("One case: \"addressed fw194\", \"addressed fw195\", \"digital\" or \"analog\"."),
      QStringLiteral("CASE"));
  const QCommandLineOption log(QStringLiteral("log"),
                               QStringLiteral("The simulator's log of each search, in ms from the search request."));
  parser.addOptions({paceWrites, noSearch, noCpu, only, log});
  if (const auto rc = options.parse(argc, argv)) return rc;

  for (const QString& seconds : parser.positionalArguments()) {
    const bool digits = !seconds.isEmpty() && std::all_of(seconds.begin(), seconds.end(),
                                                          [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits) return options.usageError(QStringLiteral("Not a number of seconds: %1").arg(seconds));
    o.cpuSeconds = std::max(1, std::atoi(qPrintable(seconds)));
  }
  o.runs = options.runs();
  o.window = options.window();
  o.diagPath = options.diagPath();
  o.paceWrites = parser.isSet(paceWrites);
  o.search = !parser.isSet(noSearch);
  o.cpu = !parser.isSet(noCpu);
  o.only = parser.value(only).toStdString();
  o.log = parser.isSet(log);
  return std::nullopt;
}

}  // namespace
}  // namespace orv::bench

int main(int argc, char** argv) {
  using namespace orv::bench;
  Options o;
  if (const auto rc = parse(argc, argv, o)) return *rc;
  divertDiagnostics(o.diagPath);
  return runWithDisplay(argc, argv, o.window, [&o](orv::Display& display) {
    bool ok = true;
    if (o.search) ok = searchBenchmark(display, o) && ok;
    if (o.cpu) ok = cpuBenchmark(display, o) && ok;
    return ok ? 0 : 1;
  });
}
