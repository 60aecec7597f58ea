/*
 * Decodes page answers of the paged families into configuration structs and builds the page-write
 * frames that put settings back. The DIGITAL configuration travels as one run of frame offsets 4
 * to 18, which are read from a frame and written to page 3. An ANALOG body is filled field by
 * field through BodyWriter, which takes frame offsets from the field map. Its reserved bytes are
 * either carried over from a read page or taken from kSettingsReserved. analogPageBytes then seals
 * the body with a CRC-16. The remaining helpers convert analog counts to values and text, and
 * check data-read answers.
 */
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

constexpr std::size_t kHeadAt = 4;
constexpr std::size_t kReserved7At = 7;
constexpr std::size_t kReserved9At = 9;
// The full point starts right after the three bytes of the empty point.
constexpr std::size_t kAnalogFullAt = kAnalogEmptyAt + 3;
constexpr std::size_t kReserved24At = 24;
constexpr std::size_t kReserved32At = 32;
constexpr std::size_t kMarkerAt = 64;
// The farthest reserved field ends at 32 + 2 = 34, so 34 bytes cover every reserved field.
constexpr std::size_t kReservedNeeded = kReserved32At + 2;

constexpr std::size_t kBodyAt = kPageDataAt;  // body index = frame offset - 4

// The body as frame offsets, so that the field map can be used as it is written.
class BodyWriter {
 public:
  explicit BodyWriter(AnalogBody& body) : body_(body) {}
  // frameOffset must be at least kBodyAt and the bytes must fit in the body, since std::copy is
  // not bounded. For example, kHeadAt 4 maps to body index 0.
  void put(std::size_t frameOffset, std::span<const std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), body_.begin() + (frameOffset - kBodyAt));
  }
  void putLE(std::size_t frameOffset, std::size_t width, std::uint32_t v) {
    // Unlike put, writeLE skips a write that would not fit.
    writeLE(body_, frameOffset - kBodyAt, width, v);
  }

 private:
  AnalogBody& body_;
};

template <std::size_t N>
std::array<std::uint8_t, N> bytesAt(std::span<const std::uint8_t> frame, std::size_t offset) {
  std::array<std::uint8_t, N> out{};
  // The copy is unchecked, so callers test the frame size first, as readAnalogReserved does.
  std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(offset), N, out.begin());
  return out;
}

std::optional<std::uint16_t> le16(std::span<const std::uint8_t> frame, std::size_t offset) {
  const auto v = readLE(frame, offset, 2);
  if (!v) return std::nullopt;
  return static_cast<std::uint16_t>(*v);
}

std::optional<std::uint8_t> byteAt(std::span<const std::uint8_t> frame, std::size_t offset) {
  if (offset >= frame.size()) return std::nullopt;
  return frame[offset];
}

}  // namespace

bool pageAnswerValid(std::span<const std::uint8_t> answer) {
  // The length must be exact, and the CRC-8 covers every byte before the check byte.
  return answer.size() == kPageFrameLength &&
         crc8Of(answer.first(kPageCheckAt)) == answer[kPageCheckAt];
}

std::optional<std::uint8_t> familyLetter(std::span<const std::uint8_t> answer) {
  if (answer.size() <= kPageDataAt) return std::nullopt;
  return answer[kPageDataAt];
}

std::optional<DigitalConfig> readDigitalConfig(std::span<const std::uint8_t> frame) {
  // This one size check stands for every field read below; those reads then dereference their
  // results without testing them.
  if (frame.size() < kDigitalConfigAt + kDigitalConfigLength) return std::nullopt;
  DigitalConfig c{};
  c.address = frame[4];
  c.speedCode = frame[5];
  c.generationType = frame[6];
  c.generationInterval = frame[7];
  c.filterCode = frame[8];
  c.minimum = *le16(frame, 9);
  c.maximum = *le16(frame, 11);
  c.empty = *readLE(frame, 13, 3);
  c.full = *readLE(frame, 16, 3);
  return c;
}

std::array<std::uint8_t, kDigitalConfigLength> digitalConfigBytes(const DigitalConfig& c) {
  std::array<std::uint8_t, kDigitalConfigLength> out{};
  // Turns a frame offset into an index of out, so each field lands where readDigitalConfig reads
  // it from.
  const auto at = [](std::size_t frameOffset) { return frameOffset - kDigitalConfigAt; };
  out[at(4)] = c.address;
  out[at(5)] = c.speedCode;
  out[at(6)] = c.generationType;
  out[at(7)] = c.generationInterval;
  out[at(8)] = c.filterCode;
  writeLE(out, at(9), 2, c.minimum);
  writeLE(out, at(11), 2, c.maximum);
  // Empty and full take three bytes each, so only the low 24 bits of each value are stored.
  writeLE(out, at(13), 3, c.empty);
  writeLE(out, at(16), 3, c.full);
  return out;
}

