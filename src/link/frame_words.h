#pragma once
// Frames on the line in words, for the exchange log and the command line's trace. An answer means
// something only beside its request, so the reader follows the line: each sent frame sets what
// the next answers are read as, and the bootloader's records are counted from its synchronisation.
//
// Thread rule: one reader per line, used by the thread that owns that line.

#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/sensor_family.h"

namespace orv {

struct FrameMeaning {
  QString words;
  bool secret = false;  // marked secret where it was sent: its bytes are not shown
};

// "31 FF 23 02 3D"; a secret frame shows "**" for every byte.
QString frameHex(std::span<const std::uint8_t> bytes, bool secret = false);
// "1 с", "0,25 с".
QString secondsText(std::chrono::milliseconds wait);

class FrameReader {
 public:
  FrameMeaning sent(std::span<const std::uint8_t> frame);
  // A frame its sender marked secret: the access password, the one secret of the line.
  FrameMeaning sentSecret(std::span<const std::uint8_t> frame);
  // What one read returned: `asked` bytes were asked for within `wait`.
  FrameMeaning received(std::span<const std::uint8_t> answer, std::size_t asked,
                        std::chrono::milliseconds wait);
  // Input taken without waiting (dropped before an exchange).
  FrameMeaning dropped(std::span<const std::uint8_t> bytes) const;

 private:
  enum class Expect {
    Nothing, AddressProbe, Status, Firmware, SetParameters, Unchecked, PageRead, PageWrite,
    DataRead, Password, Sync, BootloaderRecord,
  };

  FrameMeaning request(std::span<const std::uint8_t> frame);
  FrameMeaning bootRecord(std::span<const std::uint8_t> frame);
  FrameMeaning pageAnswer(std::span<const std::uint8_t> answer);
  FrameMeaning bootAnswer(std::span<const std::uint8_t> answer);

  Expect expect_ = Expect::Nothing;
  std::uint8_t address_ = 0;        // of the last addressed request
  std::uint8_t page_ = 0;           // of the last page read or write
  std::uint8_t mode_ = 0, filter_ = 0;  // of the last set-parameters request
  SensorFamily family_ = SensorFamily::None;  // learnt from a page-0 answer
  bool inBootloader_ = false;       // from the synchronisation to the start of the program
  std::size_t record_ = 0;          // bootloader records sent since the synchronisation
  std::uint8_t lastBootCode_ = 0;   // command of the last command record
};

}  // namespace orv
