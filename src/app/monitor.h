#pragma once
// The whole program but the event loop: the window, the display hand-off, the link thread that owns
// the port, and every control wired to its operation. runApplication makes one; UI tests make one
// over a simulated sensor and click the real widgets.
//
// Thread rule: built, used and destroyed on the UI thread. The link thread reaches the window only
// through the WindowDisplay.

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "calibration/auto_record.h"
#include "link/app_state.h"
#include "link/exchange_tap.h"
#include "link/link_thread.h"
#include "link/pause.h"
#include "service/restore.h"
#include "settings/settings.h"
#include "ui/calibration_act.h"
#include "ui/tank_table_actions.h"

class QWidget;

namespace orv {

class AutoRecording;
class CalibrationActActions;
class LevelHistory;
class LineWindow;
class MainWindow;
class TankController;
class TankTableActions;
class TableSensors;
class WindowDisplay;

class Monitor {
 public:
  // How the user is asked and told: replaceable so that tests never block on a modal box.
  // `keepsWork`: the answer that loses nothing, which Enter gives.
  using Question = TankTableActions::Question;
  using Message = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
  using AutoRecordDialogSeam = std::function<std::optional<AutoRecordRule>(QWidget* parent, const AutoRecordRule& rule)>;

  // pauseScale shortens the link thread's pauses (tests); port read timeouts stay real.
  explicit Monitor(Settings settings, double pauseScale = 1.0, PortFactory makePort = {});
  ~Monitor();
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;

  MainWindow& window() const { return *window_; }
  AppState& state() { return state_; }
  const Settings& settings() const { return settings_; }
  TankController& tank() const { return *tank_; }
  TankTableActions& tankFiles() const { return *tankFiles_; }
  CalibrationActActions& calibrationAct() const { return *act_; }
  LevelHistory& levelHistory() const { return *levelHistory_; }
  // The sensors the tank table records ("Таблица" → "Датчики таблицы…") and what is known of them.
  TableSensors& tableSensors() const { return *tableSensors_; }
  AutoRecording& autoRecording() const { return *autoRecording_; }
  LinkThread& link() const { return *link_; }
  // Every frame of the port, told to the exchange log while it is open.
  const std::shared_ptr<ExchangeTap>& exchangeTap() const { return tap_; }

  void setQuestion(Question question) { ask_ = std::move(question); }
  void setMessage(Message message) { tell_ = std::move(message); }
  // The file dialogs of the "Настройка" entries; the default is the platform's.
  void setFileDialog(TankTableActions::FileDialog dialog) { fileDialog_ = std::move(dialog); }
  // "Таблица" → "Параметры записи…" asks through this (default: the real dialog).
  void setAutoRecordDialog(AutoRecordDialogSeam dialog) { autoRecordDialog_ = std::move(dialog); }
  // The settings file that a firmware choice and the recording parameters are written to
  // (default: this user's).
  void setSettingsFile(QString path) { settingsFile_ = std::move(path); }

  // "Настройка" → "Файл прошивки…": checks the chosen file; a usable one becomes the restore's
  // file now and is kept in the settings file.
  void chooseFirmwareFile();
  // "Таблица" → "Параметры записи…": the new parameters apply at once and are kept in the
  // settings file.
  void chooseAutoRecordParameters();
  // "Настройка" → "Сохранить настройки датчика…" / "Загрузить настройки датчика…".
  void saveSensorSettings();
  void loadSensorSettings();

  // "Настройка" → "Датчики на линии…": shows the line window (made at the first call).
  LineWindow* openLineWindow();

  // At start-up, once the window is shown: tells the malformed values of the settings file (a
  // diagnostic line each and one message), once.
  void tellSettingsProblems();
  // At start-up, once the window is shown: offers the rows of an unsaved tank table that the
  // recovery file kept.
  void offerTankRecovery();

  // What the calibration act shows of the table now: its rows and the sensors that recorded them,
  // without the job's details.
  CalibrationAct calibrationActNow() const;

  // Marks the display gone and ends the link thread; the port is closed. Idempotent.
  void shutdown();

  // A stop signal: the window's close with nobody to ask. Unsaved tank rows stay in the recovery
  // file; a firmware transfer under way finishes first (a half-written sensor is worse than a late
  // stop), then the window closes.
  void closeWithoutAsking();

 private:
  void wire();
  void restorePressed();
  void createRequest();
  void decodeAnswer();
  // Asks before a close that would cut a firmware transfer or lose unsaved tank rows.
  bool mayClose();
  // The restore button reads "Отменить" only while a press can still cancel.
  void followRestore();
  bool startLineScan(const QString& port, int from, int to);
  bool connectLineSensorAt(const QString& port, int address);
  // The settings file that chosen values are written to (default: this user's).
  QString settingsFilePath();
  // Keeps the act's organisation and technician in the settings file.
  void rememberActSigners(const QString& organisation, const QString& technician);

  // Written on the UI thread only while no search or job runs: the restore job reads firmwareFile.
  Settings settings_;
  AppState state_;
  Pause pause_;
  std::shared_ptr<ExchangeTap> tap_ = std::make_shared<ExchangeTap>();
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<WindowDisplay> display_;
  std::unique_ptr<LinkThread> link_;
  TankController* tank_ = nullptr;  // owned by its page
  TankTableActions* tankFiles_ = nullptr;  // owned by the window
  CalibrationActActions* act_ = nullptr;   // owned by the window
  LevelHistory* levelHistory_ = nullptr;   // owned by the window
  TableSensors* tableSensors_ = nullptr;   // owned by the window
  AutoRecording* autoRecording_ = nullptr; // owned by the tank page
  LineWindow* lineWindow_ = nullptr;          // owned by the window, made at the first opening
  std::shared_ptr<std::atomic<bool>> lineStop_;  // the running scan's stop flag
  RestoreControl restore_;  // its phase is set on the link thread, read here on the UI thread
  bool closingUnasked_ = false;  // a stop signal came; the window closes once no transfer runs
  Question ask_;
  Message tell_;
  TankTableActions::FileDialog fileDialog_ = &TankTableActions::platformFileDialog;
  AutoRecordDialogSeam autoRecordDialog_;
  QString settingsFile_;
};

}  // namespace orv
