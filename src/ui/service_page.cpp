/*
 * Builds the service page's widgets at fixed positions and binds each field to a FormModel field.
 * The page has two modes, each a set of widgets; the value of Field::remoteMode picks which set is
 * visible. In remote mode, three groups share the area below the request type, and at most one of
 * them is shown, chosen by the picked request type. All three builders must run before
 * followRemoteMode, which walks the widget lists they fill.
 */
#include "ui/service_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "link/form_texts.h"
#include "ui/controls.h"
#include "ui/flat_combo.h"
#include "ui/form_model.h"

namespace orv {

namespace {

constexpr int kLeftX = 15;
constexpr int kCaptionWidth = 120;
constexpr int kFieldX = 140;
constexpr int kFieldWidth = 260;
// 140 + 260 - 15 = 385, so a full-width widget at kLeftX ends where the fields end, at x = 400.
constexpr int kFullWidth = kFieldX + kFieldWidth - kLeftX;
constexpr int kShortFieldX = 250;
// 250 + 150 = 400, the same right edge as the wide fields.
constexpr int kShortFieldWidth = 150;
constexpr int kRightHalfX = 210;

// Normal mode.
constexpr int kPortY = 55;
constexpr int kPortButtonsY = 95;
constexpr int kPortButtonsX = 190;
constexpr int kPasswordY = 150;
constexpr int kRestoreY = 200;

// Remote mode: the group area lies between the request type and the request string.
constexpr int kTargetY = 50;
constexpr int kTypeY = 90;
// The groups start at y = 130, between the type box at 90 and the request caption at 262, and they
// overlap one another there.
constexpr int kGroupY = 130;
constexpr int kRequestCaptionY = 262;
constexpr int kRequestY = 290;
constexpr int kGenerateY = 330;
// The settings group's rows fall at y = 130, 158 and 186.
constexpr int kSmallRowPitch = 28;

// Entries of the request type box: the form keeps them untranslated.
const QString kStatusRequest = tx("Form", "Текущие настройки и сотояние").sourceText();
const QString kSetFull = tx("Form", "Установить полный").sourceText();
const QString kSetEmpty = tx("Form", "Установить пустой").sourceText();
const QString kChangeSettings = tx("Form", "Изменение настроек").sourceText();

template <class W>
W* small(W* widget) {
  // Returns the widget it was given, so it can wrap a make call in place.
  setPointSize(widget, kSmallFont);
  return widget;
}

}  // namespace

ServicePage::ServicePage(FormModel& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("ServicePage"));
  remote_ = makeCheck(this, "RemoteCheckbutton", tx("ServicePage", "Удаленное конфигурирование"), {kLeftX, 12});
  // The check box is bound before the mode widgets exist. Visibility is only applied by
  // followRemoteMode, at the end of the constructor.
  form.bindCheck(Field::remoteMode, remote_);
  buildNormalMode(form);
  buildRemoteMode(form);
  buildGroups(form);
  // The mode follows the value, whoever sets it; the group only a pick by the user.
  connect(remote_, &QCheckBox::toggled, this, [this] { followRemoteMode(); });
  // Requires optionRequestType_, which buildRemoteMode creates, so the builders must run before
  // this connect.
  connect(optionRequestType_, &QComboBox::activated, this, [this] { followRequestType(); });
  // Applies the mode the form already holds before the user touches anything. All three groups
  // start hidden.
  followRemoteMode();
}

