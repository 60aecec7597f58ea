#pragma once
// The firmware file behind the restore: Intel HEX, Motorola S-records or the raw program bytes.
// Only the program area 0x8A00..0x9EFF may be filled; the result starts at 0x8A00.
//
// Plain functions, no shared state: callable from any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <QString>

#include "protocol/bytes.h"

namespace orv {

enum class FirmwareFileError {
  Missing,       // no such file
  Unreadable,    // a directory, no permission, a read error
  BadChecksum,   // a record's own checksum is wrong
  BadRecord,     // not a record of its format, an unknown record type, no end record, a byte written twice
  BadCount,      // an S-record count that differs from the data records before it: some went missing
  OutsideRange,  // data outside 0x8A00..0x9EFF
  TooLong,       // more than 5376 program bytes (raw binary) or an oversized file
  Empty,         // no program byte at all
};

enum class FirmwareFormat { IntelHex, SRecord, Binary };

// The last address a text file may fill.
inline constexpr std::uint32_t kProgramEnd = 0x9EFF;
// Larger files are refused unread: a real image in HEX is about 15 KB.
inline constexpr std::size_t kMaxFirmwareFileBytes = 1 << 20;

struct FirmwareFileResult {
  std::optional<FirmwareFileError> error;
  // Bytes from 0x8A00 up to the highest address filled; gaps are zero. Empty on an error.
  Bytes program;
  // Text line (from 1) that caused a record error; 0 when the error has no line.
  std::size_t line = 0;

  bool ok() const { return !error; }
};

// By extension (.bin raw; .hex/.ihx/.ihex Intel HEX; .srec/.s19/.s28/.s37/.mot S-records),
// otherwise by content: a text starting with ':' is Intel HEX, with 'S' and a digit S-records,
// anything else raw binary.
FirmwareFormat firmwareFormatOf(std::string_view path, std::span<const std::uint8_t> content);

FirmwareFileResult parseFirmware(std::span<const std::uint8_t> content, FirmwareFormat format);

FirmwareFileResult readFirmwareFile(const std::string& path);

// Short Russian reason for the diagnostic line.
// Untranslated (diagnostics, --json); firmwareFileErrorShown says it in the interface's language.
std::string_view firmwareFileErrorText(FirmwareFileError error);
QString firmwareFileErrorShown(FirmwareFileError error);

}  // namespace orv
