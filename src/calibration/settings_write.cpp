#include "calibration/settings_write.h"

#include <QString>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "calibration/form_numbers.h"
#include "calibration/setting_rules.h"
#include "calibration/settings_fill.h"
#include "calibration/task_guard.h"
#include "calibration/waits.h"
#include "link/diagnostics.h"
#include "link/form_texts.h"
#include "link/line_scan.h"
#include "link/page_sequences.h"
#include "protocol/code_tables.h"
#include "protocol/frames.h"
#include "protocol/mode_filter.h"
#include "protocol/pages.h"
#include "protocol/status_record.h"

namespace orv {
namespace {

// A combo box offers only its rows, so the fallback level is never expected to be used.
constexpr FilterLevel kDefaultFilterLevel = FilterLevel::Maximum;

std::optional<FilterLevel> formFilterLevel(const SettingsInput& input) {
  return filterLevelFromText(input.filter);
}

// The network address entry as one byte: digits only, within the family's span (1 to 255).
std::optional<std::uint8_t> addressEntry(const QString& text, SensorFamily family) {
  auto v = digitsValue(text);
  if (!v || !wholeSpan(family, Field::address, false).contains(*v)) return std::nullopt;
  return static_cast<std::uint8_t>(*v);
}

struct Limits {
  std::uint16_t minimum, maximum;
};

// Both from the form or none: a pair half from the form and half from the sensor could invert.
// DIGITAL levels, ANALOG volts or hertz by the output type.
std::optional<Limits> formLimits(const SettingsInput& input, SensorFamily family, bool frequencyOutput) {
  const auto maximum = digitsValue(input.maximum);
  const auto minimum = digitsValue(input.minimum);
  if (!minimum || !maximum) return std::nullopt;
  if (!wholeSpan(family, Field::maximum, frequencyOutput).contains(*maximum)) return std::nullopt;
  if (!wholeSpan(family, Field::minimum, frequencyOutput).contains(*minimum)) return std::nullopt;
  if (*minimum >= *maximum) return std::nullopt;
  return Limits{static_cast<std::uint16_t>(*minimum), static_cast<std::uint16_t>(*maximum)};
}

[[noreturn]] void imageTooShort(std::span<const std::uint8_t> image) {
  throw TaskFailure("page-2 image of " + std::to_string(image.size()) + " bytes");
}

// A field the write takes from the page-2 image, which must have brought it.
template <typename T>
T fromImage(const std::optional<T>& field, std::span<const std::uint8_t> image) {
  if (!field) imageTooShort(image);
  return *field;
}

// ---- ADDRESSED ----

// Asked on the line itself rather than looked up in the last scan: a sensor plugged in since, or a
// line never scanned, counts as well. Anything that answers, cleanly or not, is a sensor there.
bool addressInUse(Link& link, std::uint8_t address) {
  // Every sensor answers reads at the broadcast address, the one we are moving among them.
  if (address == kBroadcast) return false;
  bool answered = false;
  if (const PortError e = addressAnswers(link.port, address, answered); e != PortError::None) throw PortFailure(e);
  return answered;
}

WriteOutcome writeAddressed(Link& link, const SettingsInput& input) {
  Display& ui = link.ui;
  const ModeEncoding mode = encodeModeByte({input.wideRange, input.selfGeneration, input.frequencyOutput});
  if (mode.selfGenerationCleared) ui.setNumber(Field::selfGeneration, 0);
  const std::uint8_t filter =
      encodeFilterByte(input.thermalFilter, formFilterLevel(input).value_or(kDefaultFilterLevel));

  const std::uint8_t address = link.state.sensorAddress;
  const QString current = QString::number(address);
  if (const auto wanted = addressEntry(input.address, SensorFamily::Addressed);
      input.address != current && wanted && *wanted != address && addressInUse(link, *wanted)) {
    // Two sensors at one address make the line unusable until one is unplugged.
    const int taken = static_cast<int>(*wanted);
    diag(kAddressTakenText.sourceText().arg(taken).toStdString());
    ui.explainBanner({kAddressTakenText, {QString::number(taken)}});
    ui.showBanner(Banner::WrongParameter);
    ui.setText(Field::address, current);
    link.pause(kBannerHold);
    ui.showBanner(Banner::Stable);
    return WriteOutcome::AddressTaken;
  }
  const auto answer = exchange(link, setParameters(address, link.settings.writeGuard, mode.byte, filter),
                               kSetParametersRead);
  WriteOutcome outcome = WriteOutcome::Written;
  switch (checkSetParametersAnswer(answer, mode.byte, filter)) {
    case SetParametersCheck::Match: diag("Ответ на установку параметра пришел верный"); break;
    case SetParametersCheck::Mismatch:
      diag("НЕ верный Ответ! на установку параметра");
      outcome = WriteOutcome::NotConfirmed;
      break;
    case SetParametersCheck::TooShort:
      throw TaskFailure("set-parameters answer of " + std::to_string(answer.size()) + " bytes");
  }

  ui.showBanner(Banner::SettingsWritten);
  link.pause(kAddressedStoreWait);
  ui.showBanner(Banner::Stable);

  // Compared as text: "007" is a change from "7" and sends the same address again.
  const QString& entry = input.address;
  if (entry == current) return outcome;
  if (auto newAddress = addressEntry(entry, SensorFamily::Addressed)) {
    send(link, setAddress(address, link.settings.writeGuard, *newAddress));
    link.state.sensorAddress = *newAddress;
    link.state.line.moved(address, *newAddress);
    link.pause(kAddressChangeWait);
    ui.showBanner(Banner::AddressChange);
    link.pause(kBannerHold);
    ui.showBanner(Banner::Stable);
    return outcome;
  }
  // What the banner showed last wins over an unconfirmed answer, which only the log tells.
  ui.showBanner(Banner::WrongParameter);
  ui.setText(Field::address, current);
  link.pause(kBannerHold);
  ui.showBanner(Banner::Stable);
  return WriteOutcome::BadAddress;
}

// ---- DIGITAL ----

// An entry outside the span is brought to its nearer end.
std::uint8_t generationInterval(const QString& text) {
  const WholeSpan span = wholeSpan(SensorFamily::Digital, Field::generationInterval, false);
  const auto v = digitsValue(text);
  if (!v || *v < span.low) return static_cast<std::uint8_t>(span.low);
  return static_cast<std::uint8_t>(std::min<std::int64_t>(*v, span.high));
}

WriteOutcome writeDigital(Link& link, const SettingsInput& input) {
  Display& ui = link.ui;
  if (!accessGranted(link)) return WriteOutcome::Refused;  // connection kept

  link.pause(kBeforePageRead);
  const auto image = exchange(link, kReadPage2, kPageRead);
  auto config = readDigitalConfig(image);
  if (!config) imageTooShort(image);

  if (auto address = addressEntry(input.address, SensorFamily::Digital)) config->address = *address;

  const int speed = input.speed;
  const auto speedCode = speedCodeOf(speed);
  if (speedCode) {
    config->speedCode = *speedCode;
    ui.setLabel(Label::speed, QString::number(speed));
  }

  if (auto mode = generationModeFromText(input.generationType))
    config->generationType = generationCodeOf(*mode);
  config->generationInterval = generationInterval(input.generationInterval);
  if (auto level = formFilterLevel(input)) config->filterCode = filterCodeOf(*level);

  if (auto limits = formLimits(input, SensorFamily::Digital, false)) {
    config->minimum = limits->minimum;
    config->maximum = limits->maximum;
  }
  // Empty and full stay as the image has them.

  const auto confirm = exchange(link, digitalPage3Write(*config), kPageWriteRead);
  WriteOutcome outcome = WriteOutcome::Written;
  if (confirm.size() == kPageWriteRead) {
    if (speedCode)
      if (PortError e = link.port.setSpeed(speed); e != PortError::None) throw PortFailure(e);
  } else {
    diag("ALARM INSTALL PARAMETRS");
    fillSettingsForm(link, image);
    outcome = WriteOutcome::NotConfirmed;
  }
  copyPage3ToPage2(link);
  return outcome;
}

// ---- ANALOG ----

// What the form decided; what is left empty comes from the page-2 image.
struct AnalogChoice {
  std::optional<OutputType> outputType;  // empty: an output text without a row
  std::optional<Limits> analog;          // counts
  std::optional<Limits> frequency;       // hertz
};

AnalogChoice analogChoice(const SettingsInput& input) {
  AnalogChoice choice;
  // The pull-up check counts only for the frequency output.
  const QString& type = input.outputType;
  const bool frequency = outputTypeFromText(type, false) == OutputType::Frequency;
  choice.outputType = outputTypeFromText(type, frequency && input.pullUp);
  if (!choice.outputType) return choice;
  if (!frequency) {
    if (auto v = formLimits(input, SensorFamily::Analog, false))
      choice.analog = Limits{analogCount(static_cast<double>(v->minimum)),
                             analogCount(static_cast<double>(v->maximum))};
  } else {
    choice.frequency = formLimits(input, SensorFamily::Analog, true);
  }
  return choice;
}

WriteOutcome writeAnalog(Link& link, const SettingsInput& input) {
  Display& ui = link.ui;
  link.pause(kBeforePageRead);
  const auto image = exchange(link, kReadPage2, kPageRead);

  const AnalogChoice choice = analogChoice(input);
  const auto level = formFilterLevel(input);

  const auto page1 = exchange(link, kReadPage1, kPageRead);
  sendAccessPassword(link);  // answer not tested: the save sequence asks again

  // The image is judged only now, by what the body takes from it; nothing is written yet.
  const AnalogImage stored = readAnalogImage(image);
  AnalogConfig config{};
  config.filterCode = level ? filterCodeOf(*level) : fromImage(stored.filterCode, image);
  config.outputType =
      choice.outputType ? outputCodeOf(*choice.outputType) : fromImage(stored.outputType, image);
  config.empty = fromImage(stored.empty, image);
  config.full = fromImage(stored.full, image);
  // Each pair from the form or from the image, never one of each.
  if (choice.analog) {
    config.minAnalog = choice.analog->minimum;
    config.maxAnalog = choice.analog->maximum;
  } else {
    config.minAnalog = fromImage(stored.minAnalog, image);
    config.maxAnalog = fromImage(stored.maxAnalog, image);
  }
  if (choice.frequency) {
    config.minFrequency = choice.frequency->minimum;
    config.maxFrequency = choice.frequency->maximum;
  } else {
    config.minFrequency = fromImage(stored.minFrequency, image);
    config.maxFrequency = fromImage(stored.maxFrequency, image);
  }
  saveAnalogPages(link, analogSettingsBody(config), page1);

  ui.showBanner(Banner::SettingsWritten);
  link.pause(kAnalogSettleWait);
  ui.showBanner(Banner::Stable);
  return WriteOutcome::Written;
}

}  // namespace

SettingsInput readSettingsInput(Display& ui, SensorFamily family) {
  std::vector<Field> fields;
  switch (family) {
    case SensorFamily::Addressed:
      fields = {Field::range, Field::selfGeneration, Field::frequencyOutput, Field::thermalCompensation,
                Field::filterLevel, Field::address};
      break;
    case SensorFamily::Digital:
      fields = {Field::address, Field::lineSpeed, Field::generationMode, Field::generationInterval,
                Field::filterLevel, Field::minimum, Field::maximum};
      break;
    case SensorFamily::Analog:
      fields = {Field::outputType, Field::pullUp, Field::maximum, Field::minimum, Field::filterLevel};
      break;
    case SensorFamily::None:
      return {};
  }
  const FormValues form = ui.readForm(fields);
  const auto text = [&form](Field field) { return form.has(field) ? form.text(field) : QString(); };
  const auto ticked = [&form](Field field) { return form.has(field) && form.number(field) == 1; };
  SettingsInput input;
  input.wideRange = ticked(Field::range);
  input.selfGeneration = ticked(Field::selfGeneration);
  input.frequencyOutput = ticked(Field::frequencyOutput);
  input.thermalFilter = ticked(Field::thermalCompensation);
  input.address = text(Field::address);
  input.filter = text(Field::filterLevel);
  input.speed = form.has(Field::lineSpeed) ? form.number(Field::lineSpeed) : 0;
  input.generationType = text(Field::generationMode);
  input.generationInterval = text(Field::generationInterval);
  input.minimum = text(Field::minimum);
  input.maximum = text(Field::maximum);
  input.outputType = text(Field::outputType);
  input.pullUp = ticked(Field::pullUp);
  return input;
}

WriteOutcome writeSettings(Link& link, const SettingsInput& input) {
  return runGuarded(link, "Install", [&link, &input] {
    switch (link.state.family.load()) {
      case SensorFamily::Addressed: return writeAddressed(link, input);
      case SensorFamily::Digital: return writeDigital(link, input);
      case SensorFamily::Analog: return writeAnalog(link, input);
      case SensorFamily::None: break;
    }
    return WriteOutcome::NoSensor;
  });
}

void writeSettings(Link& link) { writeSettings(link, readSettingsInput(link.ui, link.state.family)); }

}  // namespace orv
