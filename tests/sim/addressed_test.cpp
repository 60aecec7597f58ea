// The ADDRESSED sensor over a real pty: answer lengths and check bytes, the effect of every write
// on the next status record, and silence for frames that are not for it.

#include <gtest/gtest.h>

#include <functional>

#include "protocol/crc.h"
#include "protocol/frames.h"
#include "protocol/status_record.h"
#include "sim_on_pty.h"
#include "support/request_frames.h"

namespace orv {
namespace {

// The write guard the default simulator accepts: a write frame that carries any other guard gets
// no answer and stores nothing, as the silence and configured-guard tests below check.
constexpr WriteGuard kGuard{0x5A, 0xA5, 0x3C};
constexpr std::uint8_t kAddr = 1;

// One row of the command table: the request frame, the exact answer length to expect, and whether
// the answer is a framed reply to be checked by prefix, address, echoed command byte and trailing
// check byte.
struct CommandCase {
  const char* name;
  Bytes request;
  std::size_t length;  // 0: no answer
  // False for the probe, whose answer is the bare address byte, and for set address, which is not
  // answered.
  bool checkByte;
};

TEST(AddressedSensor, AnswersEachCommandWithItsLengthAndCheckByte) {
  const CommandCase cases[] = {
      {"probe", addressProbe(), 1, false},
      {"status", statusRequest(kAddr), 25, true},
      {"firmware", firmwareQuery(kAddr), 10, true},
      {"set parameters", setParameters(kAddr, kGuard, 0x84, 0x8F), 6, true},
      {"set address", setAddress(kAddr, kGuard, 7), 0, false},
      {"full from current", fullFromCurrent(kAddr, kGuard), 10, true},
      {"empty from current", emptyFromCurrent(kAddr, kGuard), 9, true},
      {"full to value", fullToValue(kAddr, kGuard, 30000), 15, true},
      {"empty to value", emptyToValue(kAddr, kGuard, 300), 9, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh simulator per case, so that a write in one case (set address to 7) cannot change who
    // answers the next one.
    SimOnPty s(SimFamily::Addressed);
    // When no answer is expected the read waits only kSilence, and the size check then requires
    // that nothing arrived.
    const Bytes answer = s.port.exchange(c.request, c.length ? kAnswerTimeout : kSilence);
    ASSERT_EQ(answer.size(), c.length);
    if (c.checkByte) {
      EXPECT_TRUE(endsWithCheckByte(answer));
      EXPECT_EQ(answer[0], kAnswerPrefix);
      EXPECT_EQ(answer[1], kAddr);
      // Byte 2 of the answer echoes the command byte at the same position in the request.
      EXPECT_EQ(answer[2], c.request[2]);
    }
  }
}

TEST(AddressedSensor, ProbeAnswerIsTheAddress) {
  auto options = optionsFor(SimFamily::Addressed);
  options.address = 0x2A;
  SimOnPty s(options);
  EXPECT_EQ(s.port.exchange(addressProbe()), Bytes{0x2A});
}

TEST(AddressedSensor, StatusRecordLengthFollowsFirmware) {
  struct Case {
    std::uint8_t firmware;
    std::size_t length;
  };
  // Firmware 194 gives a 24-byte record, while 195 and 255 both give 25; the checker is given the
  // firmware so it can hold the record to the matching length.
  for (const Case c : {Case{194, 24}, Case{195, 25}, Case{255, 25}}) {
    SCOPED_TRACE(int{c.firmware});
    auto options = optionsFor(SimFamily::Addressed);
    options.firmware = c.firmware;
    SimOnPty s(options);
    // Values are set on the simulator and must come back through readStatusFields for both record
    // lengths.
    s.sim.setTemperature(21);
    s.sim.setLevel(1234);
    s.sim.setCounter(8306);
    s.sim.setCalibration(17183, 90000);
    s.sim.setModeFilter(0x04, 0x85);

    const Bytes record = s.port.exchange(statusRequest(kAddr));
    ASSERT_EQ(record.size(), c.length);
    EXPECT_EQ(checkStatusRecord(record, c.firmware), RecordCheck::Valid);
    EXPECT_TRUE(statusHeaderMatches(record, kAddr));
    const auto f = readStatusFields(record);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->temperature, 21);
    EXPECT_EQ(f->level, 1234);
    EXPECT_EQ(f->counter, 8306u);
    EXPECT_EQ(f->empty, 17183u);
    EXPECT_EQ(f->full, 90000u);
    EXPECT_EQ(f->mode, 0x04);
    EXPECT_EQ(f->filter, 0x85);

    const Bytes fw = s.port.exchange(firmwareQuery(kAddr));
    EXPECT_TRUE(firmwareAnswerValid(fw));
    EXPECT_EQ(firmwareVersion(fw), c.firmware);
  }
}

TEST(AddressedSensor, SetParametersEchoesTheBytesItStored) {
  SimOnPty s(SimFamily::Addressed);
  const Bytes answer = s.port.exchange(setParameters(kAddr, kGuard, 0x10, 0x80));
  EXPECT_EQ(checkSetParametersAnswer(answer, 0x10, 0x80), SetParametersCheck::Match);
  EXPECT_EQ(s.sim.modeByte(), 0x10);
  EXPECT_EQ(s.sim.filterByte(), 0x80);
}

TEST(AddressedSensor, CalibrationWritesShowInTheNextStatus) {
  struct Case {
    const char* name;
    Bytes request;
    std::uint32_t empty;
    std::uint32_t full;
  };
  // The counter differs from both calibration values, so a write that takes the current reading is
  // told apart from one that leaves a field alone.
  constexpr std::uint32_t kCounter = 33333;
  constexpr std::uint32_t kEmpty = 1000;
  constexpr std::uint32_t kFull = 2000;
  // Each write changes one field only: with counter 33333 and calibration 1000/2000, full from
  // current gives empty 1000 and full 33333.
  const Case cases[] = {
      {"full from current", fullFromCurrent(kAddr, kGuard), kEmpty, kCounter},
      {"empty from current", emptyFromCurrent(kAddr, kGuard), kCounter, kFull},
      {"full to value (big-endian)", fullToValue(kAddr, kGuard, 0x00123456), kEmpty, 0x123456},
      {"empty to value", emptyToValue(kAddr, kGuard, 15999999), 15999999, kFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimOnPty s(SimFamily::Addressed);
    s.sim.setCounter(kCounter);
    s.sim.setCalibration(kEmpty, kFull);
    // The write's own answer is not checked here; only its effect on the next status record is.
    s.port.exchange(c.request);
    const auto f = readStatusFields(s.port.exchange(statusRequest(kAddr)));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->empty, c.empty);
    EXPECT_EQ(f->full, c.full);
  }
}

TEST(AddressedSensor, NewAddressTakesEffectAtOnce) {
  SimOnPty s(SimFamily::Addressed);
  // Set address is not answered, so the frame is written alone and waitForReceived makes sure the
  // simulator has taken it before its address is read.
  ASSERT_TRUE(s.port.write(setAddress(kAddr, kGuard, 9)));
  EXPECT_TRUE(s.sim.waitForReceived(1, kAnswerTimeout));
  EXPECT_EQ(s.sim.address(), 9);
  // The old address is now silent, and both the status request and the probe answer at address 9.
  EXPECT_TRUE(s.port.exchange(statusRequest(kAddr), kSilence).empty());
  const Bytes record = s.port.exchange(statusRequest(9));
  EXPECT_TRUE(statusHeaderMatches(record, 9));
  EXPECT_EQ(s.port.exchange(addressProbe()), Bytes{9});
}

TEST(AddressedSensor, StaysSilentOnFramesNotForIt) {
  // Differs from kGuard only in its last byte.
  constexpr WriteGuard kOtherGuard{0x5A, 0xA5, 0x3D};
  Bytes badCrc = statusRequest(kAddr);
  // Flipping the lowest bit of the last byte breaks the frame's check byte.
  badCrc.back() ^= 0x01;
  const struct {
    const char* name;
    Bytes request;
  } cases[] = {
      {"another address", statusRequest(2)},
      {"wrong check byte", badCrc},
      {"set parameters with a wrong guard", setParameters(kAddr, kOtherGuard, 0x00, 0x00)},
      {"set address with a wrong guard", setAddress(kAddr, kOtherGuard, 5)},
      {"full to value with a wrong guard", fullToValue(kAddr, kOtherGuard, 1)},
      {"page read of the paged protocol", Bytes(kReadPage0.begin(), kReadPage0.end())},
      {"line noise", Bytes{0x00, 0x13, 0x99}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimOnPty s(SimFamily::Addressed);
    const auto before = s.sim.calibration();
    EXPECT_TRUE(s.port.exchange(c.request, kSilence).empty());
    // Nothing was stored, and the next good frame is heard as before (the search's probe).
    EXPECT_EQ(s.sim.modeByte(), 0x80);
    EXPECT_EQ(s.sim.address(), kAddr);
    // Only full is compared because the refused full-to-value frame would change full alone.
    EXPECT_EQ(s.sim.calibration().full, before.full);
    EXPECT_EQ(s.port.exchange(addressProbe()), Bytes{kAddr});
  }
}

TEST(AddressedSensor, ConfiguredWriteGuardIsTheOneChecked) {
  auto options = optionsFor(SimFamily::Addressed);
  options.writeGuard = {0x11, 0x22, 0x33};
  SimOnPty s(options);
  // With the guard configured to other bytes, a frame carrying kGuard is ignored, and the frame
  // carrying the configured guard is answered with 6 bytes and stores mode 0x00.
  EXPECT_TRUE(s.port.exchange(setParameters(kAddr, kGuard, 0x00, 0x00), kSilence).empty());
  EXPECT_EQ(s.port.exchange(setParameters(kAddr, options.writeGuard, 0x00, 0x00)).size(), 6u);
  EXPECT_EQ(s.sim.modeByte(), 0x00);
}

}  // namespace
}  // namespace orv
