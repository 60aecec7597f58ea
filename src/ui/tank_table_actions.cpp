/*
 * Carries out the table menu's open and CSV export and the start-up recovery offer against a
 * TankController. Each path goes through the replaceable fileDialog_, ask_ and tell_ callables.
 * The constructor and the member initializer default these to the platform file dialog, askYesNo
 * and a QMessageBox warning, and tests can swap them. Opening reads at most one byte past
 * kMaxTankFileBytes and parses the file with the controller's row base. It refuses a bad line or
 * too many rows before asking about unsaved rows, then replaces the rows. Recovery replaces the
 * rows the same way from an orphaned recovery file. When sensors_ is set, a table of several
 * columns is staged on it before the rows are replaced.
 */
#include "ui/tank_table_actions.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>

#include "calibration/tank_files.h"
#include "calibration/tank_recovery.h"
#include "link/diagnostics.h"
#include "texts/ui_text.h"
#include "ui/ask.h"
#include "ui/tank_controller.h"
#include "ui/table_sensors.h"

namespace orv {
namespace {

// Each title is shared by a dialog and the messages that follow it, so a message carries the same
// heading as the action that raised it.
constexpr UiText kOpenTitle = tx("TankTableActions", "Открытие таблицы калибровки");
constexpr UiText kExportTitle = tx("TankTableActions", "Экспорт таблицы калибровки в CSV");
constexpr UiText kRecoveryTitle = tx("TankTableActions", "Восстановление таблицы");
constexpr UiText kUnsavedTitle = tx("TankTableActions", "Таблица не сохранена");

// A free function with the Message signature, so that it can be the default of tell_.
void showWarning(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::warning(parent, title, text);
}

// A scale for the chart: the sensor's own when it gives one, else fitted to the rows.
double redrawScale(const TankController& tank, const QStringList& texts) {
  // A scale of 0 or less from the controller means it has none. If the rows do not parse either,
  // 0.0 is passed on to replaceRows.
  if (const double now = tank.chartScaleNow(); now > 0.0) return now;
  const auto rows = tankRows(texts);
  return rows ? fittedChartScale(*rows) : 0.0;
}

}  // namespace

// The QObject parent owns this object, while tank_ and parent_ are plain references. fileDialog_
// takes its default from the member initializer in the header.
TankTableActions::TankTableActions(TankController& tank, QWidget& parent)
    : QObject(&parent), tank_(tank), parent_(parent), ask_(&askYesNo), tell_(showWarning) {}

void TankTableActions::openTable() {
  // The fields follow the struct's order: mode, title, an empty initialName (so the dialog
  // preselects no file), the default suffix, and the filters.
  const TankFileRequest request{
      TankFileRequest::Mode::Open,
      kOpenTitle,
      {},
      QStringLiteral("txt"),
      {tx("TankTableActions", "Таблицы (*.txt *.csv)"), tx("TankTableActions", "Текстовые файлы (*.txt)"),
       tx("TankTableActions", "Файлы CSV (*.csv)"), tx("TankTableActions", "Все файлы (*.*)")},
  };
  const QString path = fileDialog_(&parent_, request);
  // An empty path means the dialog was cancelled or returned no file; the table is left as it is.
  if (path.isEmpty()) return;

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    tell_(&parent_, kOpenTitle, tx("TankTableActions", "Не удалось прочитать файл:\n%1").text().arg(path));
    return;
  }
  // One byte past the limit tells a file that is too large without reading it all (a pipe or a
  // device has no size to ask).
  const QByteArray bytes = file.read(kMaxTankFileBytes + 1);
  // The >> 20 turns the byte limit into whole mebibytes for the message, rounded down; a limit of
  // 8388608 bytes would show as 8.
  if (bytes.size() > kMaxTankFileBytes) {
    diag("table file refused: larger than " + std::to_string(kMaxTankFileBytes) + " bytes");
    tell_(&parent_, kOpenTitle,
          tx("TankTableActions", "Файл больше %1 МБ: это не таблица тарирования.\n%2\nТаблица не изменена.")
              .text()
              .arg(kMaxTankFileBytes >> 20)
              .arg(path));
    return;
  }
  const OpenedTable table = parseTankFile(bytes, tank_.rowBase());
  // Each refusal returns before the unsaved-rows question, so a file that cannot be used changes
  // nothing and asks nothing.
  switch (table.refusal) {
    case OpenedTable::Refusal::None:
      break;
    case OpenedTable::Refusal::BadLine:
      diag("table file refused at line " + std::to_string(table.badLine));
      tell_(&parent_, kOpenTitle,
            tx("TankTableActions", "Строка %1 не является строкой таблицы:\n%2\nТаблица не изменена.")
                .text()
                .arg(table.badLine)
                .arg(quotedLine(table.badText)));
      return;
    case OpenedTable::Refusal::TooManyRows:
      diag("table file refused: more than " + std::to_string(kMaxTankRows) + " rows");
      tell_(&parent_, kOpenTitle,
            txn("TankTableActions", "В файле больше %n строк: это не таблица тарирования.\n%1\nТаблица не изменена.")
                .text(static_cast<int>(kMaxTankRows))
                .arg(path));
      return;
  }
  // The question comes only after the file has parsed. SafeAnswer::No makes Enter keep the current
  // rows.
  if (tank_.hasUnsavedRows() &&
      !ask_(&parent_, kUnsavedTitle,
            tx("TankTableActions", "Таблица тарирования не сохранена и будет потеряна.\nОткрыть другую таблицу?"),
            SafeAnswer::No)) {
    return;
  }
  // A single-column table leaves the sensor selection alone.
  if (sensors_ && !table.columns.single()) sensors_->stage(table.columns);
  tank_.replaceRows(table.texts, TankController::Origin::SavedFile, redrawScale(tank_, table.texts));
}