void ServicePage::buildNormalMode(FormModel& form) {
  auto* textPort = makeCaption(this, "textfw", "COM:", {kLeftX, kPortY, kCaptionWidth, kFieldHeight});
  // The port combo starts with no entries.
  optionRestorePort_ = makeCombo(this, "optionfw", {}, {kFieldX, kPortY, kFieldWidth, kFieldHeight});
  tie(textPort, optionRestorePort_);
  form.bindCombo(Field::restorePort, optionRestorePort_);
  fixPortButton_ = makeButton(this, "btnInstallCOM", tx("ServicePage", "Установить"),
                              {kPortButtonsX, kPortButtonsY, kSmallButtonWidth, kButtonHeight});
  refreshPortsButton_ = makeButton(this, "btnUpdateCOM", tx("ServicePage", "Обновить"),
                             {kPortButtonsX + kSmallButtonWidth + 10, kPortButtonsY, kSmallButtonWidth,
                              kButtonHeight});

  auto* textPassword =
      makeCaption(this, "textPassword", tx("ServicePage", "Пароль:"), {kLeftX, kPasswordY, kCaptionWidth, kFieldHeight});
  password_ = makeEntry(this, "PasswordEntry", {kFieldX, kPasswordY, kFieldWidth, kFieldHeight}, Qt::AlignHCenter);
  password_->setEchoMode(QLineEdit::Password);
  tie(textPassword, password_);
  form.bindText(Field::restorePassword, password_);

  restoreButton_ = makeButton(this, "btnInstallFrimware", tx("ServicePage", "Восстановить ПО"),
                                   {kRightHalfX, kRestoreY, kButtonWidth, kButtonHeight});
  // Kept together so followRemoteMode can show or hide the whole normal mode at once.
  normal_ = {textPort,     optionRestorePort_, fixPortButton_, refreshPortsButton_,
             textPassword, password_,          restoreButton_};
}

void ServicePage::buildRemoteMode(FormModel& form) {
  auto* textTarget = makeCaption(this, "textIPforGen", tx("ServicePage", "Установленный сетевой адрес:"),
                                 {kLeftX, kTargetY, kShortFieldX - kLeftX - 5, kFieldHeight});
  auto* target = makeEntry(this, "IPforGen", {kShortFieldX, kTargetY, kShortFieldWidth, kFieldHeight});
  tie(textTarget, target);
  form.bindText(Field::requestAddress, target);

  auto* textType = makeCaption(this, "textZapr", tx("ServicePage", "Тип запроса:"), {kLeftX, kTypeY, kCaptionWidth, kFieldHeight});
  optionRequestType_ = small(makeCombo(this, "optionZapr", {kStatusRequest, kSetFull, kSetEmpty, kChangeSettings},
                                {kFieldX, kTypeY, kFieldWidth, kFieldHeight}));
  optionRequestType_->showText(QString());  // nothing picked
  tie(textType, optionRequestType_);
  form.bindCombo(Field::requestType, optionRequestType_);

  auto* textRequest =
      makeCaption(this, "textStrZapr", tx("ServicePage", "Строка запроса:"), {kLeftX, kRequestCaptionY, kFullWidth, kFieldHeight});
  auto* request = small(makeEntry(this, "StrZaprEntry", {kLeftX, kRequestY, kFullWidth, kFieldHeight}, Qt::AlignLeft));
  tie(textRequest, request);
  form.bindText(Field::requestText, request);

  buildRequestButton_ = makeButton(this, "btnGeneration", tx("ServicePage", "Создать запрос"),
                              {kRightHalfX, kGenerateY, kButtonWidth, kButtonHeight});
  remoteMode_ = {textTarget, target, textType, optionRequestType_, textRequest, request, buildRequestButton_};
}

