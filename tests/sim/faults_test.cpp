// Faults on demand, as the monitor meets them on the line: silence, cut answers, spoiled check
// bytes, a line that goes away, and a line set to the wrong speed.

#include <gtest/gtest.h>

#include <functional>

#include "protocol/frames.h"
#include "protocol/pages.h"
#include "protocol/status_record.h"
#include "sim_on_pty.h"
#include "support/request_frames.h"

namespace orv {
namespace {

// For each case the test sets one fault, sends one request and checks the raw answer. It then
// clears the fault, and the same request must again get an answer ending in a good check byte.
TEST(SimFaults, ShapeTheAnswers) {
  struct Case {
    const char* name;
    SimFamily family;
    std::function<void(SensorSimulator&)> fault;
    Bytes request;
    std::function<void(const Bytes&)> expect;
  };
  const Case cases[] = {
      {"silence", SimFamily::Addressed, [](SensorSimulator& s) { s.setSilent(true); }, statusRequest(1),
       [](const Bytes& a) { EXPECT_TRUE(a.empty()); }},
      {"status cut to 10 bytes", SimFamily::Addressed, [](SensorSimulator& s) { s.cutAnswersTo(10); },
       statusRequest(1), [](const Bytes& a) { EXPECT_EQ(a.size(), 10u); }},
      {"status with a wrong check byte", SimFamily::Addressed, [](SensorSimulator& s) { s.setWrongCheckByte(true); },
       statusRequest(1),
       [](const Bytes& a) {
         // The size is asserted first so that the check-byte test reads a whole record. Inside the
         // lambda, a failed ASSERT returns from the lambda only, so the loop still goes on to the
         // next case.
         ASSERT_EQ(a.size(), 25u);
         EXPECT_EQ(checkStatusRecord(a, 195), RecordCheck::WrongCheckByte);
         EXPECT_TRUE(statusHeaderMatches(a, 1)) << "only the check byte is spoiled";
       }},
      {"probe keeps its address under a wrong check byte", SimFamily::Addressed,
       [](SensorSimulator& s) { s.setWrongCheckByte(true); }, addressProbe(),
       [](const Bytes& a) { EXPECT_EQ(a, Bytes{1}); }},
      {"page answer cut to 40 bytes", SimFamily::Digital, [](SensorSimulator& s) { s.cutAnswersTo(40); },
       pageReadRequest(3), [](const Bytes& a) { EXPECT_EQ(a.size(), 40u); }},
      {"data answer with a wrong check byte", SimFamily::Digital, [](SensorSimulator& s) { s.setWrongCheckByte(true); },
       dataReadRequest(), [](const Bytes& a) {
         EXPECT_EQ(a.size(), kDataAnswerLength);
         EXPECT_EQ(checkDataAnswer(a), RecordCheck::WrongCheckByte);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimOnPty s(c.family);
    c.fault(s.sim);
    // The wait for a first byte is only kSilence, which keeps the silent case short; the other
    // faults still answer well within it.
    c.expect(s.port.exchange(c.request, kSilence));
    EXPECT_EQ(s.sim.framesReceived().size(), 1u) << "the request is heard whatever the answer";
    s.sim.clearFaults();
    // The probe's answer is a bare address byte, so the probe is the one request that is exempt
    // from the check-byte test.
    EXPECT_TRUE(endsWithCheckByte(s.port.exchange(c.request)) || c.request == addressProbe());
  }
}

TEST(SimFaults, LineGoesAwayAfterNRequests) {
  SimOnPty s(SimFamily::Addressed);
  // The slave path is read before the drop, because the reopen attempt at the end needs the path
  // the line had.
  const std::string slave = s.sim.slavePath();
  // Two requests are answered normally; the third gets nothing and breaks the port. A read failure
  // counts as a hard failure, unlike an empty timeout.
  s.sim.dropLineAfter(2);
  EXPECT_EQ(s.port.exchange(statusRequest(1)).size(), 25u);
  EXPECT_EQ(s.port.exchange(statusRequest(1)).size(), 25u);
  EXPECT_TRUE(s.port.exchange(statusRequest(1)).empty());
  EXPECT_TRUE(s.port.failed()) << "the monitor's read must fail, not merely time out";
  EXPECT_TRUE(s.sim.lineGone());
  EXPECT_FALSE(s.port.write(statusRequest(1)));
  EXPECT_FALSE(RawPort(slave).isOpen()) << "a pulled cable cannot be opened again";
}

// silenceAfter differs from dropLineAfter: frames are still heard and the line stays up, and only
// the answers stop.
TEST(SimFaults, FallsSilentAfterNRequests) {
  SimOnPty s(SimFamily::Addressed);
  s.sim.silenceAfter(1);
  EXPECT_EQ(s.port.exchange(addressProbe()), Bytes{1});
  EXPECT_TRUE(s.port.exchange(statusRequest(1), kSilence).empty());
  EXPECT_EQ(s.sim.framesReceived().size(), 2u) << "still heard";
  EXPECT_FALSE(s.port.failed()) << "the line stays";
}

TEST(SimFaults, ReconnectBringsTheLineBackUnderTheSameLink) {
  const std::string link = uniqueLinkPath("orv-sim-reconnect-link");
  auto options = optionsFor(SimFamily::Addressed);
  options.linkPath = link;
  SensorSimulator sim(options);
  // Between hangUp and reconnect, opening the link fails. After reconnect, a new port on the same
  // link path gets the probe answer.
  sim.hangUp();
  EXPECT_FALSE(RawPort(link).isOpen());
  sim.reconnect();
  RawPort port(link);
  ASSERT_TRUE(port.isOpen());
  EXPECT_EQ(port.exchange(addressProbe()), Bytes{1});
}

// Bytes sent at 9600 are logged as Ignored and produce no received frame. Back at 19200, the same
// request gets the full 25-byte status.
TEST(SimFaults, BytesAtAnotherLineSpeedAreIgnored) {
  SimOnPty s(SimFamily::Addressed);
  s.port.setSpeed(9600);
  EXPECT_TRUE(s.port.exchange(statusRequest(1), kSilence).empty());
  EXPECT_TRUE(s.sim.framesReceived().empty());
  const auto log = s.sim.log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().dir, Direction::Ignored);

  s.port.setSpeed(19200);
  EXPECT_EQ(s.port.exchange(statusRequest(1)).size(), 25u);
}

// With the speed option set to 57600, page 2 must report speed code 9. A port moved to 19200 then
// gets no answer at all.
TEST(SimFaults, PagedSensorAtItsOwnSpeedAnswersOnlyThere) {
  auto options = optionsFor(SimFamily::Digital);
  options.speed = 57600;
  SimOnPty s(options);
  EXPECT_TRUE(pageAnswerValid(s.port.exchange(kReadPage2)));
  EXPECT_EQ(readDigitalConfig(s.port.exchange(kReadPage2))->speedCode, 9) << "page 2 states its own speed";
  s.port.setSpeed(19200);
  EXPECT_TRUE(s.port.exchange(kReadPage0, kSilence).empty());
}

}  // namespace
}  // namespace orv
