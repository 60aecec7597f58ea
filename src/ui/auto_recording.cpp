#include "ui/auto_recording.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <string>

#include "calibration/tank_table.h"
#include "link/diagnostics.h"
#include "texts/ui_text.h"
#include "ui/colours.h"
#include "ui/tank_controller.h"
#include "ui/tank_page.h"

namespace orv {
namespace {

constexpr const char* kNoticeColour = colours::kAccent;
constexpr int kNoticeMargin = 2;  // from the list, the buttons and the tab's edges

}  // namespace

AutoRecording::AutoRecording(TankController& tank, TankPage& page, const AutoRecordRule& rule)
    : QObject(&page), tank_(tank), page_(page), recorder_(rule) {
  notice_ = new QLabel(&page);
  notice_->setObjectName(QStringLiteral("autoRecordNotice"));
  notice_->setAlignment(Qt::AlignCenter);
  // A refused row's reason takes more than one line.
  notice_->setWordWrap(true);
  QFont font = notice_->font();
  font.setBold(true);
  notice_->setFont(font);
  notice_->hide();
  // The notice is composed here: it is said again in a newly chosen language.
  notice_->installEventFilter(this);

  noticeTimer_ = new QTimer(this);
  noticeTimer_->setSingleShot(true);
  noticeTimer_->setInterval(kAutoRecordNoticeTime);
  connect(noticeTimer_, &QTimer::timeout, notice_, &QLabel::hide);
}

void AutoRecording::setOn(bool on) {
  if (on == on_) return;
  on_ = on;
  // Switched on, it waits for the poll to say "Стабилизирован" again: an older steady run may
  // have been broken while nobody listened.
  recorder_.reset();
  if (!on_) {
    noticeTimer_->stop();
    notice_->hide();
    showingFall_ = false;
  }
}

void AutoRecording::bannerShown(Banner state, Clock::time_point at) {
  if (on_) recorder_.bannerShown(state, at);
}

std::optional<std::int64_t> AutoRecording::lastRowReading() const {
  const QListWidget* list = page_.portionList();
  if (list->count() == 0) return std::nullopt;
  const auto row = parseTankRow(list->item(list->count() - 1)->text());
  if (!row) return std::nullopt;
  return row->reading;
}

void AutoRecording::levelShown(Clock::time_point at) {
  if (!on_) return;
  const auto lastRow = lastRowReading();
  if (!lastRow && showingFall_) {
    // The rows were deleted: there is nothing left to fall below.
    showingFall_ = false;
    notice_->hide();
  }
  if (!lastRow) return;
  const auto reading = tank_.readingNow();
  if (!reading) return;

  const AutoRecordStep step = recorder_.readingShown(*reading, *lastRow, at);
  // A fall stays on show until the reading is back or another notice takes its place.
  if (showingFall_ && !recorder_.falling()) {
    showingFall_ = false;
    notice_->hide();
  }
  switch (step) {
    case AutoRecordStep::Nothing:
      return;
    case AutoRecordStep::AddRow:
      // Not inside the display call: the link thread waits for it, and an ANALOG row's hold
      // would keep it waiting a second.
      QMetaObject::invokeMethod(this, &AutoRecording::addRequestedRow, Qt::QueuedConnection);
      return;
    case AutoRecordStep::Falling:
      showNotice([value = *reading] { return tx("AutoRecording", "Показание падает: %1").text().arg(value); },
                 QString::fromLatin1(colours::kNotGrowing));
      noticeTimer_->stop();
      showingFall_ = true;
      diag("auto recording: reading " + std::to_string(*reading) + " fell below the last row's " +
           std::to_string(*lastRow) + "; not recorded");
      return;
  }
}

void AutoRecording::addRequestedRow() {
  if (!on_) return;
  const QPointer<AutoRecording> alive(this);
  const auto refused = tank_.addRow();
  if (!alive) return;
  if (refused) {
    // No portion typed, another sensor connected: said, and asked for again once mended.
    recorder_.rowRefused();
    showNotice([why = *refused] { return rowRefusalText(why); }, QString::fromLatin1(colours::kNotGrowing));
    diag("auto recording: the table refused the row");
    return;
  }
  recorder_.rowAdded();
  const int number = tank_.rowCount();
  QApplication::beep();
  showNotice([number] { return tx("AutoRecording", "Строка %1 записана").text().arg(number); },
             QString::fromLatin1(kNoticeColour));
  emit rowRecorded(number);
}

void AutoRecording::placeNotice() {
  // The strip across the tab below the list and the buttons, where the tab has nothing else. The
  // tab has its final size only once shown, so the strip is measured each time.
  const QRect list = page_.portionList()->geometry().united(page_.listScrollBar()->geometry());
  const QRect buttons = page_.saveTableButton()->geometry();
  const int top = std::max(list.bottom(), buttons.bottom()) + 1 + kNoticeMargin;
  notice_->setGeometry(list.left(), top, page_.width() - 2 * list.left(),
                       std::max(notice_->fontMetrics().height(), page_.height() - top - kNoticeMargin));
}

void AutoRecording::showNotice(std::function<QString()> text, const QString& colour) {
  showingFall_ = false;
  placeNotice();
  noticeText_ = std::move(text);
  notice_->setText(noticeText_());
  notice_->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
  notice_->show();
  notice_->raise();
  noticeTimer_->start();
}

bool AutoRecording::eventFilter(QObject* watched, QEvent* event) {
  if (watched == notice_ && event->type() == QEvent::LanguageChange && noticeText_) notice_->setText(noticeText_());
  return QObject::eventFilter(watched, event);
}

}  // namespace orv
