#pragma once
// A port that tells an ExchangeTap every frame it writes and every answer it reads, with the
// frame's meaning, while the tap has a listener. Everything else is the wrapped port's.
//
// Thread rule: as SerialPort, the link thread alone; the tap is shared with the UI thread.

#include <memory>

#include "link/exchange_tap.h"
#include "link/frame_words.h"
#include "link/forwarding_port.h"

namespace orv {

class TapPort : public ForwardingPort {
 public:
  TapPort(std::unique_ptr<SerialPort> port, std::shared_ptr<ExchangeTap> tap);

  PortError open() override;
  PortError write(std::span<const std::uint8_t> bytes) override;
  PortError read(std::size_t n, std::vector<std::uint8_t>& out) override;
  PortError readBuffered(std::vector<std::uint8_t>& out) override;
  void setSecretWrites(bool secret) override;

 private:
  void tell(FrameDirection direction, std::span<const std::uint8_t> bytes, FrameMeaning meaning);

  std::shared_ptr<ExchangeTap> tap_;
  FrameReader reader_;  // follows the line only while somebody listens
  bool secretWrites_ = false;
};

}  // namespace orv
