#include "calibration/task_guard.h"

#include "link/diagnostics.h"
#include "link/poll.h"
#include "protocol/frames.h"

namespace orv {

void runTaskGuarded(Link& link, const char* taskName, const std::function<void()>& body) {
  try {
    body();
  } catch (const PortFailure&) {
    diag(std::string(taskName) + ": port error");
    Nondata(link);
  } catch (const TaskFailure& failure) {
    diag(std::string(taskName) + ": " + failure.what());
    Nondata(link);
  }
}

std::vector<std::uint8_t> sendAccessPassword(Link& link) {
  return exchange(link, accessPasswordFrame(link.settings.accessPassword), kPasswordRead);
}

bool accessGranted(Link& link) { return passwordGranted(sendAccessPassword(link)); }

}  // namespace orv
