#pragma once
// A port that tells an ExchangeTap every frame it writes and every answer it reads, with the
// frame's meaning, while the tap has a listener. Everything else is the wrapped port's.
//
// Thread rule: as SerialPort, the link thread alone; the tap is shared with the UI thread.

#include <memory>

#include "link/exchange_tap.h"
#include "link/frame_words.h"
#include "link/serial_port.h"

namespace orv {

class TapPort : public SerialPort {
 public:
  TapPort(std::unique_ptr<SerialPort> port, std::shared_ptr<ExchangeTap> tap);

  PortError setName(const std::string& name) override { return port_->setName(name); }
  std::string name() const override { return port_->name(); }
  PortError open() override;
  void close() override { port_->close(); }
  bool isOpen() const override { return port_->isOpen(); }
  PortError setSpeed(int baud) override { return port_->setSpeed(baud); }
  int speed() const override { return port_->speed(); }
  void setReadTimeout(std::chrono::milliseconds timeout) override { port_->setReadTimeout(timeout); }
  std::chrono::milliseconds readTimeout() const override { return port_->readTimeout(); }
  PortError write(std::span<const std::uint8_t> bytes) override;
  PortError read(std::size_t n, std::vector<std::uint8_t>& out) override;
  PortError readBuffered(std::vector<std::uint8_t>& out) override;
  PortError drain() override { return port_->drain(); }

 private:
  void tell(FrameDirection direction, std::span<const std::uint8_t> bytes, FrameMeaning meaning);

  std::unique_ptr<SerialPort> port_;
  std::shared_ptr<ExchangeTap> tap_;
  FrameReader reader_;  // follows the line only while somebody listens
};

}  // namespace orv
