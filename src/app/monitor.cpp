/*
 * Owns the main window and everything that serves it, and wires them together. The constructor
 * builds the window, the WindowDisplay over it, the link thread and the tank table helpers in
 * dependency order. wire() then connects buttons, menu entries and the display's live watch to
 * them. Work done on the link thread reaches the widgets only through the display or through
 * queued invokeMethod calls back to the UI thread. Questions and messages go through the ask_ and
 * tell_ members. A close is checked by mayClose as the window's guard, or forced by
 * closeWithoutAsking, which first clears open dialogs and waits out a restore transfer.
 */
#include "app/monitor.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "app/main_window.h"
#include "app/window_display.h"
#include "calibration/calibration_form.h"
#include "calibration/operations.h"
#include "calibration/tank_recovery.h"
#include "link/line_work.h"
#include "link/poll.h"
#include "link/port_details.h"
#include "link/port_list.h"
#include "link/search.h"
#include "link/tap_port.h"
#include "service/remote_strings.h"
#include "ui/ask.h"
#include "ui/auto_record_dialog.h"
#include "ui/auto_recording.h"
#include "ui/calibration_act_actions.h"
#include "ui/calibration_page.h"
#include "ui/exchange_log_window.h"
#include "ui/form_model.h"
#include "ui/level_chart_history.h"
#include "ui/level_chart_window.h"
#include "ui/line_window.h"
#include "ui/live_texts.h"
#include "ui/service_page.h"
#include "ui/settings_page.h"
#include "ui/tank_controller.h"
#include "ui/tank_page.h"
#include "ui/tank_table_actions.h"
#include "ui/table_sensors.h"

