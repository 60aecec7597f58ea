/*
 * Implements a recording Display that any thread may call. Every setter takes the one mutex, calls
 * enter() so that it throws once setGone was called, stores or appends the value, and bumps a
 * generation counter through changed(), which wakes waitUntil. Form values live in one of two
 * maps, chosen by the field's binding: text fields and combo boxes in texts_, other whole-number
 * fields in numbers_. Text and number reads and writes convert between the two, so each field
 * keeps a single value. Readers copy out under the lock, and each QString is copied in full by
 * own().
 */
#include "support/recording_display.h"

#include <algorithm>

namespace orv {

namespace {
// The longest sleep in waitUntil between two predicate tests when nothing on the display changes.
constexpr std::chrono::milliseconds kRecheck{10};

// Texts cross threads here (the link thread shows them, the test thread reads them, and back).
// A QString shares its characters with its copies and counts them in QtCore, whose atomics
// ThreadSanitizer cannot see; so every text is copied in full on the way in and out, and no two
// threads ever hold the same characters.
QString own(const QString& text) { return text.isNull() ? QString() : QString(text.constData(), text.size()); }

// Copies each text in full for the same reason as own(QString). An empty list gives an empty list.
QStringList own(const QStringList& list) {
  QStringList out;
  out.reserve(list.size());
  for (const QString& text : list) out.append(own(text));
  return out;
}

// The window's bindings, as far as they change what a value reads back.
bool isNumberField(Field field) { return static_cast<int>(field) >= static_cast<int>(Field::range); }

// Combo-box fields keep text in texts_ even where isNumberField is true, and only these fields
// accept entries.
bool isCombo(Field field) {
  switch (field) {
    case Field::outputType: case Field::generationMode: case Field::filterLevel: case Field::lineSpeed:
    case Field::restorePort: case Field::requestType: case Field::requestFilter:
      return true;
    default:
      return false;
  }
}

// Check-box fields, whose stored number setNumber forces to 0 or 1.
bool isCheck(Field field) {
  switch (field) {
    case Field::thermalCompensation: case Field::frequencyOutput: case Field::selfGeneration: case Field::pullUp:
    case Field::editMode: case Field::remoteMode: case Field::requestThermal: case Field::requestFrequency:
    case Field::requestSelfGeneration:
      return true;
    default:
      return false;
  }
}

// A combo box shows text whatever the field; the rest of the whole-number fields hold a number.
bool holdsText(Field field) { return !isNumberField(field) || isCombo(field); }

// Parses the trimmed text as an int, and anything that fails to parse reads as 0. For example, "
// 42 " gives 42, while "4x" and empty text give 0.
int toNumber(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : 0;
}

}  // namespace

// Each Display method calls this first under the lock, so after setGone nothing is stored or
// returned. The test's reader methods skip it and keep working.
void RecordingDisplay::enter() const {
  if (gone_) throw DisplayGone();
}

// Counts every change so that waitUntil can tell whether anything happened while its predicate
// ran.
void RecordingDisplay::changed() {
  ++generation_;
  changed_.notify_all();
}

void RecordingDisplay::showBanner(Banner state) {
  std::lock_guard lock(mutex_);
  enter();
  // Values that isBannerState rejects are not recorded, but waiters are still woken.
  if (isBannerState(state)) banners_.push_back(state);
  changed();
}

void RecordingDisplay::setFindLook(FindLook look) {
  std::lock_guard lock(mutex_);
  enter();
  findLooks_.push_back(look);
  changed();
}

void RecordingDisplay::setLabel(Label label, const QString& text) {
  std::lock_guard lock(mutex_);
  enter();
  labels_.emplace_back(label, own(text));
  changed();
}

void RecordingDisplay::setLevelBar(double value) {
  std::lock_guard lock(mutex_);
  enter();
  levelBars_.push_back(value);
  changed();
}

// A number-held field reads back as its decimal text, or "0" if never set. A text field never set
// reads back as a null QString.
QString RecordingDisplay::textLocked(Field field) const {
  if (!holdsText(field)) {
    const auto it = numbers_.find(field);
    return QString::number(it == numbers_.end() ? 0 : it->second);
  }
  const auto it = texts_.find(field);
  return it == texts_.end() ? QString() : own(it->second);
}

// A text-held field has its stored text parsed, so a combo box showing "3" reads 3 and non-numeric
// text reads 0.
int RecordingDisplay::numberLocked(Field field) const {
  if (holdsText(field)) return toNumber(textLocked(field));
  const auto it = numbers_.find(field);
  return it == numbers_.end() ? 0 : it->second;
}

QString RecordingDisplay::text(Field field) {
  std::lock_guard lock(mutex_);
  enter();
  // The count rises only when the window is not gone, because enter() throws first.
  ++formReads_;
  return textLocked(field);
}

void RecordingDisplay::setText(Field field, const QString& text) {
  // Text written to a number field is parsed and stored through setNumber, which takes the lock
  // itself. The lock is therefore taken only after this branch, since std::mutex cannot be locked
  // twice by one thread.
  if (!holdsText(field)) return setNumber(field, toNumber(text));
  std::lock_guard lock(mutex_);
  enter();
  texts_[field] = own(text);
  changed();
}

int RecordingDisplay::number(Field field) {
  std::lock_guard lock(mutex_);
  enter();
  ++formReads_;
  return numberLocked(field);
}

FormValues RecordingDisplay::readForm(const std::vector<Field>& fields) {
  std::lock_guard lock(mutex_);
  enter();
  ++formReads_;
  FormValues values;
  // Both views of every field are read under the same lock, so the snapshot cannot mix values from
  // before and after a concurrent setter.
  for (const Field field : fields) values.put(field, textLocked(field), numberLocked(field));
  return values;
}

void RecordingDisplay::setNumber(Field field, int value) {
  // The mirror of setText: a text-held field stores the number as its decimal text, so 7 becomes
  // "7".
  if (holdsText(field)) return setText(field, QString::number(value));
  std::lock_guard lock(mutex_);
  enter();
  // A check box is ticked by 1 only.
  numbers_[field] = isCheck(field) ? (value == 1 ? 1 : 0) : value;
  changed();
}

void RecordingDisplay::setShown(Control control, bool shown) {
  std::lock_guard lock(mutex_);
  enter();
  shown_.emplace_back(control, shown);
  changed();
}

void RecordingDisplay::setEntries(Field field, const QStringList& entries) {
  std::lock_guard lock(mutex_);
  enter();
  // A field that is not a combo box is ignored after the gone check, with nothing recorded and no
  // waiter woken.
  if (!isCombo(field)) return;
  entries_[field] = own(entries);
  // The shown text becomes the first entry, or a null text when the list is empty.
  texts_[field] = entries.isEmpty() ? QString() : own(entries.front());
  changed();
}

void RecordingDisplay::applyFamilyLayout(SensorFamily family) {
  std::lock_guard lock(mutex_);
  enter();
  layouts_.push_back(family);
  changed();
}

// Skips enter(), so it works whether or not the window is gone and can also set gone back to
// false.
void RecordingDisplay::setGone(bool gone) {
  std::lock_guard lock(mutex_);
  gone_ = gone;
  changed();
}

Banner RecordingDisplay::banner() const {
  std::lock_guard lock(mutex_);
  return banners_.empty() ? Banner::None : banners_.back();
}

FindLook RecordingDisplay::findLook() const {
  std::lock_guard lock(mutex_);
  return findLooks_.empty() ? FindLook::Start : findLooks_.back();
}

QString RecordingDisplay::label(Label label) const {
  std::lock_guard lock(mutex_);
  // Searches from the newest entry, so the latest text for the label wins. A label never set gives
  // a null QString.
  for (auto it = labels_.rbegin(); it != labels_.rend(); ++it)
    if (it->first == label) return own(it->second);
  return {};
}

bool RecordingDisplay::hasLabel(Label label) const {
  std::lock_guard lock(mutex_);
  // True once the label was ever set, even if it was later set to empty text.
  for (const auto& [l, text] : labels_)
    if (l == label) return true;
  return false;
}

double RecordingDisplay::levelBar() const {
  std::lock_guard lock(mutex_);
  return levelBars_.empty() ? 0.0 : levelBars_.back();
}

std::vector<Banner> RecordingDisplay::banners() const {
  std::lock_guard lock(mutex_);
  return banners_;
}

std::vector<FindLook> RecordingDisplay::findLooks() const {
  std::lock_guard lock(mutex_);
  return findLooks_;
}

std::vector<double> RecordingDisplay::levelBars() const {
  std::lock_guard lock(mutex_);
  return levelBars_;
}

std::vector<std::pair<Label, QString>> RecordingDisplay::labelHistory() const {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<Label, QString>> out;
  out.reserve(labels_.size());
  for (const auto& [l, text] : labels_) out.emplace_back(l, own(text));
  return out;
}

std::vector<QString> RecordingDisplay::labelHistory(Label label) const {
  std::lock_guard lock(mutex_);
  std::vector<QString> out;
  for (const auto& [l, text] : labels_)
    if (l == label) out.push_back(own(text));
  return out;
}

std::vector<SensorFamily> RecordingDisplay::layouts() const {
  std::lock_guard lock(mutex_);
  return layouts_;
}

SensorFamily RecordingDisplay::layout() const {
  std::lock_guard lock(mutex_);
  // Walks back past None entries, so a history of some family followed by None still reports that
  // family.
  for (auto it = layouts_.rbegin(); it != layouts_.rend(); ++it)
    if (*it != SensorFamily::None) return *it;
  return SensorFamily::None;
}

int RecordingDisplay::formReads() const {
  std::lock_guard lock(mutex_);
  return formReads_;
}

std::vector<std::pair<Control, bool>> RecordingDisplay::shownCalls() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

QStringList RecordingDisplay::entries(Field field) const {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(field);
  return it == entries_.end() ? QStringList() : own(it->second);
}

bool RecordingDisplay::waitUntil(const std::function<bool()>& predicate,
                                 std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    unsigned long seen;
    {
      std::lock_guard lock(mutex_);
      // The generation is read before the predicate runs, so a change made while the predicate
      // runs ends the wait below at once instead of being missed.
      seen = generation_;
    }
    // Runs without the lock, so it may call the locking readers without deadlocking.
    if (predicate()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Also wakes now and then: the predicate may look at state beyond the display.
    std::unique_lock lock(mutex_);
    // Sleeps until a change, the deadline or kRecheck, whichever comes first. With 25 ms left, for
    // example, it waits at most 10 ms before testing again.
    changed_.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + kRecheck),
                        [&] { return generation_ != seen; });
  }
}

}  // namespace orv
