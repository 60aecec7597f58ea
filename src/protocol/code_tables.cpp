#include "protocol/code_tables.h"

#include <algorithm>

namespace orv {

namespace {

// First row of the table that satisfies the predicate, projected to a field.
template <typename Table, typename Pred, typename Proj>
auto lookup(const Table& table, Pred pred, Proj proj)
    -> std::optional<decltype(proj(*table.begin()))> {
  const auto it = std::find_if(table.begin(), table.end(), pred);
  if (it == table.end()) return std::nullopt;
  return proj(*it);
}

}  // namespace

std::optional<FilterLevel> filterLevelFromText(std::string_view text) {
  return lookup(kFilterLevels, [text](const FilterRow& r) { return r.text == text; },
                [](const FilterRow& r) { return r.level; });
}

std::optional<std::string_view> filterLevelText(FilterLevel level) {
  return lookup(kFilterLevels, [level](const FilterRow& r) { return r.level == level; },
                [](const FilterRow& r) { return r.text; });
}

std::optional<std::uint8_t> filterCodeOf(FilterLevel level) {
  return lookup(kFilterLevels, [level](const FilterRow& r) { return r.level == level; },
                [](const FilterRow& r) { return r.code; });
}

std::optional<FilterLevel> filterLevelOfCode(std::uint8_t code) {
  return lookup(kFilterLevels, [code](const FilterRow& r) { return r.code == code; },
                [](const FilterRow& r) { return r.level; });
}

std::optional<int> speedOfCode(std::uint8_t code) {
  return lookup(kSpeedCodes, [code](const SpeedRow& r) { return r.code == code; },
                [](const SpeedRow& r) { return r.baud; });
}

std::optional<std::uint8_t> speedCodeOf(int baud) {
  return lookup(kSpeedCodes, [baud](const SpeedRow& r) { return r.baud == baud; },
                [](const SpeedRow& r) { return r.code; });
}

std::optional<std::string_view> generationTextOfCode(std::uint8_t code) {
  return lookup(kGenerationTypes, [code](const GenerationRow& r) { return r.code == code; },
                [](const GenerationRow& r) { return r.text; });
}

std::optional<std::uint8_t> generationCodeOf(std::string_view text) {
  return lookup(kGenerationTypes, [text](const GenerationRow& r) { return r.text == text; },
                [](const GenerationRow& r) { return r.code; });
}

std::optional<OutputChoice> outputOfCode(std::uint8_t code) {
  return lookup(kOutputTypes, [code](const OutputRow& r) { return r.code == code; },
                [](const OutputRow& r) { return r.choice; });
}

std::optional<std::uint8_t> outputCodeOf(OutputChoice choice) {
  if (!choice.frequency) choice.pullUp = false;  // no pull-up on the analog output
  return lookup(kOutputTypes, [choice](const OutputRow& r) { return r.choice == choice; },
                [](const OutputRow& r) { return r.code; });
}

std::optional<std::string_view> outputTextOfCode(std::uint8_t code) {
  return lookup(kOutputTypes, [code](const OutputRow& r) { return r.code == code; },
                [](const OutputRow& r) { return r.text; });
}

}  // namespace orv
