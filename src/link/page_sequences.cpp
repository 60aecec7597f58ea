/*
 * Runs the two paged-family write sequences as plain sends and receives on the link, with their
 * waits going through link.pause.
 */
#include "link/page_sequences.h"

#include "protocol/frames.h"

namespace orv {

namespace {
constexpr std::uint8_t kConfigTargetPage = 3;
constexpr int kPasswordSends = 2;
}  // namespace

void copyPage3ToPage2(Link& link) {
  const auto page3 = exchange(link, kReadPage3, kPageRead);
  const auto write = pageCopyWrite(page3);
  // When pageCopyWrite yields nothing from the page 3 answer, nothing is sent and the copy ends
  // without a write.
  if (!write) return;
  send(link, *write);
  receive(link, kPageWriteRead);
}

void saveAnalogPages(Link& link, const AnalogBody& body, std::span<const std::uint8_t> page1Answer) {
  const auto pageBytes = analogPageBytes(body);
  send(link, pageWriteFrame(kConfigTargetPage, pageBytes));
  // A page write is answered with 5 bytes, so this longer read ends at the read timeout.
  receive(link, kPageWriteLongRead);

  // The restore frame is built from the page 1 answer taken earlier, before the password sends; it
  // goes out only when one could be built.
  const auto restore = analogRestoreFrame(page1Answer);
  link.pause(kPasswordPause);
  const Bytes password = accessPasswordFrame(link.settings.accessPassword);
  // The access password goes out kPasswordSends (2) times, each as its own exchange.
  for (int i = 0; i < kPasswordSends; ++i) exchangeSecret(link, password, kPasswordRead);
  if (restore) {
    send(link, *restore);
    receive(link, kPageWriteRead);
  }
  send(link, kFinalCommand);
  receive(link, kFinalRead);
  link.pause(kSaveSettlePause);
}

}  // namespace orv
