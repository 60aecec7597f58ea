#pragma once
// The scan of a line: which ADDRESSED sensors answer at which addresses, each with one status
// reading, and whether a paged sensor (which answers at the broadcast address only) is on it.
//
// Thread rule: runs on the thread that owns the port (the link thread, or the command line's).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "link/sensor_family.h"
#include "link/serial_port.h"

namespace orv {

// How long the scan waits for an answer at `baud`: the request and the answer at ten bits a byte
// (8N1), plus 30 ms for the sensor to turn the line around and for the adapter's buffering,
// rounded up to 10 ms. At 19200 bit/s a silent address costs 40 ms (4 bytes out, 10 back) and the
// page-0 read 70 ms (5 out, 69 back); at 9600 the page-0 answer alone takes 72 ms. A found sensor
// costs less: the read ends as soon as its answer is in.
std::chrono::milliseconds scanWait(std::size_t requestBytes, std::size_t answerBytes, int baud);
std::chrono::milliseconds silentAddressWait(int baud);
std::chrono::milliseconds pagedSensorWait(int baud);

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
  // Addresses whose firmware or status answer came but failed its check (two sensors at one
  // address, or a disturbed line), in order; a sensor found there is not in `sensors`.
  std::vector<std::uint8_t> garbled;
  bool stopped = false;  // keepGoing said no before the last address
};

// Called before each address is tried; false stops the scan there (the address is not asked).
using ScanProgress = std::function<bool(std::uint8_t address)>;

// Scans addresses from..to of the open port at its current speed: one page-0 read for a paged
// sensor (found, it is all the scan gives), then the firmware query at each address (found only when its check byte is right),
// then one status read of each sensor found (garbled when it fails its check). The port's read
// timeout is restored afterwards.
// Gives the port's error when the line fails; `out` then holds what was found so far.
PortError scanLine(SerialPort& port, std::uint8_t from, std::uint8_t to, const ScanProgress& keepGoing,
                   LineScan& out);

// One status exchange with an ADDRESSED sensor of the line; nullopt when the answer fails its check.
// Gives PortError through `error` when the line fails.
std::optional<LineReading> readLineSensor(SerialPort& port, std::uint8_t address, int firmware, PortError& error);

// Whether anything answers the firmware query at `address`, cleanly or not, within the scan's
// wait: a sensor is never moved to an address where another one answers. The port's read timeout
// is restored afterwards.
PortError addressAnswers(SerialPort& port, std::uint8_t address, bool& answered);

}  // namespace orv
