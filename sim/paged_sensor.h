#pragma once
// A sensor of a paged family (DIGITAL or ANALOG): four 64-byte pages, the access password and
// the answers to the page command set.
//
// Page 2 is the live configuration and carries the measuring counter (DIGITAL frame offsets
// 55..57, ANALOG 63..65). A DIGITAL configuration becomes current when page 2 is written (the
// monitor's page copy); an ANALOG one when the final command finds a page 3 with a valid CRC-16.
//
// Thread rule: not locked; the simulator keeps it under its state mutex.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "protocol/bytes.h"
#include "sim/addressed_sensor.h"
#include "sim/sim_faults.h"
#include "sim/sim_family.h"

namespace orv {

using Page = std::array<std::uint8_t, 64>;

struct PagedSensor {
  // Factory settings: the given address (DIGITAL) and link speed, medium filter, full range,
  // page 3 equal to page 2 as the monitor would have written it.
  PagedSensor(SimFamily family, std::uint8_t address, int speed, std::uint32_t counter);

  SimFamily family;
  std::array<Page, 4> pages{};
  std::string password = "12345678";
  bool accessGranted = false;  // the last password exchange gave "OK"

  std::optional<Answer> answer(std::span<const std::uint8_t> frame, Readings& readings);
  Answer passwordAnswer(std::span<const std::uint8_t> bytes);

  // Puts a counter value into page 2 (renewing the ANALOG CRC-16).
  void showCounter(std::uint32_t counter);
  // A link speed that a page write has asked for; taken once, after the answer has gone out.
  std::optional<int> takeSpeedChange();

  // Fields of page 2 (frame offsets).
  std::uint8_t address() const;  // DIGITAL offset 4
  std::uint32_t empty() const;   // offsets 13..15
  std::uint32_t full() const;    // offsets 16..18
  void setCalibration(std::uint32_t empty, std::uint32_t full);

  // Byte at a frame offset (4..67) of a page, and the same for writing.
  std::uint8_t& at(std::size_t page, std::size_t frameOffset);
  std::uint8_t at(std::size_t page, std::size_t frameOffset) const;

 private:
  void writePage(std::uint8_t page, std::span<const std::uint8_t> bytes);
  void saveAnalog();
  void renewAnalogCrc(std::size_t page);
  std::size_t counterAt() const;

  std::optional<int> speedChange_;
};

// True when the last two bytes of an ANALOG page hold the CRC-16 of the 62 before, low byte first.
bool analogPageCrcValid(const Page& page);

}  // namespace orv
