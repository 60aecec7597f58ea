// The four calibration tasks on each family: the frames, the fields taken from page 2, and the
// endings that keep or drop the connection.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "calibration/calibration_tasks.h"
#include "connected_sensor.h"
#include "support/request_frames.h"

namespace orv {
namespace {

using TaskFn = void (*)(Link&);

// Copies one of the fixed request tables, such as kReadPage2, into Bytes so that it compares equal
// with the frames the simulator heard.
Bytes bytesOf(std::span<const std::uint8_t> b) { return Bytes(b.begin(), b.end()); }

// The stored points, the counter and the typed entries are all different, so each assertion shows
// which source a written point came from.
constexpr std::uint32_t kStoredEmpty = 1000, kStoredFull = 50000;
constexpr std::uint32_t kCounter = 0x002710;  // 10000: bytes 10 27 00

// ---- ADDRESSED ----

struct AddressedCase {
  const char* name;
  TaskFn task;
  // Builds the frame the task must send, from the sensor address and the connection's write guard.
  std::function<Bytes(std::uint8_t, const WriteGuard&)> frame;
  std::vector<Banner> banners;
  // The empty and full the simulator must hold after the task.
  SensorSimulator::Calibration after;
  // Counter-based tasks must send a status request before their write frame.
  bool fromCounter;
};
void PrintTo(const AddressedCase& c, std::ostream* os) { *os << c.name; }

class AddressedCalibration : public ConnectedSensor, public ::testing::WithParamInterface<AddressedCase> {};

TEST_P(AddressedCalibration, SendsOneGuardedFrame) {
  const AddressedCase& c = GetParam();
  // The sensor gets address 9, and the expected frames are built with that address.
  SimulatorOptions options = simOptions(SimFamily::Addressed);
  options.address = 9;
  connect(options);
  sim().setCalibration(kStoredEmpty, kStoredFull);
  sim().setCounter(kCounter);
  ui.setText(Field::fullValue, "30000");
  // The blanks around 1234 check that the entry-based task trims its entry. The counter tasks
  // ignore both entries.
  ui.setText(Field::emptyValue, " 1234 ");

  c.task(link);

  // A point from the counter is judged on a fresh status record first.
  std::vector<Bytes> expected{c.frame(9, settings.writeGuard)};
  if (c.fromCounter) expected.insert(expected.begin(), statusRequest(9));
  // Exactly these frames and no others: one guarded write, with a status request before it for the
  // counter tasks.
  EXPECT_EQ(heard(), expected);
  EXPECT_EQ(ui.banners(), c.banners);
  // The point a task does not write keeps its stored value.
  EXPECT_EQ(sim().calibration().empty, c.after.empty);
  EXPECT_EQ(sim().calibration().full, c.after.full);
  expectConnected();
}

// Only FullFromCounter shows PleaseWait before SettingsWritten. The entry cases write 30000 and
// 1234 as typed, and the counter cases write 10000 from the counter.
INSTANTIATE_TEST_SUITE_P(
    Tasks, AddressedCalibration,
    ::testing::Values(AddressedCase{"FullFromCounter",
                                    &fullFromCounter,
                                    fullFromCurrent,
                                    {Banner::PleaseWait, Banner::SettingsWritten, Banner::Stable},
                                    {kStoredEmpty, kCounter},
                                    true},
                      AddressedCase{"EmptyFromCounter",
                                    &emptyFromCounter,
                                    emptyFromCurrent,
                                    {Banner::SettingsWritten, Banner::Stable},
                                    {kCounter, kStoredFull},
                                    true},
                      AddressedCase{"FullFromEntry",
                                    &fullFromEntry,
                                    [](std::uint8_t a, const WriteGuard& g) { return fullToValue(a, g, 30000); },
                                    {Banner::SettingsWritten, Banner::Stable},
                                    {kStoredEmpty, 30000},
                                    false},
                      AddressedCase{"EmptyFromEntry",
                                    &emptyFromEntry,
                                    [](std::uint8_t a, const WriteGuard& g) { return emptyToValue(a, g, 1234); },
                                    {Banner::SettingsWritten, Banner::Stable},
                                    {1234, kStoredFull},
                                    false}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

class AddressedForced : public ConnectedSensor {};

// 30000 is 0x7530, so the four bytes from offset 6 of the single frame carry it most significant
// byte first.
TEST_F(AddressedForced, ValueTravelsBigEndian) {
  connect(SimFamily::Addressed);
  ui.setText(Field::fullValue, "30000");
  fullFromEntry(link);
  ASSERT_EQ(heard().size(), 1u);
  EXPECT_EQ(slice(heard()[0], 6, 4), (Bytes{0x00, 0x00, 0x75, 0x30}));
}

struct EntryCase {
  const char* name;
  const char* entry;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class UnwritableEntry : public ConnectedSensor, public ::testing::WithParamInterface<EntryCase> {};

// The tab refuses these, but the entry may change between queueing and running.
TEST_P(UnwritableEntry, EndsTheConnectionWithNothingSent) {
  // Each entry below is refused while the task runs: "-1", text, and 4294967296, which is 2^32 and
  // one past the largest 32-bit value. In each case nothing is sent and the connection is dropped.
  connect(SimFamily::Addressed);
  ui.setText(Field::fullValue, u8(GetParam().entry));
  fullFromEntry(link);
  EXPECT_TRUE(heard().empty());
  expectDisconnected();
}

INSTANTIATE_TEST_SUITE_P(Entries, UnwritableEntry,
                         ::testing::Values(EntryCase{"Negative", "-1"}, EntryCase{"NotANumber", "abc"},
                                           EntryCase{"Beyond32Bits", "4294967296"}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// ---- paged families ----

class PagedCalibration : public ConnectedSensor {
 protected:
  // The points and the counter are set after connecting, and the log is cleared, so heard() shows
  // only the task's own frames.
  void connectPaged(SimFamily family) {
    connect(family);
    sim().setCalibration(kStoredEmpty, kStoredFull);
    sim().setCounter(kCounter);
    sim().clearLog();
  }
  Bytes page2Now() { return pageWriteFrame(2, sim().page(2)); }  // page bytes at frame offsets
};

class PagedForced : public PagedCalibration, public ::testing::WithParamInterface<SimFamily> {};

// Paged families carry three bytes least significant first: 30000 becomes 30 75 00 at offset 16 of
// the page-3 write, with the stored empty at offset 13.
TEST_P(PagedForced, TypedFullGoesLittleEndianBesideTheStoredEmpty) {
  connectPaged(GetParam());
  ui.setText(Field::fullValue, "30000");

  fullFromEntry(link);

  const Bytes write = page3Write();
  EXPECT_EQ(slice(write, 16, 3), (Bytes{0x30, 0x75, 0x00}));
  EXPECT_EQ(*readLE(write, 13, 3), kStoredEmpty);
  // The simulator's page holds only the data part, so frame offset 16 is found kPageDataAt earlier
  // in it.
  EXPECT_EQ(*readLE(sim().page(3), 16 - kPageDataAt, 3), 30000u);  // what the sensor stored
  EXPECT_TRUE(ui.banners().empty());
  expectConnected();
}

// Both paged families, Digital and Analog, run the same entry-based check.
INSTANTIATE_TEST_SUITE_P(Families, PagedForced, ::testing::Values(SimFamily::Digital, SimFamily::Analog),
                         [](const auto& testParam) { return std::string(simFamilyName(testParam.param)); });

TEST_F(PagedCalibration, DigitalEmptyFromTheCounterKeepsTheRestOfPage2) {
  connectPaged(SimFamily::Digital);
  const Bytes page2 = page2Now();
  // Guards the setup: page 2 shows the counter 10 27 00 at frame offset 55 before the task runs.
  ASSERT_EQ(slice(page2, 55, 3), (Bytes{0x10, 0x27, 0x00}));

  emptyFromCounter(link);

  // The expected write is built from page 2. Its 9 bytes at frame offset 4 come first, then the
  // counter in the empty's place at field offset 9. The 3 bytes at frame offset 16 (the stored
  // full) follow at field offset 12.
  std::array<std::uint8_t, kDigitalConfigLength> fields{};
  std::copy_n(page2.begin() + 4, 9, fields.begin());
  const std::array<std::uint8_t, 3> counter{0x10, 0x27, 0x00};
  std::copy(counter.begin(), counter.end(), fields.begin() + 9);
  std::copy_n(page2.begin() + 16, 3, fields.begin() + 12);
  // The page copy follows, so that the sensor takes the new point at once.
  EXPECT_EQ(heard(), (std::vector<Bytes>{password(), bytesOf(kReadPage2), digitalPage3Write(fields),
                                         bytesOf(kReadPage3), pageWriteFrame(2, sim().page(3))}));
  expectConnected();
}

// Each task copies the other point from page 2, so the second of two tasks in a row must find
// the first one's point there already.
TEST_F(PagedCalibration, DigitalFullThenEmptyKeepsBothNewPoints) {
  // The second task copies the full from page 2, so it must find the counter written there by the
  // first task.
  connectPaged(SimFamily::Digital);
  constexpr std::uint32_t kNewEmpty = 2000;

  fullFromCounter(link);
  ui.setText(Field::emptyValue, QString::number(kNewEmpty));
  emptyFromEntry(link);

  EXPECT_EQ(sim().calibration().full, kCounter);
  EXPECT_EQ(sim().calibration().empty, kNewEmpty);
  // Page 2 holds the new full at data offset 16 - kPageDataAt, the place the next task reads it
  // from.
  EXPECT_EQ(*readLE(sim().page(2), 16 - kPageDataAt, 3), kCounter);
  expectConnected();
}

// The Analog write needs the password again before the page-3 write and twice more before page 1
// is written back. The final command closes the exchange.
TEST_F(PagedCalibration, AnalogFullFromTheCounterAsksForAccessOnceMore) {
  connectPaged(SimFamily::Analog);
  const Bytes page2 = page2Now();

  fullFromCounter(link);

  // The expected page-3 body is built from page 2 with the stored empty and the counter put in as
  // the new full.
  const auto ef = emptyFullBytes(kStoredEmpty, kCounter);
  const Bytes write = analogPage3Write(analogCalibrationBody(page2, ef));
  EXPECT_EQ(heard(), (std::vector<Bytes>{password(), bytesOf(kReadPage2), bytesOf(kReadPage1), password(),
                                         write, password(), password(), pageWriteFrame(1, sim().page(1)),
                                         bytesOf(kFinalCommand)}));
  // The 15 bytes from offset 19 of the write must be the same as in page 2.
  EXPECT_EQ(slice(write, 19, 15), slice(page2, 19, 15));  // output type and limits kept
  // PleaseWait is the only banner; no SettingsWritten or Stable follows it in this task.
  EXPECT_EQ(ui.banners(), std::vector<Banner>{Banner::PleaseWait});  // stays until the counter settles
  EXPECT_EQ(sim().calibration().full, kCounter);
  expectConnected();
}

// A counter on the wrong side of the other point (a tank measured the wrong way round) would
// leave empty at or above full: refused with the reason, nothing written, the connection kept.
struct InvertedCase {
  const char* name;
  SimFamily family;
  // The point to take from the counter and the counter value to set, chosen so that empty would
  // end up at or above full.
  CalibrationPoint point;
  std::uint32_t counter;
};
void PrintTo(const InvertedCase& c, std::ostream* os) { *os << c.name; }

class InvertedFromCounter : public PagedCalibration, public ::testing::WithParamInterface<InvertedCase> {};

TEST_P(InvertedFromCounter, IsRefusedBeforeAnyWrite) {
  const InvertedCase& c = GetParam();
  connectPaged(c.family);
  sim().setCounter(c.counter);
  const Page page3 = sim().page(3);

  const DiagnosticCapture capture;
  // calibrateFromCounter is called directly so that the WriteOutcome it returns can be checked.
  EXPECT_EQ(calibrateFromCounter(link, c.point), WriteOutcome::Inverted);

  // The addressed family hears only the status request. The paged families send no page write at
  // all and page 3 stays byte for byte the same.
  if (c.family == SimFamily::Addressed) {
    EXPECT_EQ(heard(), std::vector<Bytes>{statusRequest(state.sensorAddress)});
  } else {
    EXPECT_TRUE(heardStartingWith({kRequestPrefix, kBroadcast, kCmdPageWrite}).empty());
    EXPECT_EQ(sim().page(3), page3);
  }
  EXPECT_EQ(sim().calibration().empty, kStoredEmpty);
  EXPECT_EQ(sim().calibration().full, kStoredFull);
  // The reason names the reading; the window shows it in the banner's tooltip.
  ASSERT_EQ(capture.lines().size(), 1u);
  // The counter must appear in decimal inside the single diagnostic line.
  EXPECT_NE(capture.lines().front().find(std::to_string(c.counter)), std::string::npos);
  EXPECT_EQ(ui.banners().back(), Banner::Stable);
  // WrongParameter is shown exactly once, and the banners end on Stable.
  EXPECT_EQ(std::ranges::count(ui.banners(), Banner::WrongParameter), 1);
  expectConnected();
}

// Equal values count as inverted: AddressedFullAtEmpty uses the stored empty 1000, and
// DigitalEmptyAtFull uses the stored full 50000. 999 is one below the empty.
INSTANTIATE_TEST_SUITE_P(
    Points, InvertedFromCounter,
    ::testing::Values(InvertedCase{"AddressedFullAtEmpty", SimFamily::Addressed, CalibrationPoint::Full, kStoredEmpty},
                      InvertedCase{"AddressedEmptyAboveFull", SimFamily::Addressed, CalibrationPoint::Empty, 60000},
                      InvertedCase{"DigitalFullBelowEmpty", SimFamily::Digital, CalibrationPoint::Full, 500},
                      InvertedCase{"DigitalEmptyAtFull", SimFamily::Digital, CalibrationPoint::Empty, kStoredFull},
                      InvertedCase{"AnalogFullBelowEmpty", SimFamily::Analog, CalibrationPoint::Full, 999},
                      InvertedCase{"AnalogEmptyAboveFull", SimFamily::Analog, CalibrationPoint::Empty, 70000}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

struct QuietCase {
  const char* name;
  SimFamily family;
  // Applied to the simulator after connecting and before the task, so that the fault hits the
  // task's own exchange.
  void (*fault)(SensorSimulator&);
  TaskFn task;
};
void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class PagedQuietEnd : public PagedCalibration, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(PagedQuietEnd, WritesNothingAndKeepsTheConnection) {
  const QuietCase& c = GetParam();
  connectPaged(c.family);
  ui.setText(Field::fullValue, "30000");
  c.fault(sim());

  c.task(link);

  // No frame starting with the broadcast page-write prefix may have been heard, whatever else was
  // sent.
  EXPECT_TRUE(heardStartingWith({kRequestPrefix, kBroadcast, kCmdPageWrite}).empty());
  EXPECT_EQ(sim().calibration().empty, kStoredEmpty);
  EXPECT_EQ(sim().calibration().full, kStoredFull);
  expectConnected();
}

void wrongPassword(SensorSimulator& s) { s.setPassword("00000000"); }
// Every answer is cut to one byte short of a page read, so page 2 arrives incomplete.
void shortPage2(SensorSimulator& s) { s.cutAnswersTo(kPageRead - 1); }

// Each fault is paired with a different task in each family, so entry-based and counter-based
// tasks both meet a fault.
INSTANTIATE_TEST_SUITE_P(
    Faults, PagedQuietEnd,
    ::testing::Values(QuietCase{"DigitalWrongPassword", SimFamily::Digital, wrongPassword, &fullFromEntry},
                      QuietCase{"DigitalShortPage2", SimFamily::Digital, shortPage2, &emptyFromCounter},
                      QuietCase{"AnalogWrongPassword", SimFamily::Analog, wrongPassword, &fullFromCounter},
                      QuietCase{"AnalogShortPage2", SimFamily::Analog, shortPage2, &fullFromEntry}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

}  // namespace
}  // namespace orv
