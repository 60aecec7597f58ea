/*
 * Builds the request frames of both protocol families and checks the short access and firmware
 * answers. Every request except the bare password goes through requestFrame. It lays out prefix,
 * address, code and payload, then has appendCheckByte add the CRC-8 of all of it. ADDRESSED writes
 * pass through guardedFrame, which puts the three WriteGuard bytes before the command's own
 * fields, so frame lengths match the kAddressedCommands rows. Rows are found by code through
 * findCode.
 */
#include "protocol/frames.h"

#include <algorithm>

#include "protocol/crc.h"

namespace orv {

namespace {

template <std::size_t N>
std::optional<CommandInfo> findCode(const std::array<CommandInfo, N>& table, std::uint8_t code) {
  // Rows with hasCode false never match, so the address probe cannot be found by its 0x00 and
  // addressedCommand(0x00) gives nullopt.
  const auto it = std::find_if(table.begin(), table.end(),
                               [code](const CommandInfo& c) { return c.hasCode && c.code == code; });
  if (it == table.end()) return std::nullopt;
  return *it;
}

Bytes guardedFrame(std::uint8_t addr, std::uint8_t code, const WriteGuard& guard,
                   std::span<const std::uint8_t> tail) {
  // The guard comes first, then the tail. For setParameters this gives 3 + 2 = 5 payload bytes and
  // a 3 + 5 + 1 = 9 byte frame, as its table row says.
  Bytes payload(guard.begin(), guard.end());
  payload.insert(payload.end(), tail.begin(), tail.end());
  return requestFrame(addr, code, payload);
}

}  // namespace

std::optional<CommandInfo> addressedCommand(std::uint8_t code) {
  return findCode(kAddressedCommands, code);
}

std::optional<CommandInfo> pagedCommand(std::uint8_t code) { return findCode(kPagedCommands, code); }

// The CRC covers the prefix, address and code as well as the payload, so it must be appended after
// everything else is in place.
void appendCheckByte(Bytes& frame) { frame.push_back(crc8Of(frame)); }

Bytes requestFrame(std::uint8_t address, std::uint8_t code, std::span<const std::uint8_t> payload) {
  Bytes frame{kRequestPrefix, address, code};
  // One allocation with the check byte; GCC 12 also misreads insert into a full vector.
  frame.reserve(frame.size() + payload.size() + 1);
  frame.insert(frame.end(), payload.begin(), payload.end());
  appendCheckByte(frame);
  return frame;
}

Bytes statusRequest(std::uint8_t addr) { return requestFrame(addr, kCmdStatus, {}); }

Bytes firmwareQuery(std::uint8_t addr) { return requestFrame(addr, kCmdFirmware, {}); }

Bytes setParameters(std::uint8_t addr, const WriteGuard& guard, std::uint8_t mode,
                    std::uint8_t filter) {
  const std::array<std::uint8_t, 2> tail{mode, filter};
  return guardedFrame(addr, kCmdSetParameters, guard, tail);
}

Bytes setAddress(std::uint8_t addr, const WriteGuard& guard, std::uint8_t newAddr) {
  const std::array<std::uint8_t, 1> tail{newAddr};
  return guardedFrame(addr, kCmdSetAddress, guard, tail);
}

Bytes fullFromCurrent(std::uint8_t addr, const WriteGuard& guard) {
  return guardedFrame(addr, kCmdFullCurrent, guard, {});
}

Bytes emptyFromCurrent(std::uint8_t addr, const WriteGuard& guard) {
  return guardedFrame(addr, kCmdEmptyCurrent, guard, {});
}

Bytes fullToValue(std::uint8_t addr, const WriteGuard& guard, std::uint32_t v) {
  // The four big-endian value bytes follow the guard, giving a 7-byte payload and an 11-byte
  // frame.
  return guardedFrame(addr, kCmdFullValue, guard, toBigEndian32(v));
}

Bytes emptyToValue(std::uint8_t addr, const WriteGuard& guard, std::uint32_t v) {
  return guardedFrame(addr, kCmdEmptyValue, guard, toBigEndian32(v));
}

Bytes pageWriteFrame(std::uint8_t page, std::span<const std::uint8_t, 64> bytes) {
  // The page number leads the 64 data bytes, giving the 65-byte payload of the page-write row. The
  // address is always kBroadcast.
  Bytes payload{page};
  payload.insert(payload.end(), bytes.begin(), bytes.end());
  return requestFrame(kBroadcast, kCmdPageWrite, payload);
}

Bytes accessPasswordFrame(std::string_view password) {
  // There is no length check and no framing; the bytes are the password's characters as they
  // stand.
  return Bytes(password.begin(), password.end());
}

bool passwordGranted(std::span<const std::uint8_t> answer) {
  return answer.size() == 2 && answer[0] == 'O' && answer[1] == 'K';
}

bool firmwareAnswerValid(std::span<const std::uint8_t> answer) {
  // The size test comes first, so first(9) and answer[9] are reached only on a 10-byte answer.
  return answer.size() == kFirmwareRead && crc8Of(answer.first(9)) == answer[9];
}

std::optional<std::uint8_t> firmwareVersion(std::span<const std::uint8_t> answer) {
  // Only the length is tested, so any answer of eight or more bytes yields its byte 7.
  if (answer.size() < 8) return std::nullopt;
  return answer[7];
}

}  // namespace orv
