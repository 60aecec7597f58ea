// Page answers of the paged families, the DIGITAL data answer and the ANALOG scale.
// Input: an answer as it came off the line; its bytes also serve as scale values.

#include <cmath>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "protocol/crc.h"
#include "protocol/frames.h"
#include "protocol/pages.h"
#include "support/request_frames.h"

using namespace orv;
using orv::fuzz::ExactBytes;
using orv::fuzz::require;

namespace {

bool sealedByCrc8(std::span<const std::uint8_t> frame) {
  // The last byte must be the CRC-8 of all bytes before it; an empty frame is never sealed.
  return !frame.empty() && crc8Of(frame.first(frame.size() - 1)) == frame.back();
}

void pageAnswer(std::span<const std::uint8_t> r) {
  const bool valid = pageAnswerValid(r);
  require(!valid || (r.size() == kPageFrameLength && sealedByCrc8(r)), "a valid page answer is 69 sealed bytes");
  if (r.size() == kPageFrameLength) {
    // Any 69-byte input resealed at kPageCheckAt must pass, so only length and CRC decide
    // validity.
    ExactBytes repaired(r);
    repaired.data()[kPageCheckAt] = crc8Of(r.first(kPageCheckAt));
    require(pageAnswerValid(repaired.span()), "69 bytes closed by their CRC-8 are valid");
  }
  const auto letter = familyLetter(r);
  // The family letter is the first byte at kPageDataAt, present once the answer reaches that
  // offset.
  require(letter.has_value() == (r.size() > kPageDataAt), "family letter needs byte 4");
  if (letter) require(*letter == r[kPageDataAt], "family letter is byte 4");
}

void digitalPage(std::span<const std::uint8_t> r) {
  // A short answer gives no config; any answer covering the config bytes gives one, sealed or not.
  const auto config = readDigitalConfig(r);
  require(config.has_value() == (r.size() >= kDigitalConfigAt + kDigitalConfigLength), "config needs 19 bytes");
  if (config) {
    // Written back as read: the settings write must not move a field.
    const auto bytes = digitalConfigBytes(*config);
    require(std::equal(bytes.begin(), bytes.end(), r.begin() + kDigitalConfigAt), "config bytes round trip");
    // The page-3 write must keep its length, seal, fixed tail and config when built from the same
    // bytes.
    const Bytes write = digitalPage3Write(bytes);
    require(write.size() == kPageFrameLength && sealedByCrc8(write), "page-3 write is 69 sealed bytes");
    require(std::equal(DigitalTail.begin(), DigitalTail.end(), write.begin() + kDigitalTailAt),
            "page-3 write carries the fixed tail");
    const auto back = readDigitalConfig(write);
    require(back && *back == *config, "page-3 write reads back as the config");
  }
  const auto counter = digitalCounter(r);
  // A counter needs the three bytes from kDigitalCounterAt on.
  require(counter.has_value() == (r.size() >= kDigitalCounterAt + 3), "counter needs offsets 55..57");

  const auto copy = pageCopyWrite(r);
  require(copy.has_value() == (r.size() >= kPageFrameLength), "page copy needs a whole answer");
  if (copy) {
    // The expected copy is built independently from the kPageBytes that follow kPageDataAt, sent
    // as page 2.
    const Bytes expected = pageWriteFrame(2, r.subspan(kPageDataAt).first<kPageBytes>());
    require(*copy == expected && sealedByCrc8(*copy), "page copy is page 2 with the answer's page bytes");
  }
}

void analogPage(std::span<const std::uint8_t> r) {
  const auto config = readAnalogConfig(r);
  // A config needs the answer to reach the two bytes at kAnalogMaxFrequencyAt.
  require(config.has_value() == (r.size() >= kAnalogMaxFrequencyAt + 2), "config needs 32 bytes");
  if (config) {
    require(config->empty <= 0xFFFFFF && config->full <= 0xFFFFFF, "calibration points are 24-bit");
    // Rebuilds a settings body from the decoded fields alone, so any field the decoding loses
    // shows up in the read-back.
    const AnalogBody body =
        analogSettingsBody(config->filterCode, emptyFullBytes(config->empty, config->full), config->outputType,
                           config->minAnalog, config->maxAnalog, config->minFrequency, config->maxFrequency);
    const Bytes write = analogPage3Write(body);
    require(write.size() == kPageFrameLength && sealedByCrc8(write), "settings write is 69 sealed bytes");
    const std::uint16_t crc16 = crc16Of(body);
    // The CRC-16 is stored low byte first: 0x1234 is written as 34 then 12.
    require(write[kAnalogCrcAt] == (crc16 & 0xFF) && write[kAnalogCrcAt + 1] == (crc16 >> 8),
            "CRC-16 of the body, low byte first");
    const auto back = readAnalogConfig(write);
    require(back && *back == *config, "settings write reads back as the config");
  }
  const auto counter = analogCounter(r);
  require(counter.has_value() == (r.size() >= kAnalogCounterAt + 3), "counter needs offsets 63..65");

  // A calibration write keeps what the sensor holds and replaces only the two points.
  constexpr std::uint32_t kEmpty = 0x0102AB, kFull = 0xFEDC03;
  const auto points = emptyFullBytes(kEmpty, kFull);
  // Runs on every input, even an empty one, so the body must cope with page-2 bytes that are
  // missing.
  const AnalogBody body = analogCalibrationBody(r, points);
  const auto written = readAnalogConfig(analogPage3Write(body));
  require(written && written->empty == kEmpty && written->full == kFull, "calibration points are the new ones");
  // Offsets past the end of the answer read as zero, the rule the calibration body must follow.
  const auto at = [&](std::size_t i) -> std::uint8_t { return i < r.size() ? r[i] : 0; };
  require(written->filterCode == at(kAnalogFilterAt) && written->outputType == at(kAnalogOutputTypeAt) &&
              written->minAnalog == (at(kAnalogMinAnalogAt) | at(kAnalogMinAnalogAt + 1) << 8) &&
              written->maxFrequency == (at(kAnalogMaxFrequencyAt) | at(kAnalogMaxFrequencyAt + 1) << 8),
          "settings are copied from page 2, missing bytes as zeros");

  const auto restore = analogRestoreFrame(r);
  require(restore.has_value() == (r.size() >= kPageFrameLength), "restore needs a whole page-1 answer");
  if (restore) {
    require(restore->size() == kPageFrameLength && sealedByCrc8(*restore), "restore is 69 sealed bytes");
    // A restore is always sent with the request prefix, to the broadcast address, as a page write.
    require((*restore)[0] == kRequestPrefix && (*restore)[1] == kBroadcast && (*restore)[2] == kCmdPageWrite,
            "restore is a page write");
    require(std::equal(r.begin() + kPageNumberAt, r.begin() + kPageCheckAt, restore->begin() + kPageNumberAt),
            "restore carries offsets 3..67 as received");
  }
}

void dataAnswer(std::span<const std::uint8_t> r) {
  const RecordCheck check = checkDataAnswer(r);
  const auto fields = readDataAnswer(r);
  // TooShort is given exactly when the answer is shorter than kDataAnswerLength, whatever its
  // bytes.
  require((check == RecordCheck::TooShort) == (r.size() < kDataAnswerLength), "TooShort below nine bytes");
  require(fields.has_value() == (check == RecordCheck::Valid), "fields only of a valid answer");
  // A longer answer has no fields, but its first nine bytes are still tested below; only a short
  // one stops here.
  if (r.size() != kDataAnswerLength) {
    require(!fields, "only a nine-byte answer has fields");
    if (r.size() < kDataAnswerLength) return;
  }
  ExactBytes repaired(r.first(kDataAnswerLength));
  // Resealing byte 8 makes any nine bytes a valid answer.
  repaired.data()[8] = crc8Of(r.first(8));
  const auto good = readDataAnswer(repaired.span());
  // Level is little-endian: r[4] = 0x10 and r[5] = 0x27 give 10000.
  require(good && good->address == r[1] && good->temperature == r[3] && good->level == (r[4] | r[5] << 8),
          "a sealed answer gives address, temperature and level");
}

void analogScale(std::span<const std::uint8_t> r) {
  // The value of the highest count, the point where clamping to 0xFFFF begins.
  const double top = 0xFFFF * kAnalogStep;
  for (std::size_t i = 0; i + 2 <= r.size(); i += 2) {
    // Each byte pair, low byte first, is a count that must survive a trip to a value and back.
    const std::uint16_t n = static_cast<std::uint16_t>(r[i] | r[i + 1] << 8);
    require(analogCount(analogValue(n)) == n, "a count survives value and back");
    const std::string text = analogText(n);
    const std::size_t dot = text.find('.');
    // One digit after the point and at least one before it, as in "0.5".
    require(dot != std::string::npos && dot > 0 && dot + 2 == text.size(), "value text has one decimal");
    require(std::fabs(std::stod(text) - analogValue(n)) <= 0.05 + 1e-9, "value text is the value to 0.1");
  }
  // Each eight bytes are read as a double, so NaN, infinities and negatives all reach analogCount.
  for (std::size_t i = 0; i + 8 <= r.size(); i += 8) {
    double v = 0;
    std::memcpy(&v, r.data() + i, sizeof v);
    const std::uint16_t n = analogCount(v);
    // analogCount has already run on non-finite values; only its results for them go unchecked.
    if (!std::isfinite(v)) continue;
    if (v <= 0) {
      require(n == 0, "values at or below zero give count 0");
    } else if (v >= top) {
      require(n == 0xFFFF, "values beyond the top give the top count");
    } else {
      // Rounding is to the nearest count: a value of 2.4 steps must give count 2.
      require(std::fabs(analogValue(n) - v) <= kAnalogStep * 0.5 * (1 + 1e-9), "count within half a step");
    }
  }
}

}  // namespace

// Every input goes through all five readers: page, digital, analog, data answer and scale.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ExactBytes answer(data, size);
  const auto r = answer.span();
  pageAnswer(r);
  digitalPage(r);
  analogPage(r);
  dataAnswer(r);
  analogScale(r);
  return 0;
}
