// The settings write of a DIGITAL sensor: the page-3 image from the form or the sensor, the new
// line speed only after a confirmed write, and the page copy either way.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "calibration/settings_write.h"
#include "connected_sensor.h"

namespace orv {
namespace {

// The simulator listens at 5, so an address entry the write rejects shows up as 5 at offset 4.
constexpr std::uint8_t kSensorAddress = 5;
constexpr std::uint8_t kStoredInterval = 9;
constexpr std::uint16_t kStoredMin = 200, kStoredMax = 3000;
constexpr std::uint32_t kStoredEmpty = 1000, kStoredFull = 50000;

Bytes bytesOf(std::span<const std::uint8_t> b) { return Bytes(b.begin(), b.end()); }

class DigitalWrite : public ConnectedSensor {
 protected:
  void SetUp() override {
    SimulatorOptions options = simOptions(SimFamily::Digital);
    options.address = kSensorAddress;
    connect(options);
    // Interval at offset 7 (one byte), minimum at 9 and maximum at 11 (two bytes each): the same
    // offsets at which the page-3 write is read back.
    setPageNumber(2, 7, 1, kStoredInterval);
    setPageNumber(2, 9, 2, kStoredMin);
    setPageNumber(2, 11, 2, kStoredMax);
    sim().setCalibration(kStoredEmpty, kStoredFull);
    fillForm();
  }

  std::uint32_t written(std::size_t offset, std::size_t width) {
    return *readLE(page3Write(), offset, width);
  }

