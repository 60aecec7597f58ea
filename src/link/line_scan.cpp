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

// 8N1: ten bits a byte.
constexpr long long kBitsPerByte = 10;
constexpr std::chrono::milliseconds kTurnAround{30};
constexpr std::chrono::milliseconds kWaitStep{10};

// One status exchange; `answered` tells a garbled answer from silence when there is no reading.
std::optional<LineReading> statusOf(SerialPort& port, std::uint8_t address, int firmware, bool& answered,
                                    PortError& error) {
  std::vector<std::uint8_t> answer;
  error = ask(port, statusRequest(address), kStatusRead, answer);
  answered = !answer.empty();
  if (error != PortError::None) return std::nullopt;
  if (!statusHeaderMatches(answer, address) || checkStatusRecord(answer, firmware) != RecordCheck::Valid)
    return std::nullopt;
  const auto fields = readStatusFields(answer);
  if (!fields) return std::nullopt;
  return LineReading{fields->level, fields->counter, fields->temperature, fields->full, fields->empty};
}

std::optional<SensorFamily> pagedFamily(std::span<const std::uint8_t> answer) {
  const auto letter = familyLetter(answer);
  if (letter == kFamilyLetterAnalog) return SensorFamily::Analog;
  if (letter == kFamilyLetterDigital) return SensorFamily::Digital;
  return std::nullopt;
}

}  // namespace

std::chrono::milliseconds scanWait(std::size_t requestBytes, std::size_t answerBytes, int baud) {
  if (baud <= 0) baud = kDefaultBaud;
  const long long bits = static_cast<long long>(requestBytes + answerBytes) * kBitsPerByte;
  const long long transfer = (bits * 1000 + baud - 1) / baud;  // whole milliseconds, rounded up
  const long long total = transfer + kTurnAround.count();
  return std::chrono::milliseconds((total + kWaitStep.count() - 1) / kWaitStep.count() * kWaitStep.count());
}

std::chrono::milliseconds silentAddressWait(int baud) {
  return scanWait(firmwareQuery(kFirstLineAddress).size(), kFirmwareRead, baud);
}

std::chrono::milliseconds pagedSensorWait(int baud) { return scanWait(kReadPage0.size(), kPageRead, baud); }

std::optional<LineReading> readLineSensor(SerialPort& port, std::uint8_t address, int firmware, PortError& error) {
  bool answered = false;
  return statusOf(port, address, firmware, answered, error);
}

PortError addressAnswers(SerialPort& port, std::uint8_t address, bool& answered) {
  TimeoutRestore restore(port);
  port.setReadTimeout(silentAddressWait(port.speed()));
  std::vector<std::uint8_t> answer;
  const PortError e = ask(port, firmwareQuery(address), kFirmwareRead, answer);
  answered = !answer.empty();
  return e;
}

PortError scanLine(SerialPort& port, std::uint8_t from, std::uint8_t to, const ScanProgress& keepGoing,
                   LineScan& out) {
  out = LineScan{};
  TimeoutRestore restore(port);
  const auto usualTimeout = port.readTimeout();
  std::vector<std::uint8_t> answer;

  // A paged sensor answers page frames at the broadcast address and nothing else; it is alone
  // on its line, but it is reported so that the technician sees why nothing else answers. No
  // address is asked then: two queries in a row are eight bytes it may take for a password.
  const int baud = port.speed();
  port.setReadTimeout(pagedSensorWait(baud));
  if (const PortError e = ask(port, kReadPage0, kPageRead, answer); e != PortError::None) return e;
  if (const auto family = pagedFamily(answer)) {
    diag("line scan: paged sensor on the line");
    out.sensors.push_back({*family, 0, -1, std::nullopt});
    return PortError::None;
  }

  port.setReadTimeout(silentAddressWait(baud));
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
  std::vector<LineSensor> answeredCleanly;
  for (LineSensor& sensor : out.sensors) {
    if (sensor.family == SensorFamily::Addressed) {
      PortError e = PortError::None;
      bool answered = false;
      sensor.reading = statusOf(port, sensor.address, sensor.firmware, answered, e);
      if (e != PortError::None) return e;
      // Two sensors at one address give the same firmware answer and collide on the status one.
      if (answered && !sensor.reading) {
        diag("line scan: garbled status answer at address " + std::to_string(sensor.address));
        out.garbled.insert(std::upper_bound(out.garbled.begin(), out.garbled.end(), sensor.address),
                           sensor.address);
        continue;
      }
    }
    answeredCleanly.push_back(sensor);
  }
  out.sensors = std::move(answeredCleanly);
  return PortError::None;
}

}  // namespace orv
