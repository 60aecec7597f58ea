/*
 * Wraps a port so that each successful write, read and non-empty buffered read is reported to the
 * tap. Each report carries a meaning from reader_, which follows the exchange across calls. While
 * the tap has no listener, nothing is reported and reader_ is left untouched.
 */
#include "link/tap_port.h"

namespace orv {

TapPort::TapPort(std::unique_ptr<SerialPort> port, std::shared_ptr<ExchangeTap> tap)
    : ForwardingPort(std::move(port)), tap_(std::move(tap)) {}

PortError TapPort::open() {
  const PortError e = ForwardingPort::open();
  // Opening clears the line: answers still expected before it will never come.
  if (tap_->listening()) reader_ = FrameReader{};
  return e;
}

PortError TapPort::write(std::span<const std::uint8_t> bytes) {
  const PortError e = ForwardingPort::write(bytes);
  // Only bytes the port accepted are reported, and secret frames go through sentSecret so the tap
  // can hide them.
  if (e == PortError::None && tap_->listening())
    tell(FrameDirection::Sent, bytes, secretWrites_ ? reader_.sentSecret(bytes) : reader_.sent(bytes));
  return e;
}

void TapPort::setSecretWrites(bool secret) {
  secretWrites_ = secret;
  // The flag is forwarded too, so the wrapped port sees the same setting.
  ForwardingPort::setSecretWrites(secret);
}

PortError TapPort::read(std::size_t n, std::vector<std::uint8_t>& out) {
  const PortError e = ForwardingPort::read(n, out);
  if (e == PortError::None && tap_->listening())
    tell(FrameDirection::Received, out, reader_.received(out, n, inner().readTimeout()));
  return e;
}

PortError TapPort::readBuffered(std::vector<std::uint8_t>& out) {
  const PortError e = ForwardingPort::readBuffered(out);
  if (e == PortError::None && !out.empty() && tap_->listening())
    tell(FrameDirection::Received, out, reader_.dropped(out));
  return e;
}

void TapPort::tell(FrameDirection direction, std::span<const std::uint8_t> bytes, FrameMeaning meaning) {
  ExchangeLine line;
  // The time is wall-clock time taken at report, after the port call has returned.
  line.time = std::chrono::system_clock::now();
  line.direction = direction;
  line.port = QString::fromStdString(inner().name());
  line.bytes.assign(bytes.begin(), bytes.end());
  line.secret = meaning.secret;
  line.words = std::move(meaning.words);
  tap_->report(std::move(line));
}

}  // namespace orv