void ServicePage::buildGroups(FormModel& form) {
  // Answer group.
  auto* textDecode =
      makeCaption(this, "textDecode", tx("ServicePage", "Строка ответа :"), {kLeftX, kGroupY, kFullWidth, kFieldHeight});
  // The answer entry sits at y = 158 and its button at y = 200, inside the shared group area.
  decode_ = small(makeEntry(this, "DecodeEntry", {kLeftX, kGroupY + 28, kFullWidth, kFieldHeight}, Qt::AlignLeft));
  tie(textDecode, decode_);
  form.bindText(Field::answerText, decode_);
  decodeButton_ = makeButton(this, "btnDecode", tx("ServicePage", "Декодирование"),
                          {kRightHalfX, kGroupY + 70, kButtonWidth, kButtonHeight});
  answerGroup_ = {textDecode, decode_, decodeButton_};

  // Level group.
  auto* textLevel = makeCaption(this, "textNewlevel", tx("ServicePage", "Уровень:"), {kLeftX, kGroupY + 10, kCaptionWidth, kFieldHeight});
  // The level field at y = 140 overlaps the answer group's area, which works only because the two
  // are never visible together.
  auto* level = makeEntry(this, "NewlevelEntry", {kShortFieldX, kGroupY + 10, kShortFieldWidth, kFieldHeight});
  tie(textLevel, level);
  form.bindText(Field::requestLevel, level);
  levelGroup_ = {textLevel, level};

  // Settings group, all in the small font.
  auto* wide = makeRadio(this, "NewDiapazon4095Radio", tx("ServicePage", "Диапазон 1 - 4095"), {kLeftX, kGroupY}, kSmallFont);
  auto* narrow = makeRadio(this, "NewDiapazon1023Radio", tx("ServicePage", "Диапазон 1 - 1023"), {kRightHalfX, kGroupY}, kSmallFont);
  auto* thermal =
      makeCheck(this, "NewTermoCheckbutton", tx("ServicePage", "термокомпенсация"), {kLeftX, kGroupY + kSmallRowPitch}, kSmallFont);
  auto* frequency =
      makeCheck(this, "NewFreqCheckbutton", tx("ServicePage", "частотный"), {kRightHalfX, kGroupY + kSmallRowPitch}, kSmallFont);
  auto* generation =
      makeCheck(this, "NewGenCheckbutton", tx("ServicePage", "режим ген. данных"), {kLeftX, kGroupY + 2 * kSmallRowPitch}, kSmallFont);
  // The two radios share one field: the wide range stores 1 and the narrow range stores 0.
  form.bindRadio(Field::requestRange, wide, 1);
  form.bindRadio(Field::requestRange, narrow, 0);
  form.bindCheck(Field::requestThermal, thermal);
  form.bindCheck(Field::requestFrequency, frequency);
  form.bindCheck(Field::requestSelfGeneration, generation);
  // 130 + 3 × 28 + 4 = 218, just below the third settings row at 186.
  const int filterY = kGroupY + 3 * kSmallRowPitch + 4;
  auto* textFilter =
      small(makeCaption(this, "textNewFilter", tx("ServicePage", "Фильтрация:"), {kLeftX, filterY, kCaptionWidth, kFieldHeight}));
  auto* filter = small(makeCombo(this, "optionNewFilter", filterLevelEntries(),
                                 {kFieldX, filterY, kFieldWidth, kFieldHeight}));
  tie(textFilter, filter);
  form.bindCombo(Field::requestFilter, filter);
  settingsGroup_ = {wide, narrow, thermal, frequency, generation, textFilter, filter};
}

void ServicePage::showGroups(bool answer, bool level, bool settings) {
  for (QWidget* w : answerGroup_) w->setVisible(answer);
  for (QWidget* w : levelGroup_) w->setVisible(level);
  for (QWidget* w : settingsGroup_) w->setVisible(settings);
}

void ServicePage::followRemoteMode() {
  // Only the value 1 means remote. Any other value shows the normal mode.
  const bool remote = form_.number(Field::remoteMode) == 1;
  for (QWidget* w : normal_) w->setVisible(!remote);
  for (QWidget* w : remoteMode_) w->setVisible(remote);
  // A group appears only when a type is picked, never with the mode.
  showGroups(false, false, false);
}

void ServicePage::followRequestType() {
  const QString type = form_.text(Field::requestType);
  // Both "set full" and "set empty" show the level group. A type matching no constant, such as
  // nothing picked, hides all three groups.
  showGroups(type == kStatusRequest, type == kSetFull || type == kSetEmpty, type == kChangeSettings);
}

}  // namespace orv
