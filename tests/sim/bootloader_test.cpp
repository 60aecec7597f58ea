// The bootloader over a real pty: a whole firmware image lands in flash unchanged, records are
// acknowledged or refused by their checksums, and the faults a restore must survive.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "protocol/bootloader.h"
#include "protocol/frames.h"
#include "protocol/status_record.h"
#include "sim_on_pty.h"

namespace orv {
namespace {

// The lone sync byte that opens a bootloader session; it is answered with kAck, or with kNack
// while sync refusal is set.
constexpr std::array<std::uint8_t, 1> kSyncByte{kSync};

Bytes program(std::size_t n) {
  Bytes p(n);
  // A fixed pattern in which the i >> 8 term keeps each 256-byte run different: byte 0 is 7, while
  // byte 256 is (7943 & 0xFF) ^ 1 = 6.
  for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>((i * 31 + 7) ^ (i >> 8));
  return p;
}

// A build error is reported as a non-fatal failure, and the image is still returned.
FirmwareImage imageOf(const Bytes& p) {
  ImageError error = ImageError::None;
  FirmwareImage image = FirmwareImage::build(p, error);
  EXPECT_EQ(error, ImageError::None);
  return image;
}

// Sends records until one is not acknowledged; gives the answers.
Bytes sendImage(RawPort& port, const FirmwareImage& image) {
  Bytes answers;
  for (const BootRecord& r : image.records()) {
    if (!port.write(r)) break;
    const Bytes a = port.read(1);  // one byte per record; a whole-answer read would wait out every gap
    if (a.empty()) break;
    answers.push_back(a[0]);
    // The first non-acknowledged answer is kept and ends the transfer, so a refused record shows
    // as the last byte; an unanswered record ends it with nothing added.
    if (a[0] != kAck) break;
  }
  return answers;
}

TEST(Bootloader, TakesAWholeImageIntoFlashUnchanged) {
  SimOnPty s(SimFamily::Bootloader);
  const Bytes p = program(5000);  // not whole blocks: the last one is padded with zeros
  const FirmwareImage image = imageOf(p);

  ASSERT_EQ(s.port.exchange(kSyncByte), Bytes{kAck});
  const Bytes answers = sendImage(s.port, image);
  // One kAck per record of the image, kRecordCount in all.
  EXPECT_EQ(answers, Bytes(kRecordCount, kAck));

  // Expected flash: the program followed by zeros up to kProgramBytes; unwritten bytes read as
  // 0xEE, so a gap would show as 0xEE, not as zero.
  Bytes expected(kProgramBytes, 0x00);
  std::copy(p.begin(), p.end(), expected.begin());
  EXPECT_EQ(s.sim.flashBytes(kProgramStart, kProgramBytes, 0xEE), expected);
  for (const auto& o : kOptionWrites) EXPECT_EQ(s.sim.flashBytes(o.address, 1, 0xEE), Bytes{o.value});
  EXPECT_EQ(s.sim.flash().size(), kProgramBytes + kOptionWrites.size()) << "nothing written elsewhere";
  // The whole image causes exactly one erase.
  EXPECT_EQ(s.sim.eraseCount(), 1u);
}

TEST(Bootloader, AfterGoTheSensorAnswersAsAddressed) {
  SimOnPty s(SimFamily::Bootloader);
  ASSERT_EQ(s.port.exchange(kSyncByte), Bytes{kAck});
  // After the go command is acknowledged the simulator leaves the bootloader and answers a status
  // request at address 1 with a valid firmware-195 record.
  ASSERT_EQ(s.port.exchange(commandRecord(kGoCode)), Bytes{kAck});
  EXPECT_TRUE(s.sim.applicationStarted());
  EXPECT_FALSE(s.sim.inBootloader());
  EXPECT_EQ(checkStatusRecord(s.port.exchange(statusRequest(1)), 195), RecordCheck::Valid);
}

TEST(Bootloader, AddressedSensorCanBeRestartedIntoIt) {
  SimOnPty s(SimFamily::Addressed);
  s.sim.enterBootloader();
  EXPECT_TRUE(s.port.exchange(statusRequest(1), kSilence).empty()) << "a frame is no sync byte";
  EXPECT_EQ(s.port.exchange(kSyncByte), Bytes{kAck});
}

TEST(Bootloader, RefusesRecordsWithWrongChecksums) {
  BootRecord badAddress = addressRecord(0x8A00);
  badAddress.back() ^= 0x01;
  const std::array<std::uint8_t, 4> data{1, 2, 3, 4};
  BootRecord badData = dataRecord(data);
  badData.back() ^= 0x01;
  const struct {
    const char* name;
    std::vector<BootRecord> records;  // all but the last are acknowledged
  } cases[] = {
      {"command without its complement", {Bytes{kWriteCode, 0xCF}}},
      {"unknown command", {commandRecord(0x11)}},
      {"erase argument other than global", {commandRecord(kEraseCode), Bytes{0x00, 0x00}}},
      {"address checksum", {commandRecord(kWriteCode), badAddress}},
      {"data checksum", {commandRecord(kWriteCode), addressRecord(0x8A00), badData}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimOnPty s(SimFamily::Bootloader);
    ASSERT_EQ(s.port.exchange(kSyncByte), Bytes{kAck});
    // Every record before the last must be acknowledged, so that only the last record is refused.
    for (std::size_t i = 0; i + 1 < c.records.size(); ++i) ASSERT_EQ(s.port.exchange(c.records[i]), Bytes{kAck});
    EXPECT_EQ(s.port.exchange(c.records.back()), Bytes{kNack});
    // Flash stays empty after any of these refusals.
    EXPECT_TRUE(s.sim.flash().empty());
    // A refused record leaves the bootloader waiting for the next command.
    EXPECT_EQ(s.port.exchange(commandRecord(kWriteCode)), Bytes{kAck});
  }
}

TEST(Bootloader, NoiseBeforeTheSyncIsNotAnswered) {
  SimOnPty s(SimFamily::Bootloader);
  // A command sent before the sync gets no answer, and the sync still works afterwards.
  EXPECT_TRUE(s.port.exchange(commandRecord(kEraseCode), kSilence).empty());
  EXPECT_EQ(s.port.exchange(kSyncByte), Bytes{kAck});
}

TEST(Bootloader, FaultsStopTheTransferAtRecordK) {
  // A full-size program, so the image has kRecordCount records and record 17 carries program data.
  const FirmwareImage image = imageOf(program(kProgramBytes));
  struct Case {
    const char* name;
    std::function<void(SensorSimulator&)> fault;
    Bytes answers;
  };
  // Records are counted from one after the sync: refusing record 2 gives kAck then kNack, ignoring
  // it gives a single kAck, and refusing 17 gives 16 acknowledgements then kNack.
  const Case cases[] = {
      {"erase argument refused", [](SensorSimulator& s) { s.refuseBootRecord(2); }, Bytes{kAck, kNack}},
      {"erase argument unanswered", [](SensorSimulator& s) { s.ignoreBootRecord(2); }, Bytes{kAck}},
      {"first program data refused", [](SensorSimulator& s) { s.refuseBootRecord(17); },
       [] {
         Bytes a(16, kAck);
         a.push_back(kNack);
         return a;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimOnPty s(SimFamily::Bootloader);
    c.fault(s.sim);
    ASSERT_EQ(s.port.exchange(kSyncByte), Bytes{kAck});
    EXPECT_EQ(sendImage(s.port, image), c.answers);
    // The first program block still reads as 0xEE, so no program data reached flash in any case.
    EXPECT_TRUE(s.sim.flashBytes(kProgramStart, kBlockSize, 0xEE) == Bytes(kBlockSize, 0xEE));
  }
}

TEST(Bootloader, RefusedSyncIsRepeatedUntilTheFaultClears) {
  SimOnPty s(SimFamily::Bootloader);
  s.sim.setRefuseSync(true);
  // Each sync sent during the refusal is answered with kNack and leaves the bootloader
  // unsynchronised.
  EXPECT_EQ(s.port.exchange(kSyncByte), Bytes{kNack});
  EXPECT_EQ(s.port.exchange(kSyncByte), Bytes{kNack});
  EXPECT_FALSE(s.sim.bootloaderSynchronised());
  s.sim.setRefuseSync(false);
  EXPECT_EQ(s.port.exchange(kSyncByte), Bytes{kAck});
  EXPECT_TRUE(s.sim.bootloaderSynchronised());
}

}  // namespace
}  // namespace orv
