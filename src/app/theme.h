#pragma once
// The look of the whole program ("st_app"): Fusion with a style sheet for the notebook, tabs,
// combo boxes, progress bar and flat buttons, and Arial 12 as the common font.

class QApplication;

namespace orv {

inline constexpr int kAppFontSize = 12;

// Creates the theme and makes it current; calling it again changes nothing.
void applyTheme(QApplication& app);

}  // namespace orv
