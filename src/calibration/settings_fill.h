#pragma once
// The settings fill: copies a sensor answer into the settings and calibration forms.
//
// Thread rule: runs on the thread of the status read that calls it (poll loop, search or restore);
// every form access goes through link.ui.

#include <cstdint>
#include <span>

#include "link/link.h"

namespace orv {

// `answer` is a StatusRecord for an ADDRESSED sensor, a page-2 frame for DIGITAL and ANALOG.
// An answer too short for its family's fields fills nothing; a code without a row in its table
// leaves its control unchanged.
void fillSettingsForm(Link& link, std::span<const std::uint8_t> answer);

}  // namespace orv
