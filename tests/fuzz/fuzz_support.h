#pragma once
// Shared by the fuzz targets: exactly sized copies of the input and the check that stops a run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

namespace orv::fuzz {

// A heap block of exactly the bytes given, so that ASan reports a read one past the end.
// A larger buffer around a subspan would hide such a read.
class ExactBytes {
 public:
  ExactBytes(const std::uint8_t* data, std::size_t size)
      : bytes_(new std::uint8_t[size]), size_(size) {
    if (size != 0) std::memcpy(bytes_.get(), data, size);
  }
  explicit ExactBytes(std::span<const std::uint8_t> bytes) : ExactBytes(bytes.data(), bytes.size()) {}

  std::span<const std::uint8_t> span() const { return {bytes_.get(), size_}; }
  std::uint8_t* data() { return bytes_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_;
};

// A broken promise is a finding: say which one, then abort so libFuzzer keeps the input.
inline void require(bool promise, const char* what) {
  if (promise) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

}  // namespace orv::fuzz
