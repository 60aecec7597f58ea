/*
 * Drives the bootloader exchange: synchronise first, then send records. Synchronising leaves the
 * record timeout set and the input emptied, so the first record's answer cannot be an old sync
 * answer. Any port error seen through check leaves as a PortFailure exception.
 */
#include "service/bootloader_exchange.h"

#include <array>
#include <vector>

namespace orv {
namespace {

void check(PortError e) {
  if (e != PortError::None) throw PortFailure(e);
}

}  // namespace

SyncResult synchroniseBootloader(Link& link, const std::atomic<bool>& cancel) {
  static constexpr std::array<std::uint8_t, 1> sync{kSync};
  link.port.setReadTimeout(kSyncReadTimeout);
  for (;;) {
    if (cancel.load()) {
      link.port.setReadTimeout(kReadTimeout);
      return SyncResult::Cancelled;
    }
    const auto answer = exchange(link, sync, 1);
    // No byte came within the short sync timeout, so another sync byte is sent.
    if (answer.size() != 1) continue;
    if (answer[0] == kAck) break;
    if (answer[0] == kNack) {
      link.ui.showBanner(Banner::WrongParameter);
      link.pause(kSyncRefusedPause);
      link.ui.showBanner(Banner::ReconnectDevice);
    }
  }
  link.ui.showBanner(Banner::PleaseWait);
  link.port.setReadTimeout(kRecordAnswerTimeout);
  // Answers to earlier synchronisation bytes must not be taken for the answer to the erase.
  std::vector<std::uint8_t> late;
  check(link.port.readBuffered(late));
  check(link.port.drain());
  return SyncResult::Synchronised;
}

std::size_t sendFirmwareImage(Link& link, const FirmwareImage& image,
                              const std::function<void(std::size_t)>& progress) {
  std::size_t sent = 0;
  for (const BootRecord& record : image.records()) {
    const auto answer = exchange(link, record, 1);
    ++sent;
    if (progress) progress(sent);
    // The count already includes a refused record, so a return n below the record count means
    // record n failed or went unanswered.
    if (answer.size() != 1 || answer[0] != kAck) break;
  }
  return sent;
}

}  // namespace orv
