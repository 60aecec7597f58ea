#pragma once
// A port that writes every frame sent and received to a trace file: time, direction, hex bytes.
// It wraps the real port, so what it logs is exactly what went over the line.
//
// Thread rule: like the port it wraps, used by one thread only.

#include <cstdio>
#include <memory>

#include "link/serial_port.h"

namespace orv::cli {

// Closes the trace file when the port goes.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using TraceFile = std::unique_ptr<std::FILE, FileCloser>;

class TracingPort : public SerialPort {
 public:
  TracingPort(std::unique_ptr<SerialPort> inner, TraceFile file)
      : inner_(std::move(inner)), file_(std::move(file)) {}

  PortError setName(const std::string& name) override { return inner_->setName(name); }
  std::string name() const override { return inner_->name(); }
  PortError open() override { return inner_->open(); }
  void close() override { inner_->close(); }
  bool isOpen() const override { return inner_->isOpen(); }
  PortError setSpeed(int baud) override { return inner_->setSpeed(baud); }
  int speed() const override { return inner_->speed(); }
  void setReadTimeout(std::chrono::milliseconds t) override { inner_->setReadTimeout(t); }
  std::chrono::milliseconds readTimeout() const override { return inner_->readTimeout(); }
  PortError write(std::span<const std::uint8_t> bytes) override;
  PortError read(std::size_t n, std::vector<std::uint8_t>& out) override;
  PortError readBuffered(std::vector<std::uint8_t>& out) override;
  PortError drain() override { return inner_->drain(); }

 private:
  enum class Direction { Sent, Received };
  void trace(Direction direction, std::span<const std::uint8_t> bytes);

  std::unique_ptr<SerialPort> inner_;
  TraceFile file_;
};

}  // namespace orv::cli
