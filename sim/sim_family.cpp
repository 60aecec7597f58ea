/*
 * Translates each SimFamily to and from its command-line name through one four-entry table, so
 * both directions stay consistent.
 */
#include "sim/sim_family.h"

#include <array>
#include <utility>

namespace orv {

namespace {
constexpr std::array<std::pair<SimFamily, std::string_view>, 4> kNames{{
    {SimFamily::Addressed, "addressed"},
    {SimFamily::Digital, "digital"},
    {SimFamily::Analog, "analog"},
    {SimFamily::Bootloader, "bootloader"},
}};
}  // namespace

// The match is exact and case-sensitive; any other text gives nullopt.
std::optional<SimFamily> simFamilyFromName(std::string_view name) {
  for (const auto& [family, text] : kNames) {
    if (text == name) return family;
  }
  return std::nullopt;
}

std::string_view simFamilyName(SimFamily family) {
  for (const auto& [f, text] : kNames) {
    if (f == family) return text;
  }
  // Reached only for a value missing from kNames.
  return "?";
}

}  // namespace orv
