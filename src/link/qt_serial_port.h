#pragma once
// The system's serial port, in blocking style: 8N1, no flow control, DTR and RTS asserted where the
// device allows it. On Unix it is the device file itself (termios and poll): QSerialPort writes and
// syncs a lock file at every open, which costs more than the open. Elsewhere it is QSerialPort.
//
// Exclusive use: a process-wide set keyed by the device keeps out a second open of this process
// (also through another name or a link). On Unix, flock on the device and TIOCEXCL keep other
// processes out, and a lock file of another live process keeps this one out.
//
// Thread rule: created, used and destroyed on one thread (the link thread, or a test's thread).

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "link/echo_filter.h"
#include "link/serial_port.h"

class QSerialPort;

namespace orv {

class QtSerialPort : public SerialPort {
 public:
  QtSerialPort();
  ~QtSerialPort() override;
  QtSerialPort(const QtSerialPort&) = delete;
  QtSerialPort& operator=(const QtSerialPort&) = delete;

  // Full paths (/dev/pts/5, /tmp/link) and system names (ttyUSB0, COM3) are both accepted.
  PortError setName(const std::string& name) override;
  std::string name() const override;
  PortError open() override;
  void close() override;
  bool isOpen() const override;
  PortError setSpeed(int baud) override;
  int speed() const override;
  void setReadTimeout(std::chrono::milliseconds timeout) override;
  std::chrono::milliseconds readTimeout() const override;
  PortError write(std::span<const std::uint8_t> bytes) override;
  PortError read(std::size_t n, std::vector<std::uint8_t>& out) override;
  PortError readBuffered(std::vector<std::uint8_t>& out) override;
  PortError drain() override;

 private:
  // Claims the device for this process; false when a QtSerialPort here already holds it.
  static bool hold(const std::string& key);
  static void unhold(const std::string& key);
  static bool isHeld(const std::string& key);
  friend PortError portOpenProblem(const std::string& name);

  PortError openDevice();  // the platform's open, after the claim
  void release();          // closes the device and frees the claim
  PortError writeRaw(std::span<const std::uint8_t> bytes);  // the platform's write
  // The platform's read: appends up to n bytes to `out`, returning once it has them or at the deadline.
  PortError readRaw(std::size_t n, std::vector<std::uint8_t>& out, std::chrono::steady_clock::time_point deadline);
  // The platform's take of what is buffered now, appended to `out`.
  PortError readBufferedRaw(std::vector<std::uint8_t>& out);

#ifdef _WIN32
  PortError takeArrived();  // moves what the driver holds into the port's buffer, no waiting
  PortError handOver();     // waits until the driver has taken every written byte
  std::unique_ptr<QSerialPort> port_;
#else
  PortError applySpeed();
  int fd_ = -1;
#endif
  std::string name_;
  std::string heldKey_;  // the name as registered while open; empty when closed
  int baud_ = kDefaultBaud;
  std::chrono::milliseconds readTimeout_ = kReadTimeout;
  EchoFilter echo_;
  std::vector<std::uint8_t> ahead_;  // answer bytes read past what the last read asked for
};

// The key under which a port name is held open: the device behind links and system names, so
// that /tmp/link and the /dev/pts/5 it points to count as one port.
std::string portKey(const std::string& name);

// Whether the port could be opened now, without touching its line settings or modem lines: no
// QtSerialPort of this process holds it, no other program holds it (lock file of a live process,
// flock), and it is a terminal device.
bool canOpenPort(const std::string& name);
// Why canOpenPort would say no: InUse, Denied, Absent; None when it would say yes.
PortError portOpenProblem(const std::string& name);

}  // namespace orv
