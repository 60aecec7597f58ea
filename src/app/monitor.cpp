#include "app/monitor.h"

#include <QMessageBox>
#include <QPushButton>

#include "app/main_window.h"
#include "app/window_display.h"
#include "calibration/calibration_form.h"
#include "calibration/operations.h"
#include "link/poll.h"
#include "link/search.h"
#include "service/remote_strings.h"
#include "ui/calibration_page.h"
#include "ui/form_model.h"
#include "ui/service_page.h"
#include "ui/settings_page.h"
#include "ui/tank_controller.h"
#include "ui/tank_page.h"

namespace orv {
namespace {

const char* const kRestoreCaption = "Восстановить ПО";
// While a restore waits for the bootloader, the restore button gives up the wait.
const char* const kCancelCaption = "Отменить";

// Qt's own buttons would read "Yes" and "No": no translation is loaded.
bool askQuestion(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
  box.setObjectName(QStringLiteral("questionBox"));
  QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

void showInformation(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::information(parent, title, text);
}

}  // namespace

Monitor::Monitor(Settings settings, double pauseScale, PortFactory makePort)
    : settings_(std::move(settings)),
      pause_(pauseScale),
      window_(std::make_unique<MainWindow>()),
      display_(std::make_unique<WindowDisplay>(*window_)),
      ask_(askQuestion),
      tell_(showInformation) {
  link_ = std::make_unique<LinkThread>(state_, *display_, settings_, calibrationOperations(), pause_,
                                       std::move(makePort));
  tank_ = new TankController(*window_->tankPage(), window_->form(), state_);
  wire();
}

Monitor::~Monitor() { shutdown(); }

void Monitor::shutdown() {
  // The display goes first: the link thread may be waiting for the UI thread right now.
  display_->markGone();
  link_->shutdown();
}

void Monitor::wire() {
  MainWindow& w = *window_;
  Display& ui = *display_;
  AppState& state = state_;

  QObject::connect(w.btnFindCom(), &QPushButton::clicked, [this] { link_->requestSearch(); });
  QObject::connect(w.settingsPage()->btnInstall(), &QPushButton::clicked,
                   [&state] { addInstallTask(state); });

  CalibrationPage* calibrationTab = w.calibrationPage();
  QObject::connect(calibrationTab->btnFullCurrent(), &QPushButton::clicked,
                   [&ui, &state] { calibration(ui, state, CalibrationButton::Full); });
  QObject::connect(calibrationTab->btnEmptyCurrent(), &QPushButton::clicked,
                   [&ui, &state] { calibration(ui, state, CalibrationButton::Empty); });
  QObject::connect(calibrationTab->btnCalculation(), &QPushButton::clicked,
                   [&ui] { calculation_Full_Empty(ui); });

  tank_->connectButtons();

  ServicePage* service = w.servicePage();
  QObject::connect(service->btnInstallCOM(), &QPushButton::clicked, [&ui] { changeCom(ui); });
  QObject::connect(service->btnUpdateCOM(), &QPushButton::clicked, [this] { link_->requestPortList(); });
  QObject::connect(service->btnInstallFrimware(), &QPushButton::clicked, [this] { restorePressed(); });
  QObject::connect(service->btnGeneration(), &QPushButton::clicked, [this] { createRequest(); });
  QObject::connect(service->btnDecode(), &QPushButton::clicked, [this] { decodeAnswer(); });

  // The phase changes on the link thread; the caption follows on the UI thread. The button
  // outlives the link thread, which is joined before the window goes.
  restore_.setObserver([this, button = service->btnInstallFrimware()] {
    QMetaObject::invokeMethod(button, [this] { followRestore(); }, Qt::QueuedConnection);
  });

  w.setCloseGuard([this] { return mayClose(); });
  QObject::connect(&w, &MainWindow::closing, [this] { shutdown(); });
}

void Monitor::restorePressed() {
  if (restore_.phase() == RestorePhase::WaitingForBootloader) {
    // The press never touches the port: it only gives up the wait for the bootloader.
    restore_.cancel();
    return;
  }
  // During a transfer or the search after it the link is busy and passok does nothing.
  const QString typed = display_->text(Field::PasswordEntry);
  passok(*display_, state_, settings_, *link_, typed, restore_);
  followRestore();
}

void Monitor::followRestore() {
  const bool canCancel = restore_.phase() == RestorePhase::WaitingForBootloader;
  window_->servicePage()->btnInstallFrimware()->setText(canCancel ? kCancelCaption : kRestoreCaption);
}

void Monitor::createRequest() {
  Display& ui = *display_;
  RequestInputs in;
  in.type = ui.text(Field::Zapr);
  in.address = ui.text(Field::valueIPforGen);
  in.level = ui.text(Field::Newlevel);
  in.range = ui.number(Field::NewVarD);
  in.thermal = ui.number(Field::NewvarT);
  in.frequency = ui.number(Field::NewvarFreq);
  in.selfGeneration = ui.number(Field::NewvarG);
  in.filter = ui.text(Field::NewvarS);
  const RequestResult result = CreateZapr(in, settings_.writeGuard);
  if (result.selfGenerationCleared) ui.setNumber(Field::NewvarG, 0);
  if (result.request) ui.setText(Field::StrZapr, *result.request);
}

void Monitor::decodeAnswer() {
  const DecodeResult result = Decode(display_->text(Field::DecodeEntry));
  if (result.kind == DecodeResult::Kind::NotHex) return;
  tell_(window_.get(), result.title, result.text);
}

bool Monitor::mayClose() {
  // Stopped mid-transfer, the sensor is left erased and half-written; a wait for the bootloader
  // or the search after the transfer loses nothing. Both questions may apply.
  if (restore_.phase() == RestorePhase::Transferring &&
      !ask_(window_.get(), QStringLiteral("Восстановление ПО"),
            QStringLiteral("Идёт восстановление ПО датчика. Если закрыть программу сейчас, датчик "
                           "останется без программы. Закрыть?"))) {
    return false;
  }
  if (tank_->hasUnsavedRows() &&
      !ask_(window_.get(), QStringLiteral("Таблица не сохранена"),
            QStringLiteral("Таблица тарирования не сохранена и будет потеряна.\nЗакрыть программу?"))) {
    return false;
  }
  return true;
}

}  // namespace orv
