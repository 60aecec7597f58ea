#pragma once

namespace orv {

// Which protocol the connected sensor speaks.
enum class SensorFamily { None, Addressed, Digital, Analog };

}  // namespace orv
