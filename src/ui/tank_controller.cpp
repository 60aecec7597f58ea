#include "ui/tank_controller.h"

#include <QDate>
#include <QEventLoop>
#include <QFileDialog>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>

#include "calibration/form_numbers.h"
#include "calibration/tank_files.h"
#include "calibration/tank_table.h"
#include "link/app_state.h"
#include "link/diagnostics.h"
#include "ui/button_look.h"
#include "ui/chart_canvas.h"
#include "ui/colours.h"
#include "ui/form_model.h"
#include "ui/live_texts.h"
#include "ui/tank_page.h"
#include "ui/table_sensors.h"

namespace orv {
namespace {

constexpr const char* kRecordingAdd = "GREEN";
constexpr const char* kRecordingAddActive = "#21b316";
constexpr const char* kRecordingDelete = "#ff6f18";
constexpr const char* kRecordingDeleteActive = "#ff2e18";
constexpr double kSegmentWidth = 2.0;
constexpr const char* kNotGrowing = colours::kNotGrowing;

// The reading of a row in the sensor's own units; ANALOG levels are percent.
std::optional<std::int64_t> rowReading(int level, SensorFamily family, const QString& outputType,
                                       const FormModel& form) {
  if (family != SensorFamily::Analog) return level;
  return analogReading(level, outputType,
                       {form.text(Field::analogMinimum), form.text(Field::analogMaximum),
                        form.text(Field::frequencyMinimum), form.text(Field::frequencyMaximum)});
}

// Why the recovery file is not written, as the message to the user says it.
QString recoveryWriteReason(RecoveryWriteError error, const TankRecovery& recovery) {
  switch (error) {
    case RecoveryWriteError::NoFolder:
      return tx("TankController", "не удалось создать папку %1").text().arg(recovery.folder());
    case RecoveryWriteError::NotLocked:
      return tx("TankController", "не удалось занять файл в папке %1").text().arg(recovery.folder());
    case RecoveryWriteError::DiskFull:
      return tx("TankController", "диск заполнен");
    case RecoveryWriteError::NotWritten:
    case RecoveryWriteError::None:
      break;
  }
  return tx("TankController", "не удалось записать файл %1").text().arg(recovery.path());
}

}  // namespace

TankController::TankController(TankPage& page, FormModel& form, const AppState& state)
    : QObject(&page), page_(page), form_(form), state_(state) {
  showEmptyLook();
}

void TankController::connectButtons() {
  connect(page_.addRowButton(), &QPushButton::clicked, this, &TankController::pressAddRow);
  connect(page_.deleteRowButton(), &QPushButton::clicked, this, &TankController::deleteLastRow);
  connect(page_.saveTableButton(), &QPushButton::clicked, this, &TankController::saveTable);
}

int TankController::rowCount() const { return page_.portionList()->count(); }

QStringList TankController::rows() const {
  QStringList texts;
  const QListWidget* list = page_.portionList();
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

std::optional<std::int64_t> TankController::readingOf(int level) const {
  return rowReading(level, state_.family.load(), form_.text(Field::outputType), form_);
}

std::optional<std::int64_t> TankController::readingNow() const {
  const int level = state_.level;
  if (level == kNoLevel) return std::nullopt;
  return readingOf(level);
}

TankColumns TankController::recordedColumns() const {
  if (!sensors_) return {};
  const TankColumns& columns = sensors_->columns();
  const bool anyReading = std::any_of(columns.cells.begin(), columns.cells.end(), [](const auto& row) {
    return std::any_of(row.begin(), row.end(), [](const TankCell& cell) { return cell.has_value(); });
  });
  return anyReading ? columns : TankColumns{};
}

bool TankController::hasUnsavedRows() const {
  if (rowCount() == 0) return false;
  return !saved_ || rows() != saved_->rows || recordedColumns() != saved_->columns;
}

void TankController::markSaved() {
  saved_ = SavedTable{rows(), recordedColumns()};
  recordChange();
}

void TankController::pressAddRow() {
  if (const auto refused = addRow()) emit rowRefused(rowRefusalText(*refused));
}

std::optional<RowRefusal> TankController::addRow() {
  using enum RowRefusalKind;
  if (holding_) return RowRefusal{Busy};
  // With further sensors ticked, every reading of the row comes from one poll pass.
  int level = state_.level;
  if (sensors_) {
    const auto taken = sensors_->takeLevel();
    if (const auto* refused = std::get_if<RowRefusal>(&taken)) return *refused;
    level = std::get<int>(taken);
  }
  if (level == kNoLevel) return RowRefusal{NoReading};
  // No file or recovery file could hold more rows than this.
  if (rowCount() >= kMaxTankRows) return RowRefusal{TableFull};

  const auto portion = digitsValue(form_.text(Field::portionLitres));
  if (!portion) {
    form_.setText(Field::portionLitres, QStringLiteral("0"));
    return RowRefusal{PortionNotNumber};
  }

  // Family and output type as they are at the moment of the press.
  const SensorFamily family = state_.family.load();
  const QString outputType = form_.text(Field::outputType);
  const int base = rowSpacingBase(family, outputType);

  if (rowCount() == 0) {
    // Limits that are no numbers leave the table empty rather than start it without a row.
    const auto reading = rowReading(level, family, outputType, form_);
    if (!reading) return RowRefusal{FormNotNumbers};
    const auto text = readableTankRow({0, *reading}, base);
    if (!text) return RowRefusal{RowTooLong};
    showRecordingLook();
    page_.portionList()->addItem(*text);
    if (sensors_) sensors_->rowAdded();
    recordChange();
    return std::nullopt;
  }

  if (*portion == 0) return RowRefusal{PortionZero};
  const auto scale = chartScale(family, outputType, form_.text(Field::maximum));
  if (!scale) return RowRefusal{FormNotNumbers};
  const auto reading = rowReading(level, family, outputType, form_);
  if (!reading) return RowRefusal{FormNotNumbers};

  // Always from the last row's text, so the table continues from whatever row is last.
  const auto previous = parseTankRow(page_.portionList()->item(rowCount() - 1)->text());
  if (!previous) return RowRefusal{RowTooLong};
  const TankRow added{previous->litres + *portion, *reading};
  // A row whose columns would run together could not be continued from: refuse it.
  const auto text = readableTankRow(added, base);
  if (!text) return RowRefusal{RowTooLong};

  // Gone meanwhile: nobody is left to tell.
  if (family == SensorFamily::Analog && !holdForAnalog()) return std::nullopt;

  appendRow(*text);
  if (sensors_) sensors_->rowAdded();
  markGrowth(rowCount() - 1);
  if (const auto segment = tankSegment(*previous, added, *scale, rowCount())) drawSegment(*segment);
  recordChange();
  return std::nullopt;
}

void TankController::deleteLastRow() {
  if (holding_) return;
  QListWidget* list = page_.portionList();
  if (list->count() > 0) {
    const std::unique_ptr<QListWidgetItem> removed(list->takeItem(list->count() - 1));
    if (sensors_) sensors_->lastRowRemoved();
  }
  if (list->count() == 0) {
    showEmptyLook();
    // No row is left to draw from; the next table starts on a clean chart.
    page_.chart()->clear();
  }
  recordChange();
}

void TankController::saveTable() {
  if (holding_) return;
  const TankSaveRequest request{
      tx("TankController", "Сохранение таблицы калибровки датчика уровня топлива"),
      QStringLiteral("table") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
      QStringLiteral("txt"),
      {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*.*)")},
  };
  const QString path = saveDialog_(page_.window(), request);
  if (path.isEmpty()) {
    // A cancel opens no file either; the diagnostic says so alike.
    diag("file not found");
    return;
  }
  // The text file holds the connected sensor's rows only: a table of several sensors is saved
  // whole by the CSV export alone.
  if (saveTankTable(rows(), path) && recordedColumns().single()) markSaved();
}

void TankController::keepRecovery(const QString& folder) { recovery_.emplace(folder); }

void TankController::discardRecovery() {
  if (recovery_) recovery_->clear();
}

void TankController::recordChange() {
  if (!recovery_) return;
  // A saved table needs no recovery: an empty one clears the file.
  const QStringList kept = hasUnsavedRows() ? rows() : QStringList();
  const RecoveryWriteError error =
      recovery_->write(kept, chartScaleNow(), sensors_ ? sensors_->columns() : TankColumns{});
  const bool wasKept = recoveryKept();
  recoveryError_ = error;
  if (wasKept == recoveryKept()) return;
  const QString title = tx("TankController", "Файл восстановления");
  if (recoveryKept()) {
    emit recoveryKeepingChanged(
        title, tx("TankController", "Таблица тарирования снова сохраняется на диск на случай сбоя."));
    return;
  }
  emit recoveryKeepingChanged(
      title, tx("TankController",
                "Таблица тарирования больше не сохраняется на диск на случай сбоя: %1.\n"
                "Запись будет повторяться при каждом изменении таблицы. Сохраните таблицу, "
                "чтобы не потерять её.")
                 .text()
                 .arg(recoveryWriteReason(error, *recovery_)));
}

int TankController::rowBase() const {
  return rowSpacingBase(state_.family.load(), form_.text(Field::outputType));
}

double TankController::chartScaleNow() const {
  return chartScale(state_.family.load(), form_.text(Field::outputType), form_.text(Field::maximum))
      .value_or(0.0);
}

void TankController::replaceRows(const QStringList& texts, Origin origin, double scale) {
  QListWidget* list = page_.portionList();
  page_.chart()->clear();
  // One insert, one selection and one scroll for the whole table: row by row, each append
  // relaid and repainted the list, which took minutes for ten thousand rows.
  list->setUpdatesEnabled(false);
  list->clear();
  list->addItems(texts);
  list->setUpdatesEnabled(true);
  if (texts.isEmpty()) {
    showEmptyLook();
  } else {
    showRecordingLook();
    QListWidgetItem* last = list->item(list->count() - 1);
    list->setCurrentItem(last);
    last->setSelected(true);
    list->scrollToBottom();
  }

  const auto table = tankRows(texts);
  for (int i = 1; i < list->count(); ++i) {
    markGrowth(i);
    if (!table) continue;
    const std::size_t at = std::size_t(i);
    if (const auto segment = tankSegment((*table)[at - 1], (*table)[at], scale, i + 1)) drawSegment(*segment);
  }

  if (sensors_) sensors_->replaced(std::size_t(texts.size()));
  if (origin == Origin::SavedFile) {
    markSaved();
    return;
  }
  saved_.reset();
  recordChange();
}

void TankController::markGrowth(int index) {
  QListWidget* list = page_.portionList();
  if (index < 1 || index >= list->count()) return;
  const auto previous = parseTankRow(list->item(index - 1)->text());
  const auto row = parseTankRow(list->item(index)->text());
  if (!previous || !row || readingGrows(*previous, *row)) return;
  list->item(index)->setForeground(QColor(kNotGrowing));
  diag("tank row " + std::to_string(index + 1) + ": reading " + std::to_string(row->reading) +
       " not above the previous " + std::to_string(previous->reading));
}

void TankController::drawSegment(const TankSegment& segment) {
  page_.chart()->addSegment(segment.from.x(), segment.from.y(), segment.to.x(), segment.to.y(),
                            segment.colour, kSegmentWidth);
}

QString TankController::platformSaveDialog(QWidget* parent, const TankSaveRequest& request) {
  QFileDialog dialog(parent, request.title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(request.filters);
  dialog.setDefaultSuffix(request.defaultSuffix);
  dialog.selectFile(request.initialName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

void TankController::showEmptyLook() {
  setLiveText(page_.addRowButton(), tx("TankPage", "Начать"));
  setButtonLook(page_.addRowButton(), QColor(colours::kAccent), QColor(colours::kActive));
  setButtonLook(page_.deleteRowButton(), QColor(colours::kIdle), QColor(colours::kIdle));
}

void TankController::showRecordingLook() {
  setLiveText(page_.addRowButton(), tx("TankPage", "Добавить"));
  setButtonLook(page_.addRowButton(), QColor(kRecordingAdd), QColor(kRecordingAddActive));
  setButtonLook(page_.deleteRowButton(), QColor(kRecordingDelete), QColor(kRecordingDeleteActive));
}

bool TankController::holdForAnalog() {
  // Paint and serve the link thread's display calls, but leave clicks and keys queued until the
  // row is in; the window manager's close waits too.
  QPointer<TankController> alive(this);
  holding_ = true;
  QEventLoop loop;
  QTimer::singleShot(kAnalogRowHold, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!alive) return false;
  holding_ = false;
  return true;
}

void TankController::appendRow(const QString& text) {
  QListWidget* list = page_.portionList();
  list->clearSelection();
  list->addItem(text);
  QListWidgetItem* item = list->item(list->count() - 1);
  list->setCurrentItem(item);
  item->setSelected(true);
  list->scrollToBottom();
}

}  // namespace orv
