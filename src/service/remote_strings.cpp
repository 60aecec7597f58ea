/*
 * Turns the request form's inputs into a hexadecimal request frame, and turns a pasted hexadecimal
 * status answer back into a titled block of lines. buildRequest checks the address with
 * parseWholeNumber, picks a frame builder by the untranslated type text, and writes the frame with
 * hexString. For change-settings requests it also reports whether the mode encoding dropped
 * self-generation. decodeStatusAnswer finds the packet start, turns 48 hex characters into 24
 * bytes, reads the status fields, and words each line as the caller asks, either translated or as
 * source text. Nothing is kept between calls.
 */
#include "service/remote_strings.h"

#include <QStringList>

#include "link/form_texts.h"
#include "protocol/frames.h"
#include "protocol/mode_filter.h"
#include "protocol/status_record.h"

namespace orv {
namespace {

// Network addresses accepted by buildRequest. 0 is refused, and 255 is the most a uint8_t holds,
// so the later narrowing cast loses nothing.
constexpr std::uint32_t kMinAddress = 1;
constexpr std::uint32_t kMaxAddress = 255;
// The whole uint32_t range, so any level that parses fits the level argument.
constexpr std::uint32_t kMaxLevel = 4294967295u;

constexpr qsizetype kAnswerChars = 48;  // a status record of 24 bytes

// Only space and tab are trimmed. Any other whitespace, a newline included, fails the digit test
// and makes the number invalid.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Gives the value of one hex digit in either case, or -1 for any other character;
// decodeStatusAnswer turns -1 into NotHex.
int hexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

std::optional<Bytes> changeSettingsRequest(std::uint8_t address, const RequestInputs& in,
                                           const WriteGuard& guard, bool& cleared) {
  // An unknown filter text gives no level and no frame, so requestText keeps its old text and
  // `cleared` is left untouched.
  const auto level = filterLevelFromText(in.filter);
  if (!level) return std::nullopt;
  const ModeEncoding mode =
      encodeModeByte({in.range == 1, in.selfGeneration != 0, in.frequency != 0});
  // encodeModeByte may refuse self-generation together with frequency; the flag goes back so the
  // caller can untick the box.
  cleared = mode.selfGenerationCleared;
  return setParameters(address, guard, mode.byte, encodeFilterByte(in.thermal != 0, *level));
}

UiText rangeLine(const std::optional<ModeChoice>& mode) {
  if (!mode) return tx("RemoteStrings", "ошибка");
  return mode->wideRange ? tx("RemoteStrings", "Диапазон 1 - 4095") : tx("RemoteStrings", "Диапазон 1 - 1023");
}

UiText frequencyLine(const std::optional<ModeChoice>& mode) {
  if (!mode) return tx("RemoteStrings", "ошибка");
  return mode->frequency ? tx("RemoteStrings", "Частотный") : tx("RemoteStrings", "Не Частотный");
}

UiText generationLine(const std::optional<ModeChoice>& mode) {
  if (!mode) return tx("RemoteStrings", "ошибка");
  return mode->selfGeneration ? tx("RemoteStrings", "Режим авто геренрации запущен")
                              : tx("RemoteStrings", "Режим авто геренрации отключен");
}

// An unknown filter level spoils the thermal line too.
UiText thermalLine(const FilterDecoding& filter) {
  if (!filter.level || !filter.thermalOn) return tx("RemoteStrings", "ошибка");
  return *filter.thermalOn ? tx("RemoteStrings", "Термокомпенсация включена")
                           : tx("RemoteStrings", "Термокомпенсация отключена");
}

// Every user-visible text passes through here, so one Wording value decides between translated and
// source text.
QString say(UiText text, Wording wording) { return worded(text, wording); }

QString filterLine(const FilterDecoding& filter, Wording wording) {
  if (!filter.level) return say(tx("RemoteStrings", "ошибка"), wording);
  const QString level = filterLevelText(*filter.level);
  return say(tx("RemoteStrings", "Фильтрация = "), wording) +
         (wording == Wording::Shown ? translated("Form", level) : level);
}

}  // namespace

// Each byte becomes two upper-case digits with a leading zero, e.g. bytes {0x3E, 0x02} give
// "3E02".
QString hexString(std::span<const std::uint8_t> bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size() * 2));
  for (std::uint8_t b : bytes) out += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  return out;
}

