// A status pass takes its options (frequency output, filter) from the form in one read, after the
// fill of that pass, so that choices the fill sets already apply.

#include <gtest/gtest.h>

#include "link/poll.h"
#include "poll_harness.h"

namespace orv {
namespace {

struct PassCase {
  const char* name;
  SimFamily simFamily;
  SensorFamily family;
};
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class StatusPass : public ::testing::TestWithParam<PassCase> {};

TEST_P(StatusPass, ReadsTheFormOnce) {
  const PassCase& c = GetParam();
  SensorSimulator sim(simOptions(c.simFamily));
  LinkHarness h;
  h.attach(sim, c.family);
  const int before = h.ui.formReads();

  readStatus(h.link);

  EXPECT_TRUE(h.state.connected);
  EXPECT_EQ(h.ui.formReads() - before, 1);
}

INSTANTIATE_TEST_SUITE_P(Families, StatusPass,
                         ::testing::Values(PassCase{"Addressed", SimFamily::Addressed, SensorFamily::Addressed},
                                           PassCase{"Digital", SimFamily::Digital, SensorFamily::Digital},
                                           PassCase{"Analog", SimFamily::Analog, SensorFamily::Analog}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// The fill ticks frequency output; the level of the very same answer carries the offset, label and
// bar alike, which holds only if the options are read after the fill.
TEST(StatusPassOptions, ReadAfterTheFill) {
  SensorSimulator sim(simOptions(SimFamily::Addressed));
  sim.setLevel(500);
  LinkHarness h;
  h.attach(sim, SensorFamily::Addressed);
  h.state.wideRange = 1;
  h.ops.fillSettingsForm = [](Link& link, std::span<const std::uint8_t>) {
    link.ui.setNumber(Field::frequencyOutput, 1);
  };
  h.state.formFilled = false;

  readStatus(h.link);

  EXPECT_EQ(h.ui.label(Label::level), "800");
  EXPECT_NEAR(h.ui.levelBar(), 500 / 40.95, 1e-9);
}

}  // namespace
}  // namespace orv
