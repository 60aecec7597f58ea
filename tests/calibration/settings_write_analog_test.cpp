// The settings write of an ANALOG sensor: output type and limits from the form or the sensor,
// then the save sequence.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calibration/settings_write.h"
#include "connected_sensor.h"
#include "support/request_frames.h"

namespace orv {
namespace {

constexpr std::uint16_t kStoredMinA = 205, kStoredMaxA = 4000;  // shown as 1.0 and 19.5
constexpr std::uint16_t kStoredMinF = 50, kStoredMaxF = 1500;
constexpr std::uint32_t kStoredEmpty = 1000, kStoredFull = 50000;

Bytes bytesOf(std::span<const std::uint8_t> b) { return Bytes(b.begin(), b.end()); }

class AnalogWrite : public ConnectedSensor {
 protected:
  void SetUp() override {
    connect(SimFamily::Analog);
    // Seeds page 2 at frame offsets 20, 22, 28 and 30, the same offsets at which the page-3 write
    // is read back, so a value that was kept shows up unchanged.
    setPageNumber(2, 20, 2, kStoredMinA);
    setPageNumber(2, 22, 2, kStoredMaxA);
    setPageNumber(2, 28, 2, kStoredMinF);
    setPageNumber(2, 30, 2, kStoredMaxF);
    sim().setCalibration(kStoredEmpty, kStoredFull);
    fillForm();
  }

  // Reads a little-endian field of the page-3 write the sensor heard, by frame offset and width in
  // bytes.
  std::uint32_t written(std::size_t offset, std::size_t width) {
    return *readLE(page3Write(), offset, width);
  }
};

TEST_F(AnalogWrite, UnchangedFormWritesTheStoredLimitsBack) {
  // The fill shows 4000 counts as 19.5; sending that text back would give 19.5 × 204.75 ≈ 3993, so
  // the write must send the stored 4000 instead.
  ASSERT_EQ(ui.text(Field::maximum), "19.5");

  writeSettings(link);

  const auto ef = emptyFullBytes(kStoredEmpty, kStoredFull);
  const Bytes write = analogPage3Write(
      analogSettingsBody(20, ef, 10, kStoredMinA, kStoredMaxA, kStoredMinF, kStoredMaxF));
  const Bytes restore = pageWriteFrame(1, sim().page(1));  // page 1 back as it was read
  // The whole save in order: page 2 and page 1 read, password, page-3 write, two more passwords,
  // page 1 written back exactly as read, then the final command.
  EXPECT_EQ(heard(), (std::vector<Bytes>{bytesOf(kReadPage2), bytesOf(kReadPage1), password(), write,
                                         password(), password(), restore, bytesOf(kFinalCommand)}));
  EXPECT_EQ(ui.banners(), (std::vector<Banner>{Banner::SettingsWritten, Banner::Stable}));
  // Page arrays start at the data, so frame offset 19 is index 19 - kPageDataAt; 10 is the type
  // byte every analog-output write here sends.
  EXPECT_EQ(sim().page(2)[19 - kPageDataAt], 10);  // the sensor took the image
  expectConnected();
}

TEST_F(AnalogWrite, WholeAnalogValuesBecomeCounts) {
  ui.setText(Field::maximum, "12");
  ui.setText(Field::minimum, "3");
  writeSettings(link);
  // Whole values become value × 4095 / 20 rounded: 3 × 204.75 = 614.25 gives 614, and 12 × 204.75
  // = 2457; the frequency limits at 28 and 30 stay as stored.
  EXPECT_EQ(written(19, 1), 10);
  EXPECT_EQ(written(20, 2), 614);
  EXPECT_EQ(written(22, 2), 2457);
  EXPECT_EQ(written(28, 2), kStoredMinF);
  EXPECT_EQ(written(30, 2), kStoredMaxF);
}

struct FrequencyCase {
  const char* name;
  int pullUp;
  const char* max;
  const char* min;
  std::uint8_t outputType;
  std::uint16_t minF, maxF;
};
void PrintTo(const FrequencyCase& c, std::ostream* os) { *os << c.name; }

class AnalogFrequency : public AnalogWrite, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(AnalogFrequency, LimitsFromTheFormOrAllFromTheSensor) {
  const FrequencyCase& c = GetParam();
  ui.setText(Field::outputType, u8("Частотный"));
  ui.setNumber(Field::pullUp, c.pullUp);
  ui.setText(Field::maximum, c.max);
  ui.setText(Field::minimum, c.min);

