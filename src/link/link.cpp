/*
 * Wraps the link's port so each exchange step throws PortFailure on a port error instead of
 * returning it. Only the write of exchangeSecret is marked secret.
 */
#include "link/link.h"

namespace orv {
namespace {

// The port's writes are secret for the scope's life, also when the write throws.
class SecretWrites {
 public:
  explicit SecretWrites(SerialPort& port) : port_(port) { port_.setSecretWrites(true); }
  ~SecretWrites() { port_.setSecretWrites(false); }
  SecretWrites(const SecretWrites&) = delete;
  SecretWrites& operator=(const SecretWrites&) = delete;

 private:
  SerialPort& port_;
};

}  // namespace

void send(Link& link, std::span<const std::uint8_t> bytes) {
  if (PortError e = link.port.write(bytes); e != PortError::None) throw PortFailure(e);
}

std::vector<std::uint8_t> receive(Link& link, std::size_t n) {
  std::vector<std::uint8_t> answer;
  if (PortError e = link.port.read(n, answer); e != PortError::None) throw PortFailure(e);
  return answer;
}

std::vector<std::uint8_t> exchange(Link& link, std::span<const std::uint8_t> request, std::size_t n) {
  send(link, request);
  return receive(link, n);
}

std::vector<std::uint8_t> exchangeSecret(Link& link, std::span<const std::uint8_t> secret, std::size_t n) {
  {
    // The inner scope ends the mark before receive, so the answer is shown as usual; the
    // destructor clears the mark even when send throws.
    const SecretWrites marked(link.port);
    send(link, secret);
  }
  return receive(link, n);
}

}  // namespace orv
