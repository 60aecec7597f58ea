#pragma once
// The states of the status banner: text, text colour and background, set together.

#include <optional>

namespace orv {

struct BannerState {
  const char* text;        // UTF-8; a line break shows the text on two lines
  const char* colour;      // named colours are the toolkit's ("GREEN" is #008000)
  const char* background;
};

inline constexpr BannerState kBannerAtStart{"Нет подключения", "black", "white"};

// States 1 to 14; any other number has no state.
std::optional<BannerState> bannerState(int state);

}  // namespace orv
