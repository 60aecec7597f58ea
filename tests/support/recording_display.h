#pragma once
// A Display for tests: keeps every value it is given and the history of what the screen showed.
// It can be told that the window has gone, after which every call throws DisplayGone.
// Its form values behave as the window's do (one value per field, read as text or number, check
// boxes holding 0 or 1, entries only on combo boxes); the display contract test holds it to that.
//
// Thread rule: every method may be called from any thread (one mutex inside); waitUntil lets a
// test thread wait for what the link thread shows. Texts are copied in full on the way in and
// out, so no two threads share a QString's characters.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "link/display.h"

namespace orv {

class RecordingDisplay : public Display {
 public:
  // Display
  void showBanner(Banner state) override;
  void setFindLook(FindLook look) override;
  void setLabel(Label label, const QString& text) override;
  void setLevelBar(double value) override;
  QString text(Field field) override;
  void setText(Field field, const QString& text) override;
  int number(Field field) override;
  void setNumber(Field field, int value) override;
  // All fields under one lock: what one moment of the form held.
  FormValues readForm(const std::vector<Field>& fields) override;
  void setShown(Control control, bool shown) override;
  void setEntries(Field field, const QStringList& entries) override;
  void applyFamilyLayout(SensorFamily family) override;

  // From now on every call throws DisplayGone (the window has been closed).
  void setGone(bool gone = true);

  // What the screen shows now. banner() is Banner::None before the first valid showBanner.
  Banner banner() const;
  FindLook findLook() const;  // FindLook::Start before any change
  QString label(Label label) const;
  bool hasLabel(Label label) const;
  double levelBar() const;  // 0 before any change

  // Everything in the order it was shown.
  std::vector<Banner> banners() const;  // only values with a state: others change nothing
  std::vector<FindLook> findLooks() const;
  std::vector<double> levelBars() const;
  std::vector<std::pair<Label, QString>> labelHistory() const;
  std::vector<QString> labelHistory(Label label) const;
  std::vector<SensorFamily> layouts() const;  // applyFamilyLayout calls, NONE included
  // The layout applied last; NONE changes nothing, so it is never NONE unless none was applied.
  SensorFamily layout() const;
  // Form reads made so far, each text(), number() and readForm() call counting one: with the
  // window each is one trip to the UI thread.
  int formReads() const;
  std::vector<std::pair<Control, bool>> shownCalls() const;
  QStringList entries(Field field) const;

  // Waits until the predicate holds, re-testing it after every call made on the display and every
  // few milliseconds; the predicate runs without the lock held, so it may use the readers above
  // and look at state beyond the display. False on timeout.
  bool waitUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout);

 private:
  void enter() const;  // throws DisplayGone; the caller holds the lock
  void changed();      // the caller holds the lock
  // The form's values; the caller holds the lock.
  QString textLocked(Field field) const;
  int numberLocked(Field field) const;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  unsigned long generation_ = 0;
  bool gone_ = false;
  int formReads_ = 0;
  std::vector<Banner> banners_;
  std::vector<FindLook> findLooks_;
  std::vector<double> levelBars_;
  std::vector<std::pair<Label, QString>> labels_;
  std::map<Field, QString> texts_;  // fields that hold text, combo boxes included
  std::map<Field, int> numbers_;    // whole-number fields that are no combo box
  std::map<Field, QStringList> entries_;
  std::vector<SensorFamily> layouts_;
  std::vector<std::pair<Control, bool>> shown_;
};

}  // namespace orv
