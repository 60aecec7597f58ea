/*
 * Turns frames on the line into short Russian descriptions for the exchange log. FrameReader is
 * stateful. sent() and sentSecret() record in expect_ what answer the last frame asks for, with
 * the address, page, mode and filter it needs. received() reads the next answer against that
 * state, so calls must follow line order, each request before its answer. Bootloader mode begins
 * only when the sync byte is acknowledged, and ends when a valid request frame is sent or the last
 * record's go command is acknowledged.
 */
#include "link/frame_words.h"

#include <QStringList>

#include "protocol/bootloader.h"
#include "protocol/bytes.h"
#include "protocol/crc.h"
#include "protocol/frames.h"
#include "protocol/pages.h"
#include "protocol/status_record.h"

namespace orv {
namespace {

using Span = std::span<const std::uint8_t>;

QString hexDigits(std::uint32_t v, int width) {
  // The digits are padded and uppercased before "0x" is prepended: hexDigits(0x3d, 2) gives
  // "0x3D".
  return QStringLiteral("0x") + QStringLiteral("%1").arg(v, width, 16, QLatin1Char('0')).toUpper();
}
QString hexByte(std::uint8_t v) { return hexDigits(v, 2); }

// Prefix 0x31 and a check byte that matches everything before it.
bool isRequestFrame(Span f) {
  // Nothing shorter than the probe is taken as a request; the last byte must equal the CRC of all
  // bytes before it.
  if (f.size() < kAddressProbe.size() || f[0] != kRequestPrefix) return false;
  return crc8Of(f.first(f.size() - 1)) == f.back();
}

// The false marks the meaning as not secret.
FrameMeaning words(QString text) { return {std::move(text), false}; }

FrameMeaning shortAnswer(std::size_t got, std::size_t asked) {
  return words(QStringLiteral("неполный ответ: %1 из %2 байт").arg(got).arg(asked));
}

const FrameMeaning kWrongCheck = words(QStringLiteral("неверная контрольная сумма"));

QString familyName(SensorFamily f) {
  switch (f) {
    case SensorFamily::Addressed: return QStringLiteral("адресный");
    case SensorFamily::Digital: return QStringLiteral("цифровой");
    case SensorFamily::Analog: return QStringLiteral("аналоговый");
    case SensorFamily::None: break;
  }
  return QStringLiteral("неизвестный");
}

std::uint32_t value32(Span f, std::size_t at) {
  std::uint32_t v = 0;
  // Big-endian, at most four bytes, stopping at the frame's end: bytes 00 00 01 2C at `at` give
  // 300.
  for (std::size_t i = 0; i < 4 && at + i < f.size(); ++i) v = (v << 8) | f[at + i];
  return v;
}

// A command record is a code followed by its bitwise complement, for example 0xA5 0x5A.
bool isCommandRecord(Span f) { return f.size() == 2 && f[1] == static_cast<std::uint8_t>(~f[0]); }

// The XOR check byte of address and data records.
std::uint8_t xorOf(Span f) {
  std::uint8_t x = 0;
  for (std::uint8_t b : f) x ^= b;
  return x;
}

}  // namespace

QString frameHex(Span bytes, bool secret) {
  // Secret bytes become one "**" each, so their count still shows.
  if (!secret) return QString::fromStdString(hexText(bytes));
  QStringList hidden;
  hidden.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) hidden.append(QStringLiteral("**"));
  return hidden.join(QLatin1Char(' '));
}

QString secondsText(std::chrono::milliseconds wait) {
  // Six significant digits and a decimal comma: 1500 ms gives "1,5 с".
  QString s = QString::number(static_cast<double>(wait.count()) / 1000.0, 'g', 6);
  return s.replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" с");
}

