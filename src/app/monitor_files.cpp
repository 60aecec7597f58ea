// The "Настройка" menu's files (the firmware file and the sensor settings file), the recording
// parameters of "Таблица" that the settings file keeps, and what was wrong in that file at start.

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <utility>

#include "app/main_window.h"
#include "app/monitor.h"
#include "app/window_display.h"
#include "calibration/sensor_settings_file.h"
#include "link/atomic_file.h"
#include "link/diagnostics.h"
#include "link/settings_key_writer.h"
#include "link/settings_problems.h"
#include "settings/settings.h"
#include "texts/ui_text.h"
#include "ui/auto_recording.h"
#include "ui/firmware_choice.h"

namespace orv {
namespace {

constexpr UiText kFirmwareTitle = tx("Monitor", "Файл прошивки");
constexpr UiText kSensorSettingsTitle = tx("Monitor", "Настройки датчика");
constexpr UiText kSettingsFilter = tx("Monitor", "Настройки датчика (*.json)");
constexpr UiText kAllFiles = tx("Monitor", "Все файлы (*)");

}  // namespace

QString Monitor::settingsFilePath() {
  if (settingsFile_.isEmpty()) settingsFile_ = userSettingsPath();
  return settingsFile_;
}

void Monitor::tellSettingsProblems() {
  const std::vector<SettingsProblem> problems = std::exchange(settings_.problems, {});
  if (problems.empty()) return;
  for (const SettingsProblem& problem : problems) diag(settingsProblemLine(problem));
  tell_(window_.get(), tx("Monitor", "Файл настроек"), settingsProblemsText(problems, settingsFilePath()));
}

void Monitor::chooseAutoRecordParameters() {
  const auto chosen = autoRecordDialog_(window_.get(), autoRecording_->rule());
  if (!chosen) return;
  autoRecording_->setRule(*chosen);
  settings_.autoMinimumRise = static_cast<int>(chosen->minimumRise);
  settings_.autoSettleSeconds = static_cast<int>(chosen->settleTime.count());

  // Kept as plain numbers, the way the settings file is read back; both in one write, so the file
  // never holds one without the other.
  const QString path = settingsFilePath();
  const auto error = writeIniKeys(
      path, {iniKey(QString::fromLatin1(kAutoMinimumRiseKey), QString::number(settings_.autoMinimumRise)),
             iniKey(QString::fromLatin1(kAutoSettleSecondsKey), QString::number(settings_.autoSettleSeconds))});
  if (error) {
    tell_(window_.get(), tx("Monitor", "Параметры записи"),
          tx("Monitor", "Параметры действуют, но не сохранены в файле настроек: ").text() +
              iniWriteErrorText(*error, path));
  }
}

void Monitor::chooseFirmwareFile() {
  TankFileRequest request;
  request.mode = TankFileRequest::Mode::Open;
  request.title = kFirmwareTitle;
  request.filters = {tx("Monitor", "Прошивка (*.hex *.ihx *.ihex *.srec *.s19 *.s28 *.s37 *.mot *.bin)"), kAllFiles};
  const QString path = fileDialog_(window_.get(), request);
  if (path.isEmpty()) return;

  const FirmwareChoice choice = checkFirmwareChoice(path);
  if (!choice.usable) {
    tell_(window_.get(), kFirmwareTitle, choice.text);
    return;
  }
  // The restore reads the file name on the link thread; it is changed only while nothing runs there.
  if (link_->busy()) {
    tell_(window_.get(), kFirmwareTitle,
          choice.text + tx("Monitor", "\n\nСейчас идёт обмен с датчиком: выберите файл позже.").text());
    return;
  }
  const QString absolute = QFileInfo(path).absoluteFilePath();
  settings_.firmwareFile = absolute.toStdString();
  QString text = choice.text;
  if (auto error = writeIniKey(settingsFilePath(), QStringLiteral("service"), QStringLiteral("firmware_file"), absolute))
    text += tx("Monitor", "\n\nВыбор не сохранён в файле настроек: ").text() + iniWriteErrorText(*error, settingsFile_);
  tell_(window_.get(), kFirmwareTitle, text);
}

void Monitor::saveSensorSettings() {
  const SensorFamily family = state_.family.load();
  if (!state_.connected.load() || family == SensorFamily::None) {
    tell_(window_.get(), kSensorSettingsTitle, tx("Monitor", "Датчик не подключен."));
    return;
  }
  TankFileRequest request;
  request.mode = TankFileRequest::Mode::Save;
  request.title = kSensorSettingsTitle;
  request.initialName = tx("Monitor", "настройки.json");
  request.defaultSuffix = QStringLiteral("json");
  request.filters = {kSettingsFilter};
  const QString path = fileDialog_(window_.get(), request);
  if (path.isEmpty()) return;

  const FileWriteError error = writeFileAtomically(path, sensorSettingsJson(*display_, family));
  if (error != FileWriteError::None) {
    // The path's own state says why better than the write that failed on it.
    const FileProblem problem = error == FileWriteError::DiskFull
                                    ? FileProblem::DiskFull
                                    : fileProblemOf(path, QFileDevice::WriteError, FileAccess::Write);
    tell_(window_.get(), kSensorSettingsTitle,
          tx("Monitor", "Не удалось сохранить файл:\n").text() + fileProblemText(problem));
  }
}

void Monitor::loadSensorSettings() {
  const SensorFamily family = state_.family.load();
  if (!state_.connected.load() || family == SensorFamily::None) {
    tell_(window_.get(), kSensorSettingsTitle, tx("Monitor", "Датчик не подключен."));
    return;
  }
  TankFileRequest request;
  request.mode = TankFileRequest::Mode::Open;
  request.title = kSensorSettingsTitle;
  request.filters = {kSettingsFilter, kAllFiles};
  const QString path = fileDialog_(window_.get(), request);
  if (path.isEmpty()) return;

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    tell_(window_.get(), kSensorSettingsTitle,
          tx("Monitor", "Не удалось открыть файл:\n").text() +
              fileProblemText(fileProblemOf(path, file.error(), FileAccess::Read)));
    return;
  }
  // A settings file is a few hundred bytes; anything far larger is no such file.
  constexpr qint64 kMaxSettingsFileBytes = 64 * 1024;
  if (auto error = orv::loadSensorSettings(file.read(kMaxSettingsFileBytes), family, *display_))
    tell_(window_.get(), kSensorSettingsTitle, *error);
}

}  // namespace orv
