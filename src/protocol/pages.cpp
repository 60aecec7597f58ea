#include "protocol/pages.h"

#include <algorithm>

#include "protocol/crc.h"
#include "protocol/frames.h"
#include "protocol/rounding.h"

namespace orv {

namespace {

// Fixed bytes of every ANALOG write.
constexpr std::array<std::uint8_t, 3> kAnalogHead{0xFF, 0x07, 0x00};
constexpr std::array<std::uint8_t, 2> kAnalogMarker{0xAA, 0xEC};
// Bytes the settings write puts where the sensor keeps values the monitor does not interpret.
constexpr std::array<std::uint8_t, 4> kSettingsAt9{0x40, 0x00, 0x00, 0x00};
constexpr std::array<std::uint8_t, 4> kSettingsAt24{0xFF, 0xFF, 0x00, 0x00};
constexpr std::array<std::uint8_t, 2> kSettingsAt32{0xFF, 0xFF};

constexpr std::size_t kBodyAt = kPageDataAt;  // body index = frame offset - 4
constexpr std::size_t kMarkerAt = 64;
constexpr std::size_t kCalibrationPage2Needed = 34;

// The body as frame offsets, so that the field map can be used as it is written.
class BodyWriter {
 public:
  explicit BodyWriter(AnalogBody& body) : body_(body) {}
  void put(std::size_t frameOffset, std::span<const std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), body_.begin() + (frameOffset - kBodyAt));
  }
  void putLE(std::size_t frameOffset, std::size_t width, std::uint32_t v) {
    writeLE(body_, frameOffset - kBodyAt, width, v);
  }

 private:
  AnalogBody& body_;
};

AnalogBody analogFrame(std::span<const std::uint8_t, 6> emptyFull) {
  AnalogBody body{};
  BodyWriter w(body);
  w.put(4, kAnalogHead);
  w.put(kAnalogEmptyAt, emptyFull);
  w.put(kMarkerAt, kAnalogMarker);  // offsets 34..63 stay zero
  return body;
}

}  // namespace

bool pageAnswerValid(std::span<const std::uint8_t> answer) {
  return answer.size() == kPageFrameLength &&
         crc8Of(answer.first(kPageCheckAt)) == answer[kPageCheckAt];
}

std::optional<std::uint8_t> familyLetter(std::span<const std::uint8_t> answer) {
  if (answer.size() <= kPageDataAt) return std::nullopt;
  return answer[kPageDataAt];
}

std::optional<DigitalConfig> readDigitalConfig(std::span<const std::uint8_t> frame) {
  if (frame.size() < kDigitalConfigAt + kDigitalConfigLength) return std::nullopt;
  DigitalConfig c{};
  c.address = frame[4];
  c.speedCode = frame[5];
  c.generationType = frame[6];
  c.generationInterval = frame[7];
  c.filterCode = frame[8];
  c.minimum = static_cast<std::uint16_t>(*readLE(frame, 9, 2));
  c.maximum = static_cast<std::uint16_t>(*readLE(frame, 11, 2));
  c.empty = *readLE(frame, 13, 3);
  c.full = *readLE(frame, 16, 3);
  return c;
}

std::array<std::uint8_t, kDigitalConfigLength> digitalConfigBytes(const DigitalConfig& c) {
  std::array<std::uint8_t, kDigitalConfigLength> out{};
  const auto at = [](std::size_t frameOffset) { return frameOffset - kDigitalConfigAt; };
  out[at(4)] = c.address;
  out[at(5)] = c.speedCode;
  out[at(6)] = c.generationType;
  out[at(7)] = c.generationInterval;
  out[at(8)] = c.filterCode;
  writeLE(out, at(9), 2, c.minimum);
  writeLE(out, at(11), 2, c.maximum);
  writeLE(out, at(13), 3, c.empty);
  writeLE(out, at(16), 3, c.full);
  return out;
}

std::optional<std::uint32_t> digitalCounter(std::span<const std::uint8_t> frame) {
  return readLE(frame, kDigitalCounterAt, 3);
}

Bytes digitalPage3Write(std::span<const std::uint8_t, kDigitalConfigLength> offsets4to18) {
  std::array<std::uint8_t, kPageBytes> page{};
  std::copy(offsets4to18.begin(), offsets4to18.end(), page.begin());
  std::copy(DigitalTail.begin(), DigitalTail.end(), page.begin() + kDigitalConfigLength);
  return pageWriteFrame(3, page);
}

std::optional<Bytes> pageCopyWrite(std::span<const std::uint8_t> page3Answer) {
  if (page3Answer.size() < kPageFrameLength) return std::nullopt;
  return pageWriteFrame(2, page3Answer.subspan(kPageDataAt).first<kPageBytes>());
}

std::optional<AnalogConfig> readAnalogConfig(std::span<const std::uint8_t> frame) {
  if (frame.size() < kAnalogMaxFrequencyAt + 2) return std::nullopt;
  AnalogConfig c{};
  c.filterCode = frame[kAnalogFilterAt];
  c.outputType = frame[kAnalogOutputTypeAt];
  c.empty = *readLE(frame, kAnalogEmptyAt, 3);
  c.full = *readLE(frame, kAnalogEmptyAt + 3, 3);
  c.minAnalog = static_cast<std::uint16_t>(*readLE(frame, kAnalogMinAnalogAt, 2));
  c.maxAnalog = static_cast<std::uint16_t>(*readLE(frame, kAnalogMaxAnalogAt, 2));
  c.minFrequency = static_cast<std::uint16_t>(*readLE(frame, kAnalogMinFrequencyAt, 2));
  c.maxFrequency = static_cast<std::uint16_t>(*readLE(frame, kAnalogMaxFrequencyAt, 2));
  return c;
}

