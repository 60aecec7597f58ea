#pragma once
// How the form's number entries are read. The settings tab accepts digits only; the calibration
// tab accepts a whole number with a sign and blanks around it. Overlong entries saturate, so they
// still read as numbers but fall outside every accepted range.

#include <QString>

#include <cstdint>
#include <optional>

namespace orv {

inline constexpr std::int64_t kEntrySaturation = 1'000'000'000'000;

// Not empty and only the characters 0 to 9.
std::optional<std::int64_t> digitsValue(const QString& text);

// Optional blanks, an optional sign, at least one digit, optional blanks.
std::optional<std::int64_t> wholeValue(const QString& text);

}  // namespace orv