FrameMeaning FrameReader::sent(Span frame) {
  // A lone sync byte restarts record counting; inBootloader_ stays false until bootAnswer() sees
  // the ACK.
  if (frame.size() == 1 && frame[0] == kSync) {
    inBootloader_ = false;
    record_ = 0;
    expect_ = Expect::Sync;
    return words(QStringLiteral("синхронизация загрузчика"));
  }
  // While in the bootloader, any frame that fails the request check is a record; a valid request
  // leaves the bootloader.
  if (inBootloader_ && !isRequestFrame(frame)) return bootRecord(frame);
  inBootloader_ = false;
  return request(frame);
}

// The password bytes are not examined; the meaning is flagged secret so the log hides them.
FrameMeaning FrameReader::sentSecret(Span) {
  inBootloader_ = false;
  expect_ = Expect::Password;
  return {QStringLiteral("пароль доступа"), true};
}

FrameMeaning FrameReader::request(Span f) {
  if (!isRequestFrame(f)) {
    expect_ = Expect::Nothing;
    // A long enough frame with the request prefix and a bad check is reported as a wrong check;
    // anything else is not understood.
    if (f.size() >= 3 && f[0] == kRequestPrefix) return kWrongCheck;
    return words(QStringLiteral("непонятный запрос, %1 байт").arg(f.size()));
  }
  // A valid frame of the probe's length is the probe, since nothing shorter passes isRequestFrame.
  if (f.size() == kAddressProbe.size()) {
    expect_ = Expect::AddressProbe;
    return words(QStringLiteral("поиск адресного датчика"));
  }
  const std::uint8_t addr = f[1];
  const std::uint8_t code = f[2];
  const QString at = QStringLiteral(", адрес %1").arg(addr);
  address_ = addr;
  // A code counts only when its table length equals the frame length; otherwise the paged table is
  // tried, then the frame is unknown.
  if (auto row = addressedCommand(code); row && row->frameLength == f.size()) {
    switch (code) {
      case kCmdStatus: expect_ = Expect::Status; return words(QStringLiteral("запрос состояния") + at);
      case kCmdFirmware: expect_ = Expect::Firmware; return words(QStringLiteral("запрос версии ПО") + at);
      case kCmdSetParameters:
        expect_ = Expect::SetParameters;
        // Mode and filter are kept so that the answer can be compared with them.
        mode_ = f[6];
        filter_ = f[7];
        return words(QStringLiteral("установка параметров%1: режим %2, фильтр %3")
                         .arg(at, hexByte(mode_), hexByte(filter_)));
      case kCmdSetAddress:
        expect_ = Expect::Nothing;
        return words(QStringLiteral("смена адреса %1 на %2").arg(addr).arg(f[6]));
      case kCmdFullCurrent:
        expect_ = Expect::Unchecked;
        return words(QStringLiteral("полный бак по текущему показанию") + at);
      case kCmdEmptyCurrent:
        expect_ = Expect::Unchecked;
        return words(QStringLiteral("пустой бак по текущему показанию") + at);
      case kCmdFullValue:
        expect_ = Expect::Unchecked;
        return words(QStringLiteral("полный бак = %1%2").arg(value32(f, 6)).arg(at));
      case kCmdEmptyValue:
        expect_ = Expect::Unchecked;
        return words(QStringLiteral("пустой бак = %1%2").arg(value32(f, 6)).arg(at));
      default: break;
    }
  }
  if (auto row = pagedCommand(code); row && row->frameLength == f.size()) {
    switch (code) {
      case kCmdPageRead:
        expect_ = Expect::PageRead;
        page_ = f[3];
        return words(QStringLiteral("чтение страницы %1").arg(page_));
      case kCmdPageWrite:
        expect_ = Expect::PageWrite;
        page_ = f[3];
        return words(QStringLiteral("запись страницы %1").arg(page_));
      case kCmdDataRead: expect_ = Expect::DataRead; return words(QStringLiteral("запрос данных"));
      case kCmdFinal: expect_ = Expect::Unchecked; return words(QStringLiteral("завершение сохранения"));
      default: break;
    }
  }
  expect_ = Expect::Nothing;
  return words(QStringLiteral("неизвестная команда %1").arg(hexByte(code)) + at);
}