std::optional<std::uint32_t> digitalCounter(std::span<const std::uint8_t> frame) {
  return readLE(frame, kDigitalCounterAt, 3);
}

Bytes digitalPage3Write(std::span<const std::uint8_t, kDigitalConfigLength> offsets4to18) {
  std::array<std::uint8_t, kPageBytes> page{};
  // The config bytes lead the page, DigitalTail follows them, and the rest of the page stays zero.
  std::copy(offsets4to18.begin(), offsets4to18.end(), page.begin());
  std::copy(DigitalTail.begin(), DigitalTail.end(), page.begin() + kDigitalConfigLength);
  return pageWriteFrame(3, page);
}

Bytes digitalPage3Write(const DigitalConfig& config) {
  return digitalPage3Write(digitalConfigBytes(config));
}

std::optional<Bytes> pageCopyWrite(std::span<const std::uint8_t> page3Answer) {
  if (page3Answer.size() < kPageFrameLength) return std::nullopt;
  // The data bytes of the page 3 answer, without its header and check byte, become the payload of
  // a page 2 write.
  return pageWriteFrame(2, page3Answer.subspan(kPageDataAt).first<kPageBytes>());
}

AnalogImage readAnalogImage(std::span<const std::uint8_t> frame) {
  // Each field is optional on its own, so a short frame yields the fields it reaches and leaves
  // the rest empty.
  AnalogImage image;
  image.filterCode = byteAt(frame, kAnalogFilterAt);
  image.empty = readLE(frame, kAnalogEmptyAt, 3);
  image.full = readLE(frame, kAnalogFullAt, 3);
  image.outputType = byteAt(frame, kAnalogOutputTypeAt);
  image.minAnalog = le16(frame, kAnalogMinAnalogAt);
  image.maxAnalog = le16(frame, kAnalogMaxAnalogAt);
  image.minFrequency = le16(frame, kAnalogMinFrequencyAt);
  image.maxFrequency = le16(frame, kAnalogMaxFrequencyAt);
  return image;
}

std::optional<AnalogConfig> readAnalogConfig(std::span<const std::uint8_t> frame) {
  // The maximum frequency is the last field: when it came, every other one did.
  const AnalogImage i = readAnalogImage(frame);
  if (!i.maxFrequency) return std::nullopt;
  return AnalogConfig{*i.filterCode, *i.outputType,   *i.empty,        *i.full,
                      *i.minAnalog,  *i.maxAnalog,    *i.minFrequency, *i.maxFrequency};
}

std::optional<AnalogReserved> readAnalogReserved(std::span<const std::uint8_t> frame) {
  // One test against kReservedNeeded keeps all the unchecked bytesAt copies inside the frame.
  if (frame.size() < kReservedNeeded) return std::nullopt;
  return AnalogReserved{frame[kReserved7At], bytesAt<4>(frame, kReserved9At),
                        bytesAt<4>(frame, kReserved24At), bytesAt<2>(frame, kReserved32At)};
}

std::optional<std::uint32_t> analogCounter(std::span<const std::uint8_t> frame) {
  return readLE(frame, kAnalogCounterAt, 3);
}

std::array<std::uint8_t, 6> emptyFullBytes(std::uint32_t empty, std::uint32_t full) {
  std::array<std::uint8_t, 6> out{};
  // Empty fills bytes 0..2 and full fills bytes 3..5, low byte first, so empty 0x000102 gives 02
  // 01 00.
  writeLE(out, 0, 3, empty);
  writeLE(out, 3, 3, full);
  return out;
}

