// scan: the sensors of the line on the port (or on each port in search order), as the line
// window lists them.

#include <algorithm>

#include "cli/commands.h"
#include "cli/session.h"
#include "cli/setting_keys.h"
#include "link/line_scan.h"
#include "protocol/frames.h"
#include "link/search_report.h"
#include "texts/ui_text.h"

namespace orv::cli {
namespace {

Record sensorRecord(const std::string& port, const LineSensor& sensor) {
  Record r;
  r.add("port", QString::fromStdString(port));
  if (sensor.family != SensorFamily::Addressed) {
    // A paged sensor answers at the broadcast address only: it has no place in an address list.
    r.add("family", familyName(sensor.family));
    return r;
  }
  r.add("address", static_cast<long long>(sensor.address));
  r.add("firmware", static_cast<long long>(sensor.firmware));
  if (sensor.reading) {
    r.add("level", static_cast<long long>(sensor.reading->level));
    r.add("counter", static_cast<long long>(sensor.reading->counter));
    r.add("temperature", static_cast<long long>(sensor.reading->temperature));
  } else {
    r.add("level", Null{}).add("counter", Null{}).add("temperature", Null{});
  }
  return r;
}

// An address whose answers were garbled: two sensors there, or a disturbed line.
Record garbledRecord(const std::string& port, std::uint8_t address) {
  Record r;
  r.add("port", QString::fromStdString(port));
  r.add("address", static_cast<long long>(address));
  r.add("garbled", true);
  return r;
}

}  // namespace

Outcome runScan(const Invocation& in, Printer& out) {
  auto opened = Session::open(in);
  if (auto* f = std::get_if<Failure>(&opened)) return *f;
  Session& s = *std::get<std::unique_ptr<Session>>(opened);
  if (auto f = s.checkPort()) return f;
  std::vector<PortRefusal> refused;
  const std::vector<std::string> ports = s.ports(&refused);
  // What each port gave, told when nothing was found, as the search tells it.
  std::vector<PortTrial> trials;
  for (const PortRefusal& r : refused) trials.push_back({r.port, outcomeOf(r.error)});
  if (ports.empty()) {
    const bool denied = std::any_of(refused.begin(), refused.end(), [](const PortRefusal& r) { return r.error == PortError::Denied; });
    if (denied) return fail(ErrorKind::PortDenied, tx("Cli", "нет прав на COM порты").text(), trialLines(trials));
    return fail(ErrorKind::NoPorts, tx("Cli", "нет доступных COM портов").text(), trialLines(trials));
  }

  SerialPort& line = s.link().port;
  std::size_t found = 0;
  QStringList garbled, unread;  // addresses whose answers were not clean
  for (const std::string& port : ports) {
    line.close();
    line.setName(port);
    line.setSpeed(in.speed.value_or(kDefaultBaud));
    // Gone or taken since the list was made.
    if (const PortError e = line.open(); e != PortError::None) {
      trials.push_back({port, outcomeOf(e)});
      continue;
    }
    LineScan scan;
    const PortError error = scanLine(line, static_cast<std::uint8_t>(in.scanFrom), static_cast<std::uint8_t>(in.scanTo),
                                     {}, scan);
    line.close();
    // In address order, a garbled address where its sensor would stand.
    auto next = scan.garbled.begin();
    const auto garbledUpTo = [&](int address) {
      for (; next != scan.garbled.end() && *next <= address; ++next) {
        out.record(garbledRecord(port, *next));
        out.note(QString::fromStdString(port) + QStringLiteral(": ") +
                 tx("Cli", "возможно, несколько датчиков с адресом %1").text().arg(*next));
        garbled << QString::number(*next);
      }
    };
    for (const LineSensor& sensor : scan.sensors) {
      if (sensor.family == SensorFamily::Addressed) garbledUpTo(sensor.address);
      out.record(sensorRecord(port, sensor));
      if (sensor.family == SensorFamily::Addressed && !sensor.reading) unread << QString::number(sensor.address);
    }
    garbledUpTo(kBroadcast);
    found += scan.sensors.size() + scan.garbled.size();
    if (error != PortError::None) {
      out.note(tx("Cli", "%1: порт исчез во время поиска").text().arg(QString::fromStdString(port)));
      trials.push_back({port, PortOutcome::Vanished});
    } else if (scan.sensors.empty() && scan.garbled.empty()) {
      trials.push_back({port, PortOutcome::Silent});
    }
  }
  if (found == 0)
    return fail(ErrorKind::NotFound, tx("Cli", "датчики на линии не найдены").text(),
                trialLines(trials, Wording::Shown, LineListing::CommandLine));
  // Done only when every sensor found answered cleanly.
  if (!garbled.empty())
    return fail(ErrorKind::BadAnswer, tx("Cli", "ответ искажён на адресах %1").text().arg(garbled.join(QStringLiteral(", "))));
  if (!unread.empty())
    return fail(ErrorKind::BadAnswer,
                tx("Cli", "состояние не прочитано на адресах %1").text().arg(unread.join(QStringLiteral(", "))));
  return std::nullopt;
}

}  // namespace orv::cli
