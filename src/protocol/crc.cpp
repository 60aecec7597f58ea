#include "protocol/crc.h"

namespace orv {

namespace {
// What each bit of (data XOR crc) contributes to the new CRC-8/MAXIM value.
constexpr std::array<std::uint8_t, 8> kBitTerms{0x5E, 0xBC, 0x61, 0xC2, 0x9D, 0x23, 0x46, 0x8C};
}  // namespace

std::uint8_t CRC8(std::uint8_t data, std::uint8_t crc) {
  const std::uint8_t i = data ^ crc;
  std::uint8_t c = 0;
  for (unsigned bit = 0; bit < kBitTerms.size(); ++bit) {
    if (i & (1u << bit)) c ^= kBitTerms[bit];
  }
  return c;
}

std::optional<std::uint8_t> GET_CRC8(std::span<const std::uint8_t> bytes, std::size_t n) {
  if (n > bytes.size()) return std::nullopt;
  return crc8Of(bytes.first(n));
}

std::uint8_t crc8Of(std::span<const std::uint8_t> bytes) {
  std::uint8_t c = 0;
  for (std::uint8_t b : bytes) c = CRC8(b, c);
  return c;
}

std::uint16_t _initial(std::uint8_t c) {
  std::uint16_t r = 0;
  std::uint16_t x = static_cast<std::uint16_t>(c << 8);
  for (int j = 0; j < 8; ++j) {
    if ((r ^ x) & 0x8000) {
      r = static_cast<std::uint16_t>((r << 1) ^ POLYNOMIAL);
    } else {
      r = static_cast<std::uint16_t>(r << 1);
    }
    x = static_cast<std::uint16_t>(x << 1);
  }
  return r;
}

const std::array<std::uint16_t, 256>& _tab() {
  // Built by the first caller; the language guarantees one construction even across threads.
  static const std::array<std::uint16_t, 256> table = [] {
    std::array<std::uint16_t, 256> t{};
    for (unsigned c = 0; c < t.size(); ++c) t[c] = _initial(static_cast<std::uint8_t>(c));
    return t;
  }();
  return table;
}

std::uint16_t _update_crc(std::uint16_t r, std::uint8_t b) {
  return static_cast<std::uint16_t>((r << 8) ^ _tab()[((r >> 8) ^ b) & 0xFF]);
}

std::uint16_t crcb(std::span<const std::uint8_t> bytes) {
  std::uint16_t r = PRESET;
  for (std::uint8_t b : bytes) r = _update_crc(r, b);
  return r;
}

}  // namespace orv
