#pragma once
// Code tables that turn page and record bytes into form values and back. Texts are UTF-8,
// exactly as the form shows them.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "protocol/mode_filter.h"

namespace orv {

struct FilterRow {
  FilterLevel level;
  std::string_view text;
  std::uint8_t code;  // FilterCode of the paged families
};

inline constexpr std::array<FilterRow, 4> kFilterLevels{{
    {FilterLevel::Maximum, "Максимальная", 30},
    {FilterLevel::Medium, "Средняя", 20},
    {FilterLevel::Minimum, "Минимальная", 10},
    {FilterLevel::Off, "Отключена", 0},
}};

struct SpeedRow {
  std::uint8_t code;
  int baud;
};

inline constexpr std::array<SpeedRow, 5> kSpeedCodes{{
    {5, 9600},
    {7, 19200},
    {8, 38400},
    {9, 57600},
    {10, 115200},
}};

struct GenerationRow {
  std::uint8_t code;
  std::string_view text;
};

inline constexpr std::array<GenerationRow, 3> kGenerationTypes{{
    {0, "Нет"},
    {1, "Бинарная"},
    {2, "Символьная"},
}};

struct OutputChoice {
  bool frequency;
  bool pullUp;  // means nothing for the analog output
  friend bool operator==(const OutputChoice&, const OutputChoice&) = default;
};

struct OutputRow {
  std::uint8_t code;
  std::string_view text;
  OutputChoice choice;
};

inline constexpr std::string_view kAnalogOutputText = "Аналоговый";
inline constexpr std::string_view kFrequencyOutputText = "Частотный";

inline constexpr std::array<OutputRow, 3> kOutputTypes{{
    {10, kAnalogOutputText, {false, false}},
    {20, kFrequencyOutputText, {true, false}},
    {21, kFrequencyOutputText, {true, true}},
}};

// Lookups both ways; nullopt where no row matches (the form then keeps its value).
std::optional<FilterLevel> filterLevelFromText(std::string_view text);
std::optional<std::string_view> filterLevelText(FilterLevel level);
std::optional<std::uint8_t> filterCodeOf(FilterLevel level);
std::optional<FilterLevel> filterLevelOfCode(std::uint8_t code);

std::optional<int> speedOfCode(std::uint8_t code);
std::optional<std::uint8_t> speedCodeOf(int baud);

std::optional<std::string_view> generationTextOfCode(std::uint8_t code);
std::optional<std::uint8_t> generationCodeOf(std::string_view text);

std::optional<OutputChoice> outputOfCode(std::uint8_t code);
// The analog output has one code whatever the pull-up says.
std::optional<std::uint8_t> outputCodeOf(OutputChoice choice);
std::optional<std::string_view> outputTextOfCode(std::uint8_t code);

}  // namespace orv
