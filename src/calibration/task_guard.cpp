/*
 * Runs a calibration or settings task so that the failure exceptions it throws end the connection
 * through onSensorLost and become a WriteOutcome, after one diagnostic line that names the task.
 * Other exceptions pass through unchanged.
 */
#include "calibration/task_guard.h"

#include "link/diagnostics.h"
#include "link/poll.h"
#include "protocol/frames.h"

namespace orv {

void runTaskGuarded(Link& link, const char* taskName, const std::function<void()>& body) {
  // The void body is wrapped to report Written, so both entry points share one catch list.
  runGuarded(link, taskName, [&body] {
    body();
    return WriteOutcome::Written;
  });
}

WriteOutcome runGuarded(Link& link, const char* taskName, const std::function<WriteOutcome()>& body) {
  try {
    return body();
  } catch (const PortFailure&) {
    diag(std::string(taskName) + ": port error");
    onSensorLost(link);
    return WriteOutcome::SensorLost;
  } catch (const EntryFailure& failure) {
    diag(std::string(taskName) + ": " + failure.what());
    onSensorLost(link);
    return WriteOutcome::BadEntry;
  } catch (const TaskFailure& failure) {
    diag(std::string(taskName) + ": " + failure.what());
    onSensorLost(link);
    return WriteOutcome::SensorLost;
  }
}

std::vector<std::uint8_t> sendAccessPassword(Link& link) {
  return exchangeSecret(link, accessPasswordFrame(link.settings.accessPassword), kPasswordRead);
}

bool accessGranted(Link& link) { return passwordGranted(sendAccessPassword(link)); }

}  // namespace orv
