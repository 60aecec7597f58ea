#include "link/line_scan.h"

#include <algorithm>

#include "link/diagnostics.h"
#include "protocol/frames.h"
#include "protocol/pages.h"
#include "protocol/status_record.h"

namespace orv {

namespace {

// Puts the port's own read timeout back however the scan ends.
class TimeoutRestore {
 public:
  explicit TimeoutRestore(SerialPort& port) : port_(port), saved_(port.readTimeout()) {}
  ~TimeoutRestore() { port_.setReadTimeout(saved_); }
  TimeoutRestore(const TimeoutRestore&) = delete;
  TimeoutRestore& operator=(const TimeoutRestore&) = delete;

 private:
  SerialPort& port_;
  std::chrono::milliseconds saved_;
};

PortError ask(SerialPort& port, std::span<const std::uint8_t> request, std::size_t n, std::vector<std::uint8_t>& answer) {
  // Bytes left from an earlier exchange would start this answer.
  std::vector<std::uint8_t> stale;
  if (const PortError e = port.readBuffered(stale); e != PortError::None) return e;
  if (const PortError e = port.write(request); e != PortError::None) return e;
  return port.read(n, answer);
}

std::optional<SensorFamily> pagedFamily(std::span<const std::uint8_t> answer) {
  const auto letter = familyLetter(answer);
  if (letter == kFamilyLetterAnalog) return SensorFamily::Analog;
  if (letter == kFamilyLetterDigital) return SensorFamily::Digital;
  return std::nullopt;
}

}  // namespace

std::optional<LineReading> readLineSensor(SerialPort& port, std::uint8_t address, int firmware, PortError& error) {
  std::vector<std::uint8_t> answer;
  error = ask(port, statusRequest(address), kStatusRead, answer);
  if (error != PortError::None) return std::nullopt;
  if (!statusHeaderMatches(answer, address) || checkStatusRecord(answer, firmware) != RecordCheck::Valid)
    return std::nullopt;
  const auto fields = readStatusFields(answer);
  if (!fields) return std::nullopt;
  return LineReading{fields->level, fields->counter, fields->temperature, fields->full, fields->empty};
}

PortError scanLine(SerialPort& port, std::uint8_t from, std::uint8_t to, const ScanProgress& keepGoing,
                   LineScan& out) {
  out = LineScan{};
  TimeoutRestore restore(port);
  const auto usualTimeout = port.readTimeout();
  std::vector<std::uint8_t> answer;

  // A paged sensor answers page frames at the broadcast address and nothing else; it is alone
  // on its line, but it is reported so that the technician sees why nothing else answers.
  port.setReadTimeout(kPagedSensorWait);
  if (const PortError e = ask(port, kReadPage0, kPageRead, answer); e != PortError::None) return e;
  if (const auto family = pagedFamily(answer)) {
    diag("line scan: paged sensor on the line");
    out.sensors.push_back({*family, 0, -1, std::nullopt});
  }

  port.setReadTimeout(kSilentAddressWait);
  for (int a = from; a <= to; ++a) {
    const auto address = static_cast<std::uint8_t>(a);
    if (keepGoing && !keepGoing(address)) {
      out.stopped = true;
      break;
    }
    if (const PortError e = ask(port, firmwareQuery(address), kFirmwareRead, answer); e != PortError::None) return e;
    if (answer.empty()) continue;
    if (!firmwareAnswerValid(answer)) {
      diag("line scan: garbled firmware answer at address " + std::to_string(a));
      out.garbled.push_back(address);
      continue;
    }
    // A lone sensor answers the broadcast address in its own name: it is listed at its own.
    if (answer[1] != address) continue;
    out.sensors.push_back({SensorFamily::Addressed, address, *firmwareVersion(answer), std::nullopt});
  }

  port.setReadTimeout(usualTimeout);
  for (LineSensor& sensor : out.sensors) {
    if (sensor.family != SensorFamily::Addressed) continue;
    PortError e = PortError::None;
    sensor.reading = readLineSensor(port, sensor.address, sensor.firmware, e);
    if (e != PortError::None) return e;
  }
  return PortError::None;
}

}  // namespace orv
