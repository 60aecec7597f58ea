// A status answer pasted back as text.
// Input: the pasted text in UTF-8.

#include <QString>
#include <QStringList>

#include "fuzz_support.h"
#include "service/remote_strings.h"

using namespace orv;
using orv::fuzz::require;

namespace {

// Packet length in characters, counted from the first "3E"; anything after that many characters
// lies outside the packet.
constexpr qsizetype kAnswerChars = 48;

bool isHexDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

}  // namespace

// Checks the decoder's four outcomes in the order they are settled: no "3E", too few characters
// after it, non-hex characters, then the eight-line summary. Each stage returns as soon as its
// kind is fixed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const DecodeResult r = decodeStatusAnswer(answer);
  // indexOf is case-sensitive and finds the first occurrence, so "3e" does not count and a later
  // "3E" never starts the packet.
  const qsizetype start = answer.indexOf(QStringLiteral("3E"));

  using Kind = DecodeResult::Kind;
  require(r.kind == Kind::NotFound || r.kind == Kind::TooShort || r.kind == Kind::NotHex || r.kind == Kind::Lines,
          "one of the four kinds");
  require((r.kind == Kind::NotFound) == (start < 0), "NotFound exactly without 3E");
  if (start < 0) return 0;
  // Example: "ab3E" followed by 46 characters has size 50 and start 2, which leaves exactly 48, so
  // the packet is complete.
  const bool complete = answer.size() - start >= kAnswerChars;
  require((r.kind == Kind::TooShort) == !complete, "TooShort exactly below 48 characters from 3E");
  if (!complete) return 0;

  const QString packet = answer.mid(start, kAnswerChars);
  bool hex = true;
  for (QChar c : packet) hex = hex && isHexDigit(c);
  require((r.kind == Kind::NotHex) == !hex, "NotHex exactly when the 48 characters are not all hex");
  if (r.kind == Kind::NotHex) {
    require(r.title.isEmpty() && r.text.isEmpty(), "NotHex shows nothing");
    return 0;
  }

  require(r.title == kDecodeTitle.text(), "the summary has its title");
  const QStringList lines = r.text.split(u'\n');
  require(lines.size() == 8, "the summary is eight lines");
  // The two characters after "3E" are read in base 16, so a packet starting "3E0A" must give a
  // first line ending in 10.
  require(lines[0] == QStringLiteral("Сетевой адрес = ") + QString::number(packet.mid(2, 2).toUInt(nullptr, 16)),
          "the first line is the address byte");
  // Only the 48 characters from the first 3E are read.
  const DecodeResult alone = decodeStatusAnswer(packet);
  require(alone.kind == r.kind && alone.text == r.text, "text around the packet changes nothing");
  return 0;
}
