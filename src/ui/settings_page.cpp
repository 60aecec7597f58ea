/*
 * Builds the settings tab as widgets placed by fixed coordinates, binds each control to a
 * FormModel field, and collects the widgets into row vectors that arrange() shows or hides for
 * each sensor family. build() runs once, from the constructor, and puts every control of every
 * family on the same grid. Controls of different families therefore share places, such as the
 * address entry and the output type combo in row 1. applyFamilyLayout() is the outer entry and
 * arrange() does the showing. followOutputType() reacts to the user's pick of an ANALOG output
 * type by rewriting the limit fields and captions. Controls are only hidden, never destroyed, so
 * hidden ones keep their bound values.
 */
#include "ui/settings_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "link/form_texts.h"
#include "ui/controls.h"
#include "ui/flat_combo.h"
#include "ui/form_model.h"
#include "ui/live_texts.h"

namespace orv {

namespace {

// Column geometry: captions at the left; full-width fields in rows 1, 6 and 7, narrower ones beside
// the two-line captions of rows 2 to 5.
constexpr int kCaptionX = 15;
// Both field columns end at x 400: 140 + 260 for a full field and 235 + 165 for a narrow one.
constexpr int kFullFieldX = 140;
constexpr int kFullFieldWidth = 260;
constexpr int kNarrowFieldX = 235;
constexpr int kNarrowFieldWidth = 165;
// Captions stop 5 pixels short of their field: 140 - 15 - 5 = 120 for a short caption and 235 - 15
// - 5 = 215 for a long one.
constexpr int kShortCaptionWidth = kFullFieldX - kCaptionX - 5;
constexpr int kLongCaptionWidth = kNarrowFieldX - kCaptionX - 5;
constexpr int kTallCaptionHeight = 42;
constexpr int kRightHalfX = 210;
constexpr int kPullUpX = 20;
// Y 210 lies between row 5 (195) and row 6 (240), a place the ANALOG layout leaves free because it
// hides the generation rows.
constexpr int kPullUpY = 210;

// Rows are 45 pixels apart starting at y 15: row 1 at 15, row 6 at 240, row 8 at 330.
constexpr int rowY(int row) { return 15 + 45 * (row - 1); }

QRect fullField(int row) { return {kFullFieldX, rowY(row), kFullFieldWidth, kFieldHeight}; }
QRect narrowField(int row) { return {kNarrowFieldX, rowY(row), kNarrowFieldWidth, kFieldHeight}; }
QRect shortCaption(int row) { return {kCaptionX, rowY(row), kShortCaptionWidth, kFieldHeight}; }
// Two lines high, centred on the field's row.
QRect tallCaption(int row, int width) {
  // The caption's top is half its 42-pixel height above the field's middle, so its two lines
  // straddle the field's row.
  return {kCaptionX, rowY(row) + kFieldHeight / 2 - kTallCaptionHeight / 2, width, kTallCaptionHeight};
}
// Buttons sit 2 pixels lower than a field in the same row.
QPoint buttonRow(int row) { return {kCaptionX, rowY(row) + 2}; }

// An output text that matches no known type gives an empty optional and counts as not frequency,
// so the pull-up stays hidden and the analog limits apply.
bool frequencyOutputChosen(const QString& outputText) {
  const auto type = outputTypeFromText(outputText, false);
  return type && isFrequencyOutput(*type);
}

}  // namespace

// arrange() is called directly rather than through applyFamilyLayout(), so the line speed entries
// are not narrowed at start; this matches arrangement_'s ADDRESSED default.
SettingsPage::SettingsPage(FormModel& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("SettingsPage"));
  build();
  arrange(SensorFamily::Addressed);
}

