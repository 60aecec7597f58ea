#pragma once
// The tank table tab "Тарирование": the list of rows (litres, reading) with its own scroll bar, the
// chart, the portion field and the start/add, delete and save buttons.
//
// Thread rule: UI thread only.

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace orv {

class ChartCanvas;
class FormModel;

class TankPage : public QWidget {
  Q_OBJECT
 public:
  explicit TankPage(FormModel& form, QWidget* parent = nullptr);

  QListWidget* portionList() const { return list_; }
  QScrollBar* listScrollBar() const { return scrollBar_; }
  ChartCanvas* chart() const { return chart_; }
  QLabel* tankReadingUnit() const { return tankReadingUnit_; }
  QPushButton* addRowButton() const { return addRowButton_; }
  QPushButton* deleteRowButton() const { return deleteRowButton_; }
  QPushButton* saveTableButton() const { return saveTableButton_; }

 private:
  QListWidget* list_ = nullptr;
  QScrollBar* scrollBar_ = nullptr;
  ChartCanvas* chart_ = nullptr;
  QLabel* tankReadingUnit_ = nullptr;
  QPushButton* addRowButton_ = nullptr;
  QPushButton* deleteRowButton_ = nullptr;
  QPushButton* saveTableButton_ = nullptr;
};

}  // namespace orv
