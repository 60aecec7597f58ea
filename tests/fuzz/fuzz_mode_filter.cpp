// The mode and filter bytes of the addressed family, both ways.
// Input: bytes read as received parameter bytes and as choices made on the form.

#include "fuzz_support.h"
#include "protocol/mode_filter.h"

using namespace orv;
using orv::fuzz::require;

namespace {

// Indexed by two bits of a form byte: 0 picks Maximum, 3 picks Off.
constexpr FilterLevel kLevels[] = {FilterLevel::Maximum, FilterLevel::Medium, FilterLevel::Minimum,
                                   FilterLevel::Off};

// Treats one byte as received from the sensor, first as a mode byte and then as a filter byte.
void receivedBytes(std::uint8_t b) {
  if (const auto mode = decodeModeByte(b)) {
    const ModeEncoding back = encodeModeByte(*mode);
    require(back.byte == b && !back.selfGenerationCleared, "a defined mode byte encodes back to itself");
  }
  const FilterDecoding filter = decodeFilterByte(b);
  if (filter.thermalOn && filter.level)
    require(encodeFilterByte(*filter.thermalOn, *filter.level) == b, "a known filter byte encodes back to itself");
  // Each nibble is decoded on its own.
  require(filter.thermalOn.has_value() == ((b >> 4) == 0x0 || (b >> 4) == 0x8), "thermal nibble is 0 or 8");
  // Clearing the high nibble must leave the level unchanged, so the level depends on the low
  // nibble alone.
  require(decodeFilterByte(static_cast<std::uint8_t>(b & 0x0F)).level == filter.level, "level from the low nibble");
}

void formChoice(std::uint8_t b) {
  // Bits 0 to 2 set the three flags in field order; bits 3 to 5 are used below.
  const ModeChoice choice{(b & 1) != 0, (b & 2) != 0, (b & 4) != 0};
  const ModeEncoding encoded = encodeModeByte(choice);
  const auto decoded = decodeModeByte(encoded.byte);
  require(decoded.has_value(), "every choice encodes to a defined byte");
  // Clearing self-generation is the only change encoding makes, and it happens only when frequency
  // output is chosen too.
  require(encoded.selfGenerationCleared == (choice.selfGeneration && choice.frequency),
          "self-generation yields only to frequency output");
  ModeChoice expected = choice;
  if (encoded.selfGenerationCleared) expected.selfGeneration = false;
  require(*decoded == expected, "the encoded choice decodes back");

  const bool thermal = (b & 8) != 0;
  // Bits 4 and 5 choose the level; bits 6 and 7 are ignored.
  const FilterLevel level = kLevels[(b >> 4) & 3];
  const FilterDecoding filter = decodeFilterByte(encodeFilterByte(thermal, level));
  require(filter.thermalOn == thermal && filter.level == level, "filter choice decodes back");
}

}  // namespace

// Every byte is tried both as a received byte and as a form choice.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    receivedBytes(data[i]);
    formChoice(data[i]);
  }
  return 0;
}
