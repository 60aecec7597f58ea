#include "sim/pty_endpoint.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace orv {

namespace {

constexpr std::array<std::pair<int, speed_t>, 12> kBauds{{
    {1200, B1200}, {2400, B2400}, {4800, B4800}, {9600, B9600}, {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
    {460800, B460800}, {921600, B921600}, {0, B0},
}};

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

std::optional<unsigned> baudConstant(int baud) {
  for (const auto& [b, c] : kBauds) {
    if (b == baud && b != 0) return static_cast<unsigned>(c);
  }
  return std::nullopt;
}

std::optional<int> baudOfConstant(unsigned speed) {
  for (const auto& [b, c] : kBauds) {
    if (static_cast<unsigned>(c) == speed) return b;
  }
  return std::nullopt;
}

PtyEndpoint::PtyEndpoint(int baud, const std::string& linkPath) {
  masterFd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (masterFd_ < 0) fail("posix_openpt");
  if (::grantpt(masterFd_) != 0 || ::unlockpt(masterFd_) != 0) {
    const int e = errno;
    closeFd(masterFd_);
    throw std::system_error(e, std::generic_category(), "unlockpt");
  }
  std::array<char, 128> name{};
  if (::ptsname_r(masterFd_, name.data(), name.size()) != 0) {
    const int e = errno;
    closeFd(masterFd_);
    throw std::system_error(e, std::generic_category(), "ptsname");
  }
  slavePath_ = name.data();
  slaveFd_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slaveFd_ < 0) {
    const int e = errno;
    closeFd(masterFd_);
    throw std::system_error(e, std::generic_category(), "open slave");
  }

  // Raw both ways: no echo, no line editing, no translation; the monitor sets its own speed.
  termios t{};
  ::tcgetattr(slaveFd_, &t);
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  const speed_t speed = baudConstant(baud).value_or(B19200);
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  ::tcsetattr(slaveFd_, TCSANOW, &t);
  ::fcntl(masterFd_, F_SETFL, ::fcntl(masterFd_, F_GETFL) | O_NONBLOCK);

  if (!linkPath.empty()) {
    std::error_code ec;
    // A stale link of an earlier run is replaced; anything else at the path is left alone.
    if (std::filesystem::is_symlink(linkPath, ec)) std::filesystem::remove(linkPath, ec);
    std::filesystem::create_symlink(slavePath_, linkPath, ec);
    if (ec) {
      closeFd(slaveFd_);
      closeFd(masterFd_);
      throw std::system_error(ec, "symlink " + linkPath);
    }
    linkPath_ = linkPath;
  }
}

PtyEndpoint::~PtyEndpoint() {
  closeFd(slaveFd_);
  closeFd(masterFd_);
  if (!linkPath_.empty()) {
    std::error_code ec;
    // Only our own link: another simulator may have taken the path since.
    if (std::filesystem::is_symlink(linkPath_, ec) &&
        std::filesystem::read_symlink(linkPath_, ec) == slavePath_) {
      std::filesystem::remove(linkPath_, ec);
    }
  }
}

std::vector<std::uint8_t> PtyEndpoint::read(std::chrono::milliseconds timeout) {
  std::vector<std::uint8_t> out;
  if (masterFd_ < 0) return out;
  pollfd p{masterFd_, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return out;
  if ((p.revents & POLLIN) == 0) return out;
  std::array<std::uint8_t, 512> chunk{};
  for (;;) {
    const ssize_t n = ::read(masterFd_, chunk.data(), chunk.size());
    if (n <= 0) break;  // EAGAIN: all taken; EIO: no slave open (cannot happen while we hold it)
    out.insert(out.end(), chunk.begin(), chunk.begin() + n);
  }
  return out;
}

bool PtyEndpoint::write(std::span<const std::uint8_t> bytes) {
  // A monitor that stops reading must not hold the serving thread (and so stop()) for ever.
  constexpr auto kWritePatience = std::chrono::seconds(1);
  constexpr int kRoomWaitMs = 50;
  auto deadline = std::chrono::steady_clock::now() + kWritePatience;
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (masterFd_ < 0) return false;
    const ssize_t n = ::write(masterFd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      deadline = std::chrono::steady_clock::now() + kWritePatience;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The slave's input queue is full: the monitor is not reading; wait for room.
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{masterFd_, POLLOUT, 0};
      ::poll(&p, 1, kRoomWaitMs);
      continue;
    }
    return false;
  }
  return true;
}

std::optional<int> PtyEndpoint::lineSpeed() const {
  if (masterFd_ < 0) return std::nullopt;
  termios t{};
  if (::tcgetattr(masterFd_, &t) != 0) return std::nullopt;
  return baudOfConstant(static_cast<unsigned>(::cfgetospeed(&t)));
}

void PtyEndpoint::hangUp() {
  closeFd(slaveFd_);
  closeFd(masterFd_);
}

}  // namespace orv