namespace orv {
namespace {

// The restore button swaps between this caption and kCancelCaption in followRestore, depending on
// the restore phase.
constexpr UiText kRestoreCaption = tx("Monitor", "Восстановить ПО");
// While a restore waits for the bootloader, the restore button gives up the wait.
constexpr UiText kCancelCaption = tx("Monitor", "Отменить");

void showInformation(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::information(parent, title, text);
}

}  // namespace

// ask_ and tell_ start as the real dialogs; every question and message in this file goes through
// these members rather than calling the dialogs directly.
Monitor::Monitor(Settings settings, double pauseScale, PortFactory makePort)
    : settings_(std::move(settings)),
      pause_(pauseScale),
      window_(std::make_unique<MainWindow>()),
      display_(std::make_unique<WindowDisplay>(*window_)),
      ask_(&askYesNo),
      tell_(showInformation),
      autoRecordDialog_(&AutoRecordDialog::ask) {
  // The banner's tooltip and the texts the display keeps follow a language switch.
  QObject::connect(window_.get(), &MainWindow::languageChanged, window_.get(), [this] { display_->retranslate(); });
  // Whatever port is made, the exchange log sees its frames through the tap.
  PortFactory tapped = [tap = tap_, make = std::move(makePort)]() -> std::unique_ptr<SerialPort> {
    // An empty makePort falls back to qtPortFactory, so the wrapping applies to the real ports as
    // well.
    return std::make_unique<TapPort>(make ? make() : qtPortFactory()(), tap);
  };
  // Made only after display_ and the tapped factory exist, since it takes references to the
  // display, state_, settings_ and pause_.
  link_ = std::make_unique<LinkThread>(state_, *display_, settings_, calibrationOperations(), pause_,
                                       std::move(tapped));
  tank_ = new TankController(*window_->tankPage(), window_->form(), state_);
  // Rows are kept in a recovery file in the default folder; mayClose discards it once the rows are
  // saved or given up.
  tank_->keepRecovery(TankRecovery::defaultFolder());
  tankFiles_ = new TankTableActions(*tank_, *window_);
  ActDetails signers;
  signers.organisation = QString::fromStdString(settings_.actOrganisation);
  signers.technician = QString::fromStdString(settings_.actTechnician);
  // The act reads calibrationActNow at each request rather than at construction; the signer names
  // from settings are only starting values, and the remember hook set in wire passes new names to
  // rememberActSigners.
  act_ = new CalibrationActActions(*window_, [this] { return calibrationActNow(); }, signers);
  levelHistory_ = new LevelHistory(window_.get());
  tableSensors_ = new TableSensors(
      state_, [this] { return window_->label(Label::port)->text().toStdString(); }, window_.get());
  tank_->setSensors(tableSensors_);
  tankFiles_->setSensors(tableSensors_);
  autoRecording_ = new AutoRecording(
      *tank_, *window_->tankPage(),
      {settings_.autoMinimumRise, std::chrono::seconds(settings_.autoSettleSeconds)});
  wire();
}

Monitor::~Monitor() { shutdown(); }

void Monitor::shutdown() {
  // The display goes first: the link thread may be waiting for the UI thread right now.
  display_->markGone();
  // Runs both from the window's closing signal and from the destructor.
  link_->shutdown();
}

void Monitor::wire() {
  MainWindow& w = *window_;
  Display& ui = *display_;
  AppState& state = state_;

  // Search, port-list and line requests go to the link thread; the buttons only post them.
  QObject::connect(w.findButton(), &QPushButton::clicked, [this] { link_->requestSearch(); });
  QObject::connect(w.settingsPage()->writeSettingsButton(), &QPushButton::clicked,
                   [&state] { addWriteSettingsTask(state); });

  CalibrationPage* calibrationTab = w.calibrationPage();
  QObject::connect(calibrationTab->setFullButton(), &QPushButton::clicked,
                   [&ui, &state] { pressCalibrationButton(ui, state, CalibrationButton::Full); });
  QObject::connect(calibrationTab->setEmptyButton(), &QPushButton::clicked,
                   [&ui, &state] { pressCalibrationButton(ui, state, CalibrationButton::Empty); });
  QObject::connect(calibrationTab->calculateButton(), &QPushButton::clicked,
                   [&ui] { calculateFullEmpty(ui); });

  tank_->connectButtons();
  // The monitor's question and message seams answer for the table's files too.
  tankFiles_->setQuestion([this](QWidget* parent, const QString& title, const QString& text, SafeAnswer keepsWork) {
    return ask_(parent, title, text, keepsWork);
  });
  tankFiles_->setMessage([this](QWidget* parent, const QString& title, const QString& text) {
    tell_(parent, title, text);
  });
  // A refused row and a change in recovery keeping are both shown through tell_ over the main
  // window.
  QObject::connect(tank_, &TankController::rowRefused, tank_,
                   [this](const QString& text) { tell_(window_.get(), tx("Monitor", "Таблица тарирования"), text); });
  QObject::connect(tank_, &TankController::recoveryKeepingChanged, tank_,
                   [this](const QString& title, const QString& text) { tell_(window_.get(), title, text); });
  // Opening and exporting go through the file actions, which carry the question and message hooks
  // above; saving goes straight to the controller.
  QObject::connect(w.actionOpenTable(), &QAction::triggered, tankFiles_, &TankTableActions::openTable);
  QObject::connect(w.actionSaveTable(), &QAction::triggered, tank_, &TankController::saveTable);
  QObject::connect(w.actionExportCsv(), &QAction::triggered, tankFiles_, &TankTableActions::exportCsv);
  TableSensors* tableSensors = tableSensors_;
  // Connection and scan change on the link thread: the entry is brought up to date as the menu opens.
  QObject::connect(w.tableMenu(), &QMenu::aboutToShow, tableSensors,
                   [tableSensors, &w] { w.actionTableSensors()->setEnabled(tableSensors->available()); });
  QObject::connect(w.actionTableSensors(), &QAction::triggered, tableSensors,
                   [tableSensors, &w] { tableSensors->choose(&w); });
  QObject::connect(w.actionAutoRecord(), &QAction::toggled, autoRecording_, &AutoRecording::setOn);
  QObject::connect(w.actionAutoRecordParameters(), &QAction::triggered, autoRecording_,
                   [this] { chooseAutoRecordParameters(); });
  act_->setMessage([this](QWidget* parent, const QString& title, const QString& text) { tell_(parent, title, text); });
  act_->setRemember([this](const QString& organisation, const QString& technician) {
    rememberActSigners(organisation, technician);
  });
  QObject::connect(w.actionCalibrationAct(), &QAction::triggered, act_, &CalibrationActActions::makeAct);

  LevelHistory* history = levelHistory_;
  AutoRecording* recording = autoRecording_;
  // The live watch hands the display's events to the other parts: each level shown feeds the
  // history and tells the recording that a new level arrived.
  display_->setLiveWatch({[history, recording](const QString& level) {
                            history->levelShown(level);
                            recording->levelShown();
                          },
                          [this, history, recording, tableSensors](Banner banner) {
                            // Every banner is passed to the history, the recording and the table
                            // sensors before the line window hears of a connection change.
                            history->bannerShown(banner);
                            recording->bannerShown(banner);
                            tableSensors->bannerShown(banner);
                            // Shown as the connection is declared or lost, before the state follows.
                            if (lineWindow_ && banner == Banner::Connected)
                              lineWindow_->connectionChanged(window_->label(Label::port)->text(),
                                                             state_.sensorAddress);
                            // A lost connection is passed on as an empty port and address 0.
                            if (lineWindow_ && banner == Banner::NotConnected) lineWindow_->connectionChanged({}, 0);
                          },
                          [this](const QStringList& lines) {
                            // Search lines are noted in the exchange log under the tag поиск.
                            for (const QString& line : lines) tap_->note(QStringLiteral("поиск"), line);
                          },
                          [this, history](const LineSensor& sensor) {
                            if (lineWindow_) lineWindow_->sensorRead(sensor);
                            // Only a sensor that answered with a reading adds a point to the
                            // history under its own address.
                            if (sensor.reading) history->otherLevelShown(sensor.address, sensor.reading->level);
                          }});
  QObject::connect(tableSensors_, &TableSensors::sensorsChanged, history, &LevelHistory::setSensors);
  constexpr UiText kLevelChart = tx("Monitor", "График уровня");
  w.addViewWindow(QStringLiteral("actionLevelChart"), kLevelChart,
                  [history, &w] { return new LevelChartWindow(*history, &w); });
  constexpr UiText kExchangeLog = tx("Monitor", "Журнал обмена");
  QAction* exchangeLog =
      w.addViewWindow(QStringLiteral("actionExchangeLog"), kExchangeLog, [this, &w] {
        // The log reads the same tap that wraps each port, and reports through tell_ like the
        // rest.
        auto* log = new ExchangeLogWindow(tap_, &w);
        log->setMessage([this](QWidget* parent, const QString& title, const QString& text) {
          tell_(parent, title, text);
        });
        return log;
      });
  exchangeLog->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));

  QMenu* settingsMenu = w.settingsMenu();
  // Each entry is added with its current text and then made live, so it follows a language switch;
  // the name becomes its object name.
  const auto addSetting = [settingsMenu](const char* name, UiText text, auto onTriggered) {
    QAction* action = settingsMenu->addAction(text.text(), onTriggered);
    action->setObjectName(QString::fromLatin1(name));
    setLiveText(action, text);
  };
  addSetting("actionFirmwareFile", tx("Monitor", "Файл прошивки…"), [this] { chooseFirmwareFile(); });
  addSetting("actionSaveSensorSettings", tx("Monitor", "Сохранить настройки датчика…"),
             [this] { saveSensorSettings(); });
  addSetting("actionLoadSensorSettings", tx("Monitor", "Загрузить настройки датчика…"),
             [this] { loadSensorSettings(); });
  addSetting("actionLineSensors", tx("Monitor", "Датчики на линии…"), [this] { openLineWindow(); });

  ServicePage* service = w.servicePage();
  QObject::connect(service->fixPortButton(), &QPushButton::clicked, [&ui] { fixSearchPort(ui); });
  QObject::connect(service->refreshPortsButton(), &QPushButton::clicked, [this] { link_->requestPortList(); });
  QObject::connect(service->restoreButton(), &QPushButton::clicked, [this] { restorePressed(); });
  QObject::connect(service->buildRequestButton(), &QPushButton::clicked, [this] { createRequest(); });
  QObject::connect(service->decodeButton(), &QPushButton::clicked, [this] { decodeAnswer(); });

  // The phase changes on the link thread; the caption follows on the UI thread. The button
  // outlives the link thread, which is joined before the window goes.
  restore_.setObserver([this, button = service->restoreButton()] {
    // The observer runs on the link thread; the queued call moves followRestore to the button's
    // thread, the UI thread.
    QMetaObject::invokeMethod(button, [this] { followRestore(); }, Qt::QueuedConnection);
  });

  // mayClose answers the window's guard, and the window's closing signal stops the link thread.
  w.setCloseGuard([this] { return mayClose(); });
  QObject::connect(&w, &MainWindow::closing, [this] { shutdown(); });
}

