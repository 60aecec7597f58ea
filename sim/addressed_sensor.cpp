#include "sim/addressed_sensor.h"

#include <algorithm>

#include "protocol/crc.h"
#include "protocol/frames.h"
#include "protocol/status_record.h"

namespace orv {

namespace {

constexpr std::size_t kMask24 = 0xFFFFFF;
constexpr std::size_t kGuardAt = 3;
constexpr std::size_t kAfterGuard = 6;
constexpr std::size_t kFirmwareVersionAt = 7;

// Answer of a given length: prefix, address, code, the payload bytes, zeros, check byte.
Bytes answerFrame(std::uint8_t address, std::uint8_t code, std::span<const std::uint8_t> payload,
                  std::size_t length) {
  Bytes out{kAnswerPrefix, address, code};
  out.reserve(std::max(length, out.size() + payload.size()));  // GCC 12 misreads insert into a full vector
  out.insert(out.end(), payload.begin(), payload.end());
  out.resize(length - 1, 0x00);
  out.push_back(crc8Of(out));
  return out;
}

Bytes calibrationAnswer(std::uint8_t address, std::uint8_t code, std::uint32_t value, std::size_t length) {
  std::array<std::uint8_t, 3> v{};
  writeLE(v, 0, 3, value);
  return answerFrame(address, code, v, length);
}

}  // namespace

Bytes AddressedSensor::statusRecord(std::uint32_t counter, const Readings& readings) const {
  // Below 195 the check byte follows offset 22; from 195 on a reserved zero comes first.
  Bytes r(statusCheckOffset(firmware), 0x00);
  r[0] = kAnswerPrefix;
  r[kStatusAddressAt] = address;
  r[2] = kCmdStatus;
  r[kStatusTemperatureAt] = readings.temperature;
  writeLE(r, kStatusLevelAt, 2, readings.level);
  writeLE(r, kStatusCounterAt, 3, counter);
  writeLE(r, kStatusEmptyAt, 3, empty);
  writeLE(r, kStatusFullAt, 3, full);
  r[kStatusModeAt] = mode;
  r[kStatusFilterAt] = filter;
  r.push_back(crc8Of(r));
  return r;
}

std::optional<Answer> AddressedSensor::answer(std::span<const std::uint8_t> frame, Readings& readings) {
  if (frame.size() < kAddressProbe.size()) return std::nullopt;
  if (std::equal(kAddressProbe.begin(), kAddressProbe.end(), frame.begin()) &&
      frame.size() == kAddressProbe.size()) {
    return Answer{{address}, false};
  }
  if (crc8OfFirst(frame, frame.size() - 1) != frame.back()) return std::nullopt;
  const std::uint8_t code = frame[2];
  // Reads are answered at the broadcast address too, so a lone sensor can be read without
  // knowing its address; several on one line then answer at once.
  const bool broadcastRead = frame[1] == kBroadcast && (code == kCmdStatus || code == kCmdFirmware);
  if (frame[1] != address && !broadcastRead) return std::nullopt;

  const auto command = addressedCommand(code);
  if (!command || frame.size() != command->frameLength) return std::nullopt;
  if (command->payloadLength >= guard.size() &&
      !std::equal(guard.begin(), guard.end(), frame.begin() + kGuardAt)) {
    return std::nullopt;  // a write without the guard is not a write
  }

  switch (code) {
    case kCmdStatus:
      return Answer{statusRecord(readings.counter.sample(), readings)};
    case kCmdFirmware: {
      Bytes a = answerFrame(address, code, {}, kFirmwareRead);
      a[kFirmwareVersionAt] = firmware;
      a.back() = crc8Of(std::span(a).first(a.size() - 1));
      return Answer{a};
    }
    case kCmdSetParameters: {
      mode = frame[kAfterGuard];
      filter = frame[kAfterGuard + 1];
      const std::array<std::uint8_t, 2> echo{mode, filter};
      return Answer{answerFrame(address, code, echo, kSetParametersRead)};
    }
    case kCmdSetAddress:
      if (frame[kAfterGuard] != 0) address = frame[kAfterGuard];  // 0 is no sensor's address
      return std::nullopt;
    case kCmdFullCurrent:
      full = readings.counter.sample();
      return Answer{calibrationAnswer(address, code, full, kFullCurrentRead)};
    case kCmdEmptyCurrent:
      empty = readings.counter.sample();
      return Answer{calibrationAnswer(address, code, empty, kEmptyCurrentRead)};
    case kCmdFullValue:
      full = static_cast<std::uint32_t>(bigEndianValue(frame.subspan(kAfterGuard, 4)) & kMask24);
      return Answer{calibrationAnswer(address, code, full, kFullValueRead)};
    case kCmdEmptyValue:
      empty = static_cast<std::uint32_t>(bigEndianValue(frame.subspan(kAfterGuard, 4)) & kMask24);
      return Answer{calibrationAnswer(address, code, empty, kEmptyValueRead)};
    default:
      return std::nullopt;
  }
}

}  // namespace orv
