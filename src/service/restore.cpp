#include "service/restore.h"

#include "link/diagnostics.h"
#include "link/link_thread.h"
#include "link/poll.h"
#include "link/search.h"
#include "service/bootloader_exchange.h"
#include "service/firmware_file.h"

namespace orv {
namespace {

void flashFailed(Link& link) {
  diag(kFlashFailed);
  link.ui.showBanner(Banner::Error);
  link.port.setReadTimeout(kReadTimeout);
}

void badFirmwareFile(Link& link, const FirmwareFileResult& file) {
  std::string line = "Файл прошивки " + link.settings.firmwareFile + ": " +
                     std::string(firmwareFileErrorText(*file.error));
  if (file.line != 0) line += ", строка " + std::to_string(file.line);
  diag(line);
  link.ui.showBanner(Banner::Error);
}

// Ends a job's phases with Idle however the job leaves, a stop of the program included.
class IdleAtEnd {
 public:
  explicit IdleAtEnd(RestorePhaseReport report) : report_(std::move(report)) {}
  ~IdleAtEnd() {
    if (report_) report_(RestorePhase::Idle);
  }
  IdleAtEnd(const IdleAtEnd&) = delete;
  IdleAtEnd& operator=(const IdleAtEnd&) = delete;

 private:
  RestorePhaseReport report_;
};

}  // namespace

RestorePhaseReport RestoreControl::reporter() const {
  return [shared = shared_, observer = observer_](RestorePhase phase) {
    shared->phase.store(phase);
    if (observer) observer();
  };
}

RestoreRequestOutcome requestRestore(Display& ui, AppState& state, const Settings& settings, LinkThread& linkThread,
                                     const QString& typed, RestoreControl& control) {
  const QString port = ui.text(Field::restorePort);
  if (port.isEmpty() || port == QLatin1String(kNoPortEntry)) {
    ui.showBanner(Banner::NoPorts);
    return RestoreRequestOutcome::NoPort;
  }
  if (state.connected) {
    ui.showBanner(Banner::DisconnectDevice);
    return RestoreRequestOutcome::Connected;
  }
  // A search or a restore owns the port; its own banners tell what goes on.
  if (linkThread.busy()) return RestoreRequestOutcome::Busy;
  if (!checkRestorePassword(typed.toStdString(), settings.restorePasswordHash)) {
    ui.showBanner(Banner::WrongPassword);
    return RestoreRequestOutcome::WrongPassword;
  }

  control.reset();
  ui.showBanner(Banner::ReconnectDevice);
  auto cancel = control.flag();
  const RestorePhaseReport report = control.reporter();
  // Before the job is queued: a job that fails at once reports Idle, which must come last.
  report(RestorePhase::WaitingForBootloader);
  const bool taken = linkThread.requestJob([name = port.toStdString(), cancel, report](Link& link) {
    const IdleAtEnd idle(report);
    restoreJob(link, name, *cancel, report);
  });
  if (!taken) {
    // Only a search or a connection begun since the test above gets here; Banner::ReconnectDevice
    // must not stay.
    report(RestorePhase::Idle);
    diag("restore refused: the link is busy");
    ui.showBanner(Banner::Error);
    return RestoreRequestOutcome::Refused;
  }
  return RestoreRequestOutcome::Started;
}

void restoreJob(Link& link, const std::string& portName, const std::atomic<bool>& cancel,
                const RestorePhaseReport& report) {
  link.port.close();
  if (link.port.setName(portName) != PortError::None) {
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
  flashFirmware(link, image, cancel, report);
}

void flashFirmware(Link& link, const FirmwareImage& image, const std::atomic<bool>& cancel,
                   const RestorePhaseReport& report) {
  const auto enter = [&report](RestorePhase phase) {
    if (report) report(phase);
  };
  bool readingStatus = false;  // connected is ours to clear only during the one status read
  bool searching = false;      // the search has given the find-device button its busy look
  try {
    if (const PortError e = link.port.open(); e != PortError::None) throw PortFailure(e);
    if (synchroniseBootloader(link, cancel) == SyncResult::Cancelled) {
      diag("restore cancelled while waiting for the bootloader");
      link.port.close();
      link.ui.showBanner(Banner::NotConnected);
      return;
    }
    enter(RestorePhase::Transferring);
    sendFirmwareImage(link, image, [&link](std::size_t sent) {
      link.ui.setLevelBar(static_cast<double>(sent) * 100.0 / static_cast<double>(kRecordCount));
    });
    enter(RestorePhase::Reconnecting);

    // Refused or complete, the sensor is asked how it is now, as an addressed one.
    link.state.formFilled = false;
    link.state.connected = true;
    readingStatus = true;
    link.state.family = SensorFamily::Addressed;
    readStatus(link);
    link.port.close();
    link.state.connected = false;
    readingStatus = false;

    searching = true;
    // The search gives up quietly on a port it cannot open, which here would leave the status
    // read's banner and the busy look standing.
    if (const PortError e = findSensor(link); e != PortError::None) {
      diag("the search after the restore could not open its port");
      throw PortFailure(e);
    }
  } catch (const PortFailure&) {
    // Left at 1, the link thread would start polling a sensor nobody found.
    if (readingStatus) link.state.connected = false;
    flashFailed(link);
    if (searching) link.ui.setFindLook(FindLook::Idle);
  }
}

}  // namespace orv
