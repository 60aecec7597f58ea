#pragma once
// Request frames and the command tables of both protocols.
//
// Request: 0x31, address, code, payload, CRC-8 over everything before it. The ADDRESSED family
// puts its network address in the frame; the paged families always use the broadcast address.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "protocol/bytes.h"

namespace orv {

inline constexpr std::uint8_t kRequestPrefix = 0x31;  // "1"
inline constexpr std::uint8_t kAnswerPrefix = 0x3E;   // ">"
inline constexpr std::uint8_t kBroadcast = 0xFF;

// ADDRESSED commands.
inline constexpr std::uint8_t kCmdStatus = 0xF0;
inline constexpr std::uint8_t kCmdFirmware = 0xFC;
inline constexpr std::uint8_t kCmdSetParameters = 0xF2;
inline constexpr std::uint8_t kCmdSetAddress = 0xFB;
inline constexpr std::uint8_t kCmdFullCurrent = 0xF5;
inline constexpr std::uint8_t kCmdEmptyCurrent = 0xFA;
inline constexpr std::uint8_t kCmdFullValue = 0xEC;
inline constexpr std::uint8_t kCmdEmptyValue = 0xED;
// Paged-family commands.
inline constexpr std::uint8_t kCmdPageRead = 0x23;
inline constexpr std::uint8_t kCmdPageWrite = 0x22;
inline constexpr std::uint8_t kCmdDataRead = 0x06;
inline constexpr std::uint8_t kCmdFinal = 0xFF;

// Number of bytes each exchange asks the port for.
inline constexpr std::size_t kProbeRead = 1;
inline constexpr std::size_t kStatusRead = 25;
inline constexpr std::size_t kFirmwareRead = 10;
inline constexpr std::size_t kSetParametersRead = 6;
inline constexpr std::size_t kFullCurrentRead = 10;
inline constexpr std::size_t kEmptyCurrentRead = 9;
inline constexpr std::size_t kFullValueRead = 15;
inline constexpr std::size_t kEmptyValueRead = 9;
inline constexpr std::size_t kPageRead = 69;
inline constexpr std::size_t kPageWriteRead = 5;
inline constexpr std::size_t kPageWriteLongRead = 68;  // DIGITAL calibration, first ANALOG save write
inline constexpr std::size_t kDataRead = 9;
inline constexpr std::size_t kFinalRead = 5;
inline constexpr std::size_t kPasswordRead = 2;

inline constexpr std::size_t kAccessPasswordLength = 8;

// One row of a command table. The address probe has no code (hasCode false).
struct CommandInfo {
  bool hasCode;
  std::uint8_t code;
  std::size_t payloadLength;  // bytes between the code and the check byte
  std::size_t frameLength;    // whole request frame
  std::size_t bytesRead;      // 0: the answer is not read
  std::size_t longBytesRead;  // the longer read some callers use; 0 when there is none
  std::string_view purpose;
};

inline constexpr std::array<CommandInfo, 9> kAddressedCommands{{
    {false, 0x00, 0, 3, kProbeRead, 0, "address probe"},
    {true, kCmdStatus, 0, 4, kStatusRead, 0, "status"},
    {true, kCmdFirmware, 0, 4, kFirmwareRead, 0, "firmware query"},
    {true, kCmdSetParameters, 5, 9, kSetParametersRead, 0, "set parameters"},
    {true, kCmdSetAddress, 4, 8, 0, 0, "change the network address"},
    {true, kCmdFullCurrent, 3, 7, kFullCurrentRead, 0, "full point from the current reading"},
    {true, kCmdEmptyCurrent, 3, 7, kEmptyCurrentRead, 0, "empty point from the current reading"},
    {true, kCmdFullValue, 7, 11, kFullValueRead, 0, "full point set to a value"},
    {true, kCmdEmptyValue, 7, 11, kEmptyValueRead, 0, "empty point set to a value"},
}};

inline constexpr std::array<CommandInfo, 4> kPagedCommands{{
    {true, kCmdPageRead, 1, 5, kPageRead, 0, "read a page"},
    {true, kCmdPageWrite, 65, 69, kPageWriteRead, kPageWriteLongRead, "write a page"},
    {true, kCmdDataRead, 0, 4, kDataRead, 0, "data read"},
    {true, kCmdFinal, 0, 4, kFinalRead, 0, "final command"},
}};

// Rows by code; nullopt for a code the family does not have.
std::optional<CommandInfo> addressedCommand(std::uint8_t code);
std::optional<CommandInfo> pagedCommand(std::uint8_t code);

// Requests without a variable field.
inline constexpr std::array<std::uint8_t, 3> kAddressProbe{0x31, 0xFF, 0xDC};
inline constexpr std::array<std::uint8_t, 5> kReadPage0{0x31, 0xFF, 0x23, 0x00, 0x81};
inline constexpr std::array<std::uint8_t, 5> kReadPage1{0x31, 0xFF, 0x23, 0x01, 0xDF};
inline constexpr std::array<std::uint8_t, 5> kReadPage2{0x31, 0xFF, 0x23, 0x02, 0x3D};
inline constexpr std::array<std::uint8_t, 5> kReadPage3{0x31, 0xFF, 0x23, 0x03, 0x63};
inline constexpr std::array<std::uint8_t, 4> kDataReadRequest{0x31, 0xFF, 0x06, 0x29};
inline constexpr std::array<std::uint8_t, 4> kFinalCommand{0x31, 0xFF, 0xFF, 0xC1};

struct FixedRequest {
  std::string_view name;
  std::span<const std::uint8_t> bytes;
};

inline constexpr std::array<FixedRequest, 7> kFixedRequests{{
    {"address probe", kAddressProbe},
    {"read page 0", kReadPage0},
    {"read page 1", kReadPage1},
    {"read page 2", kReadPage2},
    {"read page 3", kReadPage3},
    {"data read", kDataReadRequest},
    {"final command", kFinalCommand},
}};

// Any request: prefix, address, code, payload, check byte.
Bytes requestFrame(std::uint8_t address, std::uint8_t code, std::span<const std::uint8_t> payload);
// Appends the CRC-8 of everything already in the frame.
void appendCheckByte(Bytes& frame);

// ADDRESSED requests.
Bytes statusRequest(std::uint8_t addr);
Bytes firmwareQuery(std::uint8_t addr);
Bytes setParameters(std::uint8_t addr, const WriteGuard& guard, std::uint8_t mode,
                    std::uint8_t filter);
Bytes setAddress(std::uint8_t addr, const WriteGuard& guard, std::uint8_t newAddr);
Bytes fullFromCurrent(std::uint8_t addr, const WriteGuard& guard);
Bytes emptyFromCurrent(std::uint8_t addr, const WriteGuard& guard);
Bytes fullToValue(std::uint8_t addr, const WriteGuard& guard, std::uint32_t v);  // v big-endian
Bytes emptyToValue(std::uint8_t addr, const WriteGuard& guard, std::uint32_t v);

// Paged-family requests.
Bytes pageWriteFrame(std::uint8_t page, std::span<const std::uint8_t, 64> bytes);

// The AccessPassword sent bare: its characters as bytes, no prefix, address or check byte.
Bytes accessPasswordFrame(std::string_view password);
// The answer grants access only when it is exactly "OK".
bool passwordGranted(std::span<const std::uint8_t> answer);

// Firmware answer: 10 bytes, byte 9 the CRC-8 of bytes 0..8.
bool firmwareAnswerValid(std::span<const std::uint8_t> answer);
// Byte 7 of the answer when it arrived; validity is the caller's separate test.
std::optional<std::uint8_t> firmwareVersion(std::span<const std::uint8_t> answer);

}  // namespace orv
