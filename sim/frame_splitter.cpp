#include "sim/frame_splitter.h"

#include <algorithm>

#include "protocol/frames.h"

namespace orv {

namespace {
// The probe has no code: its third byte is already the check byte.
constexpr std::size_t kProbeLength = kAddressProbe.size();

bool isProbe(std::span<const std::uint8_t> b) {
  return b.size() >= kProbeLength && std::equal(kAddressProbe.begin(), kAddressProbe.end(), b.begin());
}
}  // namespace

void FrameSplitter::feed(std::span<const std::uint8_t> bytes) {
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<Unit> FrameSplitter::next() {
  if (buffer_.empty()) return std::nullopt;
  return protocol_ == Protocol::Addressed ? nextAddressed() : nextPaged();
}

Bytes FrameSplitter::flush() {
  Bytes rest;
  rest.swap(buffer_);
  return rest;
}

Unit FrameSplitter::take(UnitKind kind, std::size_t n) {
  n = std::min(n, buffer_.size());
  Unit unit{kind, Bytes(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n))};
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
  return unit;
}

std::optional<Unit> FrameSplitter::nextAddressed() {
  if (buffer_[0] != kRequestPrefix) {
    // Skip to the next possible frame start.
    const auto start = std::find(buffer_.begin() + 1, buffer_.end(), kRequestPrefix);
    return take(UnitKind::Noise, static_cast<std::size_t>(start - buffer_.begin()));
  }
  if (buffer_.size() < kProbeLength) return std::nullopt;
  if (isProbe(buffer_)) return take(UnitKind::Frame, kProbeLength);
  const auto command = addressedCommand(buffer_[2]);
  if (!command || !command->hasCode) {
    // Another protocol's frame (the search reads page 0 first): nothing here can be trusted.
    return take(UnitKind::Noise, buffer_.size());
  }
  if (buffer_.size() < command->frameLength) return std::nullopt;
  return take(UnitKind::Frame, command->frameLength);
}

std::optional<Unit> FrameSplitter::nextPaged() {
  // The password may itself begin with 0x31 ("12345678" does); frames always carry 0xFF next.
  if (buffer_[0] == kRequestPrefix) {
    if (buffer_.size() < 2) return std::nullopt;
    if (buffer_[1] == kBroadcast) {
      if (buffer_.size() < kProbeLength) return std::nullopt;
      if (isProbe(buffer_)) return take(UnitKind::Frame, kProbeLength);
      const auto command = pagedCommand(buffer_[2]);
      if (!command) return take(UnitKind::Noise, buffer_.size());
      if (buffer_.size() < command->frameLength) return std::nullopt;
      return take(UnitKind::Frame, command->frameLength);
    }
  }
  if (buffer_.size() < kAccessPasswordLength) return std::nullopt;
  return take(UnitKind::Password, kAccessPasswordLength);
}

}  // namespace orv
