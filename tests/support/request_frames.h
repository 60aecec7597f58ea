#pragma once
// Requests the monitor itself sends as ready-made constants (frames.h), built here from their
// parts so that tests can check the constants and send the requests to the simulator.

#include <array>
#include <cstdint>

#include "protocol/bytes.h"
#include "protocol/frames.h"
#include "protocol/pages.h"

namespace orv {

inline Bytes addressProbe() {
  Bytes frame{kRequestPrefix, kBroadcast};
  appendCheckByte(frame);
  return frame;
}

inline Bytes pageReadRequest(std::uint8_t page) {
  const std::array<std::uint8_t, 1> payload{page};
  return requestFrame(kBroadcast, kCmdPageRead, payload);
}

inline Bytes dataReadRequest() { return requestFrame(kBroadcast, kCmdDataRead, {}); }

inline Bytes finalCommand() { return requestFrame(kBroadcast, kCmdFinal, {}); }

// The 69-byte page-3 write frame of an analog body.
inline Bytes analogPage3Write(const AnalogBody& body) { return pageWriteFrame(3, analogPageBytes(body)); }

}  // namespace orv
