// Request frames against the command tables of both protocols.

#include <gtest/gtest.h>

#include <functional>

#include "frame_fixtures.h"
#include "protocol/crc.h"
#include "protocol/frames.h"
#include "support/request_frames.h"

namespace orv {
namespace {

using test::ascii;
using test::sealed;

// Any three bytes serve; the tests only check that they follow the command code, in this order.
constexpr WriteGuard kGuard{0x5A, 0xA5, 0x3C};

// The table must hold these seven frames in this order, each ending in the CRC-8 of the bytes
// before it.
TEST(FixedRequests, TableHoldsTheLiteralFramesWithCorrectCheckBytes) {
  struct Expected {
    std::string_view name;
    Bytes bytes;
  };
  const Expected expected[] = {
      {"address probe", {0x31, 0xFF, 0xDC}},
      {"read page 0", {0x31, 0xFF, 0x23, 0x00, 0x81}},
      {"read page 1", {0x31, 0xFF, 0x23, 0x01, 0xDF}},
      {"read page 2", {0x31, 0xFF, 0x23, 0x02, 0x3D}},
      {"read page 3", {0x31, 0xFF, 0x23, 0x03, 0x63}},
      {"data read", {0x31, 0xFF, 0x06, 0x29}},
      {"final command", {0x31, 0xFF, 0xFF, 0xC1}},
  };
  ASSERT_EQ(std::size(expected), kFixedRequests.size());
  for (std::size_t i = 0; i < kFixedRequests.size(); ++i) {
    const auto& row = kFixedRequests[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.name, expected[i].name);
    EXPECT_EQ(Bytes(row.bytes.begin(), row.bytes.end()), expected[i].bytes);
    EXPECT_EQ(crc8OfFirst(row.bytes, row.bytes.size() - 1), row.bytes.back());
  }
}

// Builders return fresh Bytes while the table holds fixed spans, and each pair must match byte for
// byte.
TEST(FixedRequests, BuildersGiveTheTableFrames) {
  const std::pair<std::span<const std::uint8_t>, Bytes> cases[] = {
      {kAddressProbe, addressProbe()},       {kReadPage0, pageReadRequest(0)},
      {kReadPage1, pageReadRequest(1)},      {kReadPage2, pageReadRequest(2)},
      {kReadPage3, pageReadRequest(3)},      {kDataReadRequest, dataReadRequest()},
      {kFinalCommand, finalCommand()},
  };
  for (const auto& [fixed, built] : cases) {
    EXPECT_EQ(Bytes(fixed.begin(), fixed.end()), built);
  }
}

TEST(AddressedRequests, StatusAndFirmwareQueryOfAddressOne) {
  EXPECT_EQ(statusRequest(1), (Bytes{0x31, 0x01, 0xF0, 0xC5}));
  EXPECT_EQ(firmwareQuery(1), (Bytes{0x31, 0x01, 0xFC, 0x66}));
}

struct BuiltFrame {
  const char* name;
  bool paged;
  std::uint8_t code;
  Bytes frame;
  std::uint8_t address;
};

// Every frame is prefix, address, code, payload and CRC-8, so its length is 4 plus the row's
// payload length. Addressed builders carry the given address 7, and paged ones the broadcast
// address. A zero CRC-8 over the whole frame shows the last byte closes it.
TEST(CommandTables, EveryBuilderMatchesItsRow) {
  const std::array<std::uint8_t, 64> page{};
  const BuiltFrame cases[] = {
      {"status", false, kCmdStatus, statusRequest(7), 7},
      {"firmware", false, kCmdFirmware, firmwareQuery(7), 7},
      {"set parameters", false, kCmdSetParameters, setParameters(7, kGuard, 0x80, 0x0F), 7},
      {"set address", false, kCmdSetAddress, setAddress(7, kGuard, 9), 7},
      {"full from current", false, kCmdFullCurrent, fullFromCurrent(7, kGuard), 7},
      {"empty from current", false, kCmdEmptyCurrent, emptyFromCurrent(7, kGuard), 7},
      {"full to value", false, kCmdFullValue, fullToValue(7, kGuard, 4000), 7},
      {"empty to value", false, kCmdEmptyValue, emptyToValue(7, kGuard, 10), 7},
      {"page read", true, kCmdPageRead, pageReadRequest(2), kBroadcast},
      {"page write", true, kCmdPageWrite, pageWriteFrame(3, page), kBroadcast},
      {"data read", true, kCmdDataRead, dataReadRequest(), kBroadcast},
      {"final", true, kCmdFinal, finalCommand(), kBroadcast},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto row = c.paged ? pagedCommand(c.code) : addressedCommand(c.code);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->frameLength, c.frame.size());
    EXPECT_EQ(row->frameLength, 4 + row->payloadLength);
    ASSERT_GE(c.frame.size(), 4u);
    EXPECT_EQ(c.frame[0], kRequestPrefix);
    EXPECT_EQ(c.frame[1], c.address);
    EXPECT_EQ(c.frame[2], c.code);
    EXPECT_EQ(crc8Of(c.frame), 0x00) << "last byte is not the CRC-8 of the frame";
  }
}

TEST(CommandTables, ProbeRowAndReadLengths) {
  // The first addressed row is the probe: no command code, the 3-byte probe frame, and one byte
  // read back.
  const CommandInfo& probe = kAddressedCommands.front();
  EXPECT_FALSE(probe.hasCode);
  EXPECT_EQ(probe.frameLength, addressProbe().size());
  EXPECT_EQ(probe.bytesRead, 1u);

  struct ReadCase {
    bool paged;
    std::uint8_t code;
    std::size_t bytesRead;
  };
  // Each row says how many answer bytes its command expects. The paged read's 69 matches the
  // length of a pageAnswer from the fixtures.
  const ReadCase cases[] = {
      {false, 0xF0, 25}, {false, 0xFC, 10}, {false, 0xF2, 6}, {false, 0xFB, 0},
      {false, 0xF5, 10}, {false, 0xFA, 9},  {false, 0xEC, 15}, {false, 0xED, 9},
      {true, 0x23, 69},  {true, 0x22, 5},   {true, 0x06, 9},  {true, 0xFF, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.code});
    const auto row = c.paged ? pagedCommand(c.code) : addressedCommand(c.code);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->bytesRead, c.bytesRead);
  }
  // Page write has a longBytesRead of 68 besides its bytesRead of 5. Lookups never cross tables,
  // so a paged code is unknown as addressed and the reverse.
  EXPECT_EQ(pagedCommand(kCmdPageWrite)->longBytesRead, 68u);
  EXPECT_FALSE(addressedCommand(kCmdPageRead).has_value());
  EXPECT_FALSE(pagedCommand(kCmdStatus).has_value());
}

