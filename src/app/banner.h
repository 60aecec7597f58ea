#pragma once
// The states of the status banner: text, text colour and background, set together.

#include <QString>

#include <optional>
#include "link/banner.h"
#include "texts/ui_text.h"

namespace orv {

struct BannerState {
  const char* text;        // UTF-8, untranslated; a line break shows the text on two lines
  const char* colour;      // named colours are the toolkit's ("GREEN" is #008000)
  const char* background;

  // The text in the interface's language now.
  QString shownText() const;
};

inline constexpr BannerState kBannerAtStart{tx("Banner", "Нет подключения").source, "black", "white"};

// Banner::None and values outside the table have no state.
std::optional<BannerState> bannerState(Banner state);

}  // namespace orv
