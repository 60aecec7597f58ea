// Pages of the paged families: field maps, write images and the data answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frame_fixtures.h"
#include "protocol/crc.h"
#include "protocol/pages.h"
#include "support/request_frames.h"

namespace orv {
namespace {

using test::pageAnswer;
using test::sealed;

// Copies the first n bytes to stand for an answer cut short on the line; n must not exceed
// b.size(), because the end iterator is not checked.
Bytes firstBytes(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + n); }

// Every frame offset holds a byte of its own, so a misplaced copy shows.
std::uint8_t distinct(std::size_t offset) { return static_cast<std::uint8_t>(offset ^ 0xA5); }

// A full page answer is 69 bytes with its check byte at offset 68. Validity needs exactly that
// length as well as a matching check byte: one flipped bit in the check byte, a missing check byte
// (68 bytes), one extra byte (70) and an empty buffer each fail.
TEST(PageAnswer, ValidOnlyWhenCompleteWithItsCheckByte) {
  const Bytes good = pageAnswer(2, distinct);
  Bytes wrong = good;
  wrong[68] ^= 0x01;
  Bytes longer = good;
  longer.push_back(0x00);
  const std::pair<Bytes, bool> cases[] = {
      {good, true}, {wrong, false}, {firstBytes(good, 68), false}, {longer, false}, {{}, false}};
  for (const auto& [answer, valid] : cases) {
    // The size is streamed so a failure shows which case broke.
    EXPECT_EQ(pageAnswerValid(answer), valid) << answer.size();
  }
}

// The letter comes from offset 4 alone. A page filled with 0x44 yields the DIGITAL letter and a
// five-byte buffer ending in 0x41 the ANALOG one. With four bytes there is no offset 4, so no
// letter comes back.
TEST(PageAnswer, FamilyLetterAtOffsetFour) {
  EXPECT_EQ(familyLetter(pageAnswer(0, [](std::size_t) { return 0x44; })), kFamilyLetterDigital);
  EXPECT_EQ(familyLetter(Bytes{0, 0, 0, 0, 0x41}), kFamilyLetterAnalog);
  EXPECT_FALSE(familyLetter(Bytes{0, 0, 0, 0}).has_value());
}

// ---- DIGITAL ----

// Page 2 of a DIGITAL sensor: address 7, 19200 bit/s, binary generation every 5, filter 20,
// readings 10..4000, empty 17183, full 1000000, counter 8306 at offsets 55..57.
Bytes digitalPage2() {
  // Fields for offsets 4..18, multi-byte values low byte first: 0x0A,0x00 is 10, 0xA0,0x0F is
  // 4000, the three bytes 0x1F,0x43,0x00 are 0x431F = 17183 and 0x40,0x42,0x0F are 0x0F4240 =
  // 1000000.
  const Bytes fields{7, 7, 1, 5, 20, 0x0A, 0x00, 0xA0, 0x0F, 0x1F, 0x43, 0x00, 0x40, 0x42, 0x0F};
  return pageAnswer(2, [&](std::size_t i) -> std::uint8_t {
    if (i >= 4 && i < 19) return fields[i - 4];
    // Three counter bytes, low first: 0x002072 = 8306.
    if (i >= 55 && i < 58) return Bytes{0x72, 0x20, 0x00}[i - 55];
    // Every other byte is 0x99, so a reader that strays outside its field gets a visibly wrong
    // value.
    return 0x99;
  });
}

// Expected decoding of digitalPage2, field for field in page order from offset 4.
const DigitalConfig kDigitalPage2{7, 7, 1, 5, 20, 10, 4000, 17183, 1000000};

TEST(DigitalPage, ConfigAndCounter) {
  EXPECT_EQ(readDigitalConfig(digitalPage2()), kDigitalPage2);
  EXPECT_EQ(digitalCounter(digitalPage2()), 8306u);
}

// The config ends at offset 18, so 19 bytes suffice and 18 do not. The counter ends at offset 57,
// so it needs 58 bytes.
TEST(DigitalPage, ReadersStopAtTheEndOfAShortAnswer) {
  const Bytes page = digitalPage2();
  EXPECT_TRUE(readDigitalConfig(firstBytes(page, 19)).has_value());
  EXPECT_FALSE(readDigitalConfig(firstBytes(page, 18)).has_value());
  EXPECT_TRUE(digitalCounter(firstBytes(page, 58)).has_value());
  EXPECT_FALSE(digitalCounter(firstBytes(page, 57)).has_value());
}

// Encoding the decoded config must give back the same 15 bytes page 2 holds at offsets 4..18.
TEST(DigitalPage, ConfigBytesAreTheReadLayout) {
  const auto bytes = digitalConfigBytes(kDigitalPage2);
  const Bytes page = digitalPage2();
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), page.begin() + 4));
}