// The guard comes right after the code, then the payload: two bytes for parameters, one for the
// address, none for the calibrations from current.
TEST(AddressedRequests, WriteGuardAndPayloadFollowTheCode) {
  const Bytes params = setParameters(3, kGuard, 0x84, 0x8A);
  EXPECT_EQ(params, sealed({0x31, 0x03, 0xF2, 0x5A, 0xA5, 0x3C, 0x84, 0x8A}));

  EXPECT_EQ(setAddress(3, kGuard, 200), sealed({0x31, 0x03, 0xFB, 0x5A, 0xA5, 0x3C, 200}));
  EXPECT_EQ(fullFromCurrent(3, kGuard), sealed({0x31, 0x03, 0xF5, 0x5A, 0xA5, 0x3C}));
  EXPECT_EQ(emptyFromCurrent(3, kGuard), sealed({0x31, 0x03, 0xFA, 0x5A, 0xA5, 0x3C}));
}

// Unlike writeLE, the value goes most significant first: 17183 = 0x431F becomes 00 00 43 1F.
TEST(AddressedRequests, CalibrationValueIsBigEndian) {
  EXPECT_EQ(fullToValue(1, kGuard, 0x01020304),
            sealed({0x31, 0x01, 0xEC, 0x5A, 0xA5, 0x3C, 0x01, 0x02, 0x03, 0x04}));
  EXPECT_EQ(emptyToValue(1, kGuard, 17183),
            sealed({0x31, 0x01, 0xED, 0x5A, 0xA5, 0x3C, 0x00, 0x00, 0x43, 0x1F}));
}

// 69 bytes: four header bytes with the page number at index 3, the 64 page bytes from index 4, and
// at index 68 the CRC-8 of the first 68.
TEST(PagedRequests, PageWriteCarriesPageNumberAndAllBytes) {
  std::array<std::uint8_t, 64> page{};
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>(0xC0 + i);
  const Bytes frame = pageWriteFrame(3, page);
  ASSERT_EQ(frame.size(), 69u);
  EXPECT_EQ(frame[3], 3);
  EXPECT_TRUE(std::equal(page.begin(), page.end(), frame.begin() + 4));
  EXPECT_EQ(frame[68], crc8OfFirst(frame, 68));
}

// The password goes out as bare characters with no prefix or check byte. Only the exact two bytes
// "OK" grant access, so case, length and extra bytes all matter.
TEST(AccessPassword, SentBareAndGrantedOnlyByOk) {
  EXPECT_EQ(accessPasswordFrame("12345678"), ascii("12345678"));

  const std::pair<Bytes, bool> answers[] = {
      {ascii("OK"), true}, {ascii("ok"), false}, {ascii("O"), false},
      {{}, false},         {ascii("OKK"), false}, {ascii("NO"), false},
  };
  for (const auto& [answer, granted] : answers) {
    EXPECT_EQ(passwordGranted(answer), granted) << std::string(answer.begin(), answer.end());
  }
}

// A valid answer is ten bytes ending in its CRC-8. The version comes from index 7 whether or not
// the check holds, so a bad check byte or nine bytes still give 195. Seven bytes have no index 7.
TEST(FirmwareAnswer, CheckByteAndVersion) {
  const Bytes valid = sealed({0x3E, 0x01, 0xFC, 0, 0, 0, 0, 195, 0});
  Bytes wrongCheck = valid;
  // Flipping the low bit of the check byte at index 9 spoils only the CRC.
  wrongCheck[9] ^= 0x01;
  const Bytes shortAnswer(valid.begin(), valid.begin() + 9);

  struct Case {
    const char* name;
    Bytes answer;
    bool valid;
    std::optional<std::uint8_t> version;
  };
  const Case cases[] = {
      {"valid", valid, true, 195},
      {"wrong check byte", wrongCheck, false, 195},
      {"nine bytes", shortAnswer, false, 195},
      {"seven bytes", Bytes(valid.begin(), valid.begin() + 7), false, std::nullopt},
      {"nothing", {}, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(firmwareAnswerValid(c.answer), c.valid);
    EXPECT_EQ(firmwareVersion(c.answer), c.version);
  }
}

}  // namespace
}  // namespace orv
