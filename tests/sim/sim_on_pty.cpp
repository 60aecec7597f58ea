#include "sim_on_pty.h"

#include "protocol/crc.h"

namespace orv {

bool endsWithCheckByte(const Bytes& bytes) {
  return !bytes.empty() && GET_CRC8(bytes, bytes.size() - 1) == bytes.back();
}

}  // namespace orv
