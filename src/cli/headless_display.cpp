/*
 * Keeps the form's field texts, numbers, labels, entry lists and banner history in memory, so the
 * tasks written for the window can run without one. Reading a field never set gives an empty text
 * or 0, and the observers set by callers see each banner and level-bar change as it happens.
 */
#include "cli/headless_display.h"

#include "link/serial_port.h"

namespace orv::cli {
HeadlessDisplay::HeadlessDisplay() {
  // The values the window's controls hold before any sensor answered; the search reads the speed.
  numbers_[Field::lineSpeed] = kDefaultBaud;
  texts_[Field::filterLevel] = QStringLiteral("Максимальная");
  texts_[Field::outputType] = QStringLiteral("Аналоговый");
  texts_[Field::generationMode] = QStringLiteral("Нет");
  texts_[Field::maximum] = QStringLiteral("4095");
  texts_[Field::minimum] = QStringLiteral("0");
}

void HeadlessDisplay::showBanner(Banner state) {
  // Only banner states are recorded. Others are dropped without reaching banners_, the history
  // that the flash and calibrate commands search.
  if (!isBannerState(state)) return;
  banner_ = state;
  banners_.push_back(state);
  if (bannerObserver_) bannerObserver_(state);
}

void HeadlessDisplay::setLevelBar(double value) {
  levelBar_ = value;
  if (barObserver_) barObserver_(value);
}

QString HeadlessDisplay::text(Field field) {
  const auto it = texts_.find(field);
  return it == texts_.end() ? QString() : it->second;
}

int HeadlessDisplay::number(Field field) {
  const auto it = numbers_.find(field);
  return it == numbers_.end() ? 0 : it->second;
}

void HeadlessDisplay::setEntries(Field field, const QStringList& entries) {
  entries_[field] = entries;
  // The first entry becomes the current text, as in a fresh combo box. An empty list leaves the
  // previous text in place.
  if (!entries.isEmpty()) texts_[field] = entries.front();
}

std::optional<QString> HeadlessDisplay::label(Label label) const {
  const auto it = labels_.find(label);
  if (it == labels_.end()) return std::nullopt;
  return it->second;
}

QStringList HeadlessDisplay::entries(Field field) const {
  const auto it = entries_.find(field);
  return it == entries_.end() ? QStringList() : it->second;
}

}  // namespace orv::cli
