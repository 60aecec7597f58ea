#pragma once
// Cuts the byte stream of the line into the units a sensor acts on: request frames and, for the
// paged families, the bare 8-byte AccessPassword. The monitor writes each unit in one go, but a
// pty may hand it over in pieces, so units are cut by their known lengths, not by reads.
//
// Thread rule: not locked; used by the serving thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "protocol/bytes.h"

namespace orv {

enum class UnitKind {
  Frame,     // 0x31, address, code, payload, check byte (check byte not yet tested)
  Password,  // 8 bare bytes (paged families only)
  Noise,     // bytes that start no known unit
};

struct Unit {
  UnitKind kind;
  Bytes bytes;
};

class FrameSplitter {
 public:
  enum class Protocol { Addressed, Paged };
  explicit FrameSplitter(Protocol protocol) : protocol_(protocol) {}

  void feed(std::span<const std::uint8_t> bytes);
  // The next complete unit; nullopt while more bytes are needed.
  std::optional<Unit> next();
  // Takes the unfinished rest (called when the line has been quiet too long for it to finish).
  Bytes flush();
  bool pending() const { return !buffer_.empty(); }

 private:
  std::optional<Unit> nextAddressed();
  std::optional<Unit> nextPaged();
  Unit take(UnitKind kind, std::size_t n);

  Protocol protocol_;
  Bytes buffer_;
};

}  // namespace orv
