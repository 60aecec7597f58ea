// Several sensors on one line: the scan of a line against its floor, and the search and poll
// through an echoing two-wire adapter against the same without echo. In-process simulator that
// paces its answers at the line speed, the real serial port, real read timeouts.
//
// Scan: addresses 1 to 254 of a line with sensors at 1 and 2. Its floor is what the line itself
// imposes: every silent address waits kSilentAddressWait, the page-0 read that looks for a paged
// sensor waits kPagedSensorWait, and each found sensor costs its firmware answer and its status
// answer on the wire. Printed: the scan's seconds, the floor and their ratio (target <= 1.05).
//
// Echo: for each family, the search (findSensor) and then PASSES status reads, with the simulator
// returning every byte it hears (--echo of orvanta-sensor-sim) and without. Printed: the medians
// and the ratios echo / no echo (target <= 1.02).
//
// usage: bench_line [--runs N] [--passes P] [--no-scan] [--no-echo]

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_options.h"
#include "bench_support.h"
#include "link/line_scan.h"
#include "link/link.h"
#include "link/pause.h"
#include "link/poll.h"
#include "link/qt_serial_port.h"
#include "link/search.h"
#include "protocol/frames.h"
#include "sim/simulator.h"

namespace orv::bench {
namespace {

constexpr int kDefaultRuns = 3;
constexpr int kDefaultPasses = 20;
constexpr std::uint8_t kFirst = 1;
constexpr std::uint8_t kLast = 254;

SimulatorOptions lineOptions(SimFamily family, bool echo) {
  SimulatorOptions so;
  so.family = family;
  so.linkPath = tempPath("orvanta-bench-line");
  so.pacing = true;
  so.echo = echo;
  return so;
}

struct ScanFigures {
  double seconds = 0;
  double floor = 0;
  std::size_t found = 0;
};

ScanFigures scanOnce() {
  SimulatorOptions so = lineOptions(SimFamily::Addressed, false);
  so.address = 1;
  so.moreOnLine = {2};
  SensorSimulator sim(so);
  QtSerialPort port;
  port.setName(sim.portPath());
  if (port.open() != PortError::None) return {};
  LineScan scan;
  const auto start = Clock::now();
  const PortError e = scanLine(port, kFirst, kLast, {}, scan);
  ScanFigures f;
  f.seconds = seconds(Clock::now() - start);
  if (e != PortError::None) return {};
  f.found = scan.sensors.size();
  const std::size_t silent = static_cast<std::size_t>(kLast - kFirst + 1) - f.found;
  f.floor = seconds(pagedSensorWait(kDefaultBaud)) + static_cast<double>(silent) * seconds(silentAddressWait(kDefaultBaud)) +
            static_cast<double>(f.found) * (wireSeconds(kFirmwareRead, kDefaultBaud) + wireSeconds(kStatusRead, kDefaultBaud));
  return f;
}

struct EchoFigures {
  double search = 0;
  double passes = 0;
};

EchoFigures searchAndPoll(SimFamily family, bool echo, int passes) {
  SensorSimulator sim(lineOptions(family, echo));
  MemoryDisplay ui;
  Settings settings;
  settings.extraPorts = {sim.portPath()};
  settings.scanSystemPorts = false;
  AppState state;
  Pause pause(1.0);
  Operations ops;
  QtSerialPort port;
  Link link{port, state, ui, pause, settings, ops};

  EchoFigures f;
  auto start = Clock::now();
  findSensor(link);
  f.search = seconds(Clock::now() - start);
  if (!state.connected) {
    std::fprintf(stderr, "no connection (%s)\n", echo ? "echo" : "no echo");
    return {};
  }
  state.formFilled = true;  // no form to fill: only the exchanges count
  start = Clock::now();
  for (int i = 0; i < passes && state.connected; ++i) readStatus(link);
  f.passes = seconds(Clock::now() - start);
  return f;
}

const char* familyName(SimFamily family) {
  switch (family) {
    case SimFamily::Addressed: return "addressed";
    case SimFamily::Digital: return "digital";
    case SimFamily::Analog: return "analog";
    case SimFamily::Bootloader: return "bootloader";
  }
  return "";
}

}  // namespace
}  // namespace orv::bench

int main(int argc, char** argv) {
  using namespace orv;
  using namespace orv::bench;
  BenchOptions options(QStringLiteral("The line scan against its floor; search and poll with and without echo."),
                       kDefaultRuns, QStringLiteral("Runs of each measurement; figures are medians."));
  const QCommandLineOption passesOption(QStringLiteral("passes"), QStringLiteral("Status reads after each search."),
                                        QStringLiteral("P"), QString::number(kDefaultPasses));
  const QCommandLineOption noScan(QStringLiteral("no-scan"), QStringLiteral("Leave out the scan."));
  const QCommandLineOption noEcho(QStringLiteral("no-echo"), QStringLiteral("Leave out the echo comparison."));
  options.parser().addOption(passesOption);
  options.parser().addOption(noScan);
  options.parser().addOption(noEcho);
  if (const auto exit = options.parse(argc, argv)) return *exit;
  const int runs = options.runs();
  const int passes = std::max(1, options.parser().value(passesOption).toInt());

  if (!options.parser().isSet(noScan)) {
    std::vector<double> times, ratios;
    double floor = 0;
    for (int r = 0; r < runs; ++r) {
      const ScanFigures f = scanOnce();
      if (f.found != 2) {
        std::fprintf(stderr, "scan found %zu sensors, not 2\n", f.found);
        return 1;
      }
      times.push_back(f.seconds);
      ratios.push_back(f.seconds / f.floor);
      floor = f.floor;
    }
    std::printf("scan 1..254, sensors at 1 and 2: %.3f s, floor %.3f s, ratio %.4f (target <= 1.05)\n",
                median(times), floor, median(ratios));
  }

  if (!options.parser().isSet(noEcho)) {
    for (const SimFamily family : {SimFamily::Addressed, SimFamily::Digital, SimFamily::Analog}) {
      std::vector<double> plainSearch, echoSearch, plainPoll, echoPoll;
      for (int r = 0; r < runs; ++r) {
        const EchoFigures plain = searchAndPoll(family, false, passes);
        const EchoFigures echo = searchAndPoll(family, true, passes);
        plainSearch.push_back(plain.search);
        echoSearch.push_back(echo.search);
        plainPoll.push_back(plain.passes);
        echoPoll.push_back(echo.passes);
      }
      const double ps = median(plainSearch), es = median(echoSearch);
      const double pp = median(plainPoll), ep = median(echoPoll);
      std::printf("%-9s search %.3f s, with echo %.3f s, ratio %.4f; %d status reads %.3f s, with echo %.3f s, "
                  "ratio %.4f (target <= 1.02)\n",
                  familyName(family), ps, es, es / ps, passes, pp, ep, ep / pp);
    }
  }
  return 0;
}
