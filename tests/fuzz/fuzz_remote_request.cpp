// Request strings built from what the user typed into the remote configuration form, and the
// whole-number reader behind its fields.
// Input: split by FuzzedDataProvider into the form's fields.

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <optional>
#include <string>

#include "fuzz_support.h"
#include "link/form_texts.h"
#include "protocol/crc.h"
#include "protocol/frames.h"
#include "protocol/mode_filter.h"
#include "service/remote_strings.h"

using namespace orv;
using orv::fuzz::require;

namespace {

// Builds a QString from a UTF-8 view of a given length, with no terminating null needed.
QString u8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The four request types the form offers; any other type text comes only from the random branch of
// pickedText.
constexpr std::string_view kTypes[] = {kRequestStatus, kRequestSetFull, kRequestSetEmpty, kRequestChangeSettings};
constexpr std::string_view kFilters[] = {"Максимальная", "Средняя", "Минимальная", "Отключена"};

// Mostly numbers with blanks around them, sometimes anything at all.
QString numberField(FuzzedDataProvider& in, std::uint64_t top) {
  // Half the draws skip the number and give arbitrary text of up to 24 bytes.
  if (in.ConsumeBool()) return QString::fromStdString(in.ConsumeRandomLengthString(24));
  const std::string blanks[] = {"", " ", "\t", "  "};
  const std::string before = blanks[in.ConsumeIntegralInRange(0, 3)];
  const std::string after = blanks[in.ConsumeIntegralInRange(0, 3)];
  // The top bound lets callers reach just past a field's limit, for example 300 for an address
  // that must be at most 255.
  return QString::fromStdString(before + std::to_string(in.ConsumeIntegralInRange<std::uint64_t>(0, top)) + after);
}

QString pickedText(FuzzedDataProvider& in, std::span<const std::string_view> texts) {
  // The range includes texts.size(), so one draw in size+1 gives arbitrary text instead of a
  // listed one; with four entries, i == 4 is the random branch.
  const std::size_t i = in.ConsumeIntegralInRange<std::size_t>(0, texts.size());
  if (i == texts.size()) return QString::fromStdString(in.ConsumeRandomLengthString(24));
  return u8(texts[i]);
}

// The value of a field made of blanks around decimal digits, read independently of the form.
std::optional<std::uint64_t> digitsValue(const QString& text) {
  qsizetype b = 0, e = text.size();
  while (b < e && (text[b] == u' ' || text[b] == u'\t')) ++b;
  while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t')) --e;
  if (b == e) return std::nullopt;
  std::uint64_t v = 0;
  for (qsizetype i = b; i < e; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    // The cap of 2^40 keeps v * 10 + 9 far below 2^64, so a long digit string cannot wrap and
    // still compares above any 32-bit bound.
    v = std::min<std::uint64_t>(v * 10 + (text[i].unicode() - u'0'), 1ull << 40);  // saturates past 32 bits
  }
  return v;
}

// Accepts only upper-case hex in whole pairs. An odd length or any lower-case digit gives nullopt,
// and that is how the upper-case promise is checked.
std::optional<Bytes> fromHex(const QString& text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Bytes out;
  for (qsizetype i = 0; i < text.size(); i += 2) {
    bool ok = false;
    const QString pair = text.mid(i, 2);
    for (QChar c : pair)
      if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(pair.toUInt(&ok, 16)));
  }
  return out;
}

void wholeNumber(FuzzedDataProvider& in) {
  // The bounds are arbitrary, so low > high is fed too and must then refuse every text. Example: "
  // 42\t" with bounds 10 and 50 must give 42.
  const auto low = in.ConsumeIntegral<std::uint32_t>();
  const auto high = in.ConsumeIntegral<std::uint32_t>();
  const QString text = numberField(in, 0xFFFFFFFFull + 2);
  const auto value = parseWholeNumber(text, low, high);
  const auto expected = digitsValue(text);
  const bool inRange = expected && *expected >= low && *expected <= high;
  require(value.has_value() == inRange, "a number is taken exactly when it is digits within the bounds");
  if (value) require(*value == *expected, "the number read is the digits' value");
}

