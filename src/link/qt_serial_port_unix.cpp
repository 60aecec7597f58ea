// QtSerialPort on Unix: the device file with termios and poll.

#ifndef _WIN32

#include "link/qt_serial_port.h"

#include "link/exclusive_ports.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace orv {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// How long one wait for the driver to take more written bytes may last before trying again;
// writes as a whole have no timeout.
constexpr milliseconds kWriteStep{100};
constexpr std::size_t kLockFileBytes = 64;  // the PID line is at the head

// The device path for a name, as QSerialPort forms it: system names live under /dev.
std::string devicePath(const std::string& name) {
  const std::string_view n = name;
  if (n.starts_with('/') || n.starts_with("./") || n.starts_with("../")) return name;
  return "/dev/" + name;
}

// The lock file name other programs (QSerialPort, uucp-style tools) use for a device path.
std::string lockFileName(std::string path) {
  if (path.starts_with("/dev/")) path.erase(0, 5);
  std::replace(path.begin(), path.end(), '/', '_');
  return "LCK.." + path;
}

const std::vector<std::string>& lockFolders() {
  static const std::vector<std::string> folders{"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                                                QDir::tempPath().toStdString()};
  return folders;
}

bool processAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// A lock file held by another live process. A file whose PID cannot be read is taken as held:
// somebody wrote it, and only they know what for. A dead PID is a stale file and holds nothing.
bool lockedByOther(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno != ENOENT && errno != ENOTDIR;
  std::array<char, kLockFileBytes> text{};
  const ssize_t got = ::read(fd, text.data(), text.size() - 1);
  ::close(fd);
  if (got <= 0) return true;
  const char* p = text.data();
  while (*p == ' ') ++p;
  char* end = nullptr;
  const long pid = std::strtol(p, &end, 10);
  if (end == p || pid <= 0 || pid > INT_MAX) return true;
  return pid != ::getpid() && processAlive(static_cast<pid_t>(pid));
}

bool lockedByOtherProgram(const std::string& name) {
  std::vector<std::string> names{lockFileName(devicePath(name))};
  if (std::string canonical = lockFileName(portKey(name)); canonical != names.front()) names.push_back(canonical);
  for (const std::string& folder : lockFolders())
    for (const std::string& n : names)
      if (lockedByOther(folder + "/" + n)) return true;
  return false;
}

PortError openError(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return PortError::Denied;
    case EBUSY: return PortError::InUse;
    default: return PortError::Absent;
  }
}

// Opens the device without waiting for carrier and takes the flock that marks it in use. A
// terminal is all this checks; the line settings are left as they are.
int openLocked(const std::string& name, PortError& error) {
  if (lockedByOtherProgram(name)) {
    error = PortError::InUse;
    return -1;
  }
  const int fd = ::open(devicePath(name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = openError(errno);
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    error = PortError::InUse;
    return -1;
  }
  termios t{};
  if (::tcgetattr(fd, &t) != 0) {
    ::close(fd);
    error = PortError::Absent;  // a file, but no serial port
    return -1;
  }
  error = PortError::None;
  return fd;
}

speed_t speedCode(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
  }
}

int waitMs(steady_clock::duration left) {
  // Rounded up so that a wait of less than a millisecond does not turn into a busy loop.
  const auto ms = std::chrono::ceil<milliseconds>(left).count();
  return static_cast<int>(std::clamp<long long>(ms, 1, INT_MAX));
}

enum class Take { Some, Empty, Failed };

// One non-blocking read. With VMIN 1 an empty line reads as EAGAIN, and 0 bytes mean hang-up.
Take takeSome(int fd, std::vector<std::uint8_t>& out, std::size_t most) {
  const std::size_t had = out.size();
  out.resize(had + most);
  ssize_t r;
  do r = ::read(fd, out.data() + had, most);
  while (r < 0 && errno == EINTR);
  out.resize(had + static_cast<std::size_t>(std::max<ssize_t>(r, 0)));
  if (r > 0) return Take::Some;
  if (r < 0 && errno == EAGAIN) return Take::Empty;
  return Take::Failed;  // end of file (hang-up) or the device's error (a pseudo-terminal's EIO)
}

}  // namespace

bool canOpenPort(const std::string& name) { return portOpenProblem(name) == PortError::None; }

