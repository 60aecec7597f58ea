#pragma once
// SerialPort on QSerialPort, in blocking style: every call waits on the port itself, so no event
// loop is needed. 8N1, no flow control, DTR and RTS asserted where the device allows it.
//
// Thread rule: created, used and destroyed on one thread (the link thread, or a test's thread).

#include <memory>
#include <string>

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
  PortError applyLineSettings();
  PortError takeArrived();  // moves what the driver holds into the port's buffer, no waiting
  PortError handOver();     // waits until the driver has taken every written byte
  void release();           // closes the device and frees the name

  std::unique_ptr<QSerialPort> port_;
  std::string name_;
  std::string heldKey_;  // the name as registered while open; empty when closed
  int baud_ = kDefaultBaud;
  std::chrono::milliseconds readTimeout_ = kReadTimeout;
};

// The key under which a port name is held open: the device behind links and system names, so
// that /tmp/link and the /dev/pts/5 it points to count as one port.
std::string portKey(const std::string& name);

}  // namespace orv
