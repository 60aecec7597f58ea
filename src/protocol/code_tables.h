#pragma once
// Code tables of the paged families: the page bytes of filter level, link speed, data generation
// mode and output signal type, each against the value it stands for. What the form shows for a
// value belongs to the form, not here.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "protocol/mode_filter.h"

namespace orv {

enum class GenerationMode { None, Binary, Text };

// The pull-up resistor is a property of the frequency output only, so it is part of the type.
enum class OutputType { Analog, Frequency, FrequencyPullUp };

template <typename Value>
struct CodeRow {
  Value value;
  std::uint8_t code;
};

inline constexpr std::array<CodeRow<FilterLevel>, 4> kFilterCodes{{
    {FilterLevel::Maximum, 30},
    {FilterLevel::Medium, 20},
    {FilterLevel::Minimum, 10},
    {FilterLevel::Off, 0},
}};

inline constexpr std::array<CodeRow<int>, 5> kSpeedCodes{{
    {9600, 5},
    {19200, 7},
    {38400, 8},
    {57600, 9},
    {115200, 10},
}};

inline constexpr std::array<CodeRow<GenerationMode>, 3> kGenerationCodes{{
    {GenerationMode::None, 0},
    {GenerationMode::Binary, 1},
    {GenerationMode::Text, 2},
}};

inline constexpr std::array<CodeRow<OutputType>, 3> kOutputCodes{{
    {OutputType::Analog, 10},
    {OutputType::Frequency, 20},
    {OutputType::FrequencyPullUp, 21},
}};

namespace detail {

// Every value has exactly one row and every code one value, so both lookups are well defined.
template <typename Value, std::size_t N>
constexpr bool oneToOne(const std::array<CodeRow<Value>, N>& table) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j)
      if (table[i].value == table[j].value || table[i].code == table[j].code) return false;
  return true;
}

// Every enumerator 0..count-1 has a row, so encoding an enum value cannot fail.
template <typename Enum, std::size_t N>
constexpr bool coversEnum(const std::array<CodeRow<Enum>, N>& table, int count) {
  for (int v = 0; v < count; ++v)
    if (std::none_of(table.begin(), table.end(),
                     [v](const CodeRow<Enum>& r) { return r.value == static_cast<Enum>(v); }))
      return false;
  return true;
}

}  // namespace detail

static_assert(detail::oneToOne(kFilterCodes) && detail::coversEnum(kFilterCodes, 4));
static_assert(detail::oneToOne(kSpeedCodes));
static_assert(detail::oneToOne(kGenerationCodes) && detail::coversEnum(kGenerationCodes, 3));
static_assert(detail::oneToOne(kOutputCodes) && detail::coversEnum(kOutputCodes, 3));

// A code without a row gives nullopt: the form then keeps what it shows.
std::optional<FilterLevel> filterLevelOfCode(std::uint8_t code);
std::uint8_t filterCodeOf(FilterLevel level);

std::optional<int> speedOfCode(std::uint8_t code);
// Only the five link speeds have a code.
std::optional<std::uint8_t> speedCodeOf(int baud);

std::optional<GenerationMode> generationModeOfCode(std::uint8_t code);
std::uint8_t generationCodeOf(GenerationMode mode);

std::optional<OutputType> outputTypeOfCode(std::uint8_t code);
std::uint8_t outputCodeOf(OutputType type);

constexpr bool isFrequencyOutput(OutputType type) { return type != OutputType::Analog; }
constexpr bool hasPullUp(OutputType type) { return type == OutputType::FrequencyPullUp; }
constexpr OutputType frequencyOutput(bool pullUp) {
  return pullUp ? OutputType::FrequencyPullUp : OutputType::Frequency;
}

}  // namespace orv