FrameMeaning FrameReader::bootRecord(Span f) {
  ++record_;
  expect_ = Expect::BootloaderRecord;
  QString what;
  // A 0xFF command record right after the erase command means erase all; resetting lastBootCode_
  // keeps a later 0xFF from meaning it again.
  if (isCommandRecord(f) && lastBootCode_ == kEraseCode && f[0] == 0xFF) {
    what = QStringLiteral("стереть всё");
    lastBootCode_ = 0;
  } else if (isCommandRecord(f)) {
    lastBootCode_ = f[0];
    switch (f[0]) {
      case kEraseCode: what = QStringLiteral("команда стирания"); break;
      case kWriteCode: what = QStringLiteral("команда записи"); break;
      case kGoCode: what = QStringLiteral("команда запуска программы"); break;
      default: what = QStringLiteral("команда %1").arg(hexByte(f[0])); break;
    }
  } else if (f.size() == 5 && xorOf(f.first(4)) == f[4]) {
    what = QStringLiteral("адрес ") + hexDigits(value32(f, 0), 4);
  } else if (f.size() >= 3 && f.size() == static_cast<std::size_t>(f[0]) + 3 &&
             xorOf(f.first(f.size() - 1)) == f.back()) {
    what = QStringLiteral("данные, %1 байт").arg(f.size() - 2);
  } else {
    what = QStringLiteral("непонятная запись, %1 байт").arg(f.size());
  }
  return words(QStringLiteral("запись %1 из %2: %3").arg(record_).arg(kRecordCount).arg(what));
}

FrameMeaning FrameReader::received(Span a, std::size_t asked, std::chrono::milliseconds wait) {
  if (a.empty()) {
    // asked 0 marks a buffered read that asked for nothing; otherwise the wait ran out.
    return words(asked == 0 ? QStringLiteral("ничего не принято")
                            : QStringLiteral("нет ответа за ") + secondsText(wait));
  }
  switch (expect_) {
    case Expect::Nothing: break;
    case Expect::AddressProbe:
      return words(QStringLiteral("ответ: адресный датчик, адрес %1").arg(a[0]));
    case Expect::Status: {
      // A status answer passes in either the long or the short record form; only the short form
      // decides whether it is too short.
      const bool longValid = checkStatusRecord(a, kLongRecordFirmware) == RecordCheck::Valid;
      const bool shortValid = checkStatusRecord(a, 0) == RecordCheck::Valid;
      if (checkStatusRecord(a, 0) == RecordCheck::TooShort) return shortAnswer(a.size(), kStatusRead);
      if (!longValid && !shortValid) return kWrongCheck;
      const auto s = readStatusFields(a);
      QString text = QStringLiteral("ответ: счётчик %1, уровень %2, температура %3")
                         .arg(s->counter).arg(s->level).arg(s->temperature);
      // The header is compared with the address taken from the request.
      if (!statusHeaderMatches(a, address_)) text += QStringLiteral(" (чужой заголовок)");
      return words(text);
    }
    case Expect::Firmware:
      if (a.size() < kFirmwareRead) return shortAnswer(a.size(), kFirmwareRead);
      if (!firmwareAnswerValid(a)) return kWrongCheck;
      return words(QStringLiteral("ответ: версия ПО %1").arg(*firmwareVersion(a)));
    case Expect::SetParameters:
      switch (checkSetParametersAnswer(a, mode_, filter_)) {
        case SetParametersCheck::Match: return words(QStringLiteral("ответ: параметры приняты"));
        case SetParametersCheck::Mismatch: return words(QStringLiteral("ответ не совпадает с запросом"));
        case SetParametersCheck::TooShort: return shortAnswer(a.size(), kSetParametersRead);
      }
      break;
    case Expect::Unchecked:
      return words(QStringLiteral("ответ, %1 байт (не проверяется)").arg(a.size()));
    case Expect::PageRead: return pageAnswer(a);
    case Expect::PageWrite:
      if (a.size() == kPageWriteRead)
        return words(QStringLiteral("запись страницы %1 подтверждена").arg(page_));
      return words(QStringLiteral("ответ на запись страницы %1, %2 байт").arg(page_).arg(a.size()));
    case Expect::DataRead: {
      switch (checkDataAnswer(a)) {
        case RecordCheck::TooShort: return shortAnswer(a.size(), kDataAnswerLength);
        case RecordCheck::WrongCheckByte: return kWrongCheck;
        case RecordCheck::Valid: break;
      }
      const auto d = readDataAnswer(a);
      return words(QStringLiteral("ответ: уровень %1, температура %2, адрес %3")
                       .arg(d->level).arg(d->temperature).arg(d->address));
    }
    case Expect::Password:
      return words(passwordGranted(a) ? QStringLiteral("ответ: доступ разрешён")
                                      : QStringLiteral("ответ: доступ не разрешён"));
    case Expect::Sync:
    case Expect::BootloaderRecord: return bootAnswer(a);
  }
  // Reached when no answer was expected (Expect::Nothing).
  return words(QStringLiteral("ответ без запроса, %1 байт").arg(a.size()));
}

