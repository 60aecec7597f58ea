/*
 * Reads form entries as 64-bit numbers: digitsValue takes bare digits, wholeValue also a sign and
 * blanks around it, and both share one scan that clamps overlong entries to kEntrySaturation.
 */
#include "calibration/form_numbers.h"

namespace orv {
namespace {

std::optional<std::int64_t> unsignedDigits(QStringView text) {
  if (text.isEmpty()) return std::nullopt;
  std::int64_t value = 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    // Past the cap the digits are still checked, so a late letter still fails; the last step may
    // overshoot the cap, hence the clamp on return.
    if (value < kEntrySaturation) value = value * 10 + (c.unicode() - u'0');
  }
  return value < kEntrySaturation ? value : kEntrySaturation;
}

}  // namespace

std::optional<std::int64_t> digitsValue(const QString& text) { return unsignedDigits(text); }

std::optional<std::int64_t> wholeValue(const QString& text) {
  QStringView rest = QStringView(text).trimmed();
  bool negative = false;
  if (!rest.isEmpty() && (rest.front() == u'+' || rest.front() == u'-')) {
    negative = rest.front() == u'-';
    rest = rest.sliced(1);
  }
  auto magnitude = unsignedDigits(rest);
  if (!magnitude) return std::nullopt;
  return negative ? -*magnitude : *magnitude;
}

}  // namespace orv
