#pragma once
// The simulator's end of a pseudo-terminal. The monitor opens the slave side as its serial port;
// the simulator reads and writes the master side.
//
// Thread rule: one thread at a time uses an endpoint (the simulator guards it with its own mutex).

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace orv {

class PtyEndpoint {
 public:
  // Opens a master in raw mode at `baud` and keeps the slave open too, so that the line does not
  // hang up between the monitor's opens. A non-empty `linkPath` becomes a symbolic link to the
  // slave (an existing symbolic link there is replaced, any other file is an error). Throws
  // std::system_error on failure.
  PtyEndpoint(int baud, const std::string& linkPath);
  ~PtyEndpoint();
  PtyEndpoint(const PtyEndpoint&) = delete;
  PtyEndpoint& operator=(const PtyEndpoint&) = delete;

  const std::string& slavePath() const { return slavePath_; }
  const std::string& linkPath() const { return linkPath_; }

  // Waits up to `timeout` for input; gives what arrived (empty when nothing did).
  std::vector<std::uint8_t> read(std::chrono::milliseconds timeout);
  // Writes everything; false when the line is gone.
  bool write(std::span<const std::uint8_t> bytes);
  // The speed the slave side is set to now (the master shows the slave's settings on Linux);
  // nullopt where it cannot be seen.
  std::optional<int> lineSpeed() const;

  // Pulls the cable: both sides close, so the monitor's reads and writes fail. The link stays
  // until destruction (it then points nowhere, as a vanished device would).
  void hangUp();
  bool hungUp() const { return masterFd_ < 0; }

 private:
  int masterFd_ = -1;
  int slaveFd_ = -1;  // held open only to keep the line up
  std::string slavePath_;
  std::string linkPath_;
};

// Line speed as a termios constant and back; nullopt for a speed the table does not have.
std::optional<unsigned> baudConstant(int baud);
std::optional<int> baudOfConstant(unsigned speed);

}  // namespace orv
