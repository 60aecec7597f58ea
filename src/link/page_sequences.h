#pragma once
// The two page sequences of the paged families that other operations build on: the DIGITAL copy
// of page 3 into page 2, and the ANALOG save. Neither tests the answers it reads; a port error
// leaves as PortFailure for the calling operation to handle.
//
// Thread rule: link thread only, inside an operation that owns the port for the whole sequence.

#include <chrono>
#include <cstdint>
#include <span>

#include "link/link.h"
#include "protocol/pages.h"

namespace orv {

inline constexpr std::chrono::milliseconds kPasswordPause{100};     // before the access password
inline constexpr std::chrono::milliseconds kSaveSettlePause{2000};  // after the final command

// DIGITAL: reads page 3 and writes it into page 2; an incomplete page 3 writes nothing.
void copyPage3ToPage2(Link& link);

// ANALOG: writes page 3 from the body, restores page 1 from its earlier answer (only when that
// answer was complete) and sends the final command.
void saveAnalogPages(Link& link, const AnalogBody& body, std::span<const std::uint8_t> page1Answer);

}  // namespace orv
