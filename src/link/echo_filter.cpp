#include "link/echo_filter.h"

namespace orv {

namespace {

// A line that has not echoed this much written data is not echoing; the expectation is dropped
// so that writes without reads (a long flash transfer over a quiet adapter) cannot pile it up.
constexpr std::size_t kMostExpected = 64 * 1024;

}  // namespace

void EchoFilter::expect(std::span<const std::uint8_t> written) {
  if (expected_.size() + written.size() > kMostExpected) clear();
  expected_.insert(expected_.end(), written.begin(), written.end());
}

void EchoFilter::clear() {
  expected_.clear();
  matched_ = 0;
}

void EchoFilter::feed(std::span<const std::uint8_t> read, std::vector<std::uint8_t>& answer) {
  std::size_t i = 0;
  for (; i < read.size() && echoLeft() > 0; ++i) {
    if (read[i] != expected_[matched_]) {
      // Not the echo: what was held as its start belongs to the answer.
      answer.insert(answer.end(), expected_.begin(), expected_.begin() + static_cast<std::ptrdiff_t>(matched_));
      clear();
      break;
    }
    if (++matched_ == expected_.size()) clear();
  }
  answer.insert(answer.end(), read.begin() + static_cast<std::ptrdiff_t>(i), read.end());
}

void EchoFilter::lineSilent(std::vector<std::uint8_t>& answer) {
  if (matched_ == 0) return;
  answer.insert(answer.end(), expected_.begin(), expected_.begin() + static_cast<std::ptrdiff_t>(matched_));
  clear();
}

}  // namespace orv
