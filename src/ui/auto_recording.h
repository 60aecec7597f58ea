#pragma once
// Hands-free tank recording in the window: "Таблица" → "Автоматическая запись". While it is on and
// the table has its first row, the poll's readings and banner states (carried to the UI thread by
// the window's display) go through the rule of calibration/auto_record.h; a row it asks for is
// added through the tank controller exactly as a press of "Добавить" adds it. Each row so added
// beeps and shows "Строка N записана" below the tab's list and buttons for a few seconds; a row the
// table refuses shows why there instead, and is asked for again after the settling time; a settled
// reading below the last row shows there in the colour of readings that do not grow until the
// reading is back, and is said once in the diagnostics. The reading is the poll's own level, not
// the label's text.
//
// Thread rule: UI thread only.

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

#include "calibration/auto_record.h"
#include "link/banner.h"

class QLabel;
class QTimer;

namespace orv {

class TankController;
class TankPage;

// How long the tab shows a notice.
inline constexpr std::chrono::seconds kAutoRecordNoticeTime{4};

class AutoRecording : public QObject {
  Q_OBJECT
 public:
  using Clock = AutoRecorder::Clock;

  // The page and the controller must outlive this object; it becomes a child of the page.
  AutoRecording(TankController& tank, TankPage& page, const AutoRecordRule& rule);

  void setOn(bool on);
  bool isOn() const { return on_; }
  const AutoRecordRule& rule() const { return recorder_.rule(); }
  void setRule(const AutoRecordRule& rule) { recorder_.setRule(rule); }

  // What the window's display shows: a new level (read from the poll's state) and the banner states.
  void levelShown(Clock::time_point at = Clock::now());
  void bannerShown(Banner state, Clock::time_point at = Clock::now());

  // The notice below the tab's list and buttons ("autoRecordNotice"); hidden while there is nothing
  // to say.
  QLabel* notice() const { return notice_; }

 signals:
  // A row was added by the rule: its number, counted from 1.
  void rowRecorded(int number);

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Adds the row the rule asked for, once the display call that asked has returned.
  void addRequestedRow();
  void placeNotice();
  // Shows what `text` composes; it composes it again after a language switch.
  void showNotice(std::function<QString()> text, const QString& colour);
  std::optional<std::int64_t> lastRowReading() const;

  TankController& tank_;
  TankPage& page_;
  AutoRecorder recorder_;
  QLabel* notice_ = nullptr;
  QTimer* noticeTimer_ = nullptr;
  std::function<QString()> noticeText_;
  bool on_ = false;
  bool showingFall_ = false;  // the notice says the reading falls (shown until it is back)
};

}  // namespace orv
