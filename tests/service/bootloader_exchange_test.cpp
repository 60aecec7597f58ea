// The bootloader exchange against the simulated bootloader over a real pseudo-terminal.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>

#include "boot_rig.h"
#include "link/forwarding_port.h"
#include "service/bootloader_exchange.h"

namespace orv {
namespace {

using namespace std::chrono_literals;

class BootloaderExchange : public BootRig {
 protected:
  void SetUp() override {
    BootRig::SetUp();
    ASSERT_EQ(port.open(), PortError::None);
  }

  std::atomic<bool> cancel{false};
};

std::vector<std::size_t> oneTo(std::size_t n) {
  std::vector<std::size_t> v(n);
  std::iota(v.begin(), v.end(), std::size_t{1});
  return v;
}

TEST_F(BootloaderExchange, EverythingAcknowledgedWritesTheProgramAndStartsIt) {
  ASSERT_EQ(synchroniseBootloader(link, cancel), SyncResult::Synchronised);
  EXPECT_EQ(ui.banners(), std::vector<Banner>{Banner::PleaseWait});
  EXPECT_EQ(port.readTimeout(), kReadTimeout);

  const FirmwareImage image = testImage();
  std::vector<std::size_t> reported;
  EXPECT_EQ(sendFirmwareImage(link, image, [&](std::size_t i) { reported.push_back(i); }), kRecordCount);
  EXPECT_EQ(reported, oneTo(kRecordCount));

  EXPECT_EQ(recordsAfterSync(), image.records());
  EXPECT_EQ(sim().eraseCount(), 1u);
  EXPECT_EQ(sim().flashBytes(kProgramStart, kProgramBytes, 0xEE), flashedProgram());
  const auto flash = sim().flash();
  for (const OptionWrite& w : kOptionWrites) {
    ASSERT_TRUE(flash.contains(w.address)) << std::hex << w.address;
    EXPECT_EQ(flash.at(w.address), w.value) << std::hex << w.address;
  }
  EXPECT_TRUE(sim().applicationStarted());
}

// Behind a two-wire adapter every record comes back before its acknowledgement; the port takes
// it off, so the same transfer goes through.
class BootloaderBehindEcho : public BootloaderExchange {
 protected:
  SimulatorOptions rigOptions() override {
    SimulatorOptions options = simOptions(SimFamily::Bootloader);
    options.echo = true;
    return options;
  }
};

TEST_F(BootloaderBehindEcho, TransferWritesTheProgramAndStartsIt) {
  ASSERT_EQ(synchroniseBootloader(link, cancel), SyncResult::Synchronised);
  const FirmwareImage image = testImage();
  EXPECT_EQ(sendFirmwareImage(link, image, [](std::size_t) {}), kRecordCount);
  EXPECT_EQ(recordsAfterSync(), image.records());
  EXPECT_EQ(sim().flashBytes(kProgramStart, kProgramBytes, 0xEE), flashedProgram());
  EXPECT_TRUE(sim().applicationStarted());
}

// A bootloader that never acknowledges keeps the wait going until it is cancelled; no record
// may be sent meanwhile, and the line is left at its usual timeout.
struct SyncCase {
  const char* name;
  bool refuse;  // answers 0x1F; otherwise silent
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

class SyncWait : public BootloaderExchange, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(SyncWait, WaitsUntilCancelled) {
  const bool refuse = GetParam().refuse;
  if (refuse)
    sim().setRefuseSync(true);
  else
    sim().setSilent(true);

  std::thread canceller([&] {
    if (refuse)
      ui.waitUntil([&] { return ui.banners().size() >= 4; }, 10s);
    else
      sim().waitForReceived(3, 10s);
    cancel = true;
  });
  EXPECT_EQ(synchroniseBootloader(link, cancel), SyncResult::Cancelled);
  canceller.join();