// DigitalTail covers frame offsets 19..67, 49 bytes. All are zero except offsets 19, 21 and 39.
TEST(DigitalPage, TailBytes) {
  for (std::size_t offset = 19; offset < 68; ++offset) {
    std::uint8_t expected = 0x00;
    if (offset == 19) expected = 0xFA;
    if (offset == 21) expected = 0xEA;
    if (offset == 39) expected = 0x40;
    EXPECT_EQ(DigitalTail[offset - 19], expected) << "offset " << offset;
  }
}

// A page 3 write puts the four-byte header first, the 15 given bytes at offsets 4..18 and
// DigitalTail from offset 19 on. So offsets 55..57 are zero instead of page 2's counter 8306, and
// offset 68 is the CRC-8 of the first 68 bytes.
TEST(DigitalPage, Page3WriteCarriesTheTailNotThePage2Counter) {
  const Bytes page2 = digitalPage2();
  std::array<std::uint8_t, 15> head{};
  std::copy(page2.begin() + 4, page2.begin() + 19, head.begin());

  const Bytes frame = digitalPage3Write(head);
  ASSERT_EQ(frame.size(), 69u);
  EXPECT_EQ(firstBytes(frame, 4), (Bytes{0x31, 0xFF, 0x22, 0x03}));
  EXPECT_TRUE(std::equal(head.begin(), head.end(), frame.begin() + 4));
  EXPECT_TRUE(std::equal(DigitalTail.begin(), DigitalTail.end(), frame.begin() + 19));
  EXPECT_EQ(Bytes(frame.begin() + 55, frame.begin() + 58), (Bytes{0, 0, 0}));
  EXPECT_EQ(frame[68], crc8OfFirst(frame, 68));
}

