#pragma once
// Faults the simulator plays on demand. The simulator keeps one set under its state mutex and
// applies it on the serving thread.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "protocol/bytes.h"

namespace orv {

struct SimFaults {
  bool silent = false;                       // hears everything, answers nothing
  std::optional<std::size_t> cutAnswersTo;   // every answer ends after this many bytes
  bool wrongCheckByte = false;               // the check byte of every checked answer is spoiled
  std::optional<std::size_t> refuseRecord;   // bootloader record k (from 1, sync not counted) gets 0x1F
  std::optional<std::size_t> ignoreRecord;   // bootloader record k gets no answer
  bool refuseSync = false;                   // 0x1F to every synchronisation byte
  std::optional<std::size_t> lineGoneAfter;  // the line goes away when request n+1 arrives
  std::optional<std::size_t> silentAfter;    // n more requests are answered, later ones only heard
};

// One answer with what the faults need to know about it.
struct Answer {
  Bytes bytes;
  bool hasCheckByte = true;  // false for the probe, the password answer and bootloader bytes
};

// The answer as it goes out under the faults; empty when nothing is sent.
Bytes applyAnswerFaults(const Answer& answer, const SimFaults& faults);

}  // namespace orv
