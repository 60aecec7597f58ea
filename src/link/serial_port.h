#pragma once
// The line as the link code sees it: exactly the operations the protocol needs. Implemented on
// QSerialPort (qt_serial_port.h); tests may wrap it to inject faults.
//
// Thread rule: a SerialPort belongs to the thread that created it (the link thread) and is used by
// that thread alone.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv {

inline constexpr int kDefaultBaud = 19200;
inline constexpr std::chrono::milliseconds kReadTimeout{1000};

enum class PortError {
  None,
  NoName,       // open without a port name
  AlreadyOpen,  // open on an open port
  Absent,       // the system has no such port
  Denied,       // the user may not open it (permissions)
  InUse,        // somebody else holds it
  NotOpen,      // write or read on a closed port
  Io,           // the line failed (device removed, write refused)
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Stores the name; on an open port closes it and opens the new name at once.
  virtual PortError setName(const std::string& name) = 0;
  virtual std::string name() const = 0;
  // Exclusive open with the current settings, then both directions are discarded.
  virtual PortError open() = 0;
  virtual void close() = 0;  // closing a closed port does nothing
  virtual bool isOpen() const = 0;
  // Applied at once to an open port, else at the next open.
  virtual PortError setSpeed(int baud) = 0;
  virtual int speed() const = 0;
  virtual void setReadTimeout(std::chrono::milliseconds timeout) = 0;
  virtual std::chrono::milliseconds readTimeout() const = 0;
  // Blocks until every byte is handed to the driver.
  virtual PortError write(std::span<const std::uint8_t> bytes) = 0;
  // Returns as soon as n bytes arrived, or when the read timeout has passed since the call began,
  // with what arrived (maybe fewer, maybe none). Running out of time is no error.
  virtual PortError read(std::size_t n, std::vector<std::uint8_t>& out) = 0;
  // What is buffered now, without waiting.
  virtual PortError readBuffered(std::vector<std::uint8_t>& out) = 0;
  // Waits until every written byte has left.
  virtual PortError drain() = 0;
  // While on, the frames written are secrets (the access password): a port that shows the line's
  // traffic hides their bytes. The sender marks them; nobody guesses a secret from its bytes.
  virtual void setSecretWrites(bool secret) { static_cast<void>(secret); }
};

}  // namespace orv