void TankTableActions::exportCsv() {
  // The suggested name is "table" followed by today's date in yyyy-MM-dd form.
  const TankFileRequest request{
      TankFileRequest::Mode::Save,
      kExportTitle,
      QStringLiteral("table") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
      QStringLiteral("csv"),
      {tx("TankTableActions", "Файлы CSV (*.csv)"), tx("TankTableActions", "Все файлы (*.*)")},
  };
  const QString path = fileDialog_(&parent_, request);
  if (path.isEmpty()) return;
  // If the current rows do not parse, nothing is written and the same "could not write" message is
  // shown as for a failed write.
  const auto rows = tankRows(tank_.rows());
  // The several-column CSV is chosen only when sensors_ is set and its columns are more than one.
  const bool several = sensors_ && !sensors_->columns().single();
  if (!rows || !writeTankFile(path, several ? tankCsvText(*rows, sensors_->columns()) : tankCsvText(*rows))) {
    diag("csv not written: " + path.toStdString());
    tell_(&parent_, kExportTitle, tx("TankTableActions", "Не удалось записать файл:\n%1").text().arg(path));
    return;
  }
  // Every column is in the file and opens back from it: nothing is left to recover.
  tank_.markSaved();
}

void TankTableActions::offerRecovery() {
  // Without a recovery object nothing is offered and no file is claimed.
  TankRecovery* recovery = tank_.recovery();
  if (!recovery) return;
  // Tables of several ended runs are offered one by one, newest first, until one is taken: the
  // list holds one table, and a technician who was interrupted wants the latest one back first.
  // What is neither taken nor refused stays for the next start.
  std::vector<OrphanedRecovery> orphans = claimOrphanedRecoveries(recovery->folder(), recovery->path());
  // The write time of each file is shown only when there is more than one file to choose from.
  const bool several = orphans.size() > 1;
  for (OrphanedRecovery& orphan : orphans) {
    const auto found = orphan.read();
    // A file that read() cannot turn into rows is deleted without asking.
    if (!found) {
      orphan.remove();  // nothing in it worth keeping
      continue;
    }
    // txn picks the plural form from the row count. The bracket opened here is closed by the text
    // appended further down.
    QString text =
        txn("TankTableActions", "Найдена несохранённая таблица тарирования (%n строк").text(static_cast<int>(found->rows.size()));
    if (several) {
      text += tx("TankTableActions", ", записана %1").text()
                  .arg(QFileInfo(orphan.path()).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    }
    text += tx("TankTableActions", "). Восстановить?").text();
    if (found->stale) {
      text += tx("TankTableActions",
                 "\nФайл восстановления устарел: последние изменения таблицы в него не записаны.")
                  .text();
    }
    if (found->droppedLines > 0) {
      text +=
          tx("TankTableActions", "\nФайл восстановления повреждён: отброшено строк: %1.").text().arg(found->droppedLines);
    }
    text += tx("TankTableActions", "\nОтвет «Нет» удалит эти строки безвозвратно.").text();
    // SafeAnswer::Yes makes Enter restore the rows. "Нет" deletes this file and moves on to the
    // next one.
    if (!ask_(&parent_, kRecoveryTitle, text, SafeAnswer::Yes)) {
      orphan.remove();
      continue;
    }
    // The scale stored in the file wins; without one, the scale is found as for an opened file.
    const double scale = found->chartScale > 0.0 ? found->chartScale : redrawScale(tank_, found->rows);
    if (sensors_ && !found->columns.single()) sensors_->stage(found->columns);
    tank_.replaceRows(found->rows, TankController::Origin::Recovered, scale);
    // The rows live on in this run's own file; the old one goes only once they are there.
    if (tank_.recoveryKept()) orphan.remove();
    // Returning here leaves any later orphans untouched after one table has been taken.
    return;
  }
}

QString TankTableActions::platformFileDialog(QWidget* parent, const TankFileRequest& request) {
  QFileDialog dialog(parent, request.title);
  const bool save = request.mode == TankFileRequest::Mode::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(request.filters);
  dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.initialName.isEmpty()) dialog.selectFile(request.initialName);
  // Cancelling, or accepting with no file selected, gives an empty string, which every caller
  // treats as "do nothing".
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace orv
