#pragma once
// The tank table tab's three handlers: add a portion, delete the last row, save the table. The
// rows live in the page's list (its row count is the table's rowCount); the rules for their text,
// the ANALOG conversion and the chart are in calibration/tank_table.h. Every change is written at
// once to the recovery file, when one is kept, before the handler returns.
//
// Thread rule: UI thread only. `level` and the family are read once per press from the AppState,
// which the link thread writes.

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "calibration/tank_recovery.h"
#include "calibration/tank_table.h"
#include "ui/tank_chart.h"
#include "ui/tank_row_refusal.h"

namespace orv {

struct AppState;
class FormModel;
class TankPage;
class TableSensors;

// An ANALOG sensor's row waits this long before it is added; the window paints meanwhile but
// takes no input.
inline constexpr std::chrono::milliseconds kAnalogRowHold{1000};

// What the save dialog is asked to show.
struct TankSaveRequest {
  QString title;          // "Сохранение таблицы калибровки датчика уровня топлива"
  QString initialName;    // "table" + local date yyyy-MM-dd
  QString defaultSuffix;  // "txt"
  QStringList filters;    // "Text files (*.txt)", "All files (*.*)"
};

class TankController : public QObject {
  Q_OBJECT
 public:
  // Returns the chosen path, or an empty text when the user cancels.
  using SaveDialog = std::function<QString(QWidget* parent, const TankSaveRequest& request)>;

  // The page, the form and the state must outlive the controller; it becomes a child of the page.
  TankController(TankPage& page, FormModel& form, const AppState& state);

  // Connects addRowButton, deleteRowButton and saveTableButton to the three handlers.
  void connectButtons();

  // Adds a row as the press does; returns why when it adds none.
  std::optional<RowRefusal> addRow();
  // The press of "Начать"/"Добавить": a row it does not add is said (rowRefused).
  void pressAddRow();
  void deleteLastRow();
  void saveTable();

  // Rows that a close would lose: the table (rows, and the further sensors' columns) differs from
  // what was last written in full. An empty table has nothing to lose.
  bool hasUnsavedRows() const;
  // The table as it stands was written in full to a file (an export of every column): nothing
  // is left for the recovery file to keep.
  void markSaved();

  int rowCount() const;
  QStringList rows() const;
  // The reading a row would take for this level as the sensor and the form give it now.
  std::optional<std::int64_t> readingOf(int level) const;
  // The same for the poll's last level; nullopt before any reading.
  std::optional<std::int64_t> readingNow() const;

  // Keeps a recovery file of this table's own in `folder` from now on (written at the next change).
  void keepRecovery(const QString& folder);
  TankRecovery* recovery() { return recovery_ ? &*recovery_ : nullptr; }
  // False while the last change could not be written to the recovery file.
  bool recoveryKept() const { return recoveryError_ == RecoveryWriteError::None; }
  // The rows are given up on purpose (closing without saving): the recovery file goes.
  void discardRecovery();

  // Where the rows come from when a whole table replaces the list: a file on disk (nothing to
  // lose), or the recovery file (unsaved until saved again).
  enum class Origin { SavedFile, Recovered };
  // Replaces the rows, marks readings that do not grow, sets the buttons' look and redraws the
  // chart at `scale` (0: no segments). The next add continues from the last row.
  void replaceRows(const QStringList& texts, Origin origin, double scale);

  // Spacing base and chart scale as the sensor and the form give them now (scale 0 when none).
  int rowBase() const;
  double chartScaleNow() const;

  // The sensors the table records; their further readings are kept in step with the rows from now on.
  void setSensors(TableSensors* sensors) { sensors_ = sensors; }

  // Replaces the platform dialog, e.g. in tests.
  void setSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }

  static QString platformSaveDialog(QWidget* parent, const TankSaveRequest& request);

 signals:
  // A press added no row: the sentence that says why.
  void rowRefused(const QString& text);
  // The recovery file stopped or started again being written: once per change of state, with the
  // message for the user.
  void recoveryKeepingChanged(const QString& title, const QString& text);

 private:
  void showEmptyLook();
  void showRecordingLook();
  // False when the controller went away meanwhile.
  bool holdForAnalog();
  void appendRow(const QString& text);
  // Marks the row red when its reading is not above the previous row's.
  void markGrowth(int index);
  // Writes the change to the recovery file; a saved table needs none.
  void recordChange();
  // The further sensors' columns as far as they hold readings: none for one sensor, nor while
  // every further cell is empty (the list then holds all that was recorded).
  TankColumns recordedColumns() const;
  void drawSegment(const TankSegment& segment);

  TankPage& page_;
  FormModel& form_;
  const AppState& state_;
  SaveDialog saveDialog_ = &TankController::platformSaveDialog;
  // What the last save of the whole table wrote (or an open read).
  struct SavedTable {
    QStringList rows;
    TankColumns columns;
  };
  std::optional<SavedTable> saved_;
  std::optional<TankRecovery> recovery_;
  RecoveryWriteError recoveryError_ = RecoveryWriteError::None;
  TableSensors* sensors_ = nullptr;       // the further columns' keeper, when set
  bool holding_ = false;                  // inside the ANALOG hold: handlers called now do nothing
};

}  // namespace orv