// The window is made once with hooks back into the monitor, and it is shown and raised at every
// call.
LineWindow* Monitor::openLineWindow() {
  if (!lineWindow_) {
    LineWindow::Hooks hooks;
    hooks.listPorts = [this] {
      // The connected sensor's port is the link thread's and is listed as it is, not opened again.
      const std::string connected =
          state_.connected ? window_->label(Label::port)->text().toStdString() : std::string();
      // The window may be gone by the time the link thread runs the work; the pointer is checked
      // again on the UI thread before the ports are shown.
      QPointer<LineWindow> shown = lineWindow_;
      return link_->requestLineWork([connected, shown](Link& line) {
        std::vector<std::string> names;
        // The connected port comes first, then the other openable ports without it: with
        // /dev/ttyUSB0 connected and ttyUSB0 and ttyUSB1 openable, the list is ttyUSB0, ttyUSB1,
        // each once.
        if (!connected.empty()) names.push_back(connected);
        for (const std::string& name : openablePorts(line.settings))
          if (name != connected) names.push_back(name);
        std::vector<LineWindow::PortEntry> entries;
        for (const std::string& name : names)
          entries.push_back({QString::fromStdString(name), portDetailsText(portDetails(name))});
        QMetaObject::invokeMethod(
            shown, [shown, entries] { if (shown) shown->showPorts(entries); }, Qt::QueuedConnection);
      });
    };
    // While connected, the current port is offered first; otherwise the text of the fixed-port
    // field.
    hooks.preselected = [this] {
      return state_.connected ? window_->label(Label::port)->text() : display_->text(Field::fixedPort);
    };
    hooks.connectedPort = [this] { return state_.connected ? window_->label(Label::port)->text() : QString(); };
    hooks.startScan = [this](const QString& port, int from, int to) { return startLineScan(port, from, to); };
    // Stops only the scan whose flag lineStop_ holds, the last one the link accepted; with none
    // started it does nothing.
    hooks.stopScan = [this] {
      if (lineStop_) *lineStop_ = true;
    };
    hooks.connectSensor = [this](const QString& port, int address) { return connectLineSensorAt(port, address); };
    lineWindow_ = new LineWindow(std::move(hooks), window_.get());
  }
  lineWindow_->show();
  lineWindow_->raise();
  return lineWindow_;
}