AnalogBody analogBody(const AnalogConfig& c, const AnalogReserved& r) {
  AnalogBody body{};  // offsets 34..63 stay zero
  BodyWriter w(body);
  // The writes follow the field map in order: the fixed head, reserved bytes copied back as given,
  // the settings fields, and finally the marker, each at its frame offset.
  w.put(kHeadAt, kAnalogHead);
  w.putLE(kReserved7At, 1, r.at7);
  w.putLE(kAnalogFilterAt, 1, c.filterCode);
  w.put(kReserved9At, r.at9);
  w.putLE(kAnalogEmptyAt, 3, c.empty);
  w.putLE(kAnalogFullAt, 3, c.full);
  w.putLE(kAnalogOutputTypeAt, 1, c.outputType);
  w.putLE(kAnalogMinAnalogAt, 2, c.minAnalog);
  w.putLE(kAnalogMaxAnalogAt, 2, c.maxAnalog);
  w.put(kReserved24At, r.at24);
  w.putLE(kAnalogMinFrequencyAt, 2, c.minFrequency);
  w.putLE(kAnalogMaxFrequencyAt, 2, c.maxFrequency);
  w.put(kReserved32At, r.at32);
  w.put(kMarkerAt, kAnalogMarker);
  return body;
}

AnalogBody analogSettingsBody(const AnalogConfig& config) {
  // Uses the fixed kSettingsReserved values rather than reserved bytes read from a page.
  return analogBody(config, kSettingsReserved);
}

AnalogBody analogSettingsBody(std::uint8_t filterCode, std::span<const std::uint8_t, 6> emptyFull,
                              std::uint8_t outputType, std::uint16_t minA, std::uint16_t maxA,
                              std::uint16_t minF, std::uint16_t maxF) {
  // readLE cannot fail here, because offsets 0 and 3 with width 3 both end within the six bytes.
  return analogSettingsBody(AnalogConfig{filterCode, outputType, *readLE(emptyFull, 0, 3),
                                         *readLE(emptyFull, 3, 3), minA, maxA, minF, maxF});
}

AnalogBody analogCalibrationBody(std::span<const std::uint8_t> page2,
                                 std::span<const std::uint8_t, 6> emptyFull) {
  // Bytes a short page 2 lacks read as zeros.
  std::array<std::uint8_t, kReservedNeeded> padded{};
  // Only the first 34 bytes of page2 are used, however long it is.
  std::copy_n(page2.begin(), std::min(page2.size(), padded.size()), padded.begin());
  AnalogConfig config = *readAnalogConfig(padded);
  // Everything except the empty and full points, reserved bytes included, is kept from page 2.
  config.empty = *readLE(emptyFull, 0, 3);
  config.full = *readLE(emptyFull, 3, 3);
  return analogBody(config, *readAnalogReserved(padded));
}

std::array<std::uint8_t, kPageBytes> analogPageBytes(const AnalogBody& body) {
  std::array<std::uint8_t, kPageBytes> page{};
  std::copy(body.begin(), body.end(), page.begin());
  // The CRC-16 covers only the body and is stored low byte first at page bytes 62 and 63.
  const std::uint16_t crc = crc16Of(body);
  page[62] = static_cast<std::uint8_t>(crc & 0xFF);
  page[63] = static_cast<std::uint8_t>(crc >> 8);
  return page;
}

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
  // Rounds the quotient with roundHalfEven, then clamps it, so a negative value gives 0 and an
  // oversize one gives 0xFFFF.
  const long long n = roundHalfEven(value / kAnalogStep);
  return static_cast<std::uint16_t>(std::clamp<long long>(n, 0, 0xFFFF));
}

std::string analogText(std::uint16_t count) {
  const long long tenths = roundHalfEven(analogValue(count) * 10.0);
  // The tenths are split into the whole part and one decimal digit: 125 tenths give "12.5" and 120
  // give "12.0".
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

RecordCheck checkDataAnswer(std::span<const std::uint8_t> answer) {
  if (answer.size() < kDataAnswerLength) return RecordCheck::TooShort;
  // A longer answer is reported as a wrong check byte without computing any CRC.
  if (answer.size() > kDataAnswerLength) return RecordCheck::WrongCheckByte;
  // Compares the CRC-8 of bytes 0..7 against byte 8.
  return crc8Of(answer.first(8)) == answer[8] ? RecordCheck::Valid : RecordCheck::WrongCheckByte;
}

std::optional<DataAnswerFields> readDataAnswer(std::span<const std::uint8_t> answer) {
  if (checkDataAnswer(answer) != RecordCheck::Valid) return std::nullopt;
  // This is reached only for a valid answer, so bytes 1, 3 and 4..5 are present and readLE cannot
  // fail.
  return DataAnswerFields{answer[1], answer[3], static_cast<std::uint16_t>(*readLE(answer, 4, 2))};
}

}  // namespace orv
