#pragma once
// The scan of a line: which ADDRESSED sensors answer at which addresses, each with one status
// reading, and whether a paged sensor (which answers at the broadcast address only) is on it.
//
// Thread rule: runs on the thread that owns the port (the link thread, or the command line's).

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "link/sensor_family.h"
#include "link/serial_port.h"

namespace orv {

// How long a silent address is waited for, worked out at 19200 bit/s (8N1: ten bits a byte,
// 0.52 ms): the 4-byte firmware query leaves in 2.1 ms, the 10-byte answer takes 5.2 ms, and a
// sensor turns the line around within a few milliseconds of the request's last byte; we allow
// 30 ms for that and the adapter's buffering. 2.1 + 5.2 + 30 = 37.3 ms, rounded up to 40 ms.
// A found sensor costs less: the read ends as soon as its 10 bytes are in.
inline constexpr std::chrono::milliseconds kSilentAddressWait{40};
// The same for the page-0 read that finds a paged sensor: 5 bytes out, 69 back (38.5 ms at
// 19200 bit/s) and the same 30 ms turn-around, rounded up.
inline constexpr std::chrono::milliseconds kPagedSensorWait{70};

inline constexpr std::uint8_t kFirstLineAddress = 1;
inline constexpr std::uint8_t kLastLineAddress = 254;

struct LineReading {
  std::uint16_t level = 0;
  std::uint32_t counter = 0;
  std::uint8_t temperature = 0;
  // The sensor's "Полный" and "Пустой" calibration values, as its status record gives them.
  std::uint32_t full = 0;
  std::uint32_t empty = 0;
};

struct LineSensor {
  // ADDRESSED, or the paged family whose sensor answered the page-0 read (address 0 then).
  SensorFamily family = SensorFamily::Addressed;
  std::uint8_t address = 0;
  int firmware = -1;                    // ADDRESSED: from the firmware answer
  std::optional<LineReading> reading;  // none when the status answer failed its check
};

struct LineScan {
  std::vector<LineSensor> sensors;  // paged sensor first, then by address
  // Addresses whose firmware answer came but failed its check (two sensors at one address,
  // or a disturbed line).
  std::vector<std::uint8_t> garbled;
  bool stopped = false;  // keepGoing said no before the last address
};

// Called before each address is tried; false stops the scan there (the address is not asked).
using ScanProgress = std::function<bool(std::uint8_t address)>;

// Scans addresses from..to of the open port at its current speed: one page-0 read for a paged
// sensor, then the firmware query at each address (found only when its check byte is right),
// then one status read of each sensor found. The port's read timeout is restored afterwards.
// Gives the port's error when the line fails; `out` then holds what was found so far.
PortError scanLine(SerialPort& port, std::uint8_t from, std::uint8_t to, const ScanProgress& keepGoing,
                   LineScan& out);

// One status exchange with an ADDRESSED sensor of the line; nullopt when the answer fails its check.
// Gives PortError through `error` when the line fails.
std::optional<LineReading> readLineSensor(SerialPort& port, std::uint8_t address, int firmware, PortError& error);

}  // namespace orv
