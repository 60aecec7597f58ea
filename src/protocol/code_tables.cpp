/*
 * Looks up the paged-family code tables in both directions by a linear scan of each table.
 * Decoding a page byte returns nullopt for a code with no row. Encoding an enum dereferences the
 * lookup, because the header's static_asserts prove the table covers that enum.
 */
#include "protocol/code_tables.h"

namespace orv {

namespace {

template <typename Value, std::size_t N>
std::optional<Value> valueOf(const std::array<CodeRow<Value>, N>& table, std::uint8_t code) {
  // The first matching row wins. The tables are one-to-one, so the order of the rows does not
  // change the answer.
  for (const auto& row : table)
    if (row.code == code) return row.value;
  return std::nullopt;
}

template <typename Value, std::size_t N>
std::optional<std::uint8_t> codeOf(const std::array<CodeRow<Value>, N>& table, Value value) {
  for (const auto& row : table)
    if (row.value == value) return row.code;
  return std::nullopt;
}

}  // namespace

// The enum tables cover every enumerator (checked where they are defined), hence the plain `*`.

std::optional<FilterLevel> filterLevelOfCode(std::uint8_t code) { return valueOf(kFilterCodes, code); }
std::uint8_t filterCodeOf(FilterLevel level) { return *codeOf(kFilterCodes, level); }

std::optional<int> speedOfCode(std::uint8_t code) { return valueOf(kSpeedCodes, code); }
// This stays optional because any int can be passed in: speedCodeOf(38400) gives 8, while
// speedCodeOf(14400) gives nullopt.
std::optional<std::uint8_t> speedCodeOf(int baud) { return codeOf(kSpeedCodes, baud); }

std::optional<GenerationMode> generationModeOfCode(std::uint8_t code) {
  return valueOf(kGenerationCodes, code);
}
std::uint8_t generationCodeOf(GenerationMode mode) { return *codeOf(kGenerationCodes, mode); }

std::optional<OutputType> outputTypeOfCode(std::uint8_t code) { return valueOf(kOutputCodes, code); }
std::uint8_t outputCodeOf(OutputType type) { return *codeOf(kOutputCodes, type); }

}  // namespace orv
