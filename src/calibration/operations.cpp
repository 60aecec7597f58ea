#include "calibration/operations.h"

#include "calibration/calibration_tasks.h"
#include "calibration/settings_fill.h"
#include "calibration/settings_write.h"

namespace orv {
namespace {

void runTask(Link& link, Task task) {
  switch (task) {
    case Task::Install: F2(link); break;
    case Task::FullCurrent: FullCurrent(link); break;
    case Task::EmptyCurrent: EmptyCurrent(link); break;
    case Task::Fullforced: Fullforced(link); break;
    case Task::Emptyforced: Emptyforced(link); break;
    case Task::status: break;  // the poll loop's own read
  }
}

}  // namespace

Operations calibrationOperations() {
  return Operations{&establishParameter, &runTask};
}

}  // namespace orv
