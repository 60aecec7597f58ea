/*
 * Checks and reads the ADDRESSED status record and checks the set-parameters answer. Where the
 * check byte sits depends on the firmware version, so checkStatusRecord needs that version, while
 * readStatusFields reads the 23 field bytes without testing the check byte.
 */
#include "protocol/status_record.h"

#include "protocol/bytes.h"
#include "protocol/crc.h"
#include "protocol/frames.h"

namespace orv {

// Firmware below 195 puts the check byte at 23, and 195 or later puts it at 24; for example,
// firmware 194 gives 23.
std::size_t statusCheckOffset(int firmware) { return firmware < kLongRecordFirmware ? 23 : 24; }

RecordCheck checkStatusRecord(std::span<const std::uint8_t> r, int firmware) {
  const std::size_t at = statusCheckOffset(firmware);
  if (r.size() < at) return RecordCheck::TooShort;
  if (r.size() == at) return RecordCheck::WrongCheckByte;  // everything but the check byte came
  return crc8Of(r.first(at)) == r[at] ? RecordCheck::Valid : RecordCheck::WrongCheckByte;
}

std::optional<StatusFields> readStatusFields(std::span<const std::uint8_t> r) {
  if (r.size() < kStatusFieldsLength) return std::nullopt;
  StatusFields f{};
  f.address = r[kStatusAddressAt];
  f.temperature = r[kStatusTemperatureAt];
  // Dereferencing relies on the size test above: the widest field, full, ends at offset 16 and
  // filter sits at 22, all within 23 bytes.
  f.level = static_cast<std::uint16_t>(*readLE(r, kStatusLevelAt, 2));
  f.counter = *readLE(r, kStatusCounterAt, 3);
  f.empty = *readLE(r, kStatusEmptyAt, 3);
  f.full = *readLE(r, kStatusFullAt, 3);
  f.mode = r[kStatusModeAt];
  f.filter = r[kStatusFilterAt];
  return f;
}

bool statusHeaderMatches(std::span<const std::uint8_t> r, std::uint8_t addr) {
  return r.size() >= 3 && r[0] == kAnswerPrefix && r[1] == addr && r[2] == kCmdStatus;
}

SetParametersCheck checkSetParametersAnswer(std::span<const std::uint8_t> answer, std::uint8_t mode,
                                            std::uint8_t filter) {
  // TooShort comes only when no CRC can be taken over the first 5 bytes; an answer that has those
  // but lacks offset 5 becomes Mismatch through the size test below.
  const auto crc = crc8OfFirst(answer, 5);
  if (!crc) return SetParametersCheck::TooShort;
  const bool match = answer.size() >= 6 && answer[3] == mode && answer[4] == filter &&
                     answer[5] == *crc;
  return match ? SetParametersCheck::Match : SetParametersCheck::Mismatch;
}

}  // namespace orv
