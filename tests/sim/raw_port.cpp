/*
 * Implements RawPort, the test's side of the serial line. The file is opened non-blocking in raw
 * mode, and each write waits on poll until it has room. Reads are bounded either by a byte count
 * and a deadline or by a pause on the line. exchange is a write followed by answer, and answer
 * takes its first byte through read and then gathers chunks until kAnswerGap passes with nothing
 * new. An end of file or a hard error sets failed_, which is never cleared. Tests use it to tell a
 * line that is gone from one that is merely quiet.
 */
#include "raw_port.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "sim/pty_endpoint.h"

namespace orv {

RawPort::RawPort(const std::string& path, int baud) {
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // If the open fails, fd_ stays negative and isOpen reports false.
  if (fd_ < 0) return;
  termios t{};
  ::tcgetattr(fd_, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(fd_, TCSANOW, &t);
  // The speed is set after cfmakeraw, and both queues are then flushed so that nothing left from
  // before reaches the first read.
  setSpeed(baud);
  ::tcflush(fd_, TCIOFLUSH);
}

RawPort::~RawPort() {
  if (fd_ >= 0) ::close(fd_);
}

void RawPort::setSpeed(int baud) {
  termios t{};
  ::tcgetattr(fd_, &t);
  // A baud rate with no matching constant falls back to 19200.
  const auto speed = static_cast<speed_t>(baudConstant(baud).value_or(B19200));
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  ::tcsetattr(fd_, TCSANOW, &t);
}

bool RawPort::write(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      constexpr int kRoomWaitMs = 10;
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, kRoomWaitMs);
    } else {
      failed_ = true;
      return false;
    }
  }
  return true;
}

Bytes RawPort::read(std::size_t n, std::chrono::milliseconds timeout) {
  Bytes out;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (out.size() < n) {
    // The time left is recomputed on every pass, so interrupted or empty polls do not stretch the
    // deadline.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    std::array<std::uint8_t, 256> chunk{};
    // No more is read than is still needed, so any bytes past n stay for the next call.
    const ssize_t got = ::read(fd_, chunk.data(), std::min(chunk.size(), n - out.size()));
    if (got > 0) {
      out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
      failed_ = true;  // a hung-up pty reads as end of file or EIO
      break;
    }
  }
  return out;
}

Bytes RawPort::answer(std::chrono::milliseconds firstByte) {
  Bytes out = read(1, firstByte);
  while (!out.empty() && !failed_) {
    pollfd p{fd_, POLLIN, 0};
    // The loop ends when no byte arrives within kAnswerGap, or when a read has set failed_;
    // whatever was gathered is returned.
    if (::poll(&p, 1, static_cast<int>(kAnswerGap.count())) <= 0) break;  // the line paused
    std::array<std::uint8_t, 256> chunk{};
    const ssize_t got = ::read(fd_, chunk.data(), chunk.size());
    if (got > 0) {
      out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
      failed_ = true;
    }
  }
  return out;
}

Bytes RawPort::exchange(std::span<const std::uint8_t> request, std::chrono::milliseconds firstByte) {
  if (!write(request)) return {};
  return answer(firstByte);
}

}  // namespace orv