  const auto banners = ui.banners();
  if (refuse) {
    // 4 for the pause after each refusal, then 7 again: always in pairs.
    ASSERT_GE(banners.size(), 4u);
    ASSERT_EQ(banners.size() % 2, 0u);
    for (std::size_t i = 0; i < banners.size(); ++i)
      EXPECT_EQ(banners[i], i % 2 ? Banner::ReconnectDevice : Banner::WrongParameter) << i;
  } else {
    EXPECT_TRUE(banners.empty());
  }
  const auto frames = sim().framesReceived();
  EXPECT_GE(frames.size(), 2u);
  for (const Bytes& f : frames) EXPECT_EQ(f, Bytes{kSync});
  EXPECT_EQ(port.readTimeout(), kReadTimeout);
}

INSTANTIATE_TEST_SUITE_P(Bootloader, SyncWait,
                         ::testing::Values(SyncCase{"Refusing", true}, SyncCase{"Silent", false}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// The sending stops at the first record not acknowledged; that record still counts as sent.
struct StopCase {
  const char* name;
  std::size_t record;
  bool unanswered;  // otherwise refused with 0x1F
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class SendStop : public BootloaderExchange, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SendStop, StopsAtTheRecord) {
  const StopCase& c = GetParam();
  if (c.unanswered)
    sim().ignoreBootRecord(c.record);
  else
    sim().refuseBootRecord(c.record);
  ASSERT_EQ(synchroniseBootloader(link, cancel), SyncResult::Synchronised);

  std::vector<std::size_t> reported;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(sendFirmwareImage(link, testImage(), [&](std::size_t i) { reported.push_back(i); }), c.record);
  const auto took = std::chrono::steady_clock::now() - started;

  EXPECT_EQ(reported, oneTo(c.record));
  EXPECT_EQ(recordsAfterSync().size(), c.record);
  if (c.unanswered) {
    EXPECT_GE(took, kRecordAnswerTimeout - 50ms);
  }
  if (c.record == 2) {
    EXPECT_EQ(sim().eraseCount(), 0u);
    EXPECT_TRUE(sim().flash().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Bootloader, SendStop,
                         ::testing::Values(StopCase{"EraseArgumentRefused", 2, false},
                                           StopCase{"EraseArgumentUnanswered", 2, true},
                                           StopCase{"FirstBlockAddressUnanswered", 16, true},
                                           StopCase{"GoRefused", kRecordCount, false}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// A slow line: the first synchronisation bytes are held back and arrive together with a later
// one, so the bootloader acknowledges each and the extra acknowledgements are already waiting
// when the first has been read.
class LateSyncLine : public ForwardingPort {
 public:
  LateSyncLine(SerialPort& inner, SensorSimulator& sim, std::size_t held)
      : ForwardingPort(inner), sim_(sim), held_(held) {}

  PortError write(std::span<const std::uint8_t> bytes) override {
    if (burstSent_ || bytes.size() != 1 || bytes[0] != kSync) return ForwardingPort::write(bytes);
    if (heldSoFar_ < held_) {
      ++heldSoFar_;
      return PortError::None;
    }
    burstSent_ = true;
    const Bytes burst(held_ + 1, kSync);
    return ForwardingPort::write(burst);
  }

  PortError read(std::size_t n, std::vector<std::uint8_t>& out) override {
    const PortError e = ForwardingPort::read(n, out);
    if (burstSent_ && !settled_) {
      settled_ = true;
      sim_.waitForSent(held_ + 1, 5s);
      std::this_thread::sleep_for(100ms);  // from the pty into the port's input
    }
    return e;
  }

 private:
  SensorSimulator& sim_;
  const std::size_t held_;
  std::size_t heldSoFar_ = 0;
  bool burstSent_ = false;
  bool settled_ = false;
};

TEST_F(BootloaderExchange, LateSynchronisationAnswersAreDropped) {
  LateSyncLine line(port, sim(), 2);
  Link slow{line, state, ui, pause, settings, ops};
  // Were the two late 0x79 kept, they would pass for the answers to the erase and its argument,
  // and the refusal of the argument would only be read two records later.
  sim().refuseBootRecord(2);

  ASSERT_EQ(synchroniseBootloader(slow, cancel), SyncResult::Synchronised);
  EXPECT_EQ(sendFirmwareImage(slow, testImage(), {}), 2u);
}

}  // namespace
}  // namespace orv