bool Monitor::startLineScan(const QString& port, int from, int to) {
  auto stop = std::make_shared<std::atomic<bool>>(false);
  LineScanRequest request;
  request.port = port.toStdString();
  // Addresses are narrowed to one byte, so values outside 0..255 wrap: 256 becomes 0.
  request.from = static_cast<std::uint8_t>(from);
  request.to = static_cast<std::uint8_t>(to);
  request.stop = stop;
  // The window is the main window's child: it outlives the link thread, which is joined first.
  LineWindow* shown = lineWindow_;
  request.trying = [shown](std::uint8_t address) {
    QMetaObject::invokeMethod(shown, [shown, address] { shown->scanTrying(address); }, Qt::QueuedConnection);
  };
  // Any PortError other than None reaches the window as a plain failure flag.
  request.done = [shown](const std::string& scanned, const LineScan& scan, PortError error) {
    QMetaObject::invokeMethod(
        shown,
        [shown, name = QString::fromStdString(scanned), scan, error] {
          shown->scanFinished(name, scan, error != PortError::None);
        },
        Qt::QueuedConnection);
  };
  // If the link refuses the work the result is false and lineStop_ keeps the earlier flag; only an
  // accepted scan replaces it.
  if (!link_->requestLineWork([request](Link& line) { scanLineOf(line, request); })) return false;
  lineStop_ = std::move(stop);
  return true;
}

bool Monitor::connectLineSensorAt(const QString& port, int address) {
  // Returns whether the link took the work; the connection itself happens later on the link
  // thread.
  return link_->requestLineWork([name = port.toStdString(), a = static_cast<std::uint8_t>(address)](Link& line) {
    connectLineSensor(line, name, a);
  });
}

