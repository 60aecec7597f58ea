#pragma once
// The line's work on the link thread: the scan (on the connected sensor's open port between two
// poll passes, or on a port it opens and closes itself), connecting to one sensor the scan found,
// and the status read of the line's other sensors in each poll pass.
//
// Thread rule: everything taking a Link runs on the link thread. The request's callbacks are
// called there too; a window hands them on to its own thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "link/line_scan.h"
#include "link/link.h"

namespace orv {

struct LineScanRequest {
  std::string port;  // the port to scan when no sensor is connected
  std::uint8_t from = kFirstLineAddress;
  std::uint8_t to = kLastLineAddress;
  std::shared_ptr<std::atomic<bool>> stop;  // set from any thread: the scan ends after the address in flight
  std::function<void(std::uint8_t address)> trying;
  // `port` is the port scanned: the connected sensor's while one is connected.
  std::function<void(const std::string& port, const LineScan& scan, PortError error)> done;
};

// Scans the line and keeps what it found in the application state's line roster. While a sensor is
// connected the scan runs on its open port (the request's port is not used).
void scanLineOf(Link& link, const LineScanRequest& request);

// Connects to the ADDRESSED sensor at `address` on `port` as a search that identified it there
// would: the first status read, the firmware query, then the connection is declared.
void connectLineSensor(Link& link, const std::string& port, std::uint8_t address);

// One status exchange with each other sensor the last scan found on the connected sensor's line.
// When the connected sensor gave a reading in this pass (`connectedRead`), the pass is published
// as one snapshot in the application state.
void pollLineOthers(Link& link, bool connectedRead);

}  // namespace orv