// A calibration write decodes page 2, replaces one point and encodes it again: nothing else may move.
TEST(DigitalPage, ConfigWriteChangesOnlyTheFieldsChanged) {
  // Distinct bytes at every offset make any byte that moves or changes during decode and re-encode
  // show in the comparison.
  const Bytes page2 = pageAnswer(2, distinct);
  struct Case {
    const char* name;
    void (*change)(DigitalConfig&);
    std::size_t from, to;  // frame offsets expected to differ from page 2
    Bytes bytes;
  };
  // The empty value 0x002710 lands low first at offsets 13..15. Only the low three bytes of full
  // 0x12345678 are written, and the 0x12 is dropped. Limits 0 and 1 are two 16-bit values at
  // offsets 9..12.
  const Case cases[] = {
      {"unchanged", [](DigitalConfig&) {}, 4, 4, {}},
      {"empty", [](DigitalConfig& c) { c.empty = 0x002710; }, 13, 16, {0x10, 0x27, 0x00}},
      {"full keeps its low three bytes", [](DigitalConfig& c) { c.full = 0x12345678; }, 16, 19,
       {0x78, 0x56, 0x34}},
      {"limits", [](DigitalConfig& c) { c.minimum = 0; c.maximum = 1; }, 9, 13, {0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DigitalConfig config = *readDigitalConfig(page2);
    c.change(config);
    const Bytes frame = digitalPage3Write(config);
    ASSERT_EQ(frame.size(), 69u);
    // Expected bytes start as page 2's offsets 4..18. The case bytes then overwrite from body
    // index from - 4. The "unchanged" case copies nothing.
    Bytes expected(page2.begin() + 4, page2.begin() + 19);
    std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + (c.from - 4));
    EXPECT_EQ(Bytes(frame.begin() + 4, frame.begin() + 19), expected);
    EXPECT_TRUE(std::equal(DigitalTail.begin(), DigitalTail.end(), frame.begin() + 19));
    EXPECT_EQ(frame[68], crc8OfFirst(frame, 68));
  }
}

// The copy frame keeps page 3's offsets 4..67 as they came. Only its header, with 0x02 at offset
// 3, and its check byte are its own.
TEST(Page3ToPage2Copy, WritesPage3IntoPage2WithAFreshCheckByte) {
  Bytes page3 = pageAnswer(3, distinct);
  page3[68] ^= 0xFF;  // damaged on the line: the copy must not reuse it

  const auto frame = pageCopyWrite(page3);
  ASSERT_TRUE(frame.has_value());
  ASSERT_EQ(frame->size(), 69u);
  EXPECT_EQ(firstBytes(*frame, 4), (Bytes{0x31, 0xFF, 0x22, 0x02}));
  EXPECT_TRUE(std::equal(page3.begin() + 4, page3.begin() + 68, frame->begin() + 4));
  EXPECT_EQ((*frame)[68], crc8OfFirst(*frame, 68));
  // The recomputed check byte differs from the damaged one, which shows the copy does not carry
  // the received byte over.
  EXPECT_NE((*frame)[68], page3[68]);
}

TEST(Page3ToPage2Copy, IncompletePage3IsNeverWritten) {
  const Bytes page3 = pageAnswer(3, distinct);
  // 68 bytes is one short of a full answer: everything but the check byte. Even that is refused.
  for (std::size_t size : {0u, 40u, 68u}) {
    EXPECT_FALSE(pageCopyWrite(firstBytes(page3, size)).has_value()) << size;
  }
}

// ---- ANALOG ----

TEST(AnalogPage, ConfigAndCounterFromPage2) {
  // The analog layout puts filter at offset 8, empty at 13..15 and full at 16..18. Output type is
  // at 19, min and max analog at 20..21 and 22..23, and min and max frequency at 28..29 and
  // 30..31. The counter is at 63..64. Values are low byte first: 0x0199 = 409, 0x0FFF = 4095,
  // 0x07D0 = 2000, 0x2072 = 8306.
  const Bytes page2 = pageAnswer(2, [](std::size_t i) -> std::uint8_t {
    switch (i) {
      case 8: return 10;                       // filter
      case 13: return 0x1F; case 14: return 0x43;  // empty 17183
      case 16: return 0x40; case 17: return 0x42; case 18: return 0x0F;  // full 1000000
      case 19: return 21;                      // frequency output, pull-up on
      case 20: return 0x99; case 21: return 0x01;  // min analog 409
      case 22: return 0xFF; case 23: return 0x0F;  // max analog 4095
      case 28: return 30;                      // min frequency
      case 30: return 0xD0; case 31: return 0x07;  // max frequency 2000
      case 63: return 0x72; case 64: return 0x20;  // counter 8306
      default: return 0x00;
    }
  });
  EXPECT_EQ(readAnalogConfig(page2), (AnalogConfig{10, 21, 17183, 1000000, 409, 4095, 30, 2000}));
  EXPECT_EQ(analogCounter(page2), 8306u);
  // The last config field ends at offset 31, so 32 bytes are enough and 31 are not.
  EXPECT_TRUE(readAnalogConfig(firstBytes(page2, 32)).has_value());
  EXPECT_FALSE(readAnalogConfig(firstBytes(page2, 31)).has_value());
  // Even 65 bytes, which already hold offsets 63 and 64, give no counter.
  EXPECT_FALSE(analogCounter(firstBytes(page2, 65)).has_value());
}

// Frame offset of a body index.
Bytes bodyAt(const AnalogBody& body, std::size_t from, std::size_t to) {
  // Takes frame offsets [from, to) and subtracts 4 to index the body, so frame offset 13 is
  // body[9].
  return Bytes(body.begin() + (from - 4), body.begin() + (to - 4));
}

// The argument order is filter 20, empty and full, output type 10, then analog and frequency
// limits. Filter lands at offset 8 and output type at 19. Offsets 4..6, 9..12, 24..27, 32..33 and
// 64..65 hold fixed bytes, and 34..63 are zero.
TEST(AnalogBody, SettingsWriteFieldMap) {
  const auto emptyFull = emptyFullBytes(17183, 1000000);
  const AnalogBody body = analogSettingsBody(20, emptyFull, 10, 409, 4095, 30, 2000);

  EXPECT_EQ(bodyAt(body, 4, 13), (Bytes{0xFF, 0x07, 0x00, 0x00, 20, 0x40, 0x00, 0x00, 0x00}));
  EXPECT_EQ(bodyAt(body, 13, 19), (Bytes{0x1F, 0x43, 0x00, 0x40, 0x42, 0x0F}));
  EXPECT_EQ(bodyAt(body, 19, 34), (Bytes{10, 0x99, 0x01, 0xFF, 0x0F, 0xFF, 0xFF, 0x00, 0x00,
                                         30, 0x00, 0xD0, 0x07, 0xFF, 0xFF}));
  EXPECT_EQ(bodyAt(body, 34, 64), Bytes(30, 0x00));
  EXPECT_EQ(bodyAt(body, 64, 66), (Bytes{0xAA, 0xEC}));

  // What the sensor would then hold reads back as written.
  const Bytes written = analogPage3Write(body);
  // A write frame uses the same offsets as a page 2 answer, so readAnalogConfig can read it back
  // directly.
  EXPECT_EQ(readAnalogConfig(written), (AnalogConfig{20, 10, 17183, 1000000, 409, 4095, 30, 2000}));
}

// A calibration body keeps the fixed bytes at 4..6 and copies page 2's offsets 7..12 and 19..33.
// It puts the new empty and full values at 13..18, low first, so 100 and 200 become 100,0,0 and
// 200,0,0. Offsets 34..63 stay zero, so page 2's counter at 63..64 is not carried.
TEST(AnalogBody, CalibrationWriteCopiesPage2ButNotItsCounter) {
  const Bytes page2 = pageAnswer(2, distinct);
  const auto emptyFull = emptyFullBytes(100, 200);
  const AnalogBody body = analogCalibrationBody(page2, emptyFull);

  EXPECT_EQ(bodyAt(body, 4, 7), (Bytes{0xFF, 0x07, 0x00}));
  EXPECT_EQ(bodyAt(body, 7, 13), firstBytes(Bytes(page2.begin() + 7, page2.end()), 6));
  EXPECT_EQ(bodyAt(body, 13, 19), (Bytes{100, 0, 0, 200, 0, 0}));
  EXPECT_EQ(bodyAt(body, 19, 34), firstBytes(Bytes(page2.begin() + 19, page2.end()), 15));
  EXPECT_EQ(bodyAt(body, 34, 64), Bytes(30, 0x00));
  EXPECT_EQ(bodyAt(body, 64, 66), (Bytes{0xAA, 0xEC}));
}

// Only offsets 0..19 arrived: offset 19 is copied, and offset 20 becomes zero instead of being
// read past the end.
TEST(AnalogBody, ShortPage2IsNeverReadPastItsEnd) {
  const Bytes page2 = firstBytes(pageAnswer(2, distinct), 20);
  const auto emptyFull = emptyFullBytes(1, 2);
  const AnalogBody body = analogCalibrationBody(page2, emptyFull);
  EXPECT_EQ(bodyAt(body, 19, 21), (Bytes{distinct(19), 0x00}));
}

// Decoding page 2 into config and reserved bytes and encoding them again gives back its bytes
// 7..33, the ones a calibration write copies.
TEST(AnalogBody, DecodedPage2EncodesToItsOwnBytes) {
  const Bytes page2 = pageAnswer(2, distinct);
  const auto config = readAnalogConfig(page2);
  const auto reserved = readAnalogReserved(page2);
  ASSERT_TRUE(config && reserved);
  const AnalogBody body = analogBody(*config, *reserved);
  EXPECT_EQ(bodyAt(body, 4, 7), (Bytes{0xFF, 0x07, 0x00}));
  EXPECT_EQ(bodyAt(body, 7, 34), Bytes(page2.begin() + 7, page2.begin() + 34));
  EXPECT_EQ(bodyAt(body, 34, 64), Bytes(30, 0x00));
  EXPECT_EQ(bodyAt(body, 64, 66), (Bytes{0xAA, 0xEC}));
  // The one-argument settings body equals the general body built with kSettingsReserved.
  EXPECT_EQ(analogSettingsBody(*config), analogBody(*config, kSettingsReserved));

  // Reserved bytes run to offset 33, so 34 bytes are needed.
  EXPECT_TRUE(readAnalogReserved(firstBytes(page2, 34)).has_value());
  EXPECT_FALSE(readAnalogReserved(firstBytes(page2, 33)).has_value());
}

// A short image brings a field only when all of its bytes came.
TEST(AnalogImage, FieldsPresentByLength) {
  const Bytes page2 = pageAnswer(2, distinct);
  const auto present = [](const AnalogImage& i) {
    return std::vector<bool>{i.filterCode.has_value(),   i.empty.has_value(),
                             i.full.has_value(),         i.outputType.has_value(),
                             i.minAnalog.has_value(),    i.maxAnalog.has_value(),
                             i.minFrequency.has_value(), i.maxFrequency.has_value()};
  };
  // Each case gives a length and which fields come back, in the order of present. 15 bytes stop
  // inside empty (offsets 13..15), so only filterCode is present, and 16 bytes add empty.
  const std::pair<std::size_t, std::vector<bool>> cases[] = {
      {8, {0, 0, 0, 0, 0, 0, 0, 0}},  {9, {1, 0, 0, 0, 0, 0, 0, 0}},
      {15, {1, 0, 0, 0, 0, 0, 0, 0}}, {16, {1, 1, 0, 0, 0, 0, 0, 0}},
      {19, {1, 1, 1, 0, 0, 0, 0, 0}}, {20, {1, 1, 1, 1, 0, 0, 0, 0}},
      {23, {1, 1, 1, 1, 1, 0, 0, 0}}, {24, {1, 1, 1, 1, 1, 1, 0, 0}},
      {31, {1, 1, 1, 1, 1, 1, 1, 0}}, {32, {1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const auto& [length, expected] : cases) {
    EXPECT_EQ(present(readAnalogImage(firstBytes(page2, length))), expected) << length;
  }

  // From a whole page the image and readAnalogConfig must agree field for field.
  const AnalogImage whole = readAnalogImage(page2);
  const AnalogConfig config = *readAnalogConfig(page2);
  EXPECT_EQ((AnalogConfig{*whole.filterCode, *whole.outputType, *whole.empty, *whole.full, *whole.minAnalog,
                          *whole.maxAnalog, *whole.minFrequency, *whole.maxFrequency}),
            config);
}

TEST(AnalogBody, Crc16AlwaysTakesTwoBytesLowFirst) {
  // maxF 220 gives this body a CRC-16 below 0x100.
  const auto emptyFull = emptyFullBytes(0, 0);
  const AnalogBody lowCrc = analogSettingsBody(30, emptyFull, 10, 0, 4095, 30, 220);
  // Guards the case below: if this body's CRC-16 were 0x100 or more, the case would no longer test
  // a zero high byte.
  ASSERT_LT(crc16Of(lowCrc), 0x100);

  struct Case {
    const char* name;
    AnalogBody body;
    std::uint8_t low, high;
  };
  const Case cases[] = {
      {"zero body", AnalogBody{}, 0xDB, 0xC9},
      {"CRC below 0x100", lowCrc, static_cast<std::uint8_t>(crc16Of(lowCrc)), 0x00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The page is the body followed by its CRC-16, low byte at 62 and high at 63. In the frame
    // those sit at offsets 66 and 67, four later. A high byte of 0x00 must still be written, not
    // dropped.
    const auto page = analogPageBytes(c.body);
    EXPECT_TRUE(std::equal(c.body.begin(), c.body.end(), page.begin()));
    EXPECT_EQ(page[62], c.low);
    EXPECT_EQ(page[63], c.high);
    const Bytes frame = analogPage3Write(c.body);
    ASSERT_EQ(frame.size(), 69u);
    EXPECT_EQ(frame[3], 3);
    EXPECT_EQ(frame[66], c.low);
    EXPECT_EQ(frame[67], c.high);
    EXPECT_EQ(frame[68], crc8OfFirst(frame, 68));
  }
}

// The restore frame has its own first three bytes. Bytes 3..67 come from the received page 1,
// offset 3 included, and the check byte is recomputed. Anything shorter than 69 bytes gives no
// frame.
TEST(AnalogSave, Page1RestoreEchoesThePageAsReceived) {
  Bytes page1 = pageAnswer(1, distinct);
  page1[0] = 0x00;    // the header is not part of the restore
  page1[68] = 0x00;   // nor the received check byte
  const auto frame = analogRestoreFrame(page1);
  ASSERT_TRUE(frame.has_value());
  ASSERT_EQ(frame->size(), 69u);
  EXPECT_EQ(firstBytes(*frame, 3), (Bytes{0x31, 0xFF, 0x22}));
  EXPECT_TRUE(std::equal(page1.begin() + 3, page1.begin() + 68, frame->begin() + 3));
  EXPECT_EQ((*frame)[68], crc8OfFirst(*frame, 68));

  EXPECT_FALSE(analogRestoreFrame(firstBytes(page1, 68)).has_value());
  EXPECT_FALSE(analogRestoreFrame({}).has_value());
}

// Counts are rounded to the nearest whole: 1 / 0.0048840048840049 is 204.75, which gives 205.
// analogText prints each count back as the whole value with ".0".
TEST(AnalogScale, WholeValuesAndCountsBothWays) {
  const std::pair<int, std::uint16_t> table[] = {
      {0, 0},      {1, 205},    {2, 409},    {3, 614},    {4, 819},    {5, 1024},   {6, 1228},
      {7, 1433},   {8, 1638},   {9, 1843},   {10, 2047},  {11, 2252},  {12, 2457},  {13, 2662},
      {14, 2866},  {15, 3071},  {16, 3276},  {17, 3481},  {18, 3685},  {19, 3890},  {20, 4095},
  };
  for (const auto& [value, count] : table) {
    SCOPED_TRACE(value);
    EXPECT_EQ(analogCount(value), count);
    EXPECT_EQ(analogText(count), std::to_string(value) + ".0");
  }
}

// analogText rounds to one decimal: 1300 counts is about 6.349, which gives "6.3", and 65535 is
// about 320.07, which gives "320.1".
TEST(AnalogScale, TextHasOneDecimal) {
  const std::pair<std::uint16_t, std::string> cases[] = {
      {4095, "20.0"}, {1024, "5.0"}, {0, "0.0"}, {21, "0.1"}, {2, "0.0"}, {1300, "6.3"},
      {65535, "320.1"},
  };
  for (const auto& [count, text] : cases) EXPECT_EQ(analogText(count), text) << count;
}

TEST(AnalogScale, CountStaysWithinSixteenBits) {
  // analogCount clamps to 0..0xFFFF. analogValue(4095) is 4095 times 0.0048840048840049, about
  // 20.0.
  EXPECT_EQ(analogCount(-1.0), 0);
  EXPECT_EQ(analogCount(1e9), 0xFFFF);
  EXPECT_DOUBLE_EQ(analogValue(4095), 4095 * 0.0048840048840049);
}

// ---- DataAnswer ----

TEST(DataAnswer, FieldsOnlyFromACompleteCheckedAnswer) {
  // sealed appends a check byte, making nine bytes, and wrong flips a bit of it at offset 8. The
  // valid fields are 7 from offset 1, 23 from offset 3 and 0x1964 = 6500 from offsets 4..5. Fields
  // come back only when the check is Valid.
  const Bytes good = sealed({0x3E, 0x07, 0x06, 23, 0x64, 0x19, 0xEE, 0xEE});
  Bytes wrong = good;
  wrong[8] ^= 0x10;

  struct Case {
    const char* name;
    Bytes answer;
    RecordCheck check;
    std::optional<DataAnswerFields> fields;
  };
  const Case cases[] = {
      {"valid", good, RecordCheck::Valid, DataAnswerFields{7, 23, 6500}},
      {"wrong check byte", wrong, RecordCheck::WrongCheckByte, std::nullopt},
      {"eight bytes", firstBytes(good, 8), RecordCheck::TooShort, std::nullopt},
      {"nothing", {}, RecordCheck::TooShort, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checkDataAnswer(c.answer), c.check);
    EXPECT_EQ(readDataAnswer(c.answer), c.fields);
  }
}

}  // namespace
}  // namespace orv
