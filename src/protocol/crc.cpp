/*
 * Computes the CRC-8 that closes frames and the CRC-16 that closes the ANALOG page. The CRC-8
 * builds each new value by XOR-ing in one constant for every set bit. The CRC-16 is table-driven:
 * crc16TableEntry computes each of its 256 entries bit by bit, and crc16Table builds and caches
 * them on the first crc16Step.
 */
#include "protocol/crc.h"

namespace orv {

namespace {
// What each bit of (data XOR crc) contributes to the new CRC-8/MAXIM value.
constexpr std::array<std::uint8_t, 8> kBitTerms{0x5E, 0xBC, 0x61, 0xC2, 0x9D, 0x23, 0x46, 0x8C};
}  // namespace

std::uint8_t crc8Step(std::uint8_t data, std::uint8_t crc) {
  const std::uint8_t i = data ^ crc;
  std::uint8_t c = 0;
  for (unsigned bit = 0; bit < kBitTerms.size(); ++bit) {
    // The new value is linear in data XOR crc, so the terms of its set bits combine by XOR. An
    // input of zero gives zero.
    if (i & (1u << bit)) c ^= kBitTerms[bit];
  }
  return c;
}

std::optional<std::uint8_t> crc8OfFirst(std::span<const std::uint8_t> bytes, std::size_t n) {
  if (n > bytes.size()) return std::nullopt;
  return crc8Of(bytes.first(n));
}

std::uint8_t crc8Of(std::span<const std::uint8_t> bytes) {
  // Starts at 0 and applies no final XOR. An empty span gives 0, and so does crc8OfFirst with n ==
  // 0.
  std::uint8_t c = 0;
  for (std::uint8_t b : bytes) c = crc8Step(b, c);
  return c;
}

std::uint16_t crc16TableEntry(std::uint8_t c) {
  std::uint16_t r = 0;
  std::uint16_t x = static_cast<std::uint16_t>(c << 8);
  for (int j = 0; j < 8; ++j) {
    // Feeds the byte in MSB first: the top bit of register XOR data decides whether the polynomial
    // is applied after the shift.
    if ((r ^ x) & 0x8000) {
      r = static_cast<std::uint16_t>((r << 1) ^ kCrc16Polynomial);
    } else {
      r = static_cast<std::uint16_t>(r << 1);
    }
    x = static_cast<std::uint16_t>(x << 1);
  }
  return r;
}

const std::array<std::uint16_t, 256>& crc16Table() {
  // Built by the first caller; the language guarantees one construction even across threads.
  static const std::array<std::uint16_t, 256> table = [] {
    std::array<std::uint16_t, 256> t{};
    for (unsigned c = 0; c < t.size(); ++c) t[c] = crc16TableEntry(static_cast<std::uint8_t>(c));
    return t;
  }();
  return table;
}

std::uint16_t crc16Step(std::uint16_t r, std::uint8_t b) {
  // The top register byte XOR the data byte picks the entry that stands for the eight bits shifted
  // out, and the low byte moves up into the top.
  return static_cast<std::uint16_t>((r << 8) ^ crc16Table()[((r >> 8) ^ b) & 0xFF]);
}

std::uint16_t crc16Of(std::span<const std::uint8_t> bytes) {
  // No final XOR is applied: the register after the last byte is the result, and an empty span
  // gives kCrc16Preset.
  std::uint16_t r = kCrc16Preset;
  for (std::uint8_t b : bytes) r = crc16Step(r, b);
  return r;
}

}  // namespace orv
