#pragma once

namespace orv {

// Which protocol the connected sensor speaks.
enum class SensorFamily { NONE, ADDRESSED, DIGITAL, ANALOG };

}  // namespace orv
