// Several ADDRESSED sensors on one pty, and the two-wire adapter that returns every byte: what
// the monitor's side of the line reads.

#include <gtest/gtest.h>

#include "protocol/frames.h"
#include "protocol/status_record.h"
#include "sim_on_pty.h"

namespace orv {
namespace {

// Builds the options for one ADDRESSED sensor at first, plus one more sensor at each address in
// more, all sharing the same pty.
SimulatorOptions lineOf(std::uint8_t first, std::vector<std::uint8_t> more) {
  SimulatorOptions options = optionsFor(SimFamily::Addressed);
  options.address = first;
  options.moreOnLine = std::move(more);
  return options;
}

// Addresses 1, 2 and 7 must each answer the status and firmware queries under their own address.
// No sensor has address 3, so that request goes unanswered.
TEST(SharedLine, EachSensorAnswersItsOwnAddressOnly) {
  SimOnPty line(lineOf(1, {2, 7}));
  for (const std::uint8_t address : {1, 2, 7}) {
    SCOPED_TRACE(static_cast<int>(address));
    const Bytes status = line.port.exchange(statusRequest(address));
    ASSERT_EQ(status.size(), kStatusRead);
    EXPECT_TRUE(statusHeaderMatches(status, address));
    EXPECT_TRUE(firmwareAnswerValid(line.port.exchange(firmwareQuery(address))));
  }
  EXPECT_TRUE(line.port.exchange(statusRequest(3), kSilence).empty());
}

// With sensors 1 and 2 both answering the probe, the two answers come back as one byte that
// matches neither address. The broadcast firmware query likewise collapses into a single byte that
// is not a valid firmware answer.
TEST(SharedLine, ARequestSeveralAnswerCollidesIntoOneMixedByte) {
  SimOnPty line(lineOf(1, {2}));
  const Bytes probe = line.port.exchange(kAddressProbe);
  ASSERT_EQ(probe.size(), 1u);
  EXPECT_NE(probe[0], 1);
  EXPECT_NE(probe[0], 2);
  const Bytes firmware = line.port.exchange(firmwareQuery(kBroadcast));
  EXPECT_EQ(firmware.size(), 1u);
  EXPECT_FALSE(firmwareAnswerValid(firmware));
}

TEST(SharedLine, TwoSensorsAtOneAddressAgreeOnTheFirmwareAndCollideOnTheStatus) {
  SimOnPty line(lineOf(1, {1}));
  // With both sensors at address 1, their identical firmware answers still read as valid. Once
  // line sensor 0 is given a different level, their status answers collide into a single byte.
  line.sim.setLineSensorLevel(0, 3000);
  EXPECT_TRUE(firmwareAnswerValid(line.port.exchange(firmwareQuery(1))));
  EXPECT_EQ(line.port.exchange(statusRequest(1)).size(), 1u);
}

TEST(SharedLine, OneSensorAloneAnswersTheProbeWithItsAddress) {
  SimOnPty line(lineOf(4, {}));
  EXPECT_EQ(line.port.exchange(kAddressProbe), Bytes{4});
}

// Here line sensor 0 is the sensor at address 2. Parameters written to address 2 must change it
// and leave the main sensor's mode byte as it was.
TEST(SharedLine, WritesReachTheAddressedSensorOnly) {
  SimOnPty line(lineOf(1, {2}));
  const WriteGuard guard{0x5A, 0xA5, 0x3C};
  ASSERT_EQ(line.port.exchange(setParameters(2, guard, 0x84, 0x8F)).size(), kSetParametersRead);
  EXPECT_EQ(line.sim.lineSensor(0).mode, 0x84);
  EXPECT_EQ(line.sim.lineSensor(0).filter, 0x8F);
  EXPECT_NE(line.sim.modeByte(), 0x84);
}

struct EchoCase {
  const char* name;
  SimFamily family;
  Bytes request;
  bool answered;
};

// Gives gtest the case name to print for a failing parameter instead of the struct's raw bytes.
void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }

class EchoingAdapter : public ::testing::TestWithParam<EchoCase> {};

// With echo on, every byte sent comes back first. Anything beyond that echo is the sensor's own
// answer, and it must be present exactly when the case says the request is answered.
TEST_P(EchoingAdapter, ReturnsTheRequestBeforeTheAnswer) {
  const EchoCase& c = GetParam();
  SimulatorOptions options = optionsFor(c.family);
  options.echo = true;
  SimOnPty line(options);
  const Bytes heard = line.port.exchange(c.request);
  ASSERT_GE(heard.size(), c.request.size());
  EXPECT_EQ(Bytes(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(c.request.size())), c.request);
  EXPECT_EQ(heard.size() > c.request.size(), c.answered);
}

// Each family is covered, including an ADDRESSED request to another address, whose echo must come
// back with nothing after it. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Families, EchoingAdapter,
    ::testing::Values(EchoCase{"AddressedStatus", SimFamily::Addressed, statusRequest(1), true},
                      EchoCase{"AddressedOtherAddress", SimFamily::Addressed, statusRequest(9), false},
                      EchoCase{"DigitalPage0", SimFamily::Digital, Bytes(kReadPage0.begin(), kReadPage0.end()), true},
                      EchoCase{"AnalogPage2", SimFamily::Analog, Bytes(kReadPage2.begin(), kReadPage2.end()), true},
                      EchoCase{"BootloaderSync", SimFamily::Bootloader, Bytes{0x7F}, true}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

}  // namespace
}  // namespace orv
