#pragma once
// The two ADDRESSED parameter bytes: ModeByte and FilterByte, both ways.

#include <array>
#include <cstdint>
#include <optional>

namespace orv {

struct ModeChoice {
  bool wideRange;       // readings 1..4095 (form range 1) instead of 1..1023
  bool selfGeneration;  // the form's selfGeneration
  bool frequency;       // the form's frequencyOutput
  friend bool operator==(const ModeChoice&, const ModeChoice&) = default;
};

struct ModeRow {
  std::uint8_t byte;
  ModeChoice choice;
};

// The six defined values; any other byte means nothing.
inline constexpr std::array<ModeRow, 6> kModeBytes{{
    {0x80, {true, false, false}},
    {0x00, {false, false, false}},
    {0x90, {true, true, false}},
    {0x10, {false, true, false}},
    {0x84, {true, false, true}},
    {0x04, {false, false, true}},
}};

// Matched whole against the table, not bit by bit.
std::optional<ModeChoice> decodeModeByte(std::uint8_t byte);

struct ModeEncoding {
  std::uint8_t byte;
  bool selfGenerationCleared;  // both were on: self-generation yields to frequency output
};

ModeEncoding encodeModeByte(ModeChoice choice);

enum class FilterLevel { Maximum, Medium, Minimum, Off };

struct FilterNibble {
  FilterLevel level;
  std::uint8_t nibble;
};

inline constexpr std::array<FilterNibble, 4> kFilterNibbles{{
    {FilterLevel::Maximum, 0xF},
    {FilterLevel::Medium, 0xA},
    {FilterLevel::Minimum, 0x5},
    {FilterLevel::Off, 0x0},
}};

inline constexpr std::uint8_t kThermalOnNibble = 0x0;
inline constexpr std::uint8_t kThermalOffNibble = 0x8;

// Each nibble on its own; an unknown nibble gives nullopt for its half only.
struct FilterDecoding {
  std::optional<bool> thermalOn;
  std::optional<FilterLevel> level;
};

FilterDecoding decodeFilterByte(std::uint8_t byte);
std::uint8_t encodeFilterByte(bool thermalOn, FilterLevel level);

}  // namespace orv
