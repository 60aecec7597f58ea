#pragma once
// The keyboard's Tab key walks a page's controls in reading order: rows from top to bottom,
// left to right within a row. The pages are laid out by fixed geometry, so the order is taken
// from where the controls stand, and taken again when a family's layout moves them.
//
// Thread rule: UI thread only.

class QWidget;

namespace orv {

// Chains the focus through the page's own controls (those taking focus by Tab; the parts of a
// composite control go with it) in reading order. Controls whose tops lie within kSameRow pixels
// of each other share a row.
inline constexpr int kSameRow = 12;
void orderTabsByPlace(QWidget& page);

}  // namespace orv
