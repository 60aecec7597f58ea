#include "link/link.h"

namespace orv {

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

}  // namespace orv
