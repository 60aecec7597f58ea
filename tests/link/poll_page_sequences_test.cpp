// The page sequences the tasks build on: the DIGITAL copy of page 3 into page 2 and the ANALOG
// save, byte for byte against the simulator.

#include <gtest/gtest.h>

#include "link/page_sequences.h"
#include "poll_harness.h"
#include "protocol/frames.h"
#include "protocol/pages.h"
#include "support/request_frames.h"

namespace orv {
namespace {

// Checks two page sequences byte for byte against what the simulator heard. The page-3 copy reads
// page 3 and writes it back as page 2 only when the answer is complete: a wrong check byte still
// leads to a write carrying a freshly checked frame, while a forty-byte answer ends the sequence
// after the read. The ANALOG save writes the page-3 body, sends the access password twice,
// restores page 1 when the earlier page-1 answer was complete, then sends the final command,
// leaving page 1 unchanged and the new calibration points in place.
struct CopyCase {
  const char* name;
  bool wrongCheckByte;
  std::optional<std::size_t> cutTo;
  bool writes;
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class Page3ToPage2CopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(Page3ToPage2CopyTest, WritesAFreshlyCheckedCopyOfACompletePage3Only) {
  const CopyCase& c = GetParam();
  SensorSimulator sim(simOptions(SimFamily::Digital));
  LinkHarness h;
  h.attach(sim, SensorFamily::Digital);
  sim.setWrongCheckByte(c.wrongCheckByte);
  sim.cutAnswersTo(c.cutTo);

  copyPage3ToPage2(h.link);

  // The frame is built from the simulator's own page 3 with a fresh check byte, so a write echoing
  // the wrong check byte would not match.
  const Bytes copy = pageWriteFrame(2, sim.page(3));
  EXPECT_EQ(heardBytes(sim), c.writes ? joined({kReadPage3, copy}) : joined({kReadPage3}));
}

INSTANTIATE_TEST_SUITE_P(Page3Answers, Page3ToPage2CopyTest,
                         ::testing::Values(CopyCase{"WrongCheckByte", true, std::nullopt, true},
                                           CopyCase{"FortyBytes", false, 40, false}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

class AnalogSaveTest : public ::testing::TestWithParam<bool> {};

TEST_P(AnalogSaveTest, WritesPage3RestoresACompletePage1AndSaves) {
  const bool completePage1 = GetParam();
  SensorSimulator sim(simOptions(SimFamily::Analog));
  LinkHarness h;
  h.attach(sim, SensorFamily::Analog);
  const Page page1Before = sim.page(1);

  // The page-1 read is part of the heard bytes, so the expected sequence begins with kReadPage1.
  Bytes page1 = exchange(h.link, kReadPage1, kPageRead);
  ASSERT_EQ(page1.size(), kPageFrameLength);
  // Forty bytes is short of a full page frame, so no restore frame is expected.
  if (!completePage1) page1.resize(40);
  const AnalogBody body =
      analogSettingsBody(30, emptyFullBytes(1500, 3500), 10, 0, 4095, 30, 2000);

  saveAnalogPages(h.link, body, page1);

  const Bytes password = accessPasswordFrame(h.settings.accessPassword);
  Bytes expected = joined({kReadPage1, analogPage3Write(body), password, password});
  if (completePage1) {
    const Bytes restore = *analogRestoreFrame(page1);
    expected.insert(expected.end(), restore.begin(), restore.end());
  }
  expected.insert(expected.end(), kFinalCommand.begin(), kFinalCommand.end());
  EXPECT_EQ(heardBytes(sim), expected);

  // Whether or not the restore is sent, page 1 ends the save as it began.
  EXPECT_EQ(sim.page(1), page1Before);
  EXPECT_EQ(sim.calibration().empty, 1500u);
  EXPECT_EQ(sim.calibration().full, 3500u);
}

INSTANTIATE_TEST_SUITE_P(Page1Answers, AnalogSaveTest, ::testing::Bool(),
                         [](const auto& testParam) { return testParam.param ? "Complete" : "Short"; });

}  // namespace
}  // namespace orv
