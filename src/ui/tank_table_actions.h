#pragma once
// The "Таблица" menu's work and the start-up offer of an unsaved table: open a saved table (text
// or CSV), export the table as CSV for the telematics platforms, and put back the rows that the
// recovery file kept from a run that ended without saving.
//
// Thread rule: UI thread only.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "ui/ask.h"

class QWidget;

namespace orv {

class TankController;
class TableSensors;

// What a file dialog is asked to show.
struct TankFileRequest {
  enum class Mode { Open, Save };
  Mode mode = Mode::Open;
  QString title;
  QString initialName;
  QString defaultSuffix;
  QStringList filters;
};

class TankTableActions : public QObject {
  Q_OBJECT
 public:
  // Each returns at once in tests; the defaults are the platform's modal dialogs.
  using FileDialog = std::function<QString(QWidget* parent, const TankFileRequest& request)>;
  // `keepsWork`: the answer that loses nothing, which Enter gives.
  using Question =
      std::function<bool(QWidget* parent, const QString& title, const QString& text, SafeAnswer keepsWork)>;
  using Message = std::function<void(QWidget* parent, const QString& title, const QString& text)>;

  // The controller and the parent must outlive the actions; they become a child of the parent.
  TankTableActions(TankController& tank, QWidget& parent);

  // "Открыть…": a file's rows replace the table, after asking when the current rows are unsaved.
  // A file with a line that is no row changes nothing and says which line.
  void openTable();
  // "Экспорт CSV…": the rows as litres;reading, written atomically; a table of several sensors as
  // litres;reading_<connected>;reading_<ticked>…. The file holds the whole table: it is saved.
  void exportCsv();
  // At start-up: offers the rows of each recovery file that no running monitor holds (an earlier
  // version's single file among them), newest first, until one is taken. "Нет" discards that file.
  void offerRecovery();

  // The sensors the table records: a table of several goes to and comes from a CSV of a column each.
  void setSensors(TableSensors* sensors) { sensors_ = sensors; }
  void setFileDialog(FileDialog dialog) { fileDialog_ = std::move(dialog); }
  void setQuestion(Question question) { ask_ = std::move(question); }
  void setMessage(Message message) { tell_ = std::move(message); }

  static QString platformFileDialog(QWidget* parent, const TankFileRequest& request);

 private:
  TankController& tank_;
  QWidget& parent_;
  TableSensors* sensors_ = nullptr;
  FileDialog fileDialog_ = &TankTableActions::platformFileDialog;
  Question ask_;
  Message tell_;
};

}  // namespace orv