void SettingsPage::build() {
  // Row 1: network address, or the output type of an ANALOG sensor.
  auto* textIP = makeCaption(this, "textIP", tx("SettingsPage", "Сетевой адрес:"), shortCaption(1));
  // The address entry and the output type combo both take fullField(1); arrange shows at most one
  // of these two rows.
  auto* ipEntry = makeEntry(this, "IPEntry", fullField(1));
  tie(textIP, ipEntry);
  form_.bindText(Field::address, ipEntry);
  addressRow_ = {textIP, ipEntry};

  auto* textTypeA = makeCaption(this, "textTypeA", tx("SettingsPage", "Тип выходного сигнала:"), tallCaption(1, kShortCaptionWidth));
  textTypeA->setWordWrap(true);
  optionOutputType_ = makeCombo(this, "optionTypeA", outputTypeEntries(), fullField(1));
  tie(textTypeA, optionOutputType_);
  form_.bindCombo(Field::outputType, optionOutputType_);
  // Only a pick by the user rearranges; a value set by the fill does not.
  connect(optionOutputType_, &QComboBox::activated, this, [this] { followOutputType(); });
  typeRow_ = {textTypeA, optionOutputType_};

  // Rows 2 to 5 of the ADDRESSED arrangement: mode choices.
  auto* wide = makeRadio(this, "Diapazon4095Radio", tx("SettingsPage", "Диапазон показаний от 1 до 4095"), buttonRow(2));
  auto* narrow = makeRadio(this, "Diapazon1023Radio", tx("SettingsPage", "Диапазон показаний от 1 до 1023"), buttonRow(3));
  // The wide range binds the value 1 and the narrow one 0, so the range field reads 1 for 1 to
  // 4095 and 0 for 1 to 1023.
  form_.bindRadio(Field::range, wide, 1);
  form_.bindRadio(Field::range, narrow, 0);
  rangeRadios_ = {wide, narrow};

  auto* thermal = makeCheck(this, "TermoCheckbutton", tx("SettingsPage", "термокомпенсация"), buttonRow(4));
  auto* frequency = makeCheck(this, "FreqCheckbutton", tx("SettingsPage", "частотный"), {kRightHalfX, rowY(4) + 2});
  auto* selfGeneration =
      makeCheck(this, "GenCheckbutton", tx("SettingsPage", "Режим самостоятельной генерации данных"), buttonRow(5));
  form_.bindCheck(Field::thermalCompensation, thermal);
  form_.bindCheck(Field::frequencyOutput, frequency);
  form_.bindCheck(Field::selfGeneration, selfGeneration);
  modeChecks_ = {thermal, frequency, selfGeneration};

  // Rows 2 to 5 of the paged families.
  maximumCaption_ = makeCaption(this, "textMaxD", tx("SettingsPage", "Максимальное показание:"), tallCaption(2, kLongCaptionWidth));
  auto* maxEntry = makeEntry(this, "MaxDEntry", narrowField(2));
  tie(maximumCaption_, maxEntry);
  form_.bindText(Field::maximum, maxEntry);
  // The starting limits 4095 and 0 stand until the fill or followOutputType replaces them.
  form_.setText(Field::maximum, QStringLiteral("4095"));
  maxRow_ = {maximumCaption_, maxEntry};

  minimumCaption_ = makeCaption(this, "textMinD", tx("SettingsPage", "Минимальное показание:"), tallCaption(3, kLongCaptionWidth));
  auto* minEntry = makeEntry(this, "MinDEntry", narrowField(3));
  tie(minimumCaption_, minEntry);
  form_.bindText(Field::minimum, minEntry);
  form_.setText(Field::minimum, QStringLiteral("0"));
  minRow_ = {minimumCaption_, minEntry};

  auto* textGenType =
      makeCaption(this, "textTypeAutoGen", tx("SettingsPage", "Режим генерации данных:"), tallCaption(4, kLongCaptionWidth));
  textGenType->setWordWrap(true);
  optionGenerationMode_ = makeCombo(this, "optionTypeAutoGen", generationModeEntries(), narrowField(4));
  tie(textGenType, optionGenerationMode_);
  form_.bindCombo(Field::generationMode, optionGenerationMode_);

  auto* textGenInterval =
      makeCaption(this, "textAutoGenint", tx("SettingsPage", "Интервал генерации данных:"), tallCaption(5, kLongCaptionWidth));
  textGenInterval->setWordWrap(true);
  auto* intervalEntry = makeEntry(this, "AutoGenintEntry", narrowField(5));
  tie(textGenInterval, intervalEntry);
  form_.bindText(Field::generationInterval, intervalEntry);
  generationRows_ = {textGenType, optionGenerationMode_, textGenInterval, intervalEntry};

  // The pull-up check is in no row vector: arrange handles it on its own, because in the ANALOG
  // layout its visibility depends on the output type.
  pullUp_ = makeCheck(this, "RezPodtCheckbutton", tx("SettingsPage", "Резистор подтяжки"), {kPullUpX, kPullUpY});
  form_.bindCheck(Field::pullUp, pullUp_);

  // Row 6, in every layout.
  auto* textFilter = makeCaption(this, "textFilter", tx("SettingsPage", "Фильтрация:"), shortCaption(6));
  optionFilter_ =
      makeCombo(this, "optionFilter", filterLevelEntries(), fullField(6));
  tie(textFilter, optionFilter_);
  form_.bindCombo(Field::filterLevel, optionFilter_);

  // Row 7: link speed of a DIGITAL sensor.
  auto* textSpeed = makeCaption(this, "textCOMSpeed", tx("SettingsPage", "Скорость COM:"), shortCaption(7));
  optionLineSpeed_ =
      makeCombo(this, "optionCOMSpeed", {"115200", "57600", "38400", "19200", "9600"}, fullField(7));
  tie(textSpeed, optionLineSpeed_);
  form_.bindCombo(Field::lineSpeed, optionLineSpeed_);
  // The start value 19200 is one of the five speeds listed above.
  form_.setNumber(Field::lineSpeed, 19200);
  speedRow_ = {textSpeed, optionLineSpeed_};

  // Row 8, in every layout.
  writeSettingsButton_ =
      makeButton(this, "btnInstall", tx("SettingsPage", "Установить"), {kRightHalfX, rowY(8), kButtonWidth, kButtonHeight});
}

