// The ADDRESSED status record and the set-parameters answer.

#include <gtest/gtest.h>

#include "frame_fixtures.h"
#include "protocol/crc.h"
#include "protocol/status_record.h"

namespace orv {
namespace {

using test::sealed;

// Record fields from a real poll: level 6500, counter 8306, empty 17183.
Bytes recordBody() {
  // Twenty-three bytes, offsets 0..22, low byte first. Temperature is at offset 3, level at 4..5
  // (0x1964) and counter at 6..8 (0x002072). Empty is at 10..12, full at 14..16 (0x0186A0 =
  // 100000), mode at 20 and filter at 22. The 0xEE bytes are never read, so a reader that takes
  // one shows.
  return {0x3E, 0x01, 0xF0, 0x17,             // header, temperature 23
          0x64, 0x19,                         // level
          0x72, 0x20, 0x00, 0xEE,             // counter, unread byte
          0x1F, 0x43, 0x00, 0xEE,             // empty, unread byte
          0xA0, 0x86, 0x01, 0xEE, 0xEE, 0xEE, // full 100000, three unread bytes
          0x80, 0xEE, 0x0A};                  // mode, unread, filter
}

Bytes shortRecord() { return sealed(recordBody()); }  // 24 bytes, check byte at 23

// 25 bytes, offset 23 unread but covered, check byte at 24.
Bytes longRecord(std::uint8_t at23 = 0x5C) {
  Bytes r = recordBody();
  r.push_back(at23);
  return sealed(r);
}

Bytes firstBytes(const Bytes& r, std::size_t n) { return Bytes(r.begin(), r.begin() + n); }

// Takes the record by value and returns the changed copy, leaving the caller's bytes alone.
Bytes withByte(Bytes r, std::size_t at, std::uint8_t v) {
  r[at] = v;
  return r;
}

struct RecordCase {
  const char* name;
  Bytes record;
  int firmware;
  RecordCheck expected;
};

// Firmware 194 and unknown firmware (-1) take the check byte at offset 23. Firmware 195 takes it
// at offset 24, covering offset 23 too. Bytes past the check byte are ignored. A record that ends
// just before its check byte is WrongCheckByte, and only a shorter one is TooShort.
TEST(StatusRecord, CheckByteOffsetFollowsTheFirmwareVersion) {
  const RecordCase cases[] = {
      {"24 bytes, old firmware", shortRecord(), 194, RecordCheck::Valid},
      {"24 bytes, new firmware: check byte missing", shortRecord(), 195, RecordCheck::WrongCheckByte},
      {"25 bytes, new firmware", longRecord(), 195, RecordCheck::Valid},
      {"25 bytes, new firmware, another offset 23", longRecord(0x00), 195, RecordCheck::Valid},
      {"25 bytes, old firmware reads offset 23", longRecord(), 194, RecordCheck::WrongCheckByte},
      {"old record with a trailing byte", [] { auto r = shortRecord(); r.push_back(0); return r; }(),
       194, RecordCheck::Valid},
      {"wrong check byte", withByte(shortRecord(), 23, shortRecord()[23] ^ 0x40), 194,
       RecordCheck::WrongCheckByte},
      {"covered byte changed", withByte(longRecord(), 4, 0x65), 195, RecordCheck::WrongCheckByte},
      {"old: ends just before the check byte", firstBytes(shortRecord(), 23), 194,
       RecordCheck::WrongCheckByte},
      {"new: ends just before the check byte", firstBytes(longRecord(), 24), 195,
       RecordCheck::WrongCheckByte},
      {"old: too short", firstBytes(shortRecord(), 22), 194, RecordCheck::TooShort},
      {"new: too short", firstBytes(longRecord(), 23), 195, RecordCheck::TooShort},
      {"nothing arrived", {}, 194, RecordCheck::TooShort},
      {"no firmware known yet", shortRecord(), -1, RecordCheck::Valid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checkStatusRecord(c.record, c.firmware), c.expected);
  }
}

TEST(StatusRecord, FieldReaders) {
  const auto f = readStatusFields(shortRecord());
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->address, 0x01);
  EXPECT_EQ(f->temperature, 23);
  EXPECT_EQ(f->level, 6500);
  EXPECT_EQ(f->counter, 8306u);
  EXPECT_EQ(f->empty, 17183u);
  EXPECT_EQ(f->full, 100000u);
  EXPECT_EQ(f->mode, 0x80);
  EXPECT_EQ(f->filter, 0x0A);
}

// The fields end with the filter at offset 22, so 23 bytes are needed and no check byte is.
TEST(StatusRecord, FieldsNeedTwentyThreeBytes) {
  EXPECT_TRUE(readStatusFields(recordBody()).has_value());
  EXPECT_FALSE(readStatusFields(firstBytes(recordBody(), 22)).has_value());
  EXPECT_FALSE(readStatusFields({}).has_value());
}

// Offsets 0..2 are compared, with 0x01 expected at offset 1. Three bytes are enough, and changing
// any one of them fails.
TEST(StatusRecord, HeaderMatch) {
  const Bytes r = shortRecord();
  const std::pair<Bytes, bool> cases[] = {
      {r, true},
      {withByte(r, 0, 0x31), false},
      {withByte(r, 1, 0x02), false},
      {withByte(r, 2, 0xFC), false},
      {firstBytes(r, 3), true},
      {firstBytes(r, 2), false},
  };
  for (const auto& [record, matches] : cases) {
    EXPECT_EQ(statusHeaderMatches(record, 0x01), matches);
  }
}

struct AnswerCase {
  const char* name;
  Bytes answer;
  SetParametersCheck expected;
};

// Offsets 3 and 4 are compared with mode 0x84 and filter 0x8A, and the check byte sits at offset
// 5. The header is ignored. A bad or missing check byte counts as Mismatch, and fewer than five
// bytes as TooShort.
TEST(SetParametersAnswer, ComparedWithTheBytesSent) {
  const Bytes good = sealed({0x3E, 0x01, 0xF2, 0x84, 0x8A});
  const AnswerCase cases[] = {
      {"match", good, SetParametersCheck::Match},
      {"mode differs", sealed({0x3E, 0x01, 0xF2, 0x04, 0x8A}), SetParametersCheck::Mismatch},
      {"filter differs", sealed({0x3E, 0x01, 0xF2, 0x84, 0x0A}), SetParametersCheck::Mismatch},
      {"wrong check byte", withByte(good, 5, good[5] ^ 0x01), SetParametersCheck::Mismatch},
      {"header is not compared", sealed({0x00, 0x00, 0x00, 0x84, 0x8A}), SetParametersCheck::Match},
      {"five bytes: no check byte", firstBytes(good, 5), SetParametersCheck::Mismatch},
      {"four bytes", firstBytes(good, 4), SetParametersCheck::TooShort},
      {"nothing", {}, SetParametersCheck::TooShort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checkSetParametersAnswer(c.answer, 0x84, 0x8A), c.expected);
  }
}

}  // namespace
}  // namespace orv
