#pragma once
// The firmware file the technician picks: checked at once by the restore's own rules and told in
// words — the file's name, how many program bytes it holds, their addresses and CRC-32 — or why
// it cannot be used.
//
// Plain functions: callable from any thread.

#include <QString>

#include <cstdint>
#include <span>

namespace orv {

// CRC-32 as zip and Ethernet use it (reflected 0xEDB88320, start and final XOR 0xFFFFFFFF), from zlib.
std::uint32_t crc32Of(std::span<const std::uint8_t> bytes);

struct FirmwareChoice {
  bool usable = false;
  QString text;  // the message shown for the choice
};

FirmwareChoice checkFirmwareChoice(const QString& path);

}  // namespace orv