  // Every byte the sensor heard or ignored after the write, in order.
  Bytes lineAfterPage3Write() {
    Bytes out;
    // The flag is set only after the bytes are appended, so the page-3 write itself is left out
    // and only what follows it is collected.
    bool after = false;
    for (const LogEntry& e : sim().log()) {
      // Sent entries are the sensor's own answers; only what reached the sensor counts here.
      if (e.dir == Direction::Sent) continue;
      if (after) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
      // The write is told apart by frame length, command byte and page number 3, so page reads and
      // the page-2 copy do not start the collection.
      if (e.bytes.size() == kPageFrameLength && e.bytes[2] == kCmdPageWrite && e.bytes[3] == 3) after = true;
    }
    return out;
  }
};

TEST_F(DigitalWrite, WritesTheFormWithTheStoredCalibrationThenCopiesThePage) {
  ui.setText(Field::address, "17");
  ui.setText(Field::generationMode, u8("Бинарная"));
  ui.setText(Field::generationInterval, "40");
  ui.setText(Field::filterLevel, u8("Отключена"));
  ui.setText(Field::minimum, "10");
  ui.setText(Field::maximum, "2000");

  writeSettings(link);

  const DigitalConfig expected{17, 7, 1, 40, 0, 10, 2000, kStoredEmpty, kStoredFull};
  const Bytes write = digitalPage3Write(digitalConfigBytes(expected));
  const auto frames = heard();
  // Five frames: password, page-2 read, page-3 write, page-3 read, then the copy into page 2 sent
  // with the header 0x31, 0xFF, kCmdPageWrite, 2.
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_EQ(frames[0], password());
  EXPECT_EQ(frames[1], bytesOf(kReadPage2));
  EXPECT_EQ(frames[2], write);
  EXPECT_EQ(frames[3], bytesOf(kReadPage3));
  EXPECT_EQ(slice(frames[4], 0, 4), (Bytes{0x31, 0xFF, kCmdPageWrite, 2}));
  // The copy's data bytes from offset 4 on equal the page-3 write's, so page 3 was read back
  // unchanged and copied as it was written.
  EXPECT_EQ(slice(frames[4], 4, 64), slice(write, 4, 64));
  EXPECT_EQ(sim().address(), 17);  // page 2 holds the new address: the copy arrived
  // The speed entry was left at the default, so the label still shows 19200.
  EXPECT_EQ(ui.label(Label::speed), "19200");
  // A DIGITAL write shows no banner at all, unlike the ANALOG and ADDRESSED writes.
  EXPECT_TRUE(ui.banners().empty());
  expectConnected();
}

struct LimitsCase {
  const char* name;
  const char* min;
  const char* max;
  std::uint16_t writtenMin, writtenMax;
};
void PrintTo(const LimitsCase& c, std::ostream* os) { *os << c.name; }

class DigitalLimits : public DigitalWrite, public ::testing::WithParamInterface<LimitsCase> {};

// Both from the form or both from the sensor, never one of each.
TEST_P(DigitalLimits, ComeAsAPair) {
  const LimitsCase& c = GetParam();
  ui.setText(Field::minimum, c.min);
  ui.setText(Field::maximum, c.max);
  writeSettings(link);
  EXPECT_EQ(written(9, 2), c.writtenMin);
  EXPECT_EQ(written(11, 2), c.writtenMax);
}

// A pair is taken only when both are digits and 0 ≤ minimum < maximum ≤ 4095; equal values, 4096,
// a minimum above the maximum, "-1" and an empty maximum each keep the stored 200 and 3000.
INSTANTIATE_TEST_SUITE_P(
    Entries, DigitalLimits,
    ::testing::Values(LimitsCase{"Equal", "100", "100", kStoredMin, kStoredMax},
                      LimitsCase{"MaximumTooHigh", "0", "4096", kStoredMin, kStoredMax},
                      LimitsCase{"Lowest", "0", "1", 0, 1},
                      LimitsCase{"Highest", "4094", "4095", 4094, 4095},
                      LimitsCase{"MinimumAbove", "300", "200", kStoredMin, kStoredMax},
                      LimitsCase{"MinimumNotDigits", "-1", "200", kStoredMin, kStoredMax},
                      LimitsCase{"MaximumEmpty", "10", "", kStoredMin, kStoredMax}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

struct ByteCase {
  const char* entry;
  std::uint8_t written;
};
void PrintTo(const ByteCase& c, std::ostream* os) { *os << c.entry << " -> 0x" << std::hex << static_cast<int>(c.written) << std::dec; }

class DigitalInterval : public DigitalWrite, public ::testing::WithParamInterface<ByteCase> {};

TEST_P(DigitalInterval, IsKeptWithin1To255) {
  ui.setText(Field::generationInterval, u8(GetParam().entry));
  writeSettings(link);
  EXPECT_EQ(written(7, 1), GetParam().written);
}

// The interval is clamped to 1..255: empty, 0 and non-digits give 1, 300 gives 255, values in
// range pass as typed.
INSTANTIATE_TEST_SUITE_P(Entries, DigitalInterval,
                         ::testing::Values(ByteCase{"", 1}, ByteCase{"0", 1}, ByteCase{"abc", 1},
                                           ByteCase{"300", 255}, ByteCase{"255", 255}, ByteCase{"7", 7}));

class DigitalAddress : public DigitalWrite, public ::testing::WithParamInterface<ByteCase> {};

TEST_P(DigitalAddress, OutsideTheRangeKeepsTheSensors) {
  ui.setText(Field::address, u8(GetParam().entry));
  writeSettings(link);
  EXPECT_EQ(written(4, 1), GetParam().written);
}

// Entries from 1 to 255 are taken; 0, 256 and an empty entry keep the sensor's own 5.
INSTANTIATE_TEST_SUITE_P(Entries, DigitalAddress,
                         ::testing::Values(ByteCase{"0", kSensorAddress}, ByteCase{"256", kSensorAddress},
                                           ByteCase{"", kSensorAddress}, ByteCase{"1", 1},
                                           ByteCase{"255", 255}));

TEST_F(DigitalWrite, ConfirmedSpeedChangeMovesThePort) {
  ui.setNumber(Field::lineSpeed, 38400);

  writeSettings(link);

  // 38400 goes out as the speed code 8 at offset 5.
  EXPECT_EQ(written(5, 1), 8);
  EXPECT_EQ(ui.label(Label::speed), "38400");
  EXPECT_EQ(port.speed(), 38400);
  EXPECT_EQ(sim().speed(), 38400);
  EXPECT_EQ(sim().page(2)[5 - kPageDataAt], 8);  // the copy went through at the new speed
  // The status read after the write gets a whole page back, so the port and the sensor agree on
  // the new speed.
  EXPECT_EQ(statusAnswer().size(), kPageRead);
  expectConnected();
}

// The sensor acknowledges the page-3 write with 3 bytes only.
TEST_F(DigitalWrite, UnconfirmedWriteKeepsTheSpeedAndShowsTheSensorsSettingsAgain) {
  // 0: waiting for the write's page-2 read, 1: its answer going out, 2: cutting the next answer,
  // 3: done. Keyed to a request heard during the write: the connect's own answers may still be
  // logged after the test has them, so a Sent entry alone could be stale. Runs on the serving
  // thread, before the sensor takes in the next frame.
  auto stage = std::make_shared<std::atomic<int>>(0);
  SensorSimulator& s = sim();
  const Bytes readPage2 = bytesOf(kReadPage2);
  // s is captured by reference and stage by shared pointer, so the observer and the test body see
  // the same stage.
  s.setLogObserver([&s, stage, readPage2](const LogEntry& e) {
    if (*stage == 0 && e.dir == Direction::Received && e.bytes == readPage2) {
      *stage = 1;
    } else if (*stage == 1 && e.dir == Direction::Sent) {
      // The cut meets the next answer after the page-2 answer, which is the page-3 write's
      // acknowledgement, so only that answer shrinks to three bytes.
      s.cutAnswersTo(3);
      *stage = 2;
    } else if (*stage == 2 && e.dir == Direction::Sent) {
      // Lifted once that answer has gone, so later answers are whole again.
      s.cutAnswersTo(std::nullopt);
      *stage = 3;
    }
  });
  ui.setNumber(Field::lineSpeed, 38400);
  ui.setText(Field::maximum, "2000");

  writeSettings(link);
  // The observer is removed before the locals it holds by reference go out of scope.
  sim().setLogObserver({});

  EXPECT_EQ(written(5, 1), 8);
  // The short acknowledgement is reported with this diagnostic, and the port keeps its old speed.
  EXPECT_TRUE(diags.contains("ALARM INSTALL PARAMETRS"));
  EXPECT_EQ(port.speed(), kDefaultBaud);
  // Refilled from the page-2 image.
  EXPECT_EQ(ui.number(Field::lineSpeed), kDefaultBaud);
  EXPECT_EQ(ui.label(Label::speed), "19200");
  // The typed 2000 is replaced by the stored 3000 from the page-2 image read again.
  EXPECT_EQ(ui.text(Field::maximum), QString::number(kStoredMax));
  // The copy still asked for page 3 (the sensor, already at the new speed, could not hear it).
  const Bytes after = lineAfterPage3Write();
  // The page-3 read request is found among the bytes the sensor received after the write.
  EXPECT_NE(std::search(after.begin(), after.end(), kReadPage3.begin(), kReadPage3.end()), after.end());
  expectConnected();
}

struct RefusalCase {
  const char* name;
  bool silent;
  const char* password;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class DigitalAccessRefused : public DigitalWrite, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DigitalAccessRefused, SendsNothingMoreAndKeepsTheConnection) {
  sim().setSilent(GetParam().silent);
  // With silent false, the password set here is one the simulator does not take.
  settings.accessPassword = GetParam().password;
  ui.setNumber(Field::lineSpeed, 38400);
  // Snapshot of every speed label shown so far, to prove that the write adds none.
  const auto speedLabels = ui.labelHistory(Label::speed);

  writeSettings(link);

  // Only the password frame goes out, and the link stays connected even though the sensor refused
  // it.
  EXPECT_EQ(heard(), std::vector<Bytes>{password()});
  EXPECT_EQ(ui.labelHistory(Label::speed), speedLabels);
  EXPECT_EQ(port.speed(), kDefaultBaud);
  expectConnected();
}

INSTANTIATE_TEST_SUITE_P(Answers, DigitalAccessRefused,
                         ::testing::Values(RefusalCase{"Nothing", true, "12345678"},
                                           RefusalCase{"WrongPassword", false, "87654321"}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

struct FailureCase {
  const char* name;
  std::function<void(SensorSimulator&)> fault;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class DigitalFailure : public DigitalWrite, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DigitalFailure, EndsTheConnectionBeforePage3IsWritten) {
  GetParam().fault(sim());
  writeSettings(link);
  // No page write of any page reaches the broadcast address.
  EXPECT_TRUE(heardStartingWith({kRequestPrefix, kBroadcast, kCmdPageWrite}).empty());
  expectDisconnected();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DigitalFailure,
    ::testing::Values(FailureCase{"ImageWithoutTheCalibration", [](SensorSimulator& s) { s.cutAnswersTo(18); }},
                      FailureCase{"LineGoneAfterThePassword", [](SensorSimulator& s) { s.dropLineAfter(1); }}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

}  // namespace
}  // namespace orv
