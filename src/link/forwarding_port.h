#pragma once
// A port that hands every call to another one. Wrappers that change a few calls (stop checks,
// tracing, fault injection) derive from it and override only those.
//
// Thread rule: as SerialPort, the thread that owns the inner port.

#include <memory>

#include "link/serial_port.h"

namespace orv {

class ForwardingPort : public SerialPort {
 public:
  explicit ForwardingPort(SerialPort& inner) : inner_(inner) {}
  explicit ForwardingPort(std::unique_ptr<SerialPort> inner) : owned_(std::move(inner)), inner_(*owned_) {}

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
  void setSecretWrites(bool secret) override;

 protected:
  SerialPort& inner() const { return inner_; }

 private:
  std::unique_ptr<SerialPort> owned_;  // empty when the caller keeps the inner port
  SerialPort& inner_;
};

}  // namespace orv
