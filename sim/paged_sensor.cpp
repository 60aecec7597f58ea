/*
 * Holds the four pages of a DIGITAL or ANALOG sensor and answers the paged command set. answer()
 * checks a frame's CRC-8 and its length for the command, then dispatches: reading page 2 first
 * refreshes its counter from readings.counter, a write to page 2 keeps the live counter bytes, and
 * a DIGITAL write to page 2 or 3 leaves a speed change for takeSpeedChange(). An ANALOG
 * configuration reaches page 2 only through the final command. Every ANALOG change to page 2 is
 * followed by renewAnalogCrc(2), so that page keeps a valid CRC-16.
 */
#include "sim/paged_sensor.h"

#include <algorithm>

#include "protocol/code_tables.h"
#include "protocol/crc.h"
#include "protocol/frames.h"
#include "protocol/pages.h"

namespace orv {

namespace {

constexpr std::uint8_t kDefaultFilterCode = 20;
constexpr std::uint8_t kDefaultSpeedCode = 7;  // 19200
constexpr std::uint8_t kAnalogOutput = 10;
constexpr std::uint16_t kMaxReading = 4095;
constexpr std::uint16_t kMinFrequency = 30;
constexpr std::uint16_t kMaxFrequency = 2000;
constexpr std::uint32_t kFactoryEmpty = 20000;
constexpr std::uint32_t kFactoryFull = 101900;
constexpr std::size_t kBodyBytes = 62;  // page bytes under the ANALOG CRC-16
constexpr std::size_t kConfigEndAnalog = kAnalogCounterAt;  // frame offsets 4..62 are configuration

// Frame offsets count from the frame start, page indexes from the first page byte; an offset below
// kPageDataAt wraps as size_t, and the array at() in at() then throws std::out_of_range.
constexpr std::size_t idx(std::size_t frameOffset) { return frameOffset - kPageDataAt; }

Bytes pageAnswer(std::uint8_t number, const Page& page) {
  // Answer layout: prefix, broadcast, read code, page number, the page bytes, and a CRC-8 over
  // everything before it.
  Bytes out{kAnswerPrefix, kBroadcast, kCmdPageRead, number};
  out.insert(out.end(), page.begin(), page.end());
  out.push_back(crc8Of(out));
  return out;
}

Bytes shortAnswer(std::uint8_t code, std::uint8_t value) {
  Bytes out{kAnswerPrefix, kBroadcast, code, value};
  out.push_back(crc8Of(out));
  return out;
}

// Page 1 is not interpreted by the monitor; it holds a table of its own, closed by a CRC-16.
Page analogPage1() {
  AnalogBody body{};
  // Gives 3, 10, 17, …; values above 255 are cut to their low 8 bits by the cast.
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return analogPageBytes(body);
}

}  // namespace

bool analogPageCrcValid(const Page& page) {
  // The CRC covers bytes 0..61 and is stored at 62 (low byte) and 63 (high byte).
  const std::uint16_t crc = crc16Of(std::span(page).first(kBodyBytes));
  return page[kBodyBytes] == (crc & 0xFF) && page[kBodyBytes + 1] == (crc >> 8);
}

PagedSensor::PagedSensor(SimFamily f, std::uint8_t address, int speed, std::uint32_t counter)
    : family(f) {
  const auto ef = emptyFullBytes(kFactoryEmpty, kFactoryFull);
  if (family == SimFamily::Digital) {
    const DigitalConfig config{address, speedCodeOf(speed).value_or(kDefaultSpeedCode), 0, 1,
                               kDefaultFilterCode, 0, kMaxReading, kFactoryEmpty, kFactoryFull};
    const Bytes page3 = digitalPage3Write(digitalConfigBytes(config));
    std::copy_n(page3.begin() + kPageDataAt, kPageBytes, pages[3].begin());
    // Page 2 starts equal to page 3, so the live and saved configurations agree until the monitor
    // writes one of them.
    pages[2] = pages[3];
    pages[0][idx(4)] = kFamilyLetterDigital;
  } else {
    pages[3] = analogPageBytes(analogSettingsBody(kDefaultFilterCode, ef, kAnalogOutput, 0, kMaxReading,
                                                  kMinFrequency, kMaxFrequency));
    pages[2] = pages[3];
    pages[1] = analogPage1();
    pages[0][idx(4)] = kFamilyLetterAnalog;
  }
  // Done last, because the page copies above would overwrite the counter bytes.
  showCounter(counter);
}

std::uint8_t& PagedSensor::at(std::size_t page, std::size_t frameOffset) {
  return pages.at(page).at(idx(frameOffset));
}

std::uint8_t PagedSensor::at(std::size_t page, std::size_t frameOffset) const {
  return pages.at(page).at(idx(frameOffset));
}

std::size_t PagedSensor::counterAt() const {
  return family == SimFamily::Digital ? kDigitalCounterAt : kAnalogCounterAt;
}

void PagedSensor::renewAnalogCrc(std::size_t page) {
  const std::uint16_t crc = crc16Of(std::span(pages[page]).first(kBodyBytes));
  writeLE(pages[page], kBodyBytes, 2, crc);
}

void PagedSensor::showCounter(std::uint32_t counter) {
  // Three bytes, low first: 20000 (0x4E20) is stored as 0x20 0x4E 0x00.
  writeLE(pages[2], idx(counterAt()), 3, counter);
  if (family == SimFamily::Analog) renewAnalogCrc(2);
}

std::optional<int> PagedSensor::takeSpeedChange() {
  auto change = speedChange_;
  speedChange_.reset();
  return change;
}

std::uint8_t PagedSensor::address() const { return at(2, kDigitalConfigAt); }

std::uint32_t PagedSensor::empty() const {
  return *readLE(pages[2], idx(kAnalogEmptyAt), 3);
}

std::uint32_t PagedSensor::full() const {
  return *readLE(pages[2], idx(kAnalogEmptyAt + 3), 3);
}

void PagedSensor::setCalibration(std::uint32_t e, std::uint32_t f) {
  writeLE(pages[2], idx(kAnalogEmptyAt), 3, e);
  writeLE(pages[2], idx(kAnalogEmptyAt + 3), 3, f);
  // DIGITAL pages carry no CRC-16 here, so only ANALOG needs renewing.
  if (family == SimFamily::Analog) renewAnalogCrc(2);
}

void PagedSensor::writePage(std::uint8_t number, std::span<const std::uint8_t> bytes) {
  Page& page = pages[number];
  if (number != 2) {
    std::copy_n(bytes.begin(), kPageBytes, page.begin());
  } else {
    // The live counter belongs to the sensor; whatever the write carries there is not kept.
    const std::size_t c = idx(counterAt());
    // The old page is copied first so that the three counter bytes can be put back after the
    // incoming bytes overwrite them.
    const Page before = page;
    std::copy_n(bytes.begin(), kPageBytes, page.begin());
    std::copy_n(before.begin() + static_cast<std::ptrdiff_t>(c), 3, page.begin() + static_cast<std::ptrdiff_t>(c));
    if (family == SimFamily::Analog) renewAnalogCrc(2);
  }
  // A speed byte with no known baud leaves any earlier pending change in place.
  if (family == SimFamily::Digital && number >= 2) {
    // The new speed is taken as soon as it is written: the monitor follows it before it copies.
    if (const auto baud = speedOfCode(page[idx(kDigitalConfigAt + 1)])) speedChange_ = *baud;
  }
}

void PagedSensor::saveAnalog() {
  if (!analogPageCrcValid(pages[3])) return;  // a damaged image is not taken
  // Only the configuration part before the counter is copied, so page 2 keeps its live counter;
  // its CRC-16 is renewed because the body changed.
  std::copy(pages[3].begin(), pages[3].begin() + static_cast<std::ptrdiff_t>(idx(kConfigEndAnalog)),
            pages[2].begin());
  renewAnalogCrc(2);
}

std::optional<Answer> PagedSensor::answer(std::span<const std::uint8_t> frame, Readings& readings) {
  // nullopt means the sensor stays silent, as it does for a frame too short to hold a CRC-8 or one
  // whose CRC-8 is wrong.
  if (frame.size() < 4 || crc8OfFirst(frame, frame.size() - 1) != frame.back()) return std::nullopt;
  const auto command = pagedCommand(frame[2]);
  if (!command || frame.size() != command->frameLength) return std::nullopt;

  switch (frame[2]) {
    case kCmdPageRead: {
      const std::uint8_t number = frame[kPageNumberAt];
      if (number >= pages.size()) return std::nullopt;
      // Each read of page 2 takes one sample, which advances the counter's settling and adds
      // jitter.
      if (number == 2) showCounter(readings.counter.sample());
      return Answer{pageAnswer(number, pages[number])};
    }
    case kCmdPageWrite: {
      const std::uint8_t number = frame[kPageNumberAt];
      // The identity page 0 and any page number beyond 3 get no answer.
      if (number == 0 || number >= pages.size()) return std::nullopt;  // page 0 is the identity
      writePage(number, frame.subspan(kPageDataAt, kPageBytes));
      return Answer{shortAnswer(kCmdPageWrite, number)};
    }
    case kCmdDataRead: {
      if (family != SimFamily::Digital) return std::nullopt;
      // Nine bytes: prefix, address, code, temperature, level at offsets 4..5 low byte first, two
      // zero bytes, then a CRC-8.
      Bytes out{kAnswerPrefix, address(), kCmdDataRead, readings.temperature, 0, 0, 0, 0};
      writeLE(out, 4, 2, readings.level);
      out.push_back(crc8Of(out));
      return Answer{out};
    }
    case kCmdFinal:
      if (family != SimFamily::Analog) return std::nullopt;
      saveAnalog();
      return Answer{shortAnswer(kCmdFinal, 0x00)};
    default:
      return std::nullopt;
  }
}

Answer PagedSensor::passwordAnswer(std::span<const std::uint8_t> bytes) {
  // Compares byte by byte as unsigned values; a wrong length or any differing byte clears the
  // grant left by an earlier exchange.
  accessGranted = bytes.size() == password.size() &&
                  std::equal(bytes.begin(), bytes.end(), password.begin(),
                             [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
  static constexpr std::array<std::uint8_t, 2> kGranted{'O', 'K'};
  static constexpr std::array<std::uint8_t, 2> kRefused{'N', 'O'};
  const auto& text = accessGranted ? kGranted : kRefused;
  return Answer{Bytes(text.begin(), text.end()), false};
}

}  // namespace orv
