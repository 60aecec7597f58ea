#pragma once
// Byte strings and the number forms used inside frames.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv {

using Bytes = std::vector<std::uint8_t>;

// The three fixed bytes after the code of every ADDRESSED write command.
using WriteGuard = std::array<std::uint8_t, 3>;

// Big-endian value of the bytes; only the last eight bytes count when more are given.
std::uint64_t bigEndianValue(std::span<const std::uint8_t> bytes);

// Unsigned little-endian number of `width` bytes (1 to 4) at `offset`; nullopt when it would
// read past the end or the width is out of range.
std::optional<std::uint32_t> readLE(std::span<const std::uint8_t> b, std::size_t offset,
                                    std::size_t width);

// Writes the low `width` bytes of v little-endian at out[offset]; nothing when it would not fit.
void writeLE(std::span<std::uint8_t> out, std::size_t offset, std::size_t width, std::uint32_t v);

// "31 FF 06 29": upper-case hex pairs split by single spaces, as frames are logged.
std::string hexText(std::span<const std::uint8_t> bytes);

// 4-byte big-endian form, as the ADDRESSED calibration commands carry their value.
std::array<std::uint8_t, 4> toBigEndian32(std::uint32_t v);

}  // namespace orv