// The vector is only read; an empty one changes nothing.
void SettingsPage::showAll(const std::vector<QWidget*>& widgets, bool shown) {
  for (QWidget* w : widgets) w->setVisible(shown);
}

void SettingsPage::applyFamilyLayout(SensorFamily family) {
  // Returns before arrange, so neither the layout nor arrangement_ changes.
  if (family == SensorFamily::None) return;
  arrange(family);
  if (family == SensorFamily::Addressed) {
    // The box stays hidden; its value is kept even when it is no longer an entry. The start
    // arrangement still offers all five speeds.
    form_.setEntries(Field::lineSpeed, {QStringLiteral("19200")}, FormModel::Entries::KeepValue);
  }
}

// Each case hides first and then shows, and every family case sets all eight row groups plus the
// pull-up, so the result does not depend on the previous arrangement.
void SettingsPage::arrange(SensorFamily family) {
  switch (family) {
    case SensorFamily::None:
      return;
    case SensorFamily::Addressed:
      showAll(maxRow_, false);
      showAll(minRow_, false);
      showAll(generationRows_, false);
      showAll(speedRow_, false);
      showAll(typeRow_, false);
      pullUp_->hide();
      showAll(addressRow_, true);
      showAll(rangeRadios_, true);
      showAll(modeChecks_, true);
      break;
    case SensorFamily::Digital:
      showAll(rangeRadios_, false);
      showAll(modeChecks_, false);
      showAll(typeRow_, false);
      pullUp_->hide();
      showAll(addressRow_, true);
      showAll(maxRow_, true);
      showAll(minRow_, true);
      showAll(generationRows_, true);
      showAll(speedRow_, true);
      // The DIGITAL captions are rewritten on every arrange; the ANALOG case leaves them alone,
      // and followOutputType sets them when the user picks a type.
      setLiveText(maximumCaption_, tx("SettingsPage", "Максимальное показание:\n(1000 - 4095)"));
      setLiveText(minimumCaption_, tx("SettingsPage", "Минимальное показание:\n(0 - 4094)"));
      break;
    case SensorFamily::Analog:
      showAll(addressRow_, false);
      showAll(rangeRadios_, false);
      showAll(modeChecks_, false);
      showAll(generationRows_, false);
      showAll(speedRow_, false);
      showAll(typeRow_, true);
      showAll(maxRow_, true);
      showAll(minRow_, true);
      // The pull-up's visibility is taken from the current output type, because arranging for
      // another family had hidden it.
      pullUp_->setVisible(frequencyOutputChosen(form_.text(Field::outputType)));
      break;
  }
  // Reached only for the three real families; the None case returns before this line.
  arrangement_ = family;
}

// Runs whatever the arrangement is; the connect in build calls it only on activated. Example:
// picking a frequency type copies frequencyMaximum and frequencyMinimum into maximum and minimum,
// shows the pull-up and sets the caption ranges to 100 to 2000 and 30 to 1900.
void SettingsPage::followOutputType() {
  if (frequencyOutputChosen(form_.text(Field::outputType))) {
    form_.setText(Field::maximum, form_.text(Field::frequencyMaximum));
    form_.setText(Field::minimum, form_.text(Field::frequencyMinimum));
    pullUp_->show();
    setLiveText(maximumCaption_, tx("SettingsPage", "Максимальное показание:\n(100 - 2000)"));
    setLiveText(minimumCaption_, tx("SettingsPage", "Минимальное показание:\n(30 - 1900)"));
  } else {
    form_.setText(Field::maximum, form_.text(Field::analogMaximum));
    form_.setText(Field::minimum, form_.text(Field::analogMinimum));
    pullUp_->hide();
    setLiveText(maximumCaption_, tx("SettingsPage", "Максимальное показание:\n(5 - 20)"));
    setLiveText(minimumCaption_, tx("SettingsPage", "Минимальное показание:\n(0 - 15)"));
  }
}

void SettingsPage::showLimitCaption(QLabel* caption, const QString& source) {
  // The text is handed to UiText as UTF-8 bytes under the "SettingsPage" context.
  const QByteArray text = source.toUtf8();
  // The caption keeps a copy of the text; the bytes need not outlive this call.
  setLiveText(caption, UiText{"SettingsPage", text.constData()});
}

}  // namespace orv
