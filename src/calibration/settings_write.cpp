#include "calibration/settings_write.h"

#include <QString>

#include <algorithm>
#include <array>
#include <optional>

#include "calibration/form_numbers.h"
#include "calibration/settings_fill.h"
#include "calibration/task_guard.h"
#include "calibration/waits.h"
#include "link/diagnostics.h"
#include "link/page_sequences.h"
#include "protocol/code_tables.h"
#include "protocol/frames.h"
#include "protocol/mode_filter.h"
#include "protocol/pages.h"
#include "protocol/status_record.h"

namespace orv {
namespace {

constexpr int kBannerInstalled = 3;
constexpr int kBannerBadParameter = 4;
constexpr int kBannerStable = 6;
constexpr int kBannerAddressChange = 14;

// A combo box offers only its rows, so the fallback level is never expected to be used.
constexpr FilterLevel kDefaultFilterLevel = FilterLevel::Maximum;

std::string utf8(const QString& text) { return text.toStdString(); }

std::optional<FilterLevel> formFilterLevel(Display& ui) {
  return filterLevelFromText(utf8(ui.text(Field::varS)));
}

// The network address entry as one byte: digits only, 1 to 255.
std::optional<std::uint8_t> addressEntry(const QString& text) {
  auto v = digitsValue(text);
  if (!v || *v < 1 || *v > 255) return std::nullopt;
  return static_cast<std::uint8_t>(*v);
}

void requireImage(std::span<const std::uint8_t> image, std::size_t length) {
  if (image.size() < length)
    throw TaskFailure("page-2 image of " + std::to_string(image.size()) + " bytes");
}

std::uint16_t le16(std::span<const std::uint8_t> image, std::size_t offset) {
  return static_cast<std::uint16_t>(*readLE(image, offset, 2));
}

// ---- ADDRESSED ----

void writeAddressed(Link& link) {
  Display& ui = link.ui;
  const ModeEncoding mode = encodeModeByte({ui.number(Field::varD) == 1, ui.number(Field::varG) == 1,
                                            ui.number(Field::varFrequency) == 1});
  if (mode.selfGenerationCleared) ui.setNumber(Field::varG, 0);
  const std::uint8_t filter = encodeFilterByte(ui.number(Field::varT) == 1,
                                               formFilterLevel(ui).value_or(kDefaultFilterLevel));

  const std::uint8_t address = link.state.message_Adr;
  const auto answer = exchange(link, setParameters(address, link.settings.writeGuard, mode.byte, filter),
                               kSetParametersRead);
  switch (checkSetParametersAnswer(answer, mode.byte, filter)) {
    case SetParametersCheck::Match: diag("Ответ на установку параметра пришел верный"); break;
    case SetParametersCheck::Mismatch: diag("НЕ верный Ответ! на установку параметра"); break;
    case SetParametersCheck::TooShort:
      throw TaskFailure("set-parameters answer of " + std::to_string(answer.size()) + " bytes");
  }

  ui.infwin(kBannerInstalled);
  link.pause(kAddressedStoreWait);
  ui.infwin(kBannerStable);

  // Compared as text: "007" is a change from "7" and sends the same address again.
  const QString entry = ui.text(Field::valueIP);
  const QString current = QString::number(address);
  if (entry == current) return;
  if (auto newAddress = addressEntry(entry)) {
    send(link, setAddress(address, link.settings.writeGuard, *newAddress));
    link.state.message_Adr = *newAddress;
    link.pause(kAddressChangeWait);
    ui.infwin(kBannerAddressChange);
    link.pause(kBannerHold);
    ui.infwin(kBannerStable);
  } else {
    ui.infwin(kBannerBadParameter);
    ui.setText(Field::valueIP, current);
    link.pause(kBannerHold);
    ui.infwin(kBannerStable);
  }
}

// ---- DIGITAL ----

constexpr std::size_t kDigitalImageNeeded = 19;  // offsets 4..18
constexpr std::uint8_t kMinInterval = 1, kMaxInterval = 255;
constexpr std::int64_t kDigitalMaxLow = 1, kDigitalMaxHigh = 4095;
constexpr std::int64_t kDigitalMinLow = 0, kDigitalMinHigh = 4094;

std::uint8_t generationInterval(const QString& text) {
  const auto v = digitsValue(text);
  if (!v || *v < kMinInterval) return kMinInterval;
  return static_cast<std::uint8_t>(std::min<std::int64_t>(*v, kMaxInterval));
}

struct Limits {
  std::uint16_t minimum, maximum;
};

// Both from the form or none: a pair half from the form and half from the sensor could invert.
std::optional<Limits> digitalLimits(Display& ui) {
  const auto minimum = digitsValue(ui.text(Field::varMinD));
  const auto maximum = digitsValue(ui.text(Field::varMaxD));
  if (!minimum || !maximum) return std::nullopt;
  if (*maximum < kDigitalMaxLow || *maximum > kDigitalMaxHigh) return std::nullopt;
  if (*minimum < kDigitalMinLow || *minimum > kDigitalMinHigh) return std::nullopt;
  if (*minimum >= *maximum) return std::nullopt;
  return Limits{static_cast<std::uint16_t>(*minimum), static_cast<std::uint16_t>(*maximum)};
}

void writeDigital(Link& link) {
  Display& ui = link.ui;
  if (!accessGranted(link)) return;  // the sensor refused: nothing to write, connection kept

  link.pause(kBeforePageRead);
  const auto image = exchange(link, kReadPage2, kPageRead);
  requireImage(image, kDigitalImageNeeded);

  std::array<std::uint8_t, kDigitalConfigLength> fields{};
  std::copy_n(image.begin() + kDigitalConfigAt, kDigitalConfigLength, fields.begin());
  auto at = [&fields](std::size_t offset) -> std::uint8_t& { return fields[offset - kDigitalConfigAt]; };

  if (auto address = addressEntry(ui.text(Field::valueIP))) at(4) = *address;

  const int speed = ui.number(Field::VarComSpeed);
  const auto speedCode = speedCodeOf(speed);
  if (speedCode) {
    at(5) = *speedCode;
    ui.setLabel(Label::textComSpeed, QString::number(speed));
  }

  if (auto generation = generationCodeOf(utf8(ui.text(Field::varAutoGenType)))) at(6) = *generation;
  at(7) = generationInterval(ui.text(Field::varAutoGenint));
  if (auto level = formFilterLevel(ui))
    if (auto code = filterCodeOf(*level)) at(8) = *code;

  if (auto limits = digitalLimits(ui)) {
    writeLE(fields, 9 - kDigitalConfigAt, 2, limits->minimum);
    writeLE(fields, 11 - kDigitalConfigAt, 2, limits->maximum);
  }
  // Offsets 13..18 (empty, full) stay as the image has them.

  const auto confirm = exchange(link, digitalPage3Write(fields), kPageWriteRead);
  if (confirm.size() == kPageWriteRead) {
    // The speed written to the sensor, not whatever the form holds by now.
    if (speedCode)
      if (PortError e = link.ser.setSpeed(speed); e != PortError::None) throw PortFailure(e);
  } else {
    diag("ALARM INSTALL PARAMETRS");
    establishParameter(link, image);
  }
  PageCopy(link);
}

// ---- ANALOG ----

constexpr std::uint8_t kAnalogOutputCode = 10;
constexpr std::int64_t kAnalogMaxLow = 5, kAnalogMaxHigh = 20;
constexpr std::int64_t kAnalogMinLow = 0, kAnalogMinHigh = 15;
constexpr std::int64_t kFrequencyMaxLow = 100, kFrequencyMaxHigh = 2000;
constexpr std::int64_t kFrequencyMinLow = 30, kFrequencyMinHigh = 1900;
constexpr std::size_t kEmptyFullNeeded = 19;      // offsets 13..18
constexpr std::size_t kAnalogLimitsNeeded = 24;   // offsets 20..23
constexpr std::size_t kFrequencyLimitsNeeded = 32;  // offsets 28..31

std::optional<Limits> rangedLimits(Display& ui, std::int64_t minLow, std::int64_t minHigh,
                                   std::int64_t maxLow, std::int64_t maxHigh) {
  const auto maximum = digitsValue(ui.text(Field::varMaxD));
  const auto minimum = digitsValue(ui.text(Field::varMinD));
  if (!minimum || !maximum) return std::nullopt;
  if (*maximum < maxLow || *maximum > maxHigh) return std::nullopt;
  if (*minimum < minLow || *minimum > minHigh) return std::nullopt;
  if (*minimum >= *maximum) return std::nullopt;
  return Limits{static_cast<std::uint16_t>(*minimum), static_cast<std::uint16_t>(*maximum)};
}

// What the form decided; limits left empty come from the page-2 image.
struct AnalogChoice {
  std::optional<std::uint8_t> outputType;  // empty: an output text without a row
  std::optional<Limits> analog;            // counts
  std::optional<Limits> frequency;         // hertz
};

AnalogChoice analogChoice(Display& ui) {
  AnalogChoice choice;
  const std::string type = utf8(ui.text(Field::varTypeA));
  if (type == kAnalogOutputText) {
    choice.outputType = kAnalogOutputCode;
    if (auto v = rangedLimits(ui, kAnalogMinLow, kAnalogMinHigh, kAnalogMaxLow, kAnalogMaxHigh))
      choice.analog = Limits{analogCount(static_cast<double>(v->minimum)),
                             analogCount(static_cast<double>(v->maximum))};
  } else if (type == kFrequencyOutputText) {
    choice.outputType = outputCodeOf({true, ui.number(Field::varRez) == 1});
    choice.frequency =
        rangedLimits(ui, kFrequencyMinLow, kFrequencyMinHigh, kFrequencyMaxLow, kFrequencyMaxHigh);
  }
  return choice;
}

void writeAnalog(Link& link) {
  Display& ui = link.ui;
  link.pause(kBeforePageRead);
  const auto image = exchange(link, kReadPage2, kPageRead);

  const AnalogChoice choice = analogChoice(ui);
  const auto level = formFilterLevel(ui);
  const std::optional<std::uint8_t> filterCode = level ? filterCodeOf(*level) : std::nullopt;

  const auto page1 = exchange(link, kReadPage1, kPageRead);
  sendAccessPassword(link);  // answer not tested: the save sequence asks again

  // The image is judged only now, by what the body takes from it; nothing is written yet.
  std::size_t needed = kEmptyFullNeeded;
  if (!choice.analog) needed = std::max(needed, kAnalogLimitsNeeded);
  if (!choice.frequency) needed = std::max(needed, kFrequencyLimitsNeeded);
  if (!choice.outputType) needed = std::max<std::size_t>(needed, kAnalogOutputTypeAt + 1);
  if (!filterCode) needed = std::max<std::size_t>(needed, kAnalogFilterAt + 1);
  requireImage(image, needed);

  const Limits analog = choice.analog.value_or(
      Limits{le16(image, kAnalogMinAnalogAt), le16(image, kAnalogMaxAnalogAt)});
  const Limits frequency = choice.frequency.value_or(
      Limits{le16(image, kAnalogMinFrequencyAt), le16(image, kAnalogMaxFrequencyAt)});
  std::array<std::uint8_t, 6> emptyFull{};
  std::copy_n(image.begin() + kAnalogEmptyAt, emptyFull.size(), emptyFull.begin());

  const AnalogBody body = analogSettingsBody(
      filterCode.value_or(image[kAnalogFilterAt]), emptyFull,
      choice.outputType.value_or(image[kAnalogOutputTypeAt]), analog.minimum, analog.maximum,
      frequency.minimum, frequency.maximum);
  AnalogSave(link, body, page1);

  ui.infwin(kBannerInstalled);
  link.pause(kAnalogSettleWait);
  ui.infwin(kBannerStable);
}

}  // namespace

void F2(Link& link) {
  runTaskGuarded(link, "Install", [&link] {
    switch (link.state.family.load()) {
      case SensorFamily::ADDRESSED: writeAddressed(link); break;
      case SensorFamily::DIGITAL: writeDigital(link); break;
      case SensorFamily::ANALOG: writeAnalog(link); break;
      case SensorFamily::NONE: break;
    }
  });
}

}  // namespace orv
