#pragma once
// A sensor of the ADDRESSED family: its stored settings and its answers to the addressed
// command set.
//
// Thread rule: not locked; the simulator keeps it under its state mutex.

#include <cstdint>
#include <optional>
#include <span>

#include "protocol/bytes.h"
#include "sim/counter_motion.h"
#include "sim/sim_faults.h"

namespace orv {

struct Readings {
  std::uint8_t temperature = 25;
  std::uint16_t level = 0;
  CounterMotion counter;
};

struct AddressedSensor {
  std::uint8_t address = 1;
  std::uint8_t firmware = 195;
  std::uint32_t empty = 20000;   // 24-bit calibration points
  std::uint32_t full = 101900;
  std::uint8_t mode = 0x80;      // wide range, no self-generation, no frequency output
  std::uint8_t filter = 0x0A;    // thermal compensation on, medium filter
  WriteGuard guard{0x5A, 0xA5, 0x3C};

  // Answer to one whole frame; nullopt for silence (another address, wrong check byte, wrong
  // guard, unknown command, or a command that is not answered). The status and firmware reads
  // are answered at the broadcast address as well as at the sensor's own.
  std::optional<Answer> answer(std::span<const std::uint8_t> frame, Readings& readings);

  // The status record as sent: 24 bytes below firmware 195, 25 from 195 on.
  Bytes statusRecord(std::uint32_t counter, const Readings& readings) const;
};

}  // namespace orv
