#pragma once
// Fixed waits of the configuration and calibration tasks; every one goes through Link::pause.

#include <chrono>

namespace orv {

using namespace std::chrono_literals;

// Between the access password and the page-2 read of a paged sensor.
inline constexpr std::chrono::milliseconds kBeforePageRead = 100ms;
// An ADDRESSED sensor stores a write before it answers the next status request.
inline constexpr std::chrono::milliseconds kAddressedStoreWait = 4s;
// After a new network address has been sent, before the banner says so.
inline constexpr std::chrono::milliseconds kAddressChangeWait = 2s;
// How long Banner::WrongParameter or Banner::AddressChange stays before Banner::Stable returns.
inline constexpr std::chrono::milliseconds kBannerHold = 1s;
// After an ANALOG settings save, before Banner::Stable.
inline constexpr std::chrono::milliseconds kAnalogSettleWait = 2s;

}  // namespace orv
