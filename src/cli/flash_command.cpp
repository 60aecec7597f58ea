// flash FILE: the firmware restore of the service tab, with the password from standard input.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <variant>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli/commands.h"
#include "cli/secret_input.h"
#include "cli/session.h"
#include "protocol/bootloader.h"
#include "service/firmware_file.h"
#include "service/restore.h"
#include "settings/settings.h"
#include "texts/ui_text.h"

namespace orv::cli {
namespace {

// Gives up the wait for the bootloader once the time is over. The restore looks at the flag only
// before each synchronisation byte, so a late flag cannot cut a transfer that has begun.
// Thread rule: the flag is written by the deadline's own thread and read by the command's thread.
class BootloaderDeadline {
 public:
  explicit BootloaderDeadline(std::chrono::seconds wait)
      : thread_([this, wait](std::stop_token stop) {
          std::mutex m;
          std::condition_variable_any wake;
          std::unique_lock lock(m);
          wake.wait_for(lock, stop, wait, [] { return false; });  // ends by time or by stop
          if (!stop.stop_requested()) cancel_.store(true);
        }) {}

  const std::atomic<bool>& cancel() const { return cancel_; }
  bool expired() const { return cancel_.load(); }

 private:
  std::atomic<bool> cancel_{false};
  std::jthread thread_;  // last: stopped and joined before the flag goes
};

bool stderrIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr));
#else
  return ::isatty(STDERR_FILENO) == 1;
#endif
}

std::variant<FirmwareImage, Failure> loadImage(const QString& path) {
  const FirmwareFileResult file = readFirmwareFile(path.toStdString());
  if (!file.ok()) {
    QString why = firmwareFileErrorShown(*file.error);
    if (file.line != 0) why += tx("Cli", ", строка %1").text().arg(file.line);
    return fail(ExitCode::BadInput, tx("Cli", "файл прошивки %1: %2").text().arg(path, why));
  }
  ImageError error = ImageError::None;
  FirmwareImage image = FirmwareImage::build(file.program, error);
  if (error != ImageError::None)
    return fail(ExitCode::BadInput, tx("Cli", "файл прошивки %1: %2").text().arg(
                    path, firmwareFileErrorShown(FirmwareFileError::TooLong)));
  return image;
}

}  // namespace

Outcome runFlash(const Invocation& in, Printer& out) {
  auto opened = Session::open(in);
  if (auto* f = std::get_if<Failure>(&opened)) return *f;
  Session& s = *std::get<std::unique_ptr<Session>>(opened);

  // Everything that can be wrong on this side is found before the first byte.
  auto loaded = loadImage(in.arguments.front());
  if (auto* f = std::get_if<Failure>(&loaded)) return *f;
  const FirmwareImage image = std::move(std::get<FirmwareImage>(loaded));

  const auto password = readSecretLine(tx("Cli", "Пароль восстановления: ").utf8().c_str());
  if (!password) return fail(ErrorKind::BadPassword, tx("Cli", "пароль не введён").text());
  if (!checkRestorePassword(*password, s.fileSettings().restorePasswordHash))
    return fail(ErrorKind::BadPassword, tx("Cli", "неверный пароль").text());

  // The sensor with broken firmware answers no search, so the port is named, or the only one.
  QString port;
  std::string device;
  if (s.chosenPort()) {
    port = *s.chosenPort();
    device = s.chosenPortDevice();
    if (auto f = s.checkPort()) return f;
  } else {
    const auto ports = s.ports();
    if (ports.empty()) return fail(ErrorKind::NoPorts, tx("Cli", "нет доступных COM портов").text());
    if (ports.size() > 1) return fail(ErrorKind::SeveralPorts, tx("Cli", "портов несколько: укажите --port").text());
    device = ports.front();
    port = devicePathOf(device);
  }

  Link& link = s.link();
  link.port.close();
  if (link.port.setName(device) != PortError::None)
    return fail(ErrorKind::PortMissing, tx("Cli", "порт не найден: %1").text().arg(port));

  out.note(tx("Cli", "переподключите датчик").text());
  const bool showProgress = stderrIsTerminal();
  double sent = 0;  // percent of the records the bootloader took
  s.form().onLevelBar([&](double percent) {
    if (s.form().banner() != Banner::PleaseWait) return;  // later bar changes are readings
    sent = percent;
    if (showProgress) std::fprintf(stderr, "\r%s", tx("Cli", "прошивка: %1%").text().arg(percent, 3, 'f', 0).toUtf8().constData());
  });

  {
    BootloaderDeadline deadline(in.bootloaderWait);
    flashFirmware(link, image, deadline.cancel());
    if (showProgress && sent > 0) std::fputc('\n', stderr);
    const auto& banners = s.form().banners();
    const bool synchronised = std::find(banners.begin(), banners.end(), Banner::PleaseWait) != banners.end();
    if (!synchronised && deadline.expired())
      return fail(ErrorKind::BootloaderSilent, tx("Cli", "загрузчик не ответил за %1 с").text()
                                          .arg(in.bootloaderWait.count()));
    if (std::find(banners.begin(), banners.end(), Banner::Error) != banners.end() && !s.state().connected)
      return fail(ExitCode::SensorFault, QString::fromUtf8(kFlashFailed));
  }
  s.form().onLevelBar({});
  if (sent < 100.0) return fail(ExitCode::SensorFault, tx("Cli", "загрузчик не принял прошивку").text());
  if (!s.state().connected) return fail(ErrorKind::SensorLost, tx("Cli", "датчик не найден после прошивки").text());
  out.record(s.found().add("flashed", true));
  return std::nullopt;
}

}  // namespace orv::cli
