#include "service/restore.h"

#include "link/diagnostics.h"
#include "link/link_thread.h"
#include "link/poll.h"
#include "link/search.h"
#include "service/bootloader_exchange.h"
#include "service/firmware_file.h"

namespace orv {
namespace {

constexpr int kBannerNoConnection = 1;
constexpr int kBannerReconnect = 7;
constexpr int kBannerError = 9;
constexpr int kBannerDisconnectFirst = 11;
constexpr int kBannerWrongPassword = 12;
constexpr int kBannerNoPorts = 13;

void flashFailed(Link& link) {
  diag(kFlashFailed);
  link.ui.infwin(kBannerError);
  link.ser.setReadTimeout(kReadTimeout);
}

void badFirmwareFile(Link& link, const FirmwareFileResult& file) {
  std::string line = "Файл прошивки " + link.settings.firmwareFile + ": " +
                     std::string(firmwareFileErrorText(*file.error));
  if (file.line != 0) line += ", строка " + std::to_string(file.line);
  diag(line);
  link.ui.infwin(kBannerError);
}

}  // namespace

PassokOutcome passok(Display& ui, AppState& state, const Settings& settings, LinkThread& linkThread,
                     const QString& typed, RestoreControl& control) {
  const QString port = ui.text(Field::comFWUP);
  if (port.isEmpty() || port == QLatin1String(kNoPortEntry)) {
    ui.infwin(kBannerNoPorts);
    return PassokOutcome::NoPort;
  }
  if (state.Connect) {
    ui.infwin(kBannerDisconnectFirst);
    return PassokOutcome::Connected;
  }
  // A search or a restore owns the port; its own banners tell what goes on.
  if (linkThread.busy()) return PassokOutcome::Busy;
  if (!checkRestorePassword(typed.toStdString(), settings.restorePasswordHash)) {
    ui.infwin(kBannerWrongPassword);
    return PassokOutcome::WrongPassword;
  }

  control.reset();
  ui.infwin(kBannerReconnect);
  auto cancel = control.flag();
  const bool taken = linkThread.requestJob([name = port.toStdString(), cancel](Link& link) {
    restoreJob(link, name, *cancel);
  });
  if (!taken) {
    // Only a search or a connection begun since the test above gets here; banner 7 must not stay.
    diag("restore refused: the link is busy");
    ui.infwin(kBannerError);
    return PassokOutcome::Refused;
  }
  return PassokOutcome::Started;
}

void restoreJob(Link& link, const std::string& portName, const std::atomic<bool>& cancel) {
  link.ser.close();
  if (link.ser.setName(portName) != PortError::None) {
    flashFailed(link);
    return;
  }
  const FirmwareFileResult file = readFirmwareFile(link.settings.firmwareFile);
  if (!file.ok()) {
    badFirmwareFile(link, file);
    return;
  }
  ImageError imageError = ImageError::None;
  const FirmwareImage image = FirmwareImage::build(file.program, imageError);
  if (imageError != ImageError::None) {
    FirmwareFileResult tooLong;
    tooLong.error = FirmwareFileError::TooLong;
    badFirmwareFile(link, tooLong);
    return;
  }
  fwrun(link, image, cancel);
}

void fwrun(Link& link, const FirmwareImage& image, const std::atomic<bool>& cancel) {
  bool readingStatus = false;  // Connect is ours to clear only during the one status read
  try {
    if (const PortError e = link.ser.open(); e != PortError::None) throw PortFailure(e);
    if (Synchronise(link, cancel) == SyncResult::Cancelled) {
      diag("restore cancelled while waiting for the bootloader");
      link.ser.close();
      link.ui.infwin(kBannerNoConnection);
      return;
    }
    SendImage(link, image, [&link](std::size_t sent) {
      link.ui.setLevelBar(static_cast<double>(sent) * 100.0 / static_cast<double>(kRecordCount));
    });

    // Refused or complete, the sensor is asked how it is now, as an addressed one.
    link.state.Set = false;
    link.state.Connect = true;
    readingStatus = true;
    link.state.family = SensorFamily::ADDRESSED;
    status(link);
    link.ser.close();
    link.state.Connect = false;
    readingStatus = false;
    FindCom(link);
  } catch (const PortFailure&) {
    // Left at 1, the link thread would start polling a sensor nobody found.
    if (readingStatus) link.state.Connect = false;
    flashFailed(link);
  }
}

}  // namespace orv
