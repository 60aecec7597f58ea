/*
 * Builds temporary link paths that are unique per process, and checks that a buffer ends in its
 * own CRC-8 byte.
 */
#include "sim_on_pty.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "protocol/crc.h"

namespace orv {

std::string uniqueLinkPath(const std::string& name) {
  return ::testing::TempDir() + name + "-" + std::to_string(::getpid());
}

bool endsWithCheckByte(const Bytes& bytes) {
  // An empty buffer is false and is never checked.
  return !bytes.empty() && crc8OfFirst(bytes, bytes.size() - 1) == bytes.back();
}

}  // namespace orv
