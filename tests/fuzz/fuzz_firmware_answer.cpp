// The addressed family's firmware answer and the paged families' password answer.
// Input: an answer as it came off the line.

#include <algorithm>

#include "fuzz_support.h"
#include "protocol/crc.h"
#include "protocol/frames.h"

using namespace orv;
using orv::fuzz::ExactBytes;
using orv::fuzz::require;

// Each input is taken as one raw answer and checked against the three readers of the firmware and
// password answers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ExactBytes answer(data, size);
  const auto r = answer.span();

  const bool valid = firmwareAnswerValid(r);
  // Validity demands an exact length and a closing CRC-8: byte 9 must be the CRC-8 of bytes 0..8.
  require(!valid || (r.size() == kFirmwareRead && crc8Of(r.first(9)) == r[9]), "valid: ten bytes sealed by CRC-8");
  // Any input at least this long, cut to length and resealed, must be accepted, so no byte other
  // than the CRC decides validity.
  if (r.size() >= kFirmwareRead) {
    ExactBytes repaired(r.first(kFirmwareRead));
    repaired.data()[9] = crc8Of(r.first(9));
    require(firmwareAnswerValid(repaired.span()), "ten bytes closed by their CRC-8 are valid");
  }

  const auto version = firmwareVersion(r);
  // A version exists exactly when byte 7 does: an eight-byte answer already has one.
  require(version.has_value() == (r.size() > 7), "version needs byte 7");
  if (version) require(*version == r[7], "version is byte 7");

  constexpr std::uint8_t kOk[] = {'O', 'K'};
  // The four-iterator std::equal also compares lengths, so "OKx" or a lone "O" is refused.
  require(passwordGranted(r) == std::equal(r.begin(), r.end(), std::begin(kOk), std::end(kOk)),
          "access only for exactly OK");
  return 0;
}
