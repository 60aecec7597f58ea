#include "protocol/rounding.h"

#include <cmath>
#include <limits>

namespace orv {

long long roundHalfEven(double v) {
  if (std::isnan(v)) return 0;
  // 2^63 is exact in double; anything at or beyond it cannot be held.
  constexpr double kLimit = 9223372036854775808.0;
  if (v >= kLimit) return std::numeric_limits<long long>::max();
  if (v < -kLimit) return std::numeric_limits<long long>::min();

  const double floor = std::floor(v);
  const double fraction = v - floor;  // exact for every finite double
  double result = floor;
  if (fraction > 0.5) {
    result = floor + 1.0;
  } else if (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0) {
    result = floor + 1.0;
  }
  if (result >= kLimit) return std::numeric_limits<long long>::max();
  return static_cast<long long>(result);
}

}  // namespace orv
