// The "Настройка" menu's files: the firmware file of the restore and the sensor settings file.

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include "app/main_window.h"
#include "app/monitor.h"
#include "app/window_display.h"
#include "calibration/sensor_settings_file.h"
#include "link/settings_key_writer.h"
#include "ui/firmware_choice.h"

namespace orv {
namespace {

const QString kFirmwareTitle = QStringLiteral("Файл прошивки");
const QString kSensorSettingsTitle = QStringLiteral("Настройки датчика");
const QString kSettingsFilter = QStringLiteral("Настройки датчика (*.json)");

QString iniWriteErrorText(IniWriteError error, const QString& path) {
  switch (error) {
    case IniWriteError::Unreadable: return QStringLiteral("не удалось прочитать файл %1").arg(path);
    case IniWriteError::FolderNotMade:
      return QStringLiteral("не удалось создать папку %1").arg(QFileInfo(path).absolutePath());
    case IniWriteError::Unwritable: return QStringLiteral("не удалось записать файл %1").arg(path);
  }
  return {};
}

}  // namespace

QString Monitor::settingsFilePath() {
  if (settingsFile_.isEmpty()) {
    settingsFile_ = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("orvanta-monitor"),
                              QStringLiteral("orvanta-monitor")).fileName();
  }
  return settingsFile_;
}

void Monitor::chooseFirmwareFile() {
  TankFileRequest request;
  request.mode = TankFileRequest::Mode::Open;
  request.title = kFirmwareTitle;
  request.filters = {QStringLiteral("Прошивка (*.hex *.ihx *.ihex *.srec *.s19 *.s28 *.s37 *.mot *.bin)"),
                     QStringLiteral("Все файлы (*)")};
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
          choice.text + QStringLiteral("\n\nСейчас идёт обмен с датчиком: выберите файл позже."));
    return;
  }
  const QString absolute = QFileInfo(path).absoluteFilePath();
  settings_.firmwareFile = absolute.toStdString();
  QString text = choice.text;
  if (auto error = writeIniKey(settingsFilePath(), QStringLiteral("service"), QStringLiteral("firmware_file"), absolute))
    text += QStringLiteral("\n\nВыбор не сохранён в файле настроек: ") + iniWriteErrorText(*error, settingsFile_);
  tell_(window_.get(), kFirmwareTitle, text);
}

void Monitor::saveSensorSettings() {
  const SensorFamily family = state_.family.load();
  if (!state_.connected.load() || family == SensorFamily::None) {
    tell_(window_.get(), kSensorSettingsTitle, QStringLiteral("Датчик не подключен."));
    return;
  }
  TankFileRequest request;
  request.mode = TankFileRequest::Mode::Save;
  request.title = kSensorSettingsTitle;
  request.initialName = QStringLiteral("настройки.json");
  request.defaultSuffix = QStringLiteral("json");
  request.filters = {kSettingsFilter};
  const QString path = fileDialog_(window_.get(), request);
  if (path.isEmpty()) return;

  const QByteArray json = sensorSettingsJson(*display_, family);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
    tell_(window_.get(), kSensorSettingsTitle, QStringLiteral("Не удалось сохранить файл:\n") + file.errorString());
}

void Monitor::loadSensorSettings() {
  const SensorFamily family = state_.family.load();
  if (!state_.connected.load() || family == SensorFamily::None) {
    tell_(window_.get(), kSensorSettingsTitle, QStringLiteral("Датчик не подключен."));
    return;
  }
  TankFileRequest request;
  request.mode = TankFileRequest::Mode::Open;
  request.title = kSensorSettingsTitle;
  request.filters = {kSettingsFilter, QStringLiteral("Все файлы (*)")};
  const QString path = fileDialog_(window_.get(), request);
  if (path.isEmpty()) return;

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    tell_(window_.get(), kSensorSettingsTitle, QStringLiteral("Не удалось открыть файл:\n") + file.errorString());
    return;
  }
  // A settings file is a few hundred bytes; anything far larger is no such file.
  constexpr qint64 kMaxSettingsFileBytes = 64 * 1024;
  if (auto error = orv::loadSensorSettings(file.read(kMaxSettingsFileBytes), family, *display_))
    tell_(window_.get(), kSensorSettingsTitle, *error);
}

}  // namespace orv
