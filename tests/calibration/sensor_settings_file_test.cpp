// The sensor settings file: what the settings tab holds goes out and comes back alike, and a file
// that does not fit the connected sensor changes nothing and says which field is wrong.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

#include "calibration/sensor_settings_file.h"
#include "support/recording_display.h"

namespace orv {
namespace {

// Fills the digital layout with values unlike any file in the refusal rows, so the refusal test
// can check that address "7", maximum "4000" and speed 57600 are still there after a refused load.
void fillDigital(Display& ui) {
  ui.setText(Field::address, "7");
  ui.setText(Field::maximum, "4000");
  ui.setText(Field::minimum, "12");
  ui.setText(Field::generationMode, "Бинарная");
  ui.setText(Field::generationInterval, "30");
  ui.setText(Field::filterLevel, "Средняя");
  ui.setNumber(Field::lineSpeed, 57600);
}

// Only the addressed layout's fields are set; its flags are numbers 0 or 1, so the round trip
// compares them with number() rather than as text.
void fillAddressed(Display& ui) {
  ui.setText(Field::address, "12");
  ui.setNumber(Field::range, 0);
  ui.setNumber(Field::thermalCompensation, 1);
  ui.setNumber(Field::frequencyOutput, 0);
  ui.setNumber(Field::selfGeneration, 1);
  ui.setText(Field::filterLevel, "Отключена");
}

// The analog output as the fill shows it: volts with one decimal, 0.5 among them.
void fillAnalogVolts(Display& ui) {
  ui.setText(Field::outputType, "Аналоговый");
  ui.setText(Field::maximum, "20.0");
  // A minimum below 1 that still carries a tenth, so a load that rounded to whole volts would show
  // here.
  ui.setText(Field::minimum, "0.5");
  ui.setNumber(Field::pullUp, 0);
  ui.setText(Field::filterLevel, "Минимальная");
}

// The frequency layout with the pull-up ticked; only this row lists pullUp among its numbers,
// while the volts row leaves it unchecked.
void fillAnalogHertz(Display& ui) {
  ui.setText(Field::outputType, "Частотный");
  ui.setText(Field::maximum, "2000");
  ui.setText(Field::minimum, "30");
  ui.setNumber(Field::pullUp, 1);
  ui.setText(Field::filterLevel, "Средняя");
}

// One row per family and analog output type; `fill` writes the form to be saved, and the two lists
// name what must come back equal after a load into an empty form.
struct RoundTrip {
  const char* name;
  SensorFamily family;
  void (*fill)(Display&);
  std::vector<Field> texts;  // what must come back as the form held it
  // Compared with number(), as check boxes and spin values are stored as integers.
  std::vector<Field> numbers;
};
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class SensorSettingsRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Save, load into a fresh form, save again: the same file, and the form as it was.
TEST_P(SensorSettingsRoundTrip, LoadsWhatItSavedAndSavesItAgainAlike) {
  // The row is copied by reference from the parameter, which gtest keeps alive for the whole test.
  const RoundTrip& c = GetParam();
  RecordingDisplay from;
  c.fill(from);
  const QByteArray saved = sensorSettingsJson(from, c.family);

  RecordingDisplay to;
  // The load goes into a fresh RecordingDisplay, so every value seen afterwards comes from the
  // file and none from an earlier fill.
  const auto error = loadSensorSettings(saved, c.family, to);
  // The streamed message is only built when the assertion fails, that is when `error` holds a
  // value, so the dereference never reaches an empty optional; the saved JSON is printed with it
  // to show what was refused.
  ASSERT_EQ(error, std::nullopt) << error->toStdString() << "\n" << saved.toStdString();
  // The second save must match the first byte for byte, which holds only if key order and number
  // formatting do not drift over a load.
  EXPECT_EQ(sensorSettingsJson(to, c.family), saved);
  // Text fields are compared as numbers because a reload may drop a zero tenth: "20.0" comes back
  // as "20", and both read as 20.0.
  for (Field f : c.texts) EXPECT_EQ(to.text(f).toDouble(), from.text(f).toDouble()) << static_cast<int>(f);
  for (Field f : c.numbers) EXPECT_EQ(to.number(f), from.number(f)) << static_cast<int>(f);
}

INSTANTIATE_TEST_SUITE_P(
    Families, SensorSettingsRoundTrip,
    ::testing::Values(
        RoundTrip{"Digital", SensorFamily::Digital, fillDigital,
                  {Field::address, Field::maximum, Field::minimum, Field::generationInterval},
                  {Field::lineSpeed}},
        RoundTrip{"Addressed", SensorFamily::Addressed, fillAddressed, {Field::address},
                  {Field::range, Field::thermalCompensation, Field::frequencyOutput, Field::selfGeneration}},
        RoundTrip{"AnalogVolts", SensorFamily::Analog, fillAnalogVolts, {Field::maximum, Field::minimum}, {}},
        RoundTrip{"AnalogHertz", SensorFamily::Analog, fillAnalogHertz, {Field::maximum, Field::minimum},
                  {Field::pullUp}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SensorSettingsFile, ChoicesComeBackAsTheBoxesShowThem) {
  RecordingDisplay from;
  fillDigital(from);
  RecordingDisplay to;
  ASSERT_EQ(loadSensorSettings(sensorSettingsJson(from, SensorFamily::Digital), SensorFamily::Digital, to),
            std::nullopt);
  EXPECT_EQ(to.text(Field::generationMode), "Бинарная");
  EXPECT_EQ(to.text(Field::filterLevel), "Средняя");
}

// Volts are written in tenths of a volt at most; the form shows them as the fill does.
TEST(SensorSettingsFile, AnalogVoltsKeepTheirTenth) {
  RecordingDisplay from;
  fillAnalogVolts(from);
  // The saved bytes are parsed again to look at the numbers under "fields" directly, apart from
  // how the form later shows them.
  const QJsonObject fields = QJsonDocument::fromJson(sensorSettingsJson(from, SensorFamily::Analog))
                                 .object()["fields"].toObject();
  EXPECT_EQ(fields["maximum"].toDouble(), 20.0);
  EXPECT_EQ(fields["minimum"].toDouble(), 0.5);

  RecordingDisplay to;
  ASSERT_EQ(loadSensorSettings(sensorSettingsJson(from, SensorFamily::Analog), SensorFamily::Analog, to),
            std::nullopt);
  // The loaded minimum also goes to analogMinimum, so the hidden volts field holds the same value
  // as the visible one.
  EXPECT_EQ(to.text(Field::minimum), "0.5");
  EXPECT_EQ(to.text(Field::analogMinimum), "0.5");
  // A whole number of volts reloads without its ".0"; only a nonzero tenth is kept in the text.
  EXPECT_EQ(to.text(Field::maximum), "20");
}

// The limits of an ANALOG file are checked against its own output type, and the layout follows it.
TEST(SensorSettingsFile, AnalogFrequencyFileShowsThePullUp) {
  // A hand-written file whose maximum of 1500 lies outside the volts limits of 5 to 20 that the
  // analog_volts_limit row refuses; it loads only because the limits are taken from the file's own
  // "output", not from the form.
  const QByteArray json = R"({"family":"ANALOG","fields":{"output":"Частотный","maximum":1500,
      "minimum":40,"pull_up":true,"filter":"Максимальная"}})";
  RecordingDisplay to;
  ASSERT_EQ(loadSensorSettings(json, SensorFamily::Analog, to), std::nullopt);
  EXPECT_EQ(to.text(Field::outputType), "Частотный");
  EXPECT_EQ(to.text(Field::maximum), "1500");
  // The loaded maximum is copied to frequencyMaximum as well, the same way volts go to
  // analogMaximum.
  EXPECT_EQ(to.text(Field::frequencyMaximum), "1500");
  EXPECT_EQ(to.number(Field::pullUp), 1);
  // shownCalls() records each show or hide; the last one must show the pull-up check, so a
  // frequency file leaves it visible whatever the form showed before.
  ASSERT_FALSE(to.shownCalls().empty());
  EXPECT_EQ(to.shownCalls().back(), std::make_pair(Control::pullUpCheck, true));
}

// One file that must be refused: the family that is connected, the file text, and the exact
// message the load must return.
struct Refusal {
  const char* name;
  SensorFamily connected;
  const char* json;
  const char* message;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class SensorSettingsRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(SensorSettingsRefusal, ChangesNothingAndSaysWhy) {
  const Refusal& r = GetParam();
  RecordingDisplay ui;
  // The form is filled first so that any field written before the refusal would show as a change.
  fillDigital(ui);
  const auto error = loadSensorSettings(QByteArray(r.json), r.connected, ui);
  ASSERT_TRUE(error.has_value());
  // The whole message is compared, so its quoting, field caption and list of allowed values are
  // all part of what the test fixes.
  EXPECT_EQ(error->toStdString(), r.message);
  EXPECT_EQ(ui.text(Field::address), "7");
  EXPECT_EQ(ui.text(Field::maximum), "4000");
  EXPECT_EQ(ui.number(Field::lineSpeed), 57600);
}

// The four arguments are pasted as raw JSON between adjacent string literals, so one can be a
// number, a quoted string such as "\"5a\"", or null; DIGITAL_FIELDS("300", "4095", "0", "19200")
// gives an address of 300 with every other field valid.
#define DIGITAL_FIELDS(address, maximum, minimum, speed) \
  R"({"family":"DIGITAL","fields":{"address":)" address R"(,"maximum":)" maximum R"(,"minimum":)" minimum \
  R"(,"generation":"Нет","interval":5,"filter":"Средняя","speed":)" speed "}}"

// Each row breaks one rule; 12.25 and 1500.5 are within their ranges but have too many decimals
// for their output type, null is named without a quoted value, and the unknown_key file lacks
// every required field yet the expected message names "adress", so an unknown key is reported
// before any missing one.
INSTANTIATE_TEST_SUITE_P(
    Files, SensorSettingsRefusal,
    ::testing::Values(
        Refusal{"other_family", SensorFamily::Analog, DIGITAL_FIELDS("5", "4095", "0", "19200"),
                "Файл для цифрового датчика, а подключен аналоговый"},
        Refusal{"address_out_of_range", SensorFamily::Digital, DIGITAL_FIELDS("300", "4095", "0", "19200"),
                "Поле «Сетевой адрес»: «300»: нужно целое от 1 до 255 для цифрового датчика"},
        Refusal{"address_as_text", SensorFamily::Digital, DIGITAL_FIELDS("\"5a\"", "4095", "0", "19200"),
                "Поле «Сетевой адрес»: «5a»: нужно целое от 1 до 255 для цифрового датчика"},
        Refusal{"minimum_above_maximum", SensorFamily::Digital, DIGITAL_FIELDS("5", "100", "200", "19200"),
                "Поле «Минимальное показание»: должно быть меньше максимального"},
        Refusal{"unknown_speed", SensorFamily::Digital, DIGITAL_FIELDS("5", "4095", "0", "14400"),
                "Поле «Скорость COM»: «14400»: недопустимое значение (9600, 19200, 38400, 57600 или 115200)"},
        Refusal{"unknown_filter", SensorFamily::Addressed,
                R"({"family":"ADDRESSED","fields":{"address":5,"range":4095,"thermal":true,
                    "frequency":false,"self_generation":false,"filter":"Сильная"}})",
                "Поле «Фильтрация»: «Сильная»: недопустимое значение (Отключена|Минимальная|Средняя|Максимальная)"},
        Refusal{"flag_as_word", SensorFamily::Addressed,
                R"({"family":"ADDRESSED","fields":{"address":5,"range":4095,"thermal":"да",
                    "frequency":false,"self_generation":false,"filter":"Средняя"}})",
                "Поле «термокомпенсация»: «да»: недопустимое значение (0 или 1)"},
        Refusal{"analog_volts_in_hundredths", SensorFamily::Analog,
                R"({"family":"ANALOG","fields":{"output":"Аналоговый","maximum":12.25,"minimum":0,
                    "pull_up":false,"filter":"Средняя"}})",
                "Поле «Максимальное показание»: «12.25»: нужно число от 5 до 20 для аналогового датчика с "
                "аналоговым выходом, не больше одного знака после точки"},
        Refusal{"analog_hertz_in_tenths", SensorFamily::Analog,
                R"({"family":"ANALOG","fields":{"output":"Частотный","maximum":1500.5,"minimum":40,
                    "pull_up":false,"filter":"Средняя"}})",
                "Поле «Максимальное показание»: «1500.5»: нужно целое от 100 до 2000 для аналогового датчика с "
                "частотным выходом"},
        Refusal{"null_value", SensorFamily::Digital, DIGITAL_FIELDS("null", "4095", "0", "19200"),
                "Поле «Сетевой адрес»: недопустимое значение"},
        Refusal{"missing_field", SensorFamily::Addressed,
                R"({"family":"ADDRESSED","fields":{"address":5,"range":4095,"thermal":true,"frequency":false,
                    "filter":"Средняя"}})",
                "Поле «Режим самостоятельной генерации данных»: нет в файле"},
        Refusal{"analog_volts_limit", SensorFamily::Analog,
                R"({"family":"ANALOG","fields":{"output":"Аналоговый","maximum":1500,"minimum":0,
                    "pull_up":false,"filter":"Средняя"}})",
                "Поле «Максимальное показание»: «1500»: нужно число от 5 до 20 для аналогового датчика с аналоговым выходом, не больше одного знака после точки"},
        Refusal{"unknown_key", SensorFamily::Digital,
                R"({"family":"DIGITAL","fields":{"adress":5}})", "Неизвестное поле «adress»"},
        Refusal{"not_json", SensorFamily::Digital, "address=5",
                "Файл не является файлом настроек датчика (JSON)"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orv
