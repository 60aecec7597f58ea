/*
 * Builds the "Калибровка" tab from controls at fixed positions. The full, empty and probe-length
 * entries and the edit check box are bound to their FormModel fields. The three buttons are
 * created but never connected here, so their owner reaches them through the accessors and wires
 * their clicks. The edit check box drives followEditMode, which shows either the full row's button
 * or the calculate button.
 */
#include "ui/calibration_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/controls.h"
#include "ui/form_model.h"

namespace orv {

namespace {

// Captions sit in a left column and fields start at 140. Buttons and the check box begin at
// kRightHalfX, so a 190-wide button (210 + 190 = 400) ends exactly where a 260-wide field (140 +
// 260 = 400) does.
constexpr int kCaptionX = 15;
constexpr int kCaptionWidth = 120;
constexpr int kFieldX = 140;
constexpr int kFieldWidth = 260;
constexpr int kRightHalfX = 210;

// Row tops in pixels, from top to bottom. Each "Установить" button sits 45 pixels below its entry
// (55 → 100, 155 → 200).
constexpr int kFullY = 55;
constexpr int kFullButtonY = 100;
constexpr int kEmptyY = 155;
constexpr int kEmptyButtonY = 200;
constexpr int kEditY = 248;
constexpr int kLengthY = 290;
constexpr int kCalculateY = 330;

}  // namespace

CalibrationPage::CalibrationPage(FormModel& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("CalibrationPage"));

  auto* textFull = makeCaption(this, "textFull", tx("CalibrationPage", "Полный:"), {kCaptionX, kFullY, kCaptionWidth, kFieldHeight});
  auto* fullEntry = makeEntry(this, "FullEntry", {kFieldX, kFullY, kFieldWidth, kFieldHeight});
  tie(textFull, fullEntry);
  form_.bindText(Field::fullValue, fullEntry);
  setFullButton_ = makeButton(this, "btnFullCurrent", tx("CalibrationPage", "Установить"),
                               {kRightHalfX, kFullButtonY, kButtonWidth, kButtonHeight});

  auto* textEmpty = makeCaption(this, "textEmpty", tx("CalibrationPage", "Пустой:"), {kCaptionX, kEmptyY, kCaptionWidth, kFieldHeight});
  auto* emptyEntry = makeEntry(this, "EmptyEntry", {kFieldX, kEmptyY, kFieldWidth, kFieldHeight});
  tie(textEmpty, emptyEntry);
  form_.bindText(Field::emptyValue, emptyEntry);
  setEmptyButton_ = makeButton(this, "btnEmptyCurrent", tx("CalibrationPage", "Установить"),
                                {kRightHalfX, kEmptyButtonY, kButtonWidth, kButtonHeight});

  edit_ = makeCheck(this, "EditCheckbutton", tx("CalibrationPage", "Редактировать"), {kRightHalfX, kEditY});
  form_.bindCheck(Field::editMode, edit_);

  auto* textLength = makeCaption(this, "textLength", tx("CalibrationPage", "Длина:"), {kCaptionX, kLengthY, kCaptionWidth, kFieldHeight});
  auto* lengthEntry = makeEntry(this, "LengthEntry", {kFieldX, kLengthY, kFieldWidth, kFieldHeight});
  tie(textLength, lengthEntry);
  form_.bindText(Field::probeLength, lengthEntry);
  calculateButton_ = makeButton(this, "btnCalculation", tx("CalibrationPage", "Рассчитать"),
                               {kRightHalfX, kCalculateY, kButtonWidth, kButtonHeight});

  // The mode follows the value, whoever sets it.
  connect(edit_, &QCheckBox::toggled, this, [this] { followEditMode(); });
  // Run once here so the buttons already match the value the form holds. Until the first toggle,
  // both the full button and the calculate button would otherwise stay visible.
  followEditMode();
}

void CalibrationPage::followEditMode() {
  // Reads the form's value, not the check box. Only a value of exactly 1 counts as editing; any
  // other number shows the full button.
  const bool editing = form_.number(Field::editMode) == 1;
  setFullButton_->setVisible(!editing);
  calculateButton_->setVisible(editing);
}

}  // namespace orv
