/*
 * Bytes given to feed wait in a buffer, and nextRecord cuts off the next record, whose length
 * depends on the current expectation. handle answers that record with an acknowledge or a refusal
 * and moves the expectation on. A synchronisation byte, a command, then its argument, address or
 * data record follow in turn. Each record must go through handle or reject before nextRecord is
 * called again, since the length of the next record is read from expect_.
 */
#include "sim/bootloader_model.h"

#include <algorithm>
#include <numeric>

#include "protocol/bootloader.h"

namespace orv {

namespace {
constexpr std::size_t kCommandLength = 2;
constexpr std::size_t kEraseArgumentLength = 2;
constexpr std::size_t kAddressLength = 5;
constexpr std::uint8_t kGlobalErase = 0xFF;

std::uint8_t xorOf(std::span<const std::uint8_t> bytes) {
  return std::accumulate(bytes.begin(), bytes.end(), std::uint8_t{0},
                         [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a ^ b); });
}
}  // namespace

void BootloaderModel::feed(std::span<const std::uint8_t> bytes) {
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::size_t BootloaderModel::needed() const {
  switch (expect_) {
    case Expect::Sync:
      return 1;
    case Expect::Command:
      // A lone synchronisation byte here is a new start; 0x7F is no command code.
      return buffer_.front() == kSync ? 1 : kCommandLength;
    case Expect::EraseArgument:
      return kEraseArgumentLength;
    case Expect::Address:
      return kAddressLength;
    case Expect::Data:
      // The count byte holds N-1. For example, a front byte of 3 means 4 data bytes, plus the
      // count byte and the XOR byte, making 6 in all.
      return static_cast<std::size_t>(buffer_.front()) + 3;  // N-1, N bytes, XOR
  }
  return 1;
}

std::optional<Bytes> BootloaderModel::nextRecord() {
  // needed() reads the first buffered byte while a command or data record is expected, so an empty
  // buffer must stop here.
  if (buffer_.empty()) return std::nullopt;
  const std::size_t n = needed();
  if (buffer_.size() < n) return std::nullopt;
  Bytes record(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
  return record;
}

Bytes BootloaderModel::flush() {
  Bytes rest;
  rest.swap(buffer_);
  return rest;
}

bool BootloaderModel::isSync(const Bytes& record) const {
  return record.size() == 1 && record[0] == kSync && (expect_ == Expect::Sync || expect_ == Expect::Command);
}

void BootloaderModel::reject() {
  // Before synchronisation nothing can be refused, so the bootloader stays waiting for the
  // synchronisation byte.
  if (expect_ != Expect::Sync) expect_ = Expect::Command;
}

void BootloaderModel::reset() {
  buffer_.clear();
  expect_ = Expect::Sync;
  started_ = false;
}

std::optional<std::uint8_t> BootloaderModel::handle(const Bytes& record) {
  if (isSync(record)) {
    expect_ = Expect::Command;
    return kAck;
  }
  switch (expect_) {
    case Expect::Sync:
      return std::nullopt;  // noise before the synchronisation is not answered
    case Expect::Command: {
      // A command is its code followed by the code's complement, so the XOR of the two must be
      // 0xFF.
      if (static_cast<std::uint8_t>(record[0] ^ record[1]) != 0xFF) return kNack;
      switch (record[0]) {
        case kEraseCode:
          expect_ = Expect::EraseArgument;
          return kAck;
        case kWriteCode:
          expect_ = Expect::Address;
          return kAck;
        case kGoCode:
          started_ = true;
          return kAck;
        default:
          return kNack;
      }
    }
    case Expect::EraseArgument:
      // The bootloader returns to waiting for a command before the check, so a refused argument
      // also ends the erase.
      expect_ = Expect::Command;
      if (record[0] != kGlobalErase || record[1] != 0x00) return kNack;
      flash.clear();
      ++eraseCount;
      return kAck;
    case Expect::Address:
      // Four big-endian address bytes are followed by their XOR.
      if (xorOf(std::span(record).first(4)) != record[4]) {
        expect_ = Expect::Command;
        return kNack;
      }
      address_ = (std::uint32_t{record[0]} << 24) | (std::uint32_t{record[1]} << 16) |
                 (std::uint32_t{record[2]} << 8) | record[3];
      expect_ = Expect::Data;
      return kAck;
    case Expect::Data: {
      // Set first, so a data record with a bad XOR also returns the bootloader to command mode
      // without writing.
      expect_ = Expect::Command;
      if (xorOf(std::span(record).first(record.size() - 1)) != record.back()) return kNack;
      // Only the bytes between the count byte and the XOR byte are stored. For example, {1, 0xAA,
      // 0xBB, x} writes 0xAA at address_ and 0xBB at address_+1.
      for (std::size_t i = 1; i + 1 < record.size(); ++i) {
        flash[address_ + static_cast<std::uint32_t>(i - 1)] = record[i];
      }
      return kAck;
    }
  }
  return kNack;
}

}  // namespace orv
