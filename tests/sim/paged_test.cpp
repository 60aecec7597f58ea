// The DIGITAL and ANALOG sensors over a real pty: the page command set, the access password, the
// data read, and the two ways a written configuration becomes current.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "protocol/crc.h"
#include "protocol/frames.h"
#include "protocol/pages.h"
#include "sim_on_pty.h"
#include "support/request_frames.h"

namespace orv {
namespace {

// Copies a fixed frame constant into a Bytes vector so that it can sit in a case table next to
// built frames.
Bytes bytesOf(std::span<const std::uint8_t> b) { return Bytes(b.begin(), b.end()); }

Bytes readPage(RawPort& port, std::uint8_t page) { return port.exchange(pageReadRequest(page)); }

// Copies kPageBytes bytes, starting at kPageDataAt, out of a page answer. The answer must be at
// least that long.
std::array<std::uint8_t, 64> pageBytesOf(const Bytes& answer) {
  std::array<std::uint8_t, 64> out{};
  std::copy_n(answer.begin() + kPageDataAt, kPageBytes, out.begin());
  return out;
}

// The analog CRC-16 is computed over the first 62 page bytes and compared with the two
// little-endian bytes stored at kAnalogCrcAt in the answer.
bool analogCrcValid(const Bytes& pageAnswer) {
  const std::uint16_t crc = crc16Of(std::span(pageAnswer).subspan(kPageDataAt, 62));
  return readLE(pageAnswer, kAnalogCrcAt, 2) == crc;
}

struct PagedCase {
  const char* name;
  SimFamily family;
  Bytes request;
  std::size_t length;  // 0: no answer
};

// Each case gets a fresh simulator, so a write or a final command cannot affect the next case. A
// length of 69 is a page answer, 5 a write acknowledgement, 9 a data answer and 0 no answer.
TEST(PagedSensor, AnswersEachCommandWithItsLengthAndCheckByte) {
  const std::array<std::uint8_t, 64> page{};
  const PagedCase cases[] = {
      {"D read page 0", SimFamily::Digital, bytesOf(kReadPage0), 69},
      {"D read page 1", SimFamily::Digital, bytesOf(kReadPage1), 69},
      {"D read page 2", SimFamily::Digital, bytesOf(kReadPage2), 69},
      {"D read page 3", SimFamily::Digital, bytesOf(kReadPage3), 69},
      {"D write page 3", SimFamily::Digital, pageWriteFrame(3, page), 5},
      {"D data read", SimFamily::Digital, bytesOf(kDataReadRequest), 9},
      {"D final command", SimFamily::Digital, bytesOf(kFinalCommand), 0},
      {"D probe", SimFamily::Digital, bytesOf(kAddressProbe), 0},
      {"D read page 4", SimFamily::Digital, pageReadRequest(4), 0},
      {"D write page 0", SimFamily::Digital, pageWriteFrame(0, page), 0},
      {"A read page 0", SimFamily::Analog, bytesOf(kReadPage0), 69},
      {"A read page 1", SimFamily::Analog, bytesOf(kReadPage1), 69},
      {"A read page 2", SimFamily::Analog, bytesOf(kReadPage2), 69},
      {"A read page 3", SimFamily::Analog, bytesOf(kReadPage3), 69},
      {"A write page 1", SimFamily::Analog, pageWriteFrame(1, page), 5},
      {"A final command", SimFamily::Analog, bytesOf(kFinalCommand), 5},
      {"A data read", SimFamily::Analog, bytesOf(kDataReadRequest), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimOnPty s(c.family);
    // Requests that expect an answer wait the full kAnswerTimeout; unanswered ones wait only
    // kSilence.
    const Bytes answer = s.port.exchange(c.request, c.length ? kAnswerTimeout : kSilence);
    ASSERT_EQ(answer.size(), c.length);
    if (c.length == 0) continue;
    EXPECT_TRUE(endsWithCheckByte(answer));
    // Byte 2 of a request is its command. Page reads and page writes must echo the request's page
    // number in their answer.
    if (c.request[2] == kCmdPageRead || c.request[2] == kCmdPageWrite) {
      EXPECT_EQ(answer[kPageNumberAt], c.request[kPageNumberAt]);  // the restore relies on the echo
    }
  }
}

TEST(PagedSensor, PageZeroNamesTheFamily) {
  for (const auto& [family, letter] : {std::pair{SimFamily::Digital, 'D'}, std::pair{SimFamily::Analog, 'A'}}) {
    SimOnPty s(family);
    // Page 0 of the digital sensor must read as family D, and page 0 of the analog sensor as
    // family A.
    EXPECT_EQ(familyLetter(readPage(s.port, 0)), letter);
  }
}

TEST(PagedSensor, PagesCarryTheLiveCounterAndAnalogPagesTheirCrc16) {
  SimOnPty d(SimFamily::Digital);
  d.sim.setCounter(10000);
  const Bytes d2 = readPage(d.port, 2);
  // 10000 is 0x2710, so the live counter appears little-endian in answer bytes 55 to 57 as 10 27
  // 00.
  EXPECT_EQ(Bytes(d2.begin() + 55, d2.begin() + 58), (Bytes{0x10, 0x27, 0x00}));
  EXPECT_EQ(digitalCounter(readPage(d.port, 3)), 0u);  // as the monitor writes it

  SimOnPty a(SimFamily::Analog);
  a.sim.setCounter(0x123456);
  const Bytes a2 = readPage(a.port, 2);
  EXPECT_EQ(analogCounter(a2), 0x123456u);
  // Pages 1 to 3 must each carry a CRC-16 that matches their contents.
  for (std::uint8_t page = 1; page <= 3; ++page) {
    SCOPED_TRACE(int{page});
    EXPECT_TRUE(analogCrcValid(readPage(a.port, page)));
  }
}

// The data answer must carry the configured address 17 together with the temperature and level set
// directly on the simulator.
TEST(PagedSensor, DataReadGivesAddressTemperatureAndLevel) {
  auto options = optionsFor(SimFamily::Digital);
  options.address = 17;
  SimOnPty s(options);
  s.sim.setTemperature(233);
  s.sim.setLevel(2047);
  const auto fields = readDataAnswer(s.port.exchange(kDataReadRequest));
  ASSERT_TRUE(fields);
  EXPECT_EQ(*fields, (DataAnswerFields{17, 233, 2047}));
}

// The password is set through the options and sent with accessPasswordFrame. The answer has
// kPasswordRead bytes whether or not access is granted, and the answer and the simulator's state
// must agree on the grant.
TEST(PagedSensor, PasswordIsGrantedOnlyWhenItMatches) {
  struct Case {
    const char* name;
    SimFamily family;
    std::string configured;
    std::string sent;
    bool granted;
  };
  const Case cases[] = {
      {"digital, default", SimFamily::Digital, "12345678", "12345678", true},
      {"digital, last digit wrong", SimFamily::Digital, "12345678", "12345679", false},
      {"analog, own password", SimFamily::Analog, "A7b9C3d1", "A7b9C3d1", true},
      {"analog, default sent to a changed one", SimFamily::Analog, "A7b9C3d1", "12345678", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto options = optionsFor(c.family);
    options.password = c.configured;
    SimOnPty s(options);
    const Bytes answer = s.port.exchange(accessPasswordFrame(c.sent));
    ASSERT_EQ(answer.size(), kPasswordRead);
    EXPECT_EQ(passwordGranted(answer), c.granted);
    EXPECT_EQ(s.sim.accessGranted(), c.granted);
  }
}

// "12345678" starts with the frame prefix 0x31; the sensor must still tell the two apart, also
// when they come back to back or in pieces.
TEST(PagedSensor, TellsPasswordFromFramesWhateverTheChunks) {
  SimOnPty s(SimFamily::Digital);
  Bytes both = accessPasswordFrame("12345678");
  both.insert(both.end(), kReadPage2.begin(), kReadPage2.end());
  ASSERT_TRUE(s.port.write(both));
  // Both answers come back together, so reading exactly 2 plus kPageFrameLength bytes separates
  // them: first the two-byte password answer, then the page answer.
  const Bytes answers = s.port.read(2 + kPageFrameLength);
  ASSERT_EQ(answers.size(), 2 + kPageFrameLength);
  EXPECT_TRUE(passwordGranted(std::span(answers).first(2)));
  EXPECT_TRUE(pageAnswerValid(std::span(answers).subspan(2)));

  constexpr std::chrono::milliseconds kBetweenBytes{5};  // well inside the sensor's frame gap
  // The page 3 request is sent one byte at a time with short pauses, and the sensor must still put
  // it back together into one frame.
  for (const std::uint8_t b : kReadPage3) {
    ASSERT_TRUE(s.port.write(std::span(&b, 1)));
    std::this_thread::sleep_for(kBetweenBytes);
  }
  EXPECT_TRUE(pageAnswerValid(s.port.answer()));
}

// Writing page 3 switches the speed at once but leaves page 2 alone. A read at the old speed is
// then dropped, and only the copy command, built from page 3 read at 38400, makes the new settings
// current.
TEST(PagedSensor, DigitalPageCopyMakesPageThreeCurrentAndSwitchesSpeed) {
  SimOnPty s(SimFamily::Digital);
  s.sim.setCounter(54321);
  const Bytes before = readPage(s.port, 2);
  const auto config = readDigitalConfig(before);
  ASSERT_TRUE(config);

  DigitalConfig wanted = *config;
  wanted.address = 9;
  wanted.speedCode = 8;  // 38400
  wanted.filterCode = 30;
  wanted.minimum = 100;
  wanted.maximum = 3000;
  const Bytes ack = s.port.exchange(digitalPage3Write(digitalConfigBytes(wanted)));
  ASSERT_EQ(ack.size(), kPageWriteRead);  // still at the old speed
  EXPECT_EQ(s.sim.speed(), 38400);
  EXPECT_EQ(s.sim.address(), config->address) << "page 2 changes only with the copy";

  // The old speed is now garbage to the sensor.
  EXPECT_TRUE(s.port.exchange(kReadPage3, kSilence).empty());
  s.port.setSpeed(38400);
  const Bytes page3 = s.port.exchange(kReadPage3);
  const auto copy = pageCopyWrite(page3);
  ASSERT_TRUE(copy);
  EXPECT_EQ(s.port.exchange(*copy).size(), kPageWriteRead);

  const Page held = s.sim.page(2);  // what a test sees of the sensor before any further reading
  // 54321 is 0xD431, so the held page 2 has the counter little-endian in bytes 51 to 53 as 31 D4
  // 00.
  EXPECT_EQ(Bytes(held.begin() + 51, held.begin() + 54), (Bytes{0x31, 0xD4, 0x00}));
  const Bytes after = readPage(s.port, 2);
  EXPECT_EQ(readDigitalConfig(after), wanted);
  EXPECT_EQ(digitalCounter(after), 54321u) << "the copy's zeros must not reach the live counter";
  EXPECT_EQ(readDataAnswer(s.port.exchange(kDataReadRequest))->address, 9);
}

// A fixed set of analog settings; the save test expects to read these values back from page 2
// after the final command.
AnalogBody changedAnalogBody() {
  return analogSettingsBody(30, emptyFullBytes(1111, 22222), 21, 205, 3890, 50, 1500);
}

// The order is: write page 3, restore page 1 from its earlier copy, then send the final command.
// Page 2 must not change until the final command.
TEST(PagedSensor, AnalogFinalCommandSavesPageThreeWithAValidCrc16) {
  SimOnPty s(SimFamily::Analog);
  s.sim.setCounter(4444);
  const Bytes page1 = readPage(s.port, 1);
  const Bytes before = readPage(s.port, 2);

  ASSERT_EQ(s.port.exchange(analogPage3Write(changedAnalogBody())).size(), kPageWriteRead);
  EXPECT_EQ(readAnalogConfig(readPage(s.port, 2)), readAnalogConfig(before)) << "not saved before the final command";
  // The restore frame is dereferenced without a check, so page1 must be a valid page answer at
  // this point.
  ASSERT_EQ(s.port.exchange(*analogRestoreFrame(page1)).size(), kPageWriteRead);
  ASSERT_EQ(s.port.exchange(kFinalCommand).size(), kFinalRead);

  const Bytes after = readPage(s.port, 2);
  EXPECT_EQ(readAnalogConfig(after), (AnalogConfig{30, 21, 1111, 22222, 205, 3890, 50, 1500}));
  EXPECT_EQ(analogCounter(after), 4444u);
  EXPECT_TRUE(analogCrcValid(after));
  EXPECT_EQ(readPage(s.port, 1), page1) << "the restore writes page 1 back unchanged";
}

// A page 3 written with one bit flipped in its last byte must not be saved by the final command,
// so every byte of page 2 stays as it was.
TEST(PagedSensor, AnalogSaveRefusesAPageWithABadCrc16) {
  SimOnPty s(SimFamily::Analog);
  const Bytes before = readPage(s.port, 2);
  auto bytes = analogPageBytes(changedAnalogBody());
  bytes[63] ^= 0x01;
  s.port.exchange(pageWriteFrame(3, bytes));
  s.port.exchange(kFinalCommand);
  EXPECT_EQ(pageBytesOf(readPage(s.port, 2)), pageBytesOf(before));
}

}  // namespace
}  // namespace orv
