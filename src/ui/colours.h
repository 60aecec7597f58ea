#pragma once
// The few colours of the look, named once.

namespace orv::colours {

inline constexpr const char* kWindow = "#f0fcfe";    // window background
inline constexpr const char* kAccent = "#0062ae";    // buttons, underlines, stripes, tabs
inline constexpr const char* kActive = "#2f3c8b";    // a button while pressed or under the pointer
inline constexpr const char* kIdle = "#e3e4ee";      // a button with nothing to act on
inline constexpr const char* kFindIdle = "#0070ca";  // find-device button after a failed search
// A tank reading that does not grow with the litres: the technician may want to pour again.
inline constexpr const char* kNotGrowing = "#ff3c00";

}  // namespace orv::colours
