#pragma once
// Finding the sensor: the port scan, identification of its family, the first status read and
// the firmware query that declare the connection; and the two port operations of the service tab.
//
// Thread rule: everything taking a Link runs on the link thread, which owns the port. fixSearchPort
// runs on the UI thread and touches no port.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "link/link.h"

namespace orv {

// Shown in the service tab's port list when no port can be opened.
inline constexpr const char* kNoPortEntry = "Non COM";

// The find-device action: does nothing while connected; otherwise busy look, `formFilled` false, leftover
// tasks other than "status" dropped, then searchPorts. Gives what com gives (None while connected).
PortError findSensor(Link& link);

// Lists the openable ports and identifies the sensor on them (Banner::NoPorts when there are none).
// Gives the error of the port that would not open for the scan, which ends the search quietly;
// None when every port tried opened.
PortError searchPorts(Link& link);

// Tries the ports in order (only fixedPort when it is set) until one answers, then reads the
// first status and runs declareConnection. On success connected is 1 and the caller starts the poll loop.
// Gives the open error that ended the scan, as com does.
PortError firstConnect(Link& link, std::vector<std::string> ports);

// Declares the connection; for ADDRESSED only after a firmware answer that passes its check (on
// a failed check the port is closed and nothing is declared).
// `answer` is the identifying answer (the probe's address byte for ADDRESSED).
void declareConnection(Link& link, std::span<const std::uint8_t> answer);

// Closes the port and refreshes the service tab's port list; gives the list it used.
std::vector<std::string> refreshPortList(Link& link);

// Fixes the port chosen in the service tab for all later searches (empty: all ports again).
void fixSearchPort(Display& ui);

}  // namespace orv
