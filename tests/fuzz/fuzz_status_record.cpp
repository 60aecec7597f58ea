// The status record and the set-parameters answer of the addressed family, as read off the line.
// Input: one byte for the firmware version (0..255 spans both record lengths), then the answer.

#include "fuzz_support.h"
#include "protocol/crc.h"
#include "protocol/status_record.h"

using namespace orv;
using orv::fuzz::ExactBytes;
using orv::fuzz::require;

namespace {

// Example: firmware below kLongRecordFirmware gives at 23. Then 22 bytes are TooShort, 23 bytes
// lack only the check byte and are WrongCheckByte, and from 24 bytes on the byte at offset 23 is
// compared.
void statusRecord(std::span<const std::uint8_t> r, int firmware) {
  const std::size_t at = statusCheckOffset(firmware);
  require(at == (firmware < kLongRecordFirmware ? 23u : 24u), "check byte offset follows the firmware");

  const RecordCheck check = checkStatusRecord(r, firmware);
  require((check == RecordCheck::TooShort) == (r.size() < at), "TooShort exactly when covered bytes are missing");
  if (r.size() == at) require(check == RecordCheck::WrongCheckByte, "a missing check byte is WrongCheckByte");
  if (r.size() <= at) return;

  // Bytes after the check byte change nothing: the length received never decides.
  const ExactBytes head(r.first(at + 1));
  // head is an exact-size heap copy, so ASan would report any read past the check byte.
  require(checkStatusRecord(head.span(), firmware) == check, "trailing bytes are ignored");

  ExactBytes repaired(r);
  // Writing the CRC-8 of the covered bytes into the check slot must make any record Valid,
  // whatever it contains.
  repaired.data()[at] = crc8Of(r.first(at));
  require(checkStatusRecord(repaired.span(), firmware) == RecordCheck::Valid, "a record closed by its CRC-8 is Valid");
  // Flipping one bit of a correct check byte must be caught.
  repaired.data()[at] ^= 0x01;
  require(checkStatusRecord(repaired.span(), firmware) == RecordCheck::WrongCheckByte,
          "a changed check byte is WrongCheckByte");
}

// kStatusFieldsLength is the only length that decides: shorter input fails, and longer input reads
// the same as its first bytes.
void statusFields(std::span<const std::uint8_t> r) {
  const auto fields = readStatusFields(r);
  require(fields.has_value() == (r.size() >= kStatusFieldsLength), "fields need exactly the first 23 bytes");
  if (!fields) return;
  const ExactBytes head(r.first(kStatusFieldsLength));
  const auto again = readStatusFields(head.span());
  require(again.has_value(), "23 bytes give fields");
  require(fields->address == r[kStatusAddressAt] && fields->mode == r[kStatusModeAt] &&
              fields->filter == r[kStatusFilterAt] && fields->temperature == r[kStatusTemperatureAt],
          "byte fields sit at their offsets");
  require(again->level == fields->level && again->counter == fields->counter && again->empty == fields->empty &&
              again->full == fields->full,
          "fields come from the first 23 bytes only");
  // Counter, empty and full are each built from three bytes, so none may exceed 0xFFFFFF.
  require(fields->counter <= 0xFFFFFF && fields->empty <= 0xFFFFFF && fields->full <= 0xFFFFFF,
          "three-byte fields stay within 24 bits");
}

void header(std::span<const std::uint8_t> r, std::uint8_t addr) {
  const bool match = statusHeaderMatches(r, addr);
  // Only one direction is checked: a match implies the three header bytes, but a miss is not
  // checked.
  require(!match || (r.size() >= 3 && r[0] == 0x3E && r[1] == addr && r[2] == 0xF0), "header is 3E addr F0");
}

void setParametersAnswer(std::span<const std::uint8_t> r, std::uint8_t mode, std::uint8_t filter) {
  const SetParametersCheck check = checkSetParametersAnswer(r, mode, filter);
  // TooShort is tied to five bytes while Match needs a sixth byte, the CRC-8, so a five-byte
  // answer must fall into some other kind.
  require((check == SetParametersCheck::TooShort) == (r.size() < 5), "TooShort below five bytes");
  if (check == SetParametersCheck::Match)
    require(r.size() >= 6 && r[3] == mode && r[4] == filter && r[5] == crc8Of(r.first(5)),
            "Match only for the echoed bytes and their CRC-8");
  if (r.size() < 6) {
    require(check != SetParametersCheck::Match, "no Match without the check byte");
    return;
  }
  // The echo of the bytes sent, closed by its CRC-8, always matches.
  ExactBytes echo(r.first(6));
  // Overwrites a copy of the answer with the expected mode, filter and CRC-8, and keeps its first
  // three bytes as received.
  echo.data()[3] = mode;
  echo.data()[4] = filter;
  echo.data()[5] = crc8Of(echo.span().first(5));
  require(checkSetParametersAnswer(echo.span(), mode, filter) == SetParametersCheck::Match, "a true echo matches");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte only sets the firmware; the record starts after it and is copied at its exact
  // size.
  const int firmware = data[0];
  const ExactBytes record(data + 1, size - 1);
  const auto r = record.span();

  statusRecord(r, firmware);
  statusFields(r);
  // The expected address is the record's own second byte when there is one, so that a true match
  // can occur.
  header(r, r.size() > 1 ? r[1] : data[0]);
  // Mode and filter expected: the record's own bytes when present, so Match is reachable.
  setParametersAnswer(r, r.size() > 3 ? r[3] : data[0], r.size() > 4 ? r[4] : data[0]);
  return 0;
}
