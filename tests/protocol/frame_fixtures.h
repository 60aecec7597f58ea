#pragma once
// Small builders for answers as a sensor would send them.

#include <string_view>

#include "protocol/bytes.h"
#include "protocol/crc.h"

namespace orv::test {

inline Bytes ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The bytes closed by their own CRC-8, as every answer ends.
inline Bytes sealed(Bytes bytes) {
  bytes.push_back(crc8Of(bytes));
  return bytes;
}

// A 69-byte page answer whose byte at frame offset i is fill(i), closed by a correct CRC-8.
template <typename Fill>
Bytes pageAnswer(std::uint8_t page, Fill fill) {
  Bytes frame{0x3E, 0xFF, 0x23, page};
  for (std::size_t i = 4; i < 68; ++i) frame.push_back(fill(i));
  return sealed(frame);
}

}  // namespace orv::test
