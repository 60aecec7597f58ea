#pragma once
// The firmware restore: the "Восстановить ПО" handler on the UI thread and the job that re-flashes
// an addressed sensor through its bootloader on the link thread, then searches for it again.

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "link/link.h"
#include "texts/ui_text.h"
#include "protocol/bootloader.h"

namespace orv {

class LinkThread;

// Where a restore stands. Only a wait for the bootloader can be cancelled; closing the program
// during a transfer leaves the sensor without a program.
enum class RestorePhase { Idle, WaitingForBootloader, Transferring, Reconnecting };

// Told every phase a restore enters, on the thread that enters it (the link thread, or the UI
// thread in requestRestore). It must not throw: the last report runs while a stopped job unwinds.
using RestorePhaseReport = std::function<void(RestorePhase)>;

// What the UI thread and one restore job share: the user's cancel of the wait for the bootloader
// and the phase the job has reached. Thread rule: setObserver, cancel and requestRestore's reset
// run on the UI thread; the job sets the phase and reads the flag on the link thread. The job holds
// its own share, so a RestoreControl may go before the link thread does.
class RestoreControl {
 public:
  // Called after every phase change, on the thread that made it. Set before the first restore.
  void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  void cancel() { shared_->cancel.store(true); }
  bool cancelled() const { return shared_->cancel.load(); }
  void reset() { shared_->cancel.store(false); }
  std::shared_ptr<const std::atomic<bool>> flag() const {
    return {shared_, &shared_->cancel};
  }

  RestorePhase phase() const { return shared_->phase.load(); }
  // Stores the phase, then tells the observer; safe to copy into a job.
  RestorePhaseReport reporter() const;

 private:
  struct Shared {
    std::atomic<bool> cancel{false};
    std::atomic<RestorePhase> phase{RestorePhase::Idle};
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::function<void()> observer_;
};

enum class RestoreRequestOutcome {
  NoPort,         // Banner::NoPorts
  Connected,      // Banner::DisconnectDevice
  Busy,           // a search or a restore runs: nothing shown, their banners stay
  WrongPassword,  // Banner::WrongPassword
  Started,        // Banner::ReconnectDevice, job queued
  Refused,        // the link thread would not take the job after all: Banner::Error
};

// Untranslated (diagnostics); translated("Restore", ...) shows it.
inline constexpr const char* kFlashFailed = tx("Restore", "Ошибка при прошивке!").source;

// The handler of "Восстановить ПО", on the UI thread. Reads the port from restorePort; the typed
// password is compared with the stored hash and never written anywhere. The port itself is
// closed and renamed by the job, on the link thread that owns it. A started restore is in
// WaitingForBootloader on return and reports Idle when its job ends, however it ends.
RestoreRequestOutcome requestRestore(Display& ui, AppState& state, const Settings& settings, LinkThread& linkThread,
                                     const QString& typed, RestoreControl& control);

// The job requestRestore queues: closes the port, gives it the chosen name, reads and checks the
// firmware file (a bad one: Banner::Error and a diagnostic line with the reason, no byte sent),
// then flashFirmware.
void restoreJob(Link& link, const std::string& portName, const std::atomic<bool>& cancel,
                const RestorePhaseReport& report = {});

// Opens the port, synchronises, sends the image with the level bar at i*100/141, then reads the
// status once as an addressed sensor, closes the port and runs the search. A port failure anywhere
// (the open included), or a search that cannot open its port: diagnostic "Ошибка при прошивке!",
// Banner::Error, read timeout 1 s, find-device button idle if the search had begun, port left as it
// is. A cancelled wait: Banner::NotConnected, read timeout 1 s, port closed. Reports Transferring
// once synchronised and Reconnecting once the sending has ended.
void flashFirmware(Link& link, const FirmwareImage& image, const std::atomic<bool>& cancel,
                   const RestorePhaseReport& report = {});

}  // namespace orv