void Monitor::restorePressed() {
  if (restore_.phase() == RestorePhase::WaitingForBootloader) {
    // The press never touches the port: it only gives up the wait for the bootloader.
    restore_.cancel();
    return;
  }
  // During a transfer or the search after it the link is busy and requestRestore does nothing.
  const QString typed = display_->text(Field::restorePassword);
  requestRestore(*display_, state_, settings_, *link_, typed, restore_);
  followRestore();
}

void Monitor::followRestore() {
  // Cancel is offered only during the wait for the bootloader, matching the check in
  // restorePressed.
  const bool canCancel = restore_.phase() == RestorePhase::WaitingForBootloader;
  setLiveText(window_->servicePage()->restoreButton(), canCancel ? kCancelCaption : kRestoreCaption);
  // A close left pending by closeWithoutAsking resumes here once no transfer runs; the visibility
  // check stops it repeating after the window has closed.
  if (closingUnasked_ && window_->isVisible() && restore_.phase() != RestorePhase::Transferring)
    closeWithoutAsking();
}

void Monitor::createRequest() {
  Display& ui = *display_;
  RequestInputs in;
  in.type = ui.text(Field::requestType);
  in.address = ui.text(Field::requestAddress);
  in.level = ui.text(Field::requestLevel);
  in.range = ui.number(Field::requestRange);
  in.thermal = ui.number(Field::requestThermal);
  in.frequency = ui.number(Field::requestFrequency);
  in.selfGeneration = ui.number(Field::requestSelfGeneration);
  in.filter = ui.text(Field::requestFilter);
  const RequestResult result = buildRequest(in, settings_.writeGuard);
  // When buildRequest reports the self-generation value cleared, the field is zeroed to match; the
  // request text is written only when one was built.
  if (result.selfGenerationCleared) ui.setNumber(Field::requestSelfGeneration, 0);
  if (result.request) ui.setText(Field::requestText, *result.request);
}

void Monitor::decodeAnswer() {
  const DecodeResult result = decodeStatusAnswer(display_->text(Field::answerText));
  // Input that is not hex is dropped without a message; every other kind of result is shown
  // through tell_ with its own title and text.
  if (result.kind == DecodeResult::Kind::NotHex) return;
  tell_(window_.get(), result.title, result.text);
}

void Monitor::offerTankRecovery() { tankFiles_->offerRecovery(); }

void Monitor::closeWithoutAsking() {
  // The flag makes mayClose agree without questions and lets followRestore resume this close after
  // a transfer.
  closingUnasked_ = true;
  // A question or a dialog open meanwhile goes unanswered; the close comes once its own loop has
  // ended, or the window's close would wait for the answer.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
    // The retry is queued so it runs after the rejected dialog's own event loop ends; with nested
    // dialogs it repeats once per modal widget.
    QMetaObject::invokeMethod(window_.get(), [this] { closeWithoutAsking(); }, Qt::QueuedConnection);
    return;
  }
  if (restore_.phase() == RestorePhase::Transferring) return;  // followRestore comes back here
  // close() leads to closeEvent and the guard, which mayClose now passes.
  window_->close();
}

// Each refusal keeps the window open and returns before the recovery file is discarded.
bool Monitor::mayClose() {
  if (closingUnasked_) return true;  // the rows stay in the recovery file for the next start
  // Stopped mid-transfer, the sensor is left erased and half-written; a wait for the bootloader
  // or the search after the transfer loses nothing. Both questions may apply.
  if (restore_.phase() == RestorePhase::Transferring &&
      !ask_(window_.get(), tx("Monitor", "Восстановление ПО"),
            tx("Monitor", "Идёт восстановление ПО датчика. Если закрыть программу сейчас, датчик "
                          "останется без программы. Закрыть?"),
            SafeAnswer::No)) {
    return false;
  }
  if (tank_->hasUnsavedRows() &&
      !ask_(window_.get(), tx("Monitor", "Таблица не сохранена"),
            tx("Monitor", "Таблица тарирования не сохранена и будет потеряна.\nЗакрыть программу?"),
            SafeAnswer::No)) {
    return false;
  }
  // Either the rows are saved or the user chose to lose them: nothing is left to offer next time.
  tank_->discardRecovery();
  return true;
}

}  // namespace orv