  writeSettings(link);

  // The type byte is 20 without pull-up and 21 with it, and a frequency write leaves the analog
  // limits at 20 and 22 as stored.
  EXPECT_EQ(written(19, 1), c.outputType);
  EXPECT_EQ(written(28, 2), c.minF);
  EXPECT_EQ(written(30, 2), c.maxF);
  EXPECT_EQ(written(20, 2), kStoredMinA);
  EXPECT_EQ(written(22, 2), kStoredMaxA);
}

// 30 to 2000 is taken as typed; a maximum above 2000, or a minimum not below the maximum, makes
// both frequency limits come from the sensor.
INSTANTIATE_TEST_SUITE_P(
    Entries, AnalogFrequency,
    ::testing::Values(FrequencyCase{"Widest", 0, "2000", "30", 20, 30, 2000},
                      FrequencyCase{"WidestPullUp", 1, "2000", "30", 21, 30, 2000},
                      FrequencyCase{"MaximumTooHigh", 1, "2001", "30", 21, kStoredMinF, kStoredMaxF},
                      FrequencyCase{"MinimumNotBelow", 0, "500", "500", 20, kStoredMinF, kStoredMaxF}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// A short page-2 image serves as long as it holds every field the form does not give.
struct ShortImageCase {
  const char* name;
  std::size_t imageLength;
  const char* type;
  const char* max;
  const char* min;
  bool written;
  std::uint16_t minA = kStoredMinA, maxA = kStoredMaxA;
};
void PrintTo(const ShortImageCase& c, std::ostream* os) { *os << c.name; }

class AnalogShortImage : public AnalogWrite, public ::testing::WithParamInterface<ShortImageCase> {};

TEST_P(AnalogShortImage, WritesOnlyWhenTheImageHoldsWhatItMustGive) {
  const ShortImageCase& c = GetParam();
  ui.setText(Field::outputType, u8(c.type));
  ui.setNumber(Field::pullUp, 1);
  ui.setText(Field::maximum, c.max);
  ui.setText(Field::minimum, c.min);
  SimFaults faults;
  // Every answer, the page-2 image among them, is cut to imageLength bytes.
  faults.cutAnswersTo = c.imageLength;
  sim().setFaults(faults);

  writeSettings(link);

  // Counts broadcast writes of page 3; when the image is too short there is none and the
  // connection ends.
  const auto writes = heardStartingWith({kRequestPrefix, kBroadcast, kCmdPageWrite, 3});
  ASSERT_EQ(writes.size(), c.written ? 1u : 0u);
  if (!c.written) {
    expectDisconnected();
    return;
  }
  expectConnected();
  // Empty and full, three bytes each at offsets 13 and 16, always come from the image.
  EXPECT_EQ(written(13, 3), kStoredEmpty);
  EXPECT_EQ(written(16, 3), kStoredFull);
  EXPECT_EQ(written(20, 2), c.minA);
  EXPECT_EQ(written(22, 2), c.maxA);
}

// Offsets count from 0, so a field ending at offset 23 needs an image of 24 bytes; 23 is one byte
// short and nothing is written.
INSTANTIATE_TEST_SUITE_P(
    Lengths, AnalogShortImage,
    ::testing::Values(
        // Frequency limits from the form: the analog ones end at offset 23.
        ShortImageCase{"FrequencyFromFormImage24", 24, "Частотный", "2000", "30", true},
        ShortImageCase{"FrequencyFromFormImage23", 23, "Частотный", "2000", "30", false},
        // Frequency limits from the image: they end at offset 31.
        ShortImageCase{"FrequencyFromImage31", 31, "Частотный", "2001", "30", false},
        ShortImageCase{"FrequencyFromImage32", 32, "Частотный", "2001", "30", true},
        // The analog output always takes the frequency limits from the image.
        ShortImageCase{"AnalogFromFormImage31", 31, "Аналоговый", "12", "3", false},
        ShortImageCase{"AnalogFromFormImage32", 32, "Аналоговый", "12", "3", true, 614, 2457}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(AnalogWrite, SilentSensorFailsBeforePage3) {
  sim().setSilent(true);

  writeSettings(link);

  // The password goes unanswered, so nothing after it is sent and the connection ends, unlike the
  // refused DIGITAL password.
  EXPECT_EQ(heard(), (std::vector<Bytes>{bytesOf(kReadPage2), bytesOf(kReadPage1), password()}));
  expectDisconnected();
}

}  // namespace
}  // namespace orv
