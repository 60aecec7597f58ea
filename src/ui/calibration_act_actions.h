#pragma once
// "Таблица" → "Акт тарировки…": asks the job's details, then a file name, and writes the act of the
// table as it stands. The organisation and the technician are offered again next time.
//
// Thread rule: UI thread only.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "ui/act_details_dialog.h"
#include "ui/calibration_act.h"
#include "ui/tank_table_actions.h"

class QDate;
class QWidget;

namespace orv {

// `act-<plate>-<yyyy-MM-dd>.pdf`, the plate without spaces and without what a file name cannot
// hold; `act-<yyyy-MM-dd>.pdf` without a plate.
QString actFileName(const QString& plate, const QDate& date);

class CalibrationActActions : public QObject {
  Q_OBJECT
 public:
  // Each returns at once in tests; the defaults are modal dialogs. nullopt: the user cancelled.
  using DetailsDialog = std::function<std::optional<ActDetails>(QWidget* parent, const ActDetails& preset)>;
  using FileDialog = TankTableActions::FileDialog;
  using Message = TankTableActions::Message;
  // The table and its sensors as they stand now; the details are filled in here.
  using Gather = std::function<CalibrationAct()>;
  // Keeps the organisation and the technician for the next act.
  using Remember = std::function<void(const QString& organisation, const QString& technician)>;

  // The parent must outlive the actions; they become its child. `remembered` holds the
  // organisation and technician offered first.
  CalibrationActActions(QWidget& parent, Gather gather, ActDetails remembered);

  void makeAct();

  void setDetailsDialog(DetailsDialog dialog) { details_ = std::move(dialog); }
  void setFileDialog(FileDialog dialog) { fileDialog_ = std::move(dialog); }
  void setMessage(Message message) { tell_ = std::move(message); }
  void setRemember(Remember remember) { remember_ = std::move(remember); }

  static std::optional<ActDetails> platformDetailsDialog(QWidget* parent, const ActDetails& preset);

 private:
  QWidget& parent_;
  Gather gather_;
  ActDetails remembered_;
  DetailsDialog details_ = &CalibrationActActions::platformDetailsDialog;
  FileDialog fileDialog_ = &TankTableActions::platformFileDialog;
  Message tell_;
  Remember remember_;
};

}  // namespace orv
