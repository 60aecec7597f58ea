#pragma once
// The failure rule shared by the settings write and the calibration tasks: a port error, or an
// answer too short to go on with, ends the connection through the disconnect routine.

#include <functional>
#include <stdexcept>
#include <string>

#include "link/link.h"

namespace orv {

// Thrown inside a task that cannot go on; runTaskGuarded turns it into a disconnect.
struct TaskFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs body; PortFailure and TaskFailure end in Nondata. DisplayGone and LinkStopped pass through.
void runTaskGuarded(Link& link, const char* taskName, const std::function<void()>& body);

// The access password exchange of the paged families: the 8 characters bare, up to 2 bytes back.
std::vector<std::uint8_t> sendAccessPassword(Link& link);
bool accessGranted(Link& link);

}  // namespace orv