// Fills every form field, mostly with plausible values and sometimes with out-of-range ones (the
// tick boxes get -1..2), builds the request, then checks the frame byte by byte against its own
// reading of the fields.
void request(FuzzedDataProvider& in) {
  RequestInputs inputs;
  inputs.type = pickedText(in, kTypes);
  inputs.address = numberField(in, 300);
  inputs.level = numberField(in, 0xFFFFFFFFull + 2);
  inputs.range = in.ConsumeIntegralInRange(-1, 2);
  inputs.thermal = in.ConsumeIntegralInRange(-1, 2);
  inputs.frequency = in.ConsumeIntegralInRange(-1, 2);
  inputs.selfGeneration = in.ConsumeIntegralInRange(-1, 2);
  inputs.filter = pickedText(in, kFilters);
  const WriteGuard guard{in.ConsumeIntegral<std::uint8_t>(), in.ConsumeIntegral<std::uint8_t>(),
                         in.ConsumeIntegral<std::uint8_t>()};

  const RequestResult result = buildRequest(inputs, guard);
  const std::string type = inputs.type.toStdString();
  const auto address = digitsValue(inputs.address);
  const bool addressOk = address && *address >= 1 && *address <= 255;
  const bool settings = type == kRequestChangeSettings;
  const bool bothTicked = inputs.selfGeneration != 0 && inputs.frequency != 0;
  // Clearing self-generation is allowed only for a settings change with both boxes ticked and a
  // usable address.
  require(!result.selfGenerationCleared || (settings && bothTicked && addressOk),
          "self-generation is cleared only for a settings change with frequency output");
  if (!addressOk) {
    require(!result.request, "nothing is built for a bad address");
    return;
  }
  // A valid address can still yield no request when another field is refused; only built requests
  // are checked further.
  if (!result.request) return;

  const auto frame = fromHex(*result.request);
  require(frame.has_value(), "the request is upper-case hex, two digits a byte");
  const Bytes& f = *frame;
  require(f.size() >= 4 && f[0] == kRequestPrefix && f[1] == *address, "request to the address typed");
  // The CRC-8 covers every byte before the last one.
  require(crc8Of(std::span(f).first(f.size() - 1)) == f.back(), "last byte is the CRC-8 of the rest");
  const auto info = addressedCommand(f[2]);
  require(info && info->frameLength == f.size(), "a command of the table with its length");
  if (type == kRequestStatus) {
    require(f[2] == kCmdStatus, "status request");
    return;
  }
  // Every request except status carries the three write-guard bytes right after the command byte.
  require(f[3] == guard[0] && f[4] == guard[1] && f[5] == guard[2], "guarded by the write guard");
  if (settings) {
    require(f[2] == kCmdSetParameters, "settings request");
    require(result.selfGenerationCleared == bothTicked, "both ticked clears self-generation");
    const auto mode = decodeModeByte(f[6]);
    // When frequency and self-generation are both ticked, the mode sent has self-generation off,
    // which matches the cleared flag.
    const ModeChoice expected{inputs.range == 1, inputs.selfGeneration != 0 && !bothTicked, inputs.frequency != 0};
    require(mode && *mode == expected, "mode byte decodes to the choice");
    const FilterDecoding filter = decodeFilterByte(f[7]);
    require(
        filter.thermalOn == (inputs.thermal != 0) && filter.level == filterLevelFromText(inputs.filter.toStdString()),
        "filter byte decodes to the choice");
    return;
  }
  require(type == kRequestSetFull || type == kRequestSetEmpty, "only the four types build a request");
  require(f[2] == (type == kRequestSetFull ? kCmdFullValue : kCmdEmptyValue), "full or empty point request");
  // Bytes 6 to 9 are read big-endian, so 00 01 02 03 gives 66051. A typed value past 32 bits
  // saturates in digitsValue and so can never equal this.
  const std::uint64_t level = (std::uint64_t{f[6]} << 24) | (f[7] << 16) | (f[8] << 8) | f[9];
  require(digitsValue(inputs.level) == level, "the level is sent big-endian as typed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool())
    wholeNumber(in);
  else
    request(in);
  return 0;
}
