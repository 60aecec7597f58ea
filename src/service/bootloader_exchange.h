#pragma once
// The exchange with the microcontroller's serial bootloader: synchronise, then send the firmware
// image record by record, each answered by one byte.
//
// Thread rule: both run on the link thread, which owns the port. `cancel` is written by the UI
// thread and only read here.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>

#include "link/link.h"
#include "protocol/bootloader.h"

namespace orv {

// One synchronisation byte per read timeout while the bootloader is silent.
inline constexpr std::chrono::milliseconds kSyncReadTimeout{250};
// How long the "wrong parameter" banner stays after a refused synchronisation.
inline constexpr std::chrono::milliseconds kSyncRefusedPause{2000};
// Each record's answer; also the line's usual read timeout, restored after synchronising.
inline constexpr std::chrono::milliseconds kRecordAnswerTimeout = kReadTimeout;

enum class SyncResult { Synchronised, Cancelled };

// Sends 0x7F until the bootloader answers 0x79 (Banner::ReconnectDevice, or Banner::WrongParameter
// for 2 s after each 0x1F), then shows Banner::PleaseWait, restores the 1 s timeout, drops late
// answers and drains the output. Cancel is looked at before every synchronisation byte; a cancelled
// wait also restores the 1 s timeout. Port failures rise as PortFailure.
SyncResult synchroniseBootloader(Link& link, const std::atomic<bool>& cancel);

// Sends the records in order; after each one reads one byte and reports the number sent so far,
// then stops at the first answer that is not 0x79 (or no answer within 1 s). Returns the number of
// records sent. Port failures rise as PortFailure.
std::size_t sendFirmwareImage(Link& link, const FirmwareImage& image,
                              const std::function<void(std::size_t)>& progress);

}  // namespace orv
