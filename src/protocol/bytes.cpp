/*
 * Converts between integers and the byte orders used in frames, and renders bytes as hex text for
 * logs. The little-endian reader and writer check bounds before touching anything: the reader then
 * returns nullopt, and the writer leaves the output unchanged.
 */
#include "protocol/bytes.h"

namespace orv {

std::uint64_t bigEndianValue(std::span<const std::uint8_t> bytes) {
  std::uint64_t v = 0;
  // Each step shifts the earlier bytes up one place, so {0x12, 0x34} gives 0x1234, and any bytes
  // before the last eight shift out of the top.
  for (std::uint8_t b : bytes) v = (v << 8) | b;
  return v;
}

std::optional<std::uint32_t> readLE(std::span<const std::uint8_t> b, std::size_t offset,
                                    std::size_t width) {
  // offset is tested before size - offset, so the subtraction cannot wrap. A width of 0 also fails
  // rather than returning 0.
  if (width == 0 || width > 4 || offset > b.size() || width > b.size() - offset) {
    return std::nullopt;
  }
  std::uint32_t v = 0;
  // Walks from the highest byte down to the lowest, so {0x01, 0x02, 0x03} at offset 0 with width 3
  // gives 0x030201.
  for (std::size_t i = width; i-- > 0;) v = (v << 8) | b[offset + i];
  return v;
}

void writeLE(std::span<std::uint8_t> out, std::size_t offset, std::size_t width, std::uint32_t v) {
  if (width > 4 || offset > out.size() || width > out.size() - offset) return;
  for (std::size_t i = 0; i < width; ++i) {
    out[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
}

std::array<std::uint8_t, 4> toBigEndian32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

std::string hexText(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (const std::uint8_t b : bytes) {
    // A space goes before every byte except the first, so {0x31, 0xFF} gives "31 FF" with no
    // trailing space.
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

}  // namespace orv
