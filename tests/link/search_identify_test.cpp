// A search over the simulator for each family: what goes on the wire, what the window shows, and
// the first status read of the poll loop after it.

#include <gtest/gtest.h>

#include "link/diagnostics.h"
#include "link/poll.h"
#include "link/search.h"
#include "poll_harness.h"
#include "protocol/frames.h"
#include "protocol/pages.h"

namespace orv {
namespace {

// Remembers how much the sensor had heard when the layout switched.
class LayoutOrderDisplay : public RecordingDisplay {
 public:
  const SensorSimulator* sim = nullptr;
  std::size_t heardAtLayout = 0;
  void applyFamilyLayout(SensorFamily family) override {
    if (sim) heardAtLayout = heardBytes(*sim).size();
    RecordingDisplay::applyFamilyLayout(family);
  }
};

struct FamilyCase {
  const char* name;
  SimFamily simFamily;
  int firmware;
  SensorFamily family;
  std::vector<Banner> bannersAtConnect;  // paged sensors show the first status read's jump first
  bool echo = false;                      // behind a two-wire adapter that returns every byte
};
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }

class SearchConnects : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(SearchConnects, IdentifiesDeclaresAndShowsTheFirstReadings) {
  const FamilyCase& c = GetParam();
  SimulatorOptions options = simOptions(c.simFamily);
  options.firmware = static_cast<std::uint8_t>(c.firmware);
  options.echo = c.echo;
  SensorSimulator sim(options);
  sim.setTemperature(23);
  sim.setLevel(2047);
  sim.setCounter(50000);
  if (c.family == SensorFamily::Analog) sim.setCalibration(40000, 60000);
  const Page page3Before = sim.page(3);

  auto display = std::make_unique<LayoutOrderDisplay>();
  display->sim = &sim;
  LayoutOrderDisplay& shown = *display;
  LinkHarness h(std::move(display));
  h.usePorts({sim.portPath()});
  DiagnosticCapture diagnostics;
  int fills = 0;
  h.ops.fillSettingsForm = [&](Link&, std::span<const std::uint8_t>) { ++fills; };

  findSensor(h.link);

  ASSERT_TRUE(h.state.connected);
  EXPECT_EQ(h.state.family, c.family);
  EXPECT_EQ(h.ui.banners(), c.bannersAtConnect);
  EXPECT_EQ(h.ui.findLooks(), std::vector{FindLook::Busy});
  EXPECT_EQ(h.ui.layouts(), std::vector{c.family});
  EXPECT_EQ(h.ui.label(Label::port), QString::fromStdString(sim.portPath()));
  // A paged sensor's first status read is complete and fills the form; an ADDRESSED sensor's
  // is not evaluated, so the poll loop fills it.
  const bool paged = c.family != SensorFamily::Addressed;
  EXPECT_EQ(fills, paged ? 1 : 0);
  EXPECT_EQ(h.state.formFilled, paged);

  switch (c.family) {
    case SensorFamily::Addressed:
      EXPECT_EQ(heardBytes(sim), joined({kReadPage0, kAddressProbe, statusRequest(1), firmwareQuery(1)}));
      EXPECT_EQ(h.state.sensorAddress, 1);
      EXPECT_EQ(h.state.firmware, c.firmware);
      EXPECT_EQ(shown.heardAtLayout, kReadPage0.size() + kAddressProbe.size());
      EXPECT_FALSE(h.ui.hasLabel(Label::counter)) << "the search's status answer is not evaluated";
      break;
    case SensorFamily::Digital: {
      // The copy of page 3 into page 2 comes before the layout switch.
      const Bytes copy = pageWriteFrame(2, page3Before);
      const Bytes identification = joined({kReadPage0, kReadPage3, copy});
      EXPECT_EQ(heardBytes(sim), joined({identification, kDataReadRequest, kReadPage2}));
      EXPECT_EQ(shown.heardAtLayout, identification.size());
      break;
    }
    case SensorFamily::Analog:
      EXPECT_EQ(heardBytes(sim), joined({kReadPage0, kReadPage2}));
      EXPECT_EQ(shown.heardAtLayout, kReadPage0.size());
      break;
    case SensorFamily::None:
      break;
  }

  // The poll loop's first status read.
  readStatus(h.link);
  EXPECT_TRUE(h.state.connected);
  EXPECT_EQ(fills, 1);
  EXPECT_TRUE(h.state.formFilled);
  EXPECT_EQ(h.ui.label(Label::counter), "50000");
  if (c.family == SensorFamily::Analog) {
    EXPECT_EQ(h.ui.label(Label::level), "50%");
    EXPECT_EQ(h.state.level, 50);
    EXPECT_DOUBLE_EQ(h.ui.levelBar(), 50);
  } else {
    EXPECT_EQ(h.ui.label(Label::temperature), "23");
    EXPECT_EQ(h.ui.label(Label::level), "2047");
    EXPECT_EQ(h.state.level, 2047);
    // ADDRESSED: 2047 / 40.95; DIGITAL: percent of the range 0..4095, rounded.
    EXPECT_NEAR(h.ui.levelBar(), c.family == SensorFamily::Addressed ? 49.9878 : 50, 1e-3);
  }
  if (c.firmware < kLongRecordFirmware) {
    EXPECT_TRUE(diagnostics.contains("status answer: 24 bytes"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Families, SearchConnects,
    ::testing::Values(
        FamilyCase{"Addressed195", SimFamily::Addressed, 195, SensorFamily::Addressed, {Banner::Connected}},
        FamilyCase{"Addressed194", SimFamily::Addressed, 194, SensorFamily::Addressed, {Banner::Connected}},
        FamilyCase{"Digital", SimFamily::Digital, 195, SensorFamily::Digital, {Banner::Stabilising, Banner::Connected}},
        FamilyCase{"Analog", SimFamily::Analog, 195, SensorFamily::Analog, {Banner::Stabilising, Banner::Connected}},
        // The port takes the echo off: the same exchanges, the same readings.
        FamilyCase{"Addressed195Echo", SimFamily::Addressed, 195, SensorFamily::Addressed, {Banner::Connected}, true},
        FamilyCase{"Addressed194Echo", SimFamily::Addressed, 194, SensorFamily::Addressed, {Banner::Connected}, true},
        FamilyCase{"DigitalEcho", SimFamily::Digital, 195, SensorFamily::Digital,
                   {Banner::Stabilising, Banner::Connected}, true},
        FamilyCase{"AnalogEcho", SimFamily::Analog, 195, SensorFamily::Analog,
                   {Banner::Stabilising, Banner::Connected}, true}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

}  // namespace
}  // namespace orv
