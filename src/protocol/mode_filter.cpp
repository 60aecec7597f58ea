/*
 * Converts the ADDRESSED ModeByte and FilterByte to and from their settings. The ModeByte is
 * matched whole against kModeBytes. The FilterByte is split into a thermal high nibble and a
 * filter-level low nibble, and each nibble is decoded on its own.
 */
#include "protocol/mode_filter.h"

#include <algorithm>

namespace orv {

std::optional<ModeChoice> decodeModeByte(std::uint8_t byte) {
  for (const ModeRow& row : kModeBytes) {
    if (row.byte == byte) return row.choice;
  }
  return std::nullopt;
}

ModeEncoding encodeModeByte(ModeChoice choice) {
  // The sensor cannot generate data on its own while it outputs a frequency.
  const bool cleared = choice.selfGeneration && choice.frequency;
  // For example, {false, true, true} becomes {false, false, true}, which encodes as 0x04 with
  // selfGenerationCleared set.
  if (cleared) choice.selfGeneration = false;
  for (const ModeRow& row : kModeBytes) {
    if (row.choice == choice) return {row.byte, cleared};
  }
  return {0x00, cleared};  // not reached: every remaining combination has a row
}

FilterDecoding decodeFilterByte(std::uint8_t byte) {
  FilterDecoding d;
  const std::uint8_t high = byte >> 4;
  const std::uint8_t low = byte & 0x0F;
  // A high nibble other than the two thermal values leaves thermalOn empty. So 0x8A gives thermal
  // off and Medium, while 0x3A gives only Medium.
  if (high == kThermalOnNibble) d.thermalOn = true;
  if (high == kThermalOffNibble) d.thermalOn = false;
  for (const FilterNibble& row : kFilterNibbles) {
    if (row.nibble == low) d.level = row.level;
  }
  return d;
}

std::uint8_t encodeFilterByte(bool thermalOn, FilterLevel level) {
  const auto row = std::find_if(kFilterNibbles.begin(), kFilterNibbles.end(),
                                [level](const FilterNibble& r) { return r.level == level; });
  const std::uint8_t low = row == kFilterNibbles.end() ? 0 : row->nibble;
  const std::uint8_t high = thermalOn ? kThermalOnNibble : kThermalOffNibble;
  // The thermal nibble goes high and the level nibble low: (true, Maximum) gives 0x0F and (false,
  // Minimum) gives 0x85.
  return static_cast<std::uint8_t>((high << 4) | low);
}

}  // namespace orv
