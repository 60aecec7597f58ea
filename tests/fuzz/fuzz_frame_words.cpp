// The exchange log's reader of the line, fed what a port could write and read in any order.
// Input: events, each a byte of kind and a byte of length, then that many bytes (cut at the end):
// kind % 4 = 0 a frame sent, 1 a frame sent marked secret, 2 an answer read, 3 input dropped.

#include <QString>

#include <chrono>
#include <cstddef>

#include "fuzz_support.h"
#include "link/frame_words.h"

using namespace orv;
using orv::fuzz::ExactBytes;
using orv::fuzz::require;

namespace {

using namespace std::chrono_literals;

enum class Event { Sent, SentSecret, Received, Dropped };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FrameReader reader;
  std::size_t at = 0;
  while (at + 2 <= size) {
    const auto event = static_cast<Event>(data[at] % 4);
    const std::size_t asked = data[at] / 4;  // what a read asked for
    std::size_t length = data[at + 1];
    at += 2;
    if (length > size - at) length = size - at;
    const ExactBytes bytes(data + at, length);
    at += length;

    FrameMeaning meaning;
    switch (event) {
      case Event::Sent: meaning = reader.sent(bytes.span()); break;
      case Event::SentSecret: meaning = reader.sentSecret(bytes.span()); break;
      case Event::Received: meaning = reader.received(bytes.span(), asked, 1000ms); break;
      case Event::Dropped: meaning = reader.dropped(bytes.span()); break;
    }
    require(!meaning.words.isEmpty(), "every frame is told in words");
    require(meaning.secret == (event == Event::SentSecret), "a frame is secret exactly when its sender marked it");

    const QString hex = frameHex(bytes.span(), meaning.secret);
    require(hex.size() == (length == 0 ? 0 : static_cast<qsizetype>(3 * length - 1)), "two characters a byte");
    if (meaning.secret) {
      for (QChar c : hex) require(c == u'*' || c == u' ', "a secret frame shows no byte");
      require(meaning.words == reader.sentSecret({}).words, "a secret's words do not depend on its bytes");
    }
  }
  return 0;
}
