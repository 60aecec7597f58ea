#pragma once
// Which sensor one simulator instance plays.

#include <optional>
#include <string_view>

namespace orv {

enum class SimFamily {
  Addressed,   // addressed protocol, status record, firmware byte
  Digital,     // paged protocol, family letter "D", data read
  Analog,      // paged protocol, family letter "A", save by the final command
  Bootloader,  // an ADDRESSED sensor held in its microcontroller's serial bootloader
};

// "addressed", "digital", "analog", "bootloader".
std::optional<SimFamily> simFamilyFromName(std::string_view name);
std::string_view simFamilyName(SimFamily family);

}  // namespace orv
