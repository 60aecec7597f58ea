#pragma once
// The states of the status banner: text, text colour and background, set together.

#include <optional>
#include "link/banner.h"

namespace orv {

struct BannerState {
  const char* text;        // UTF-8; a line break shows the text on two lines
  const char* colour;      // named colours are the toolkit's ("GREEN" is #008000)
  const char* background;
};

inline constexpr BannerState kBannerAtStart{"Нет подключения", "black", "white"};

// Banner::None and values outside the table have no state.
std::optional<BannerState> bannerState(Banner state);

}  // namespace orv
