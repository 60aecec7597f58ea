#pragma once
// The microcontroller's serial bootloader as the restore meets it: synchronisation, then
// records answered by one byte each (Erase with the global argument, Write Memory with its
// address and data records, Go), writing into a flash memory that tests read back.
//
// Thread rule: not locked; the simulator keeps it under its state mutex.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "protocol/bytes.h"

namespace orv {

class BootloaderModel {
 public:
  enum class Expect { Sync, Command, EraseArgument, Address, Data };

  void feed(std::span<const std::uint8_t> bytes);
  // The next complete record (or synchronisation byte); nullopt while more bytes are needed.
  std::optional<Bytes> nextRecord();
  // Takes the unfinished rest (the line went quiet in the middle of a record).
  Bytes flush();
  bool pending() const { return !buffer_.empty(); }

  // The answer to a whole record (0x79 or 0x1F) and its effect; nullopt for a byte that is
  // ignored while waiting for the synchronisation.
  std::optional<std::uint8_t> handle(const Bytes& record);
  // The record is refused or dropped by a fault: not applied, and the bootloader waits for the
  // next command.
  void reject();

  bool isSync(const Bytes& record) const;
  Expect expecting() const { return expect_; }
  bool synchronised() const { return expect_ != Expect::Sync; }
  // The Go command was acknowledged: the application starts.
  bool started() const { return started_; }
  void reset();  // back to waiting for the synchronisation (a new start of the bootloader)

  std::map<std::uint32_t, std::uint8_t> flash;  // erased cells are absent
  std::size_t eraseCount = 0;

 private:
  std::size_t needed() const;

  Bytes buffer_;
  Expect expect_ = Expect::Sync;
  std::uint32_t address_ = 0;
  bool started_ = false;
};

}  // namespace orv
