#pragma once
// The one rounding rule of the system: nearest whole number, exact halves to the even neighbour.

namespace orv {

// NaN gives 0; values beyond the range of long long give its nearest limit.
long long roundHalfEven(double v);

}  // namespace orv
