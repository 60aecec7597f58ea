#pragma once
// The two check codes of the line: CRC-8/MAXIM closing every frame and CRC-16/CCITT-FALSE
// closing the ANALOG configuration page.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orv {

// One CRC-8/MAXIM step: the running value crc extended by one data byte.
std::uint8_t crc8Step(std::uint8_t data, std::uint8_t crc);

// CRC-8 over the first n bytes; nullopt when fewer than n bytes are given.
std::optional<std::uint8_t> crc8OfFirst(std::span<const std::uint8_t> bytes, std::size_t n);

// CRC-8 over all the bytes.
std::uint8_t crc8Of(std::span<const std::uint8_t> bytes);

inline constexpr std::uint16_t kCrc16Polynomial = 0x1021;
inline constexpr std::uint16_t kCrc16Preset = 0xFFFF;

// Table entry c of the CRC-16.
std::uint16_t crc16TableEntry(std::uint8_t c);
// The 256 entries, built on first use and never changed afterwards (safe from any thread).
const std::array<std::uint16_t, 256>& crc16Table();
// The register r extended by one byte.
std::uint16_t crc16Step(std::uint16_t r, std::uint8_t b);
// CRC-16 of the bytes, starting from kCrc16Preset.
std::uint16_t crc16Of(std::span<const std::uint8_t> bytes);

}  // namespace orv