std::optional<std::uint32_t> parseWholeNumber(const QString& text, std::uint32_t low,
                                              std::uint32_t high) {
  // begin and end move inward past blanks. Blanks between digits stay and fail the digit test, so
  // " 12 " parses as 12 but "1 2" does not.
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  if (begin == end) return std::nullopt;
  // 64 bits because value is at most high before each step, so value*10+9 cannot overflow.
  std::uint64_t value = 0;
  for (qsizetype i = begin; i < end; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    if (value > high) return std::nullopt;  // also keeps a long digit run from overflowing
  }
  // The low bound is checked only after all digits, e.g. "0" with low 1 fails here, while "007"
  // gives 7.
  if (value < low) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

RequestResult buildRequest(const RequestInputs& in, const WriteGuard& guard) {
  RequestResult result;
  // An address outside 1..255 builds nothing, so result.request stays nullopt.
  const auto address = parseWholeNumber(in.address, kMinAddress, kMaxAddress);
  if (!address) return result;
  const auto addr = static_cast<std::uint8_t>(*address);

  // Compared with the untranslated combo texts, so the type must carry the source text, not a
  // translation.
  const std::string type = in.type.toStdString();
  std::optional<Bytes> frame;
  if (type == kRequestStatus) {
    frame = statusRequest(addr);
  } else if (type == kRequestSetFull || type == kRequestSetEmpty) {
    const auto level = parseWholeNumber(in.level, 0, kMaxLevel);
    if (!level) return result;
    frame = type == kRequestSetFull ? fullToValue(addr, guard, *level)
                                 : emptyToValue(addr, guard, *level);
  } else if (type == kRequestChangeSettings) {
    frame = changeSettingsRequest(addr, in, guard, result.selfGenerationCleared);
  }
  // An unknown type leaves frame empty, so requestText keeps its text.
  if (frame) result.request = hexString(*frame);
  return result;
}

DecodeResult decodeStatusAnswer(const QString& answer, Wording wording) {
  const QString title = say(kDecodeTitle, wording);
  // The first "3E" anywhere marks the start, so text before it is ignored. The match is
  // case-sensitive, so a lower-case "3e" gives NotFound.
  const qsizetype start = answer.indexOf(QStringLiteral("3E"));
  if (start < 0)
    return {DecodeResult::Kind::NotFound, title,
            say(tx("RemoteStrings", " Не найдено начало пакета! формат 3E"), wording)};
  // Only the 48 characters from the start are read; anything after them is ignored.
  if (answer.size() - start < kAnswerChars)
    return {DecodeResult::Kind::TooShort, title,
            say(tx("RemoteStrings", "Длина пакета должна быть 48 символов! пример:\n"
                                      "3E02F01D6419722000001F43000017580000530080000002"),
                wording)};

  Bytes record;
  // i steps by two and stays below start+48, which is at most the text size, so answer[i + 1] is
  // always within the text.
  for (qsizetype i = start; i < start + kAnswerChars; i += 2) {
    const int hi = hexValue(answer[i]);
    const int lo = hexValue(answer[i + 1]);
    // Any non-hex character among the 48 gives NotHex with an empty title and text.
    if (hi < 0 || lo < 0) return {DecodeResult::Kind::NotHex, {}, {}};
    record.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }

  const StatusFields f = *readStatusFields(record);
  // Mode and filter decode separately. A bad mode byte spoils only the range, frequency and
  // generation lines, and a bad filter level spoils only the thermal and filter lines.
  const auto mode = decodeModeByte(f.mode);
  const FilterDecoding filter = decodeFilterByte(f.filter);
  const QStringList lines{
      say(tx("RemoteStrings", "Сетевой адрес = "), wording) + QString::number(f.address),
      say(rangeLine(mode), wording),
      say(frequencyLine(mode), wording),
      say(thermalLine(filter), wording),
      filterLine(filter, wording),
      say(tx("RemoteStrings", "Калибровка \"Полный\" = "), wording) + QString::number(f.full),
      say(tx("RemoteStrings", "Калибровка \"Пустой\" = "), wording) + QString::number(f.empty),
      say(generationLine(mode), wording),
  };
  // The fields travel with the text, so callers get the numbers without parsing the lines again.
  return {DecodeResult::Kind::Lines, title, lines.join(u'\n'), f};
}

}  // namespace orv
