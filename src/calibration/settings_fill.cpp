/*
 * Copies a sensor answer into the settings form according to the link's sensor family.
 * fillSettingsForm parses the answer with that family's reader and hands the parsed record to one
 * of three private fillers; an answer the reader rejects is only logged, and the form stays as it
 * was. Each filler writes the full and empty points both to link.state.readPoints and to the form,
 * and the addressed filler also stores the range choice in link.state. Any code without a row in
 * its table leaves its control unchanged, and the NONE family fills nothing.
 */
#include "calibration/settings_fill.h"

#include <QString>

#include "link/diagnostics.h"
#include "link/form_texts.h"
#include "protocol/code_tables.h"
#include "protocol/mode_filter.h"
#include "protocol/pages.h"
#include "protocol/status_record.h"

namespace orv {
namespace {

// An unknown filter code leaves the filter level text as it was.
void showFilterCode(Display& ui, std::uint8_t code) {
  if (auto level = filterLevelOfCode(code)) ui.setText(Field::filterLevel, filterLevelText(*level));
}

// The address comes from link.state, not from the answer being shown.
void showAddress(Link& link) {
  link.ui.setText(Field::address, QString::number(link.state.sensorAddress.load()));
}

void fillAddressed(Link& link, const StatusFields& record) {
  Display& ui = link.ui;
  showAddress(link);
  link.state.readPoints.set({record.full, record.empty});
  ui.setText(Field::fullValue, QString::number(record.full));
  ui.setText(Field::emptyValue, QString::number(record.empty));

  // When the byte does not decode, the three checks keep their earlier values.
  if (auto mode = decodeModeByte(record.mode)) {
    ui.setNumber(Field::range, mode->wideRange ? 1 : 0);
    ui.setNumber(Field::selfGeneration, mode->selfGeneration ? 1 : 0);
    ui.setNumber(Field::frequencyOutput, mode->frequency ? 1 : 0);
  }
  // An unknown mode byte left the form as it was, so the captions follow the form, not the byte.
  const bool frequency = ui.number(Field::frequencyOutput) == 1;
  ui.setLabel(Label::levelUnit, frequency ? QStringLiteral("Hz:") : QStringLiteral("N:"));
  ui.setLabel(Label::tankReadingUnit, frequency ? QStringLiteral("Hz") : QStringLiteral("N"));
  // Read back from the form after the update, so an undecodable mode byte keeps the range the form
  // already showed.
  link.state.wideRange = ui.number(Field::range);

  // The filter byte decodes in two independent parts, and either may be missing; each missing part
  // leaves only its own control untouched.
  const FilterDecoding filter = decodeFilterByte(record.filter);
  if (filter.thermalOn) ui.setNumber(Field::thermalCompensation, *filter.thermalOn ? 1 : 0);
  if (filter.level) ui.setText(Field::filterLevel, filterLevelText(*filter.level));
}

void fillDigital(Link& link, const DigitalConfig& page) {
  Display& ui = link.ui;
  // The address of the last data answer: page offset 4 may lag behind a change not yet copied.
  showAddress(link);
  ui.setText(Field::maximum, QString::number(page.maximum));
  ui.setText(Field::minimum, QString::number(page.minimum));
  if (auto mode = generationModeOfCode(page.generationType))
    ui.setText(Field::generationMode, generationModeText(*mode));
  ui.setText(Field::generationInterval, QString::number(page.generationInterval));
  showFilterCode(ui, page.filterCode);
  link.state.readPoints.set({page.full, page.empty});
  ui.setText(Field::fullValue, QString::number(page.full));
  ui.setText(Field::emptyValue, QString::number(page.empty));
  // An unknown speed code leaves both the speed field and its label unchanged.
  if (auto baud = speedOfCode(page.speedCode)) {
    ui.setNumber(Field::lineSpeed, *baud);
    ui.setLabel(Label::speed, QString::number(*baud));
  }
}

void fillAnalog(Link& link, const AnalogConfig& page) {
  Display& ui = link.ui;
  showFilterCode(ui, page.filterCode);
  link.state.readPoints.set({page.full, page.empty});
  ui.setText(Field::fullValue, QString::number(page.full));
  ui.setText(Field::emptyValue, QString::number(page.empty));

  // Both text pairs are made once because the output type below decides which pair also goes into
  // the maximum and minimum fields.
  const QString maxI = QString::number(page.maxFrequency);
  const QString minI = QString::number(page.minFrequency);
  const QString maxA = QString::fromStdString(analogText(page.maxAnalog));
  const QString minA = QString::fromStdString(analogText(page.minAnalog));
  ui.setText(Field::frequencyMaximum, maxI);
  ui.setText(Field::frequencyMinimum, minI);
  ui.setText(Field::analogMaximum, maxA);
  ui.setText(Field::analogMinimum, minA);

  const auto output = outputTypeOfCode(page.outputType);
  // With an unknown output type, the four limit fields are already filled, but the output type,
  // maximum and minimum fields, captions and pull-up check stay as they were.
  if (!output) return;
  ui.setText(Field::outputType, outputTypeText(*output));
  // A frequency output shows the hertz limits and the pull-up check. Any other output shows the
  // analog texts and hides the check without changing its value.
  if (isFrequencyOutput(*output)) {
    ui.setText(Field::maximum, maxI);
    ui.setText(Field::minimum, minI);
    ui.setShown(Control::pullUpCheck, true);
    ui.setNumber(Field::pullUp, hasPullUp(*output) ? 1 : 0);
    ui.setLabel(Label::maximumCaption, tx("SettingsPage", "Максимальное показание:\n(100 - 2000)").sourceText());
    ui.setLabel(Label::minimumCaption, tx("SettingsPage", "Минимальное показание:\n(30 - 1900)").sourceText());
  } else {
    ui.setText(Field::maximum, maxA);
    ui.setText(Field::minimum, minA);
    ui.setLabel(Label::maximumCaption, tx("SettingsPage", "Максимальное показание:\n(5 - 20)").sourceText());
    ui.setLabel(Label::minimumCaption, tx("SettingsPage", "Минимальное показание:\n(0 - 15)").sourceText());
    ui.setShown(Control::pullUpCheck, false);
  }
}

// Only logs; callers rely on this to leave the form unchanged.
void tooShort(std::size_t size) {
  diag("settings fill: answer of " + std::to_string(size) + " bytes, form left as it is");
}

}  // namespace

void fillSettingsForm(Link& link, std::span<const std::uint8_t> answer) {
  // The family is loaded once, so one answer is read with only one family's layout even if the
  // family changes meanwhile.
  switch (link.state.family.load()) {
    case SensorFamily::Addressed:
      if (auto record = readStatusFields(answer)) fillAddressed(link, *record);
      else tooShort(answer.size());
      break;
    case SensorFamily::Digital:
      if (auto page = readDigitalConfig(answer)) fillDigital(link, *page);
      else tooShort(answer.size());
      break;
    case SensorFamily::Analog:
      if (auto page = readAnalogConfig(answer)) fillAnalog(link, *page);
      else tooShort(answer.size());
      break;
    // No sensor: nothing is parsed or logged.
    case SensorFamily::None:
      break;
  }
}

}  // namespace orv