FrameMeaning FrameReader::pageAnswer(Span a) {
  if (a.size() < kPageFrameLength) return shortAnswer(a.size(), kPageFrameLength);
  if (!pageAnswerValid(a)) return kWrongCheck;
  const std::uint8_t page = a[kPageNumberAt];
  QString text = QStringLiteral("ответ: страница %1").arg(page);
  // A page other than the one asked for is reported without decoding its fields.
  if (page != page_) return words(text + QStringLiteral(" вместо %1").arg(page_));
  if (page == 0) {
    const auto letter = familyLetter(a);
    // Any letter other than the digital or analog one gives SensorFamily::None.
    const SensorFamily f = *letter == kFamilyLetterDigital ? SensorFamily::Digital
                           : *letter == kFamilyLetterAnalog ? SensorFamily::Analog
                                                            : SensorFamily::None;
    family_ = f;  // known for the pages that follow
    return words(text + QStringLiteral(", датчик %1").arg(familyName(f)));
  }
  // Page 2's counter is decoded only for a family learned from an earlier page 0 answer.
  if (page == 2 && family_ == SensorFamily::Digital)
    return words(text + QStringLiteral(", счётчик %1").arg(*digitalCounter(a)));
  if (page == 2 && family_ == SensorFamily::Analog)
    return words(text + QStringLiteral(", счётчик %1").arg(*analogCounter(a)));
  return words(text);
}

FrameMeaning FrameReader::bootAnswer(Span a) {
  // Bootloader answers are single bytes; anything longer is only counted.
  if (a.size() != 1) return words(QStringLiteral("ответ загрузчика, %1 байт").arg(a.size()));
  const bool ack = a[0] == kAck;
  if (a[0] != kAck && a[0] != kNack) return words(QStringLiteral("непонятный ответ загрузчика"));
  if (expect_ == Expect::Sync) {
    // ACK to the sync enters bootloader mode; NACK leaves it off.
    inBootloader_ = ack;
    return words(ack ? QStringLiteral("загрузчик готов") : QStringLiteral("загрузчик отказал"));
  }
  const QString text = QStringLiteral("запись %1 из %2 ").arg(record_).arg(kRecordCount);
  // An ACK to the go command on the last record ends bootloader mode, so later frames are read as
  // requests.
  if (ack && lastBootCode_ == kGoCode && record_ >= kRecordCount) inBootloader_ = false;
  return words(text + (ack ? QStringLiteral("подтверждена") : QStringLiteral("отклонена")));
}

FrameMeaning FrameReader::dropped(Span bytes) const {
  // Bytes read with no request pending; const, so the expectation is left as it was.
  return words(QStringLiteral("отброшено без ожидания, %1 байт").arg(bytes.size()));
}

}  // namespace orv
