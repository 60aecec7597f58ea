#pragma once
// The monitor's side of the line in its plainest form: a slave path opened raw with POSIX calls,
// so that these tests depend on nothing but the simulator and the protocol core.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "protocol/bytes.h"

namespace orv {

inline constexpr std::chrono::milliseconds kAnswerTimeout{1000};
// No answer within this is silence: the simulator answers within a few milliseconds.
inline constexpr std::chrono::milliseconds kSilence{250};
// Once an answer has begun, a pause this long ends it.
inline constexpr std::chrono::milliseconds kAnswerGap{40};

class RawPort {
 public:
  explicit RawPort(const std::string& path, int baud = 19200);
  ~RawPort();
  RawPort(const RawPort&) = delete;
  RawPort& operator=(const RawPort&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  void setSpeed(int baud);
  // False when the line refuses the bytes (the cable is gone).
  bool write(std::span<const std::uint8_t> bytes);
  // Up to n bytes within the timeout.
  Bytes read(std::size_t n, std::chrono::milliseconds timeout = kAnswerTimeout);
  // One whole answer: waits for its first byte, then reads until the line pauses.
  Bytes answer(std::chrono::milliseconds firstByte = kAnswerTimeout);
  Bytes exchange(std::span<const std::uint8_t> request, std::chrono::milliseconds firstByte = kAnswerTimeout);
  // A read or write found the line broken (EIO, or end of file from a hung-up pty).
  bool failed() const { return failed_; }

 private:
  int fd_ = -1;
  bool failed_ = false;
};

}  // namespace orv
