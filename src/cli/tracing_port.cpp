#include "cli/tracing_port.h"

#include <QDateTime>

#include <string>

namespace orv::cli {

PortError TracingPort::write(std::span<const std::uint8_t> bytes) {
  // Logged before the write, so a frame that fails halfway still shows what was meant.
  trace(Direction::Sent, bytes);
  return inner_->write(bytes);
}

PortError TracingPort::read(std::size_t n, std::vector<std::uint8_t>& out) {
  const PortError e = inner_->read(n, out);
  trace(Direction::Received, out);
  return e;
}

PortError TracingPort::readBuffered(std::vector<std::uint8_t>& out) {
  const PortError e = inner_->readBuffered(out);
  if (!out.empty()) trace(Direction::Received, out);
  return e;
}

void TracingPort::trace(Direction direction, std::span<const std::uint8_t> bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
  line += direction == Direction::Sent ? " TX" : " RX";
  line += ' ' + inner_->name() + ':';
  // An empty read is traced too: a silent sensor is the first thing one looks for.
  if (bytes.empty()) line += " (нет ответа)";
  for (const std::uint8_t b : bytes) {
    line += ' ';
    line += digits[b >> 4];
    line += digits[b & 0x0F];
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file_.get());
  std::fflush(file_.get());
}

}  // namespace orv::cli
