#include "ui/tank_table_actions.h"

#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "calibration/tank_files.h"
#include "calibration/tank_recovery.h"
#include "link/diagnostics.h"
#include "ui/ask.h"
#include "ui/tank_controller.h"

namespace orv {
namespace {

const QString kOpenTitle = QStringLiteral("Открытие таблицы калибровки");
const QString kExportTitle = QStringLiteral("Экспорт таблицы калибровки в CSV");
const QString kRecoveryTitle = QStringLiteral("Восстановление таблицы");
const QString kUnsavedTitle = QStringLiteral("Таблица не сохранена");

void showWarning(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::warning(parent, title, text);
}

// A scale for the chart: the sensor's own when it gives one, else fitted to the rows.
double redrawScale(const TankController& tank, const QStringList& texts) {
  if (const double now = tank.chartScaleNow(); now > 0.0) return now;
  const auto rows = tankRows(texts);
  return rows ? fittedChartScale(*rows) : 0.0;
}

}  // namespace

TankTableActions::TankTableActions(TankController& tank, QWidget& parent)
    : QObject(&parent), tank_(tank), parent_(parent), ask_(askYesNo), tell_(showWarning) {}

void TankTableActions::openTable() {
  const TankFileRequest request{
      TankFileRequest::Mode::Open,
      kOpenTitle,
      {},
      QStringLiteral("txt"),
      {QStringLiteral("Таблицы (*.txt *.csv)"), QStringLiteral("Текстовые файлы (*.txt)"),
       QStringLiteral("Файлы CSV (*.csv)"), QStringLiteral("Все файлы (*.*)")},
  };
  const QString path = fileDialog_(&parent_, request);
  if (path.isEmpty()) return;

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    tell_(&parent_, kOpenTitle, QStringLiteral("Не удалось прочитать файл:\n%1").arg(path));
    return;
  }
  const OpenedTable table = parseTankFile(file.readAll(), tank_.rowBase());
  if (!table.ok()) {
    diag("table file refused at line " + std::to_string(table.badLine));
    tell_(&parent_, kOpenTitle,
          QStringLiteral("Строка %1 не является строкой таблицы:\n%2\nТаблица не изменена.")
              .arg(table.badLine)
              .arg(table.badText));
    return;
  }
  if (tank_.hasUnsavedRows() &&
      !ask_(&parent_, kUnsavedTitle,
            QStringLiteral("Таблица тарирования не сохранена и будет потеряна.\nОткрыть другую таблицу?"))) {
    return;
  }
  tank_.replaceRows(table.texts, TankController::Origin::SavedFile, redrawScale(tank_, table.texts));
}

void TankTableActions::exportCsv() {
  const TankFileRequest request{
      TankFileRequest::Mode::Save,
      kExportTitle,
      QStringLiteral("table") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
      QStringLiteral("csv"),
      {QStringLiteral("Файлы CSV (*.csv)"), QStringLiteral("Все файлы (*.*)")},
  };
  const QString path = fileDialog_(&parent_, request);
  if (path.isEmpty()) return;
  const auto rows = tankRows(tank_.rows());
  if (!rows || !writeTankFile(path, tankCsvText(*rows))) {
    diag("csv not written: " + path.toStdString());
    tell_(&parent_, kExportTitle, QStringLiteral("Не удалось записать файл:\n%1").arg(path));
  }
}

void TankTableActions::offerRecovery() {
  TankRecovery* recovery = tank_.recovery();
  if (!recovery) return;
  const auto found = recovery->read();
  if (!found) {
    recovery->clear();  // nothing in it worth keeping
    return;
  }
  QString text = QStringLiteral("Найдена несохранённая таблица тарирования (%1 строк). Восстановить?")
                     .arg(found->rows.size());
  if (found->droppedLines > 0) {
    text += QStringLiteral("\nФайл восстановления повреждён: отброшено строк: %1.").arg(found->droppedLines);
  }
  if (!ask_(&parent_, kRecoveryTitle, text)) {
    recovery->clear();
    return;
  }
  const double scale = found->chartScale > 0.0 ? found->chartScale : redrawScale(tank_, found->rows);
  tank_.replaceRows(found->rows, TankController::Origin::Recovered, scale);
}

QString TankTableActions::platformFileDialog(QWidget* parent, const TankFileRequest& request) {
  QFileDialog dialog(parent, request.title);
  const bool save = request.mode == TankFileRequest::Mode::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(request.filters);
  dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.initialName.isEmpty()) dialog.selectFile(request.initialName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace orv