std::optional<std::uint32_t> analogCounter(std::span<const std::uint8_t> frame) {
  return readLE(frame, kAnalogCounterAt, 3);
}

std::array<std::uint8_t, 6> emptyFullBytes(std::uint32_t empty, std::uint32_t full) {
  std::array<std::uint8_t, 6> out{};
  writeLE(out, 0, 3, empty);
  writeLE(out, 3, 3, full);
  return out;
}

AnalogBody analogSettingsBody(std::uint8_t filterCode, std::span<const std::uint8_t, 6> emptyFull,
                              std::uint8_t outputType, std::uint16_t minA, std::uint16_t maxA,
                              std::uint16_t minF, std::uint16_t maxF) {
  AnalogBody body = analogFrame(emptyFull);
  BodyWriter w(body);
  w.putLE(7, 1, 0x00);
  w.putLE(kAnalogFilterAt, 1, filterCode);
  w.put(9, kSettingsAt9);
  w.putLE(kAnalogOutputTypeAt, 1, outputType);
  w.putLE(kAnalogMinAnalogAt, 2, minA);
  w.putLE(kAnalogMaxAnalogAt, 2, maxA);
  w.put(24, kSettingsAt24);
  w.putLE(kAnalogMinFrequencyAt, 2, minF);
  w.putLE(kAnalogMaxFrequencyAt, 2, maxF);
  w.put(32, kSettingsAt32);
  return body;
}

AnalogBody analogCalibrationBody(std::span<const std::uint8_t> page2,
                                 std::span<const std::uint8_t, 6> emptyFull) {
  AnalogBody body = analogFrame(emptyFull);
  BodyWriter w(body);
  // Everything but the calibration points is taken over from what the sensor holds.
  const auto copy = [&](std::size_t from, std::size_t to) {
    if (from >= page2.size()) return;
    const std::size_t end = std::min(to, page2.size());
    w.put(from, page2.subspan(from, end - from));
  };
  copy(7, kAnalogEmptyAt);
  copy(kAnalogOutputTypeAt, kCalibrationPage2Needed);
  return body;
}

std::optional<AnalogBody> analogCalibrationBodyChecked(std::span<const std::uint8_t> page2,
                                                       std::span<const std::uint8_t, 6> emptyFull) {
  if (page2.size() < kCalibrationPage2Needed) return std::nullopt;
  return analogCalibrationBody(page2, emptyFull);
}

std::array<std::uint8_t, kPageBytes> analogPageBytes(const AnalogBody& body) {
  std::array<std::uint8_t, kPageBytes> page{};
  std::copy(body.begin(), body.end(), page.begin());
  const std::uint16_t crc = crcb(body);
  page[62] = static_cast<std::uint8_t>(crc & 0xFF);
  page[63] = static_cast<std::uint8_t>(crc >> 8);
  return page;
}

Bytes analogPage3Write(const AnalogBody& body) { return pageWriteFrame(3, analogPageBytes(body)); }

std::optional<Bytes> analogRestoreFrame(std::span<const std::uint8_t> page1Answer) {
  if (page1Answer.size() < kPageFrameLength) return std::nullopt;
  Bytes frame{kRequestPrefix, kBroadcast, kCmdPageWrite};
  frame.reserve(kPageFrameLength);  // one allocation; GCC 12 misreads insert into a full vector
  // The echoed page number comes with the page bytes, so the frame goes back to page 1.
  const auto echoed = page1Answer.subspan(kPageNumberAt, kPageCheckAt - kPageNumberAt);
  frame.insert(frame.end(), echoed.begin(), echoed.end());
  appendCheckByte(frame);
  return frame;
}

double analogValue(std::uint16_t count) { return count * kAnalogStep; }

std::uint16_t analogCount(double value) {
  const long long n = roundHalfEven(value / kAnalogStep);
  return static_cast<std::uint16_t>(std::clamp<long long>(n, 0, 0xFFFF));
}

std::string analogText(std::uint16_t count) {
  const long long tenths = roundHalfEven(analogValue(count) * 10.0);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

RecordCheck checkDataAnswer(std::span<const std::uint8_t> answer) {
  if (answer.size() < kDataAnswerLength) return RecordCheck::TooShort;
  if (answer.size() > kDataAnswerLength) return RecordCheck::WrongCheckByte;
  return crc8Of(answer.first(8)) == answer[8] ? RecordCheck::Valid : RecordCheck::WrongCheckByte;
}

std::optional<DataAnswerFields> readDataAnswer(std::span<const std::uint8_t> answer) {
  if (checkDataAnswer(answer) != RecordCheck::Valid) return std::nullopt;
  return DataAnswerFields{answer[1], answer[3], static_cast<std::uint16_t>(*readLE(answer, 4, 2))};
}

}  // namespace orv
