#pragma once
// The list of serial ports the search tries and the service tab offers.

#include <string>
#include <string_view>
#include <vector>

#include "link/serial_port.h"
#include "settings/settings.h"

namespace orv {

// The ports that can be opened now: Settings::extraPorts first, in their order, then, when
// Settings::scanSystemPorts, the system's serial ports in natural order. Each candidate is opened
// and closed at once, its line settings untouched (canOpenPort); one device is listed once, under
// the first name it was met by. Call it on the thread that owns the link's port, with that port closed.
// A port left out, and why: each of settings.extraPorts, and system ports that are denied or in use.
struct PortRefusal {
  std::string port;
  PortError error;
};
std::vector<std::string> openablePorts(const Settings& settings, std::vector<PortRefusal>* refused = nullptr);

// Natural order of port names: runs of digits compare by value (ttyS2 before ttyS10).
bool naturalLess(std::string_view a, std::string_view b);

}  // namespace orv
