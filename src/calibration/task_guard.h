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

// Thrown by a task for an entry it cannot write; the connection ends as for TaskFailure.
struct EntryFailure : TaskFailure {
  using TaskFailure::TaskFailure;
};

// How a settings write or a calibration task ended, besides what the banner showed.
enum class WriteOutcome {
  Written,       // sent; where the sensor's answer is checked, it matched
  NotConfirmed,  // sent, but the sensor's answer did not confirm it (ADDRESSED: other bytes back;
                 // DIGITAL: no page-3 confirmation, the form refilled from the sensor)
  Refused,       // the sensor refused the access password: nothing written, connection kept
  Unreadable,    // page 2 came back incomplete: nothing written, connection kept
  BadAddress,    // ADDRESSED: settings written, the address entry refused (Banner::WrongParameter)
  AddressTaken,  // ADDRESSED: the new address is another sensor's on the line: nothing sent
  BadEntry,      // the typed calibration value is none: nothing sent, connection ended
  Inverted,      // the point from the counter would leave empty at or above full: nothing
                 // written, connection kept, the reason in the banner's tooltip
  SensorLost,    // a port error or an answer too short to go on: connection ended
  NoSensor,      // no sensor family: nothing done
};

// Whether the task ended the connection (onSensorLost ran).
constexpr bool endsConnection(WriteOutcome outcome) {
  return outcome == WriteOutcome::SensorLost || outcome == WriteOutcome::BadEntry;
}

// Runs body; PortFailure and TaskFailure end in onSensorLost. DisplayGone and LinkStopped pass through.
void runTaskGuarded(Link& link, const char* taskName, const std::function<void()>& body);
// The same, with body's outcome; when the failure rule ended the connection, BadEntry for an
// EntryFailure and SensorLost for the rest.
WriteOutcome runGuarded(Link& link, const char* taskName, const std::function<WriteOutcome()>& body);

// The access password exchange of the paged families: the 8 characters bare, up to 2 bytes back.
std::vector<std::uint8_t> sendAccessPassword(Link& link);
bool accessGranted(Link& link);

}  // namespace orv
