#include "link/exclusive_ports.h"

#ifndef _WIN32

#include <sys/ioctl.h>

#include <mutex>
#include <set>

namespace orv {
namespace {

struct Claims {
  std::mutex mutex;
  std::set<int> fds;
  bool stopping = false;
};

Claims& claims() {
  static Claims all;
  return all;
}

}  // namespace

void claimExclusive(int fd) {
  Claims& c = claims();
  const std::lock_guard lock(c.mutex);
  if (c.stopping) return;
  // Keeps other openers out; root passes, which is what the flock is for.
  ::ioctl(fd, TIOCEXCL);
  c.fds.insert(fd);
}

void dropExclusive(int fd) {
  Claims& c = claims();
  const std::lock_guard lock(c.mutex);
  ::ioctl(fd, TIOCNXCL);
  c.fds.erase(fd);
}

void dropAllExclusiveForExit() {
  Claims& c = claims();
  const std::lock_guard lock(c.mutex);
  c.stopping = true;
  for (const int fd : c.fds) ::ioctl(fd, TIOCNXCL);
  c.fds.clear();
}

}  // namespace orv

#else

namespace orv {

// Windows opens ports exclusively by itself and frees them with the process.
void claimExclusive(int) {}
void dropExclusive(int) {}
void dropAllExclusiveForExit() {}

}  // namespace orv

#endif
