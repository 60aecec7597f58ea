/*
 * Carries out the making of a calibration act. It gathers the table as a CalibrationAct, asks the
 * user for the job's details, asks for a save path and writes the PDF there. Each failure is told
 * to the user through tell_, which starts as a plain warning box, and write failures are also
 * noted in the diagnostics. The organisation and technician last entered are remembered, preset in
 * the next act's dialog and reported through the remember callback when they change. actFileName
 * builds the file name suggested in the save dialog.
 */
#include "ui/calibration_act_actions.h"

#include <QDate>
#include <QDateTime>
#include <QMessageBox>

#include "link/diagnostics.h"
#include "texts/ui_text.h"

namespace orv {
namespace {

constexpr UiText kActTitle = tx("CalibrationActActions", "Акт тарировки");

void showWarning(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::warning(parent, title, text);
}

// Characters that no file name may hold on one of the systems the act is opened on.
bool unsafeInFileName(QChar c) {
  return c.isSpace() || c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c);
}

}  // namespace

// Whitespace is dropped, other unsafe characters become underscores and leading dots are stripped,
// so the plate "AB 12/3" becomes "AB12_3". A plate of only dots or spaces leaves nothing, and the
// name falls back to act- followed by the day.
QString actFileName(const QString& plate, const QDate& date) {
  QString safe;
  for (const QChar c : plate.trimmed()) {
    if (!c.isSpace()) safe += unsafeInFileName(c) ? QChar(u'_') : c;
  }
  // A name of dots alone would climb out of the folder.
  while (safe.startsWith(u'.')) safe.remove(0, 1);
  const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
  return safe.isEmpty() ? QStringLiteral("act-%1.pdf").arg(day) : QStringLiteral("act-%1-%2.pdf").arg(safe, day);
}

CalibrationActActions::CalibrationActActions(QWidget& parent, Gather gather, ActDetails remembered)
    : QObject(&parent), parent_(parent), gather_(std::move(gather)), remembered_(std::move(remembered)),
      tell_(showWarning) {}

void CalibrationActActions::makeAct() {
  // The table is gathered first, so an empty table stops the command before any dialog opens.
  CalibrationAct act = gather_();
  if (act.rows.empty()) {
    tell_(&parent_, kActTitle,
          tx("CalibrationActActions",
             "Таблица тарирования пуста: в акте нечего подписывать.\n"
             "Запишите таблицу или откройте сохранённую."));
    return;
  }
  // Only organisation and technician are preset; the vehicle, plate, volume and note start blank
  // for every act.
  ActDetails preset;
  preset.organisation = remembered_.organisation;
  preset.technician = remembered_.technician;
  const auto details = details_(&parent_, preset);
  if (!details) return;
  // Changes are stored here and passed to the remember callback only when a value differs, and the
  // callback only runs when one is set.
  if (details->organisation != remembered_.organisation || details->technician != remembered_.technician) {
    remembered_.organisation = details->organisation;
    remembered_.technician = details->technician;
    if (remember_) remember_(details->organisation, details->technician);
  }

  act.organisation = details->organisation;
  act.technician = details->technician;
  act.vehicle = details->vehicle;
  act.plate = details->plate;
  act.tankVolume = details->tankVolume;
  act.note = details->note;
  // The time of making is taken after the details dialog closes; its date also goes into the
  // suggested file name.
  act.made = QDateTime::currentDateTime();

  const TankFileRequest request{
      TankFileRequest::Mode::Save,
      tx("CalibrationActActions", "Сохранение акта тарировки"),
      actFileName(details->plate, act.made.date()),
      QStringLiteral("pdf"),
      {tx("CalibrationActActions", "Документы PDF (*.pdf)"), tx("CalibrationActActions", "Все файлы (*.*)")},
  };
  const QString path = fileDialog_(&parent_, request);
  // An empty path means the save dialog was cancelled, and nothing is written.
  if (path.isEmpty()) return;
  switch (writeCalibrationAct(path, act)) {
    case ActWriteError::None:
      return;
    case ActWriteError::NotMade:
      diag("act not made: the PDF could not be drawn");
      tell_(&parent_, kActTitle, tx("CalibrationActActions", "Не удалось составить акт в формате PDF."));
      return;
    case ActWriteError::DiskFull:
      diag("act not written, disk full: " + path.toStdString());
      tell_(&parent_, kActTitle, tx("CalibrationActActions", "Не удалось записать файл: диск заполнен.\n%1").text().arg(path));
      return;
    case ActWriteError::NotWritten:
      diag("act not written: " + path.toStdString());
      tell_(&parent_, kActTitle, tx("CalibrationActActions", "Не удалось записать файл:\n%1").text().arg(path));
      return;
  }
}

// Returns nullopt when the dialog is cancelled; the dialog's details are returned only when it is
// accepted.
std::optional<ActDetails> CalibrationActActions::platformDetailsDialog(QWidget* parent, const ActDetails& preset) {
  ActDetailsDialog dialog(preset, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.details();
}

}  // namespace orv
