/*
 * Every call goes to inner_ unchanged and returns its result. The wrapper keeps no state beyond
 * the reference and the optional ownership. A derived class overrides only the calls it alters,
 * and the rest come here.
 */
#include "link/forwarding_port.h"

namespace orv {

PortError ForwardingPort::setName(const std::string& name) { return inner_.setName(name); }
std::string ForwardingPort::name() const { return inner_.name(); }
PortError ForwardingPort::open() { return inner_.open(); }
void ForwardingPort::close() { inner_.close(); }
bool ForwardingPort::isOpen() const { return inner_.isOpen(); }
PortError ForwardingPort::setSpeed(int baud) { return inner_.setSpeed(baud); }
int ForwardingPort::speed() const { return inner_.speed(); }
void ForwardingPort::setReadTimeout(std::chrono::milliseconds timeout) { inner_.setReadTimeout(timeout); }
std::chrono::milliseconds ForwardingPort::readTimeout() const { return inner_.readTimeout(); }
PortError ForwardingPort::write(std::span<const std::uint8_t> bytes) { return inner_.write(bytes); }
PortError ForwardingPort::read(std::size_t n, std::vector<std::uint8_t>& out) { return inner_.read(n, out); }
PortError ForwardingPort::readBuffered(std::vector<std::uint8_t>& out) { return inner_.readBuffered(out); }
PortError ForwardingPort::drain() { return inner_.drain(); }
void ForwardingPort::setSecretWrites(bool secret) { inner_.setSecretWrites(secret); }

}  // namespace orv
