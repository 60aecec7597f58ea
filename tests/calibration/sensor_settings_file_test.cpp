// The sensor settings file: what the settings tab holds goes out and comes back alike, and a file
// that does not fit the connected sensor changes nothing and says which field is wrong.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "calibration/sensor_settings_file.h"
#include "support/recording_display.h"

namespace orv {
namespace {

void fillDigital(Display& ui) {
  ui.setText(Field::address, "7");
  ui.setText(Field::maximum, "4000");
  ui.setText(Field::minimum, "12");
  ui.setText(Field::generationMode, "Бинарная");
  ui.setText(Field::generationInterval, "30");
  ui.setText(Field::filterLevel, "Средняя");
  ui.setNumber(Field::lineSpeed, 57600);
}

TEST(SensorSettingsFile, DigitalRoundTrip) {
  RecordingDisplay from;
  fillDigital(from);
  const QByteArray json = sensorSettingsJson(from, SensorFamily::Digital);

  const QJsonObject root = QJsonDocument::fromJson(json).object();
  EXPECT_EQ(root["family"].toString(), "DIGITAL");
  EXPECT_EQ(root["fields"].toObject()["maximum"].toInt(), 4000);
  EXPECT_EQ(root["fields"].toObject()["speed"].toInt(), 57600);

  RecordingDisplay to;
  ASSERT_EQ(loadSensorSettings(json, SensorFamily::Digital, to), std::nullopt);
  for (Field f : {Field::address, Field::maximum, Field::minimum, Field::generationMode, Field::generationInterval,
                  Field::filterLevel})
    EXPECT_EQ(to.text(f), from.text(f)) << static_cast<int>(f);
  EXPECT_EQ(to.number(Field::lineSpeed), 57600);
}

TEST(SensorSettingsFile, AddressedRoundTripKeepsFlagsAndRange) {
  RecordingDisplay from;
  from.setText(Field::address, "12");
  from.setNumber(Field::range, 0);
  from.setNumber(Field::thermalCompensation, 1);
  from.setNumber(Field::frequencyOutput, 0);
  from.setNumber(Field::selfGeneration, 1);
  from.setText(Field::filterLevel, "Отключена");
  const QByteArray json = sensorSettingsJson(from, SensorFamily::Addressed);
  EXPECT_EQ(QJsonDocument::fromJson(json).object()["fields"].toObject()["range"].toInt(), 1023);

  RecordingDisplay to;
  to.setNumber(Field::range, 1);
  ASSERT_EQ(loadSensorSettings(json, SensorFamily::Addressed, to), std::nullopt);
  EXPECT_EQ(to.text(Field::address), "12");
  EXPECT_EQ(to.number(Field::range), 0);
  EXPECT_EQ(to.number(Field::thermalCompensation), 1);
  EXPECT_EQ(to.number(Field::selfGeneration), 1);
  EXPECT_EQ(to.text(Field::filterLevel), "Отключена");
}

// The limits of an ANALOG file are checked against its own output type, and the layout follows it.
TEST(SensorSettingsFile, AnalogFrequencyFileShowsThePullUp) {
  const QByteArray json = R"({"family":"ANALOG","fields":{"output":"Частотный","maximum":1500,
      "minimum":40,"pull_up":true,"filter":"Максимальная"}})";
  RecordingDisplay to;
  ASSERT_EQ(loadSensorSettings(json, SensorFamily::Analog, to), std::nullopt);
  EXPECT_EQ(to.text(Field::outputType), "Частотный");
  EXPECT_EQ(to.text(Field::maximum), "1500");
  EXPECT_EQ(to.text(Field::frequencyMaximum), "1500");
  EXPECT_EQ(to.number(Field::pullUp), 1);
  ASSERT_FALSE(to.shownCalls().empty());
  EXPECT_EQ(to.shownCalls().back(), std::make_pair(Control::pullUpCheck, true));
}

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
  fillDigital(ui);
  const auto error = loadSensorSettings(QByteArray(r.json), r.connected, ui);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->toStdString(), r.message);
  EXPECT_EQ(ui.text(Field::address), "7");
  EXPECT_EQ(ui.text(Field::maximum), "4000");
  EXPECT_EQ(ui.number(Field::lineSpeed), 57600);
}

#define DIGITAL_FIELDS(address, maximum, minimum, speed) \
  R"({"family":"DIGITAL","fields":{"address":)" address R"(,"maximum":)" maximum R"(,"minimum":)" minimum \
  R"(,"generation":"Нет","interval":5,"filter":"Средняя","speed":)" speed "}}"

INSTANTIATE_TEST_SUITE_P(
    Files, SensorSettingsRefusal,
    ::testing::Values(
        Refusal{"other_family", SensorFamily::Analog, DIGITAL_FIELDS("5", "4095", "0", "19200"),
                "Файл для цифрового датчика, а подключен аналоговый"},
        Refusal{"address_out_of_range", SensorFamily::Digital, DIGITAL_FIELDS("300", "4095", "0", "19200"),
                "Поле «Сетевой адрес»: 300 вне пределов 1–255"},
        Refusal{"address_as_text", SensorFamily::Digital, DIGITAL_FIELDS("\"5a\"", "4095", "0", "19200"),
                "Поле «Сетевой адрес»: ожидается целое число"},
        Refusal{"minimum_above_maximum", SensorFamily::Digital, DIGITAL_FIELDS("5", "100", "200", "19200"),
                "Поле «Минимальное показание»: должно быть меньше максимального"},
        Refusal{"unknown_speed", SensorFamily::Digital, DIGITAL_FIELDS("5", "4095", "0", "14400"),
                "Поле «Скорость COM»: нет такой скорости"},
        Refusal{"unknown_filter", SensorFamily::Addressed,
                R"({"family":"ADDRESSED","fields":{"address":5,"range":4095,"thermal":true,
                    "frequency":false,"self_generation":false,"filter":"Сильная"}})",
                "Поле «Фильтрация»: нет такого значения «Сильная»"},
        Refusal{"flag_as_number", SensorFamily::Addressed,
                R"({"family":"ADDRESSED","fields":{"address":5,"range":4095,"thermal":1,
                    "frequency":false,"self_generation":false,"filter":"Средняя"}})",
                "Поле «термокомпенсация»: ожидается true или false"},
        Refusal{"missing_field", SensorFamily::Addressed,
                R"({"family":"ADDRESSED","fields":{"address":5,"range":4095,"thermal":true,"frequency":false,
                    "filter":"Средняя"}})",
                "Поле «Режим самостоятельной генерации данных»: нет в файле"},
        Refusal{"analog_volts_limit", SensorFamily::Analog,
                R"({"family":"ANALOG","fields":{"output":"Аналоговый","maximum":1500,"minimum":0,
                    "pull_up":false,"filter":"Средняя"}})",
                "Поле «Максимальное показание»: 1500 вне пределов 5–20"},
        Refusal{"unknown_key", SensorFamily::Digital,
                R"({"family":"DIGITAL","fields":{"adress":5}})", "Неизвестное поле «adress»"},
        Refusal{"not_json", SensorFamily::Digital, "address=5",
                "Файл не является файлом настроек датчика (JSON)"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orv