PortError portOpenProblem(const std::string& name) {
  if (QtSerialPort::isHeld(portKey(name))) return PortError::InUse;
  PortError error = PortError::None;
  const int fd = openLocked(name, error);
  if (fd < 0) return error;
  ::close(fd);
  return PortError::None;
}

QtSerialPort::QtSerialPort() = default;

PortError QtSerialPort::openDevice() {
  PortError error = PortError::None;
  fd_ = openLocked(name_, error);
  if (fd_ < 0) return error;
  claimExclusive(fd_);

  termios t{};
  ::tcgetattr(fd_, &t);
  ::cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  const speed_t code = speedCode(baud_);
  if (code == B0 || ::cfsetispeed(&t, code) != 0 || ::cfsetospeed(&t, code) != 0 ||
      ::tcsetattr(fd_, TCSANOW, &t) != 0) {
    release();
    return PortError::Io;
  }
  // A pseudo-terminal has no modem lines and refuses them; that is no fault of the port.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd_, TIOCMBIS, &lines);
  // Whatever waited on the line before the open belongs to nobody. Output is left alone: a closed
  // port has sent all it was given, and on a pseudo-terminal flushing it would take back bytes the
  // far end has not read yet, such as a request written just before a reopen.
  ::tcflush(fd_, TCIFLUSH);
  return PortError::None;
}

void QtSerialPort::release() {
  dropExclusive(fd_);
  ::close(fd_);  // also drops the flock
  fd_ = -1;
  unhold(heldKey_);
  heldKey_.clear();
}

bool QtSerialPort::isOpen() const { return fd_ >= 0; }

PortError QtSerialPort::applySpeed() {
  const speed_t code = speedCode(baud_);
  termios t{};
  if (code == B0 || ::tcgetattr(fd_, &t) != 0) return PortError::Io;
  ::cfsetispeed(&t, code);
  ::cfsetospeed(&t, code);
  return ::tcsetattr(fd_, TCSANOW, &t) == 0 ? PortError::None : PortError::Io;
}

PortError QtSerialPort::setSpeed(int baud) {
  baud_ = baud;
  return isOpen() ? applySpeed() : PortError::None;
}

PortError QtSerialPort::writeRaw(std::span<const std::uint8_t> bytes) {
  if (!isOpen()) return PortError::NotOpen;
  while (!bytes.empty()) {
    const ssize_t w = ::write(fd_, bytes.data(), bytes.size());
    if (w > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(w));
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN) return PortError::Io;
    // The driver's buffer is full: wait until it takes more.
    pollfd p{fd_, POLLOUT, 0};
    const int rc = ::poll(&p, 1, static_cast<int>(kWriteStep.count()));
    if (rc > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLOUT)) return PortError::Io;
  }
  return PortError::None;
}

PortError QtSerialPort::readRaw(std::size_t n, std::vector<std::uint8_t>& out, steady_clock::time_point deadline) {
  const std::size_t goal = out.size() + n;
  while (out.size() < goal) {
    switch (takeSome(fd_, out, goal - out.size())) {
      case Take::Some: continue;
      case Take::Failed: return PortError::Io;
      case Take::Empty: break;
    }
    const auto left = deadline - steady_clock::now();
    if (left <= steady_clock::duration::zero()) break;
    pollfd p{fd_, POLLIN, 0};
    const int rc = ::poll(&p, 1, waitMs(left));
    if (rc < 0 && errno != EINTR) return PortError::Io;
    if (rc > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLIN)) return PortError::Io;
  }
  return PortError::None;
}

PortError QtSerialPort::readBufferedRaw(std::vector<std::uint8_t>& out) {
  constexpr std::size_t kChunk = 4096;
  for (;;) {
    switch (takeSome(fd_, out, kChunk)) {
      case Take::Some: continue;
      case Take::Empty: return PortError::None;
      case Take::Failed: return PortError::Io;
    }
  }
}

PortError QtSerialPort::drain() {
  if (!isOpen()) return PortError::NotOpen;
  // Written bytes are the driver's at once; tcdrain waits until they have left.
  int rc;
  do rc = ::tcdrain(fd_);
  while (rc != 0 && errno == EINTR);
  return rc != 0 && errno == EIO ? PortError::Io : PortError::None;
}

}  // namespace orv

#endif  // _WIN32
