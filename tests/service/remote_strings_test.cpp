// Remote configuration strings: the request strings a technician sends by other means, and the
// summary of a status answer pasted back. Expected strings were worked out by hand from the
// frame layout (CRC-8/MAXIM over every byte before the check byte).

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>
#include <string>

#include "service/remote_strings.h"

namespace orv {
namespace {

// These three bytes appear as 5AA53C right after the type byte in every SetFull, SetEmpty and
// settings string below, and never in a status string.
const WriteGuard kGuard{0x5A, 0xA5, 0x3C};

// Uses the view's size, so a request type constant needs no terminator.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Only type and address are filled, because a status request carries no guard, level or settings.
RequestInputs statusFor(const char* address) {
  RequestInputs in;
  in.type = q(kRequestStatus);
  in.address = QString::fromUtf8(address);
  return in;
}

// The address defaults to "2", which matches the 3102 lead of most expected strings.
RequestInputs levelFor(std::string_view type, const char* level, const char* address = "2") {
  RequestInputs in;
  in.type = q(type);
  in.address = QString::fromUtf8(address);
  in.level = QString::fromUtf8(level);
  return in;
}

// The filter is given as the label text a user picks rather than as a number, so these rows also
// cover turning each label into its byte.
RequestInputs settingsFor(int range, int thermal, int frequency, int selfGeneration,
                          const char* filter, const char* address = "2") {
  RequestInputs in;
  in.type = q(kRequestChangeSettings);
  in.address = QString::fromUtf8(address);
  in.range = range;
  in.thermal = thermal;
  in.frequency = frequency;
  in.selfGeneration = selfGeneration;
  in.filter = QString::fromUtf8(filter);
  return in;
}

struct RequestCase {
  const char* name;
  RequestInputs inputs;
  std::optional<const char*> request;  // nullopt: requestText keeps its text
  // Expected true only in the rows that ask for frequency and self-generation together; every
  // other row leaves it false.
  bool selfGenerationCleared = false;
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class RequestTable : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestTable, BuildsTheString) {
  const RequestCase& c = GetParam();
  // Every row uses the same guard, so the 5AA53C inside each expected string stays fixed.
  const RequestResult r = buildRequest(c.inputs, kGuard);
  if (c.request) {
    ASSERT_TRUE(r.request.has_value());
    EXPECT_EQ(r.request->toStdString(), std::string(*c.request));
  } else {
    // gtest evaluates the streamed message only when the expectation fails, that is only when a
    // request was built, so the dereference never reaches an empty optional.
    EXPECT_FALSE(r.request.has_value()) << r.request->toStdString();
  }
  EXPECT_EQ(r.selfGenerationCleared, c.selfGenerationCleared);
}

// Worked example: "3102EC5AA53C00000000A2" is 31, address 02, the type byte (EC for SetFull, ED
// for SetEmpty), the guard, a four-byte level of 0 and the check byte A2. A status string is only
// 31, the address, F0 and the check byte. The rows also show that address 5 is written as 05, that
// blanks around the address are dropped, and that blanks inside it are refused.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestTable,
    ::testing::Values(
        RequestCase{"StatusAddress2", statusFor("2"), "3102F090"},
        RequestCase{"StatusAddress255", statusFor("255"), "31FFF080"},
        RequestCase{"StatusAddress5KeepsLeadingZero", statusFor("5"), "3105F0FE"},
        RequestCase{"StatusBlanksAroundAddress", statusFor("  2 "), "3102F090"},
        RequestCase{"SetFullZero", levelFor(kRequestSetFull, "0"), "3102EC5AA53C00000000A2"},
        RequestCase{"SetFullTop", levelFor(kRequestSetFull, "4294967295"), "3102EC5AA53CFFFFFFFF2F"},
        RequestCase{"SetEmptyZero", levelFor(kRequestSetEmpty, "0"), "3102ED5AA53C00000000E1"},
        RequestCase{"SetEmptyTop", levelFor(kRequestSetEmpty, "4294967295"), "3102ED5AA53CFFFFFFFF6C"},
        // The level goes most significant byte first.
        RequestCase{"SetEmptyBigEndian", levelFor(kRequestSetEmpty, "17183", "7"),
                    "3107ED5AA53C0000431FF5"},
        RequestCase{"BothOnWideRangeClears", settingsFor(1, 1, 1, 1, "Максимальная"),
                    "3102F25AA53C840FE9", true},
        RequestCase{"BothOnNarrowRangeClears", settingsFor(0, 1, 1, 1, "Максимальная"),
                    "3102F25AA53C040FC6", true},
        RequestCase{"ThermalOffMedium", settingsFor(1, 0, 0, 0, "Средняя"), "3102F25AA53C808A61"},
        RequestCase{"ThermalOnFilterOff", settingsFor(0, 1, 0, 0, "Отключена"),
                    "3102F25AA53C0000BC"},
        RequestCase{"SelfGenerationWide", settingsFor(1, 1, 0, 1, "Минимальная"),
                    "3102F25AA53C900540"},
        RequestCase{"SelfGenerationNarrow", settingsFor(0, 0, 0, 1, "Максимальная"),
                    "3102F25AA53C108F9D"},

        RequestCase{"AddressZero", statusFor("0"), std::nullopt},
        RequestCase{"Address256", statusFor("256"), std::nullopt},
        RequestCase{"AddressNotANumber", statusFor("abc"), std::nullopt},
        RequestCase{"AddressEmpty", statusFor(""), std::nullopt},
        RequestCase{"AddressOnlyBlanks", statusFor("   "), std::nullopt},
        RequestCase{"AddressNegative", statusFor("-1"), std::nullopt},
        RequestCase{"AddressBlankInside", statusFor("2 5"), std::nullopt},
        RequestCase{"AddressFraction", statusFor("2.0"), std::nullopt},
        RequestCase{"LevelAboveTop", levelFor(kRequestSetFull, "4294967296"), std::nullopt},
        RequestCase{"LevelFarAboveTop", levelFor(kRequestSetEmpty, "99999999999999999999999"),
                    std::nullopt},
        RequestCase{"LevelNegative", levelFor(kRequestSetFull, "-1"), std::nullopt},
        RequestCase{"LevelEmpty", levelFor(kRequestSetEmpty, ""), std::nullopt},
        RequestCase{"LevelNotANumber", levelFor(kRequestSetEmpty, "12a"), std::nullopt},
        RequestCase{"NoTypePicked", levelFor("", "5"), std::nullopt},
        // A bad address stops before the settings are read: the self-generation check stays.
        RequestCase{"BadAddressKeepsSelfGeneration", settingsFor(1, 1, 1, 1, "Средняя", "0"),
                    std::nullopt, false}),
    [](const ::testing::TestParamInfo<RequestCase>& testParam) { return std::string(testParam.param.name); });

// 48 hex digits, that is 24 bytes, starting with the upper-case 3E that the decoder searches for.
const char* const kExample = "3E02F01D6419722000001F43000017580000530080000002";

// These are the eight lines in the order the summary joins them; linesWith replaces lines by
// index, from 0 (address) to 7 (self-generation). As a worked example, "Полный" 22551 is 0x5817
// and sits as 17 58 at byte offsets 14 and 15, so the answer stores values low byte first. A
// SetEmpty request instead sends 17183 as 0000431F, high byte first.
QStringList exampleLines() {
  return {"Сетевой адрес = 2",
          "Диапазон 1 - 4095",
          "Не Частотный",
          "Термокомпенсация включена",
          "Фильтрация = Отключена",
          "Калибровка \"Полный\" = 22551",
          "Калибровка \"Пустой\" = 17183",
          "Режим авто геренрации отключен"};
}

// The example with its ModeByte (offset 20) and FilterByte (offset 22) replaced.
QString withModeFilter(const char* mode, const char* filter) {
  // Byte offset n starts at character 2n, so ModeByte 20 is characters 40–41 and FilterByte 22 is
  // characters 44–45; kExample holds 80 and 00 there.
  QString s = QString::fromLatin1(kExample);
  s.replace(40, 2, QString::fromLatin1(mode));
  s.replace(44, 2, QString::fromLatin1(filter));
  return s;
}

// Starts from the example's lines, so each row states only the lines its changed bytes should
// alter.
QStringList linesWith(std::initializer_list<std::pair<int, const char*>> changes) {
  QStringList lines = exampleLines();
  for (const auto& [index, text] : changes) lines[index] = QString::fromUtf8(text);
  return lines;
}

struct DecodeCase {
  const char* name;
  QString answer;
  DecodeResult::Kind kind;
  QString text;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

// The title is empty only for NotHex; the not-found and too-short answers still carry the settings
// title along with their message.
TEST_P(DecodeTable, ShowsTheSummary) {
  const DecodeCase& c = GetParam();
  const DecodeResult r = decodeStatusAnswer(c.answer);
  EXPECT_EQ(r.kind, c.kind);
  EXPECT_EQ(r.text.toStdString(), c.text.toStdString());
  if (c.kind == DecodeResult::Kind::NotHex)
    EXPECT_TRUE(r.title.isEmpty());
  else
    EXPECT_EQ(r.title.toStdString(), "Текущие настройки");
}

// The leading blank is part of the expected message.
const QString kNotFound = QStringLiteral(" Не найдено начало пакета! формат 3E");
// The length message quotes kExample in full as its sample.
const QString kLength = QStringLiteral(
    "Длина пакета должна быть 48 символов! пример:\n"
    "3E02F01D6419722000001F43000017580000530080000002");

// The rows show that text before and after a 48-digit answer is ignored. Only an upper-case 3E
// starts an answer, while the digits after it may be lower case. For the filter byte, an unknown
// low nibble (8B) turns both the thermal and the filter lines into errors, but an unknown high
// nibble (3A) affects only the thermal line.
INSTANTIATE_TEST_SUITE_P(
    Answers, DecodeTable,
    ::testing::Values(
        DecodeCase{"Example", QString::fromLatin1(kExample), DecodeResult::Kind::Lines,
                   exampleLines().join('\n')},
        DecodeCase{"TextAroundIt",
                   QStringLiteral("ответ: ") + QString::fromLatin1(kExample) + "FFAA\n",
                   DecodeResult::Kind::Lines, exampleLines().join('\n')},
        DecodeCase{"LowerCaseStartIsSkipped",
                   QStringLiteral("3e 3e ") + QString::fromLatin1(kExample),
                   DecodeResult::Kind::Lines, exampleLines().join('\n')},
        DecodeCase{"LowerCaseDigitsAfterTheStart",
                   QStringLiteral("3E02f01d6419722000001f43000017580000530080000002"),
                   DecodeResult::Kind::Lines, exampleLines().join('\n')},
        DecodeCase{"FilterMedium", withModeFilter("80", "0A"), DecodeResult::Kind::Lines,
                   linesWith({{4, "Фильтрация = Средняя"}}).join('\n')},
        DecodeCase{"FilterLowNibbleUnknown", withModeFilter("80", "8B"), DecodeResult::Kind::Lines,
                   linesWith({{3, "ошибка"}, {4, "ошибка"}}).join('\n')},
        DecodeCase{"FilterHighNibbleUnknown", withModeFilter("80", "3A"),
                   DecodeResult::Kind::Lines,
                   linesWith({{3, "ошибка"}, {4, "Фильтрация = Средняя"}}).join('\n')},
        DecodeCase{"ModeUnknown", withModeFilter("94", "00"), DecodeResult::Kind::Lines,
                   linesWith({{1, "ошибка"}, {2, "ошибка"}, {7, "ошибка"}}).join('\n')},
        DecodeCase{"NarrowSelfGenerationThermalOff", withModeFilter("10", "85"),
                   DecodeResult::Kind::Lines,
                   linesWith({{1, "Диапазон 1 - 1023"},
                              {3, "Термокомпенсация отключена"},
                              {4, "Фильтрация = Минимальная"},
                              {7, "Режим авто геренрации запущен"}})
                       .join('\n')},
        DecodeCase{"FrequencyMaximum", withModeFilter("84", "8F"), DecodeResult::Kind::Lines,
                   linesWith({{2, "Частотный"},
                              {3, "Термокомпенсация отключена"},
                              {4, "Фильтрация = Максимальная"}})
                       .join('\n')},

        DecodeCase{"OnlyLowerCaseStart", QStringLiteral("3e02f01d6419722000001f43000017580000530080000002"),
                   DecodeResult::Kind::NotFound, kNotFound},
        DecodeCase{"EmptyText", QString(), DecodeResult::Kind::NotFound, kNotFound},
        DecodeCase{"FortySevenCharacters", QString::fromLatin1(kExample).left(47),
                   DecodeResult::Kind::TooShort, kLength},
        DecodeCase{"NotHexAmongTheDigits",
                   QStringLiteral("3E02F01D6419722000001F4300001758000053008000000G"),
                   DecodeResult::Kind::NotHex, QString()},
        DecodeCase{"BlankAmongTheDigits",
                   QStringLiteral("3E02F01D 6419722000001F43000017580000530080000002"),
                   DecodeResult::Kind::NotHex, QString()}),
    [](const ::testing::TestParamInfo<DecodeCase>& testParam) { return std::string(testParam.param.name); });

}  // namespace
}  // namespace orv
