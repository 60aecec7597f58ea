#pragma once
// The firmware restore: the "Восстановить ПО" handler on the UI thread and the job that re-flashes
// an addressed sensor through its bootloader on the link thread, then searches for it again.

#include <QString>

#include <atomic>
#include <memory>
#include <string>

#include "link/link.h"
#include "protocol/bootloader.h"

namespace orv {

class LinkThread;

// Lets the user give up waiting for the bootloader. Thread rule: cancel() and the reset in passok
// run on the UI thread; the job reads the flag on the link thread. The job holds its own share of
// the flag, so a RestoreControl may go before the link thread does.
class RestoreControl {
 public:
  void cancel() { flag_->store(true); }
  bool cancelled() const { return flag_->load(); }
  void reset() { flag_->store(false); }
  std::shared_ptr<const std::atomic<bool>> flag() const { return flag_; }

 private:
  std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};

enum class PassokOutcome {
  NoPort,         // banner 13
  Connected,      // banner 11
  Busy,           // a search or a restore runs: nothing shown, their banners stay
  WrongPassword,  // banner 12
  Started,        // banner 7, job queued
  Refused,        // the link thread would not take the job after all: banner 9
};

inline constexpr const char* kFlashFailed = "Ошибка при прошивке!";

// The handler of "Восстановить ПО", on the UI thread. Reads the port from comFWUP; the typed
// password is compared with the stored hash and never written anywhere. The port itself is
// closed and renamed by the job, on the link thread that owns it.
PassokOutcome passok(Display& ui, AppState& state, const Settings& settings, LinkThread& linkThread,
                     const QString& typed, RestoreControl& control);

// The job passok queues: closes the port, gives it the chosen name, reads and checks the firmware
// file (a bad one: banner 9 and a diagnostic line with the reason, no byte sent), then fwrun.
void restoreJob(Link& link, const std::string& portName, const std::atomic<bool>& cancel);

// Opens the port, synchronises, sends the image with the level bar at i*100/141, then reads the
// status once as an addressed sensor, closes the port and runs the search. A port failure
// anywhere (the open included): diagnostic "Ошибка при прошивке!", banner 9, read timeout 1 s,
// port left as it is. A cancelled wait: banner 1, read timeout 1 s, port closed.
void fwrun(Link& link, const FirmwareImage& image, const std::atomic<bool>& cancel);

}  // namespace orv
