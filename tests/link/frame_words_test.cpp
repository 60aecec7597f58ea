// The exchange log's reading of frames: each request from the protocol's own builders or from
// literal bytes, and the answer that follows it, in words.

#include <gtest/gtest.h>

#include <string>

#include "link/frame_words.h"
#include "protocol/bootloader.h"
#include "protocol/crc.h"
#include "protocol/frames.h"
#include "protocol/pages.h"
#include "support/request_frames.h"

namespace orv {
namespace {

using namespace std::chrono_literals;

// Guard passed to every writing request built here; none of the expected words shows it.
const WriteGuard kGuard{0x5A, 0xA5, 0x3C};

// Appends the CRC-8 of all bytes before it, so the frame passes the reader's check; withBadCheck
// flips the low bit of that last byte to fail it.
Bytes sealed(Bytes bytes) {
  bytes.push_back(crc8Of(bytes));
  return bytes;
}

// Status record of a long-record sensor: counter 30015, level 1538, temperature 23.
Bytes statusRecord(std::uint8_t addr) {
  // 24 bytes plus the check byte give the 25 that status_short counts; level 1538 is stored low
  // byte first as 02 06, and counter 30015 as 3F 75 00 in bytes 6 to 8.
  Bytes r(24, 0);
  r[0] = 0x3E;
  r[1] = addr;
  r[2] = 0xF0;
  r[3] = 23;
  r[4] = 1538 & 0xFF;
  r[5] = 1538 >> 8;
  r[6] = 30015 & 0xFF;
  r[7] = (30015 >> 8) & 0xFF;
  r[8] = 0;
  return sealed(r);
}

// Header 3E FF 23 and the page number, then 64 data bytes at indices 4 to 67, then the check: 69
// bytes. Byte 4 is the letter page0_literal reads as the family ('D' gives "цифровой").
Bytes pageAnswer(std::uint8_t page, std::uint8_t byte4) {
  Bytes f{0x3E, 0xFF, 0x23, page};
  for (std::size_t i = 4; i < 68; ++i) f.push_back(i == 4 ? byte4 : 0);
  // DIGITAL counter 1234 at offsets 55..57.
  f[55] = 1234 & 0xFF;
  // 1234 is 0x04D2, so byte 55 holds D2 and byte 56 holds 04.
  f[56] = 1234 >> 8;
  return sealed(f);
}

Bytes withBadCheck(Bytes b) {
  b.back() ^= 0x01;
  return b;
}

// asked is how many answer bytes the reader was told to expect; status_short gives 10 of the 25
// asked.
struct Exchange {
  const char* name;
  Bytes request;
  Bytes answer;
  std::size_t asked;
  const char* requestWords;
  const char* answerWords;
};
void PrintTo(const Exchange& c, std::ostream* os) { *os << c.name; }

class FrameWordsTest : public ::testing::TestWithParam<Exchange> {};

// received() reads an answer against the request last passed to sent(), and the wait given is the
// one named when nothing came.
TEST_P(FrameWordsTest, RequestAndItsAnswer) {
  const Exchange& e = GetParam();
  FrameReader reader;
  EXPECT_EQ(reader.sent(e.request).words.toStdString(), e.requestWords);
  EXPECT_EQ(reader.received(e.answer, e.asked, 1000ms).words.toStdString(), e.answerWords);
}

// Both set_parameters cases get this answer, carrying mode 0x12 and filter 0x34; the request
// asking filter 0x35 is reported as not matching it.
const Bytes kSetParamsAnswer = sealed({0x3E, 5, 0xF2, 0x12, 0x34});

// status_other_header decodes an address-6 answer to an address-5 request and only flags it;
// request_bad_check sends 31 FF 23 02 with 3E where page2's correct check is 3D, so the request
// itself is named as bad.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameWordsTest,
    ::testing::Values(
        Exchange{"status", statusRequest(5), statusRecord(5), kStatusRead, "запрос состояния, адрес 5",
                 "ответ: счётчик 30015, уровень 1538, температура 23"},
        Exchange{"status_other_header", statusRequest(5), statusRecord(6), kStatusRead,
                 "запрос состояния, адрес 5",
                 "ответ: счётчик 30015, уровень 1538, температура 23 (чужой заголовок)"},
        Exchange{"status_bad_check", statusRequest(5), withBadCheck(statusRecord(5)), kStatusRead,
                 "запрос состояния, адрес 5", "неверная контрольная сумма"},
        Exchange{"status_short", statusRequest(5), Bytes(10, 0x3E), kStatusRead, "запрос состояния, адрес 5",
                 "неполный ответ: 10 из 25 байт"},
        Exchange{"status_silent", statusRequest(1), {}, kStatusRead, "запрос состояния, адрес 1",
                 "нет ответа за 1 с"},
        Exchange{"probe", {0x31, 0xFF, 0xDC}, {7}, kProbeRead, "поиск адресного датчика",
                 "ответ: адресный датчик, адрес 7"},
        Exchange{"firmware", firmwareQuery(1), sealed({0x3E, 1, 0xFC, 0, 0, 0, 0, 196, 0}), kFirmwareRead,
                 "запрос версии ПО, адрес 1", "ответ: версия ПО 196"},
        Exchange{"set_parameters", setParameters(5, kGuard, 0x12, 0x34), kSetParamsAnswer, kSetParametersRead,
                 "установка параметров, адрес 5: режим 0x12, фильтр 0x34", "ответ: параметры приняты"},
        Exchange{"set_parameters_other", setParameters(5, kGuard, 0x12, 0x35), kSetParamsAnswer,
                 kSetParametersRead, "установка параметров, адрес 5: режим 0x12, фильтр 0x35",
                 "ответ не совпадает с запросом"},
        Exchange{"full_value", fullToValue(3, kGuard, 70000), Bytes(15, 0), kFullValueRead,
                 "полный бак = 70000, адрес 3", "ответ, 15 байт (не проверяется)"},
        Exchange{"empty_current", emptyFromCurrent(3, kGuard), Bytes(9, 0), kEmptyCurrentRead,
                 "пустой бак по текущему показанию, адрес 3", "ответ, 9 байт (не проверяется)"},
        Exchange{"page0_literal", {0x31, 0xFF, 0x23, 0x00, 0x81}, pageAnswer(0, 'D'), kPageRead,
                 "чтение страницы 0", "ответ: страница 0, датчик цифровой"},
        Exchange{"page2", pageReadRequest(2), pageAnswer(2, 0), kPageRead, "чтение страницы 2",
                 "ответ: страница 2"},
        Exchange{"page_other_number", pageReadRequest(3), pageAnswer(2, 0), kPageRead, "чтение страницы 3",
                 "ответ: страница 2 вместо 3"},
        Exchange{"page_bad_check", pageReadRequest(2), withBadCheck(pageAnswer(2, 0)), kPageRead,
                 "чтение страницы 2", "неверная контрольная сумма"},
        Exchange{"page_write", pageWriteFrame(3, std::array<std::uint8_t, 64>{}), Bytes(5, 0), kPageWriteRead,
                 "запись страницы 3", "запись страницы 3 подтверждена"},
        Exchange{"data_read", dataReadRequest(), sealed({0x3E, 1, 0x06, 25, 0x02, 0x06, 0, 0}), kDataRead,
                 "запрос данных", "ответ: уровень 1538, температура 25, адрес 1"},
        Exchange{"request_bad_check", {0x31, 0xFF, 0x23, 0x02, 0x3E}, {}, kPageRead,
                 "неверная контрольная сумма", "нет ответа за 1 с"},
        Exchange{"unknown_code", sealed({0x31, 0x05, 0x77}), {1, 2}, 2, "неизвестная команда 0x77, адрес 5",
                 "ответ без запроса, 2 байт"}),
    [](const auto& row) { return std::string(row.param.name); });

// A password for the access frame and the words its answer must read as.
struct Secret {
  const char* name;
  const char* password;
  Bytes answer;
  const char* answerWords;
};
void PrintTo(const Secret& c, std::ostream* os) { *os << c.name; }

class SecretFrame : public ::testing::TestWithParam<Secret> {};

// The sender's mark alone makes a frame secret: "10000236" and "1234567w" begin with the request
// prefix and end in the check byte of the other seven, so they look like request frames.
TEST_P(SecretFrame, MarkedFrameShowsNoByteWhateverItLooksLike) {
  // sentSecret() marks the frame, so frameHex masks all eight of its bytes whatever they hold, and
  // the next plain sent() is no longer secret.
  FrameReader reader;
  const Bytes frame = accessPasswordFrame(GetParam().password);
  const FrameMeaning m = reader.sentSecret(frame);
  EXPECT_TRUE(m.secret);
  EXPECT_EQ(m.words.toStdString(), "пароль доступа");
  EXPECT_EQ(frameHex(frame, m.secret).toStdString(), "** ** ** ** ** ** ** **");
  EXPECT_EQ(reader.received(GetParam().answer, kPasswordRead, 1000ms).words.toStdString(), GetParam().answerWords);
  // The next request is read as usual again.
  EXPECT_FALSE(reader.sent(pageReadRequest(2)).secret);
  EXPECT_EQ(frameHex(pageReadRequest(2)).toStdString(), "31 FF 23 02 3D");
}

INSTANTIATE_TEST_SUITE_P(
    Passwords, SecretFrame,
    ::testing::Values(Secret{"plain", "12345678", {'O', 'K'}, "ответ: доступ разрешён"},
                      Secret{"refused", "12345678", {'N', 'O'}, "ответ: доступ не разрешён"},
                      Secret{"looks_like_a_request", "10000236", {'O', 'K'}, "ответ: доступ разрешён"},
                      Secret{"ends_in_its_check_letter", "1234567w", {'O', 'K'}, "ответ: доступ разрешён"}),
    [](const auto& row) { return std::string(row.param.name); });

// The counter in page 2 is only named after the page-0 answer with 'D' has told the reader the
// family; the page2 case without it shows none.
TEST(FrameWords, PageTwoShowsTheCounterOnceTheFamilyIsKnown) {
  FrameReader reader;
  reader.sent(kReadPage0);
  reader.received(pageAnswer(0, 'D'), kPageRead, 1000ms);
  reader.sent(kReadPage2);
  EXPECT_EQ(reader.received(pageAnswer(2, 0), kPageRead, 1000ms).words.toStdString(),
            "ответ: страница 2, счётчик 1234");
}

// A 250 ms wait is written with a decimal comma, as "0,25 с".
TEST(FrameWords, SilenceNamesTheWait) {
  FrameReader reader;
  reader.sent(Bytes{kSync});
  EXPECT_EQ(reader.received({}, 1, 250ms).words.toStdString(), "нет ответа за 0,25 с");
}

// A whole restore: every record counted from the synchronisation, then the sensor spoken to again.
TEST(FrameWords, BootloaderRecordsAreCountedFromTheSynchronisation) {
  // 300 bytes of 0xAB must build into kRecordCount records, which the expected words count as 141.
  ImageError error = ImageError::None;
  const FirmwareImage image = FirmwareImage::build(Bytes(300, 0xAB), error);
  ASSERT_EQ(image.records().size(), kRecordCount);

  // Records are numbered from the acknowledged synchronisation, from 1 in the order sent, and each
  // acknowledgement is named for the record sent just before it.
  FrameReader reader;
  EXPECT_EQ(reader.sent(Bytes{kSync}).words.toStdString(), "синхронизация загрузчика");
  EXPECT_EQ(reader.received(Bytes{kAck}, 1, 250ms).words.toStdString(), "загрузчик готов");

  std::vector<std::string> sent, answered;
  for (const BootRecord& record : image.records()) {
    sent.push_back(reader.sent(record).words.toStdString());
    answered.push_back(reader.received(Bytes{kAck}, 1, 1000ms).words.toStdString());
  }
  EXPECT_EQ(sent[0], "запись 1 из 141: команда стирания");
  EXPECT_EQ(sent[1], "запись 2 из 141: стереть всё");
  EXPECT_EQ(sent[2], "запись 3 из 141: команда записи");
  EXPECT_EQ(sent[3], "запись 4 из 141: адрес 0x4803");
  EXPECT_EQ(sent[4], "запись 5 из 141: данные, 1 байт");
  EXPECT_EQ(sent[15], "запись 16 из 141: адрес 0x8A00");
  EXPECT_EQ(sent[16], "запись 17 из 141: данные, 128 байт");
  EXPECT_EQ(sent[140], "запись 141 из 141: команда запуска программы");
  EXPECT_EQ(answered[14], "запись 15 из 141 подтверждена");
  EXPECT_EQ(answered[140], "запись 141 из 141 подтверждена");

  // After the program starts, the status request is a request again, not a record.
  EXPECT_EQ(reader.sent(statusRequest(1)).words.toStdString(), "запрос состояния, адрес 1");
}

// A refusal of the synchronisation names the loader; after a fresh synchronisation the count
// starts again at 1, so a refusal right after the erase command names record 1.
TEST(FrameWords, RefusedRecordAndRefusedSynchronisation) {
  FrameReader reader;
  reader.sent(Bytes{kSync});
  EXPECT_EQ(reader.received(Bytes{kNack}, 1, 250ms).words.toStdString(), "загрузчик отказал");
  reader.sent(Bytes{kSync});
  reader.received(Bytes{kAck}, 1, 250ms);
  reader.sent(commandRecord(kEraseCode));
  EXPECT_EQ(reader.received(Bytes{kNack}, 1, 1000ms).words.toStdString(), "запись 1 из 141 отклонена");
}

}  // namespace
}  // namespace orv
