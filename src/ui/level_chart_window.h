#pragma once
// "График уровня": a small window that draws the level readings of the poll against time for the
// last ten minutes, with a mark at each moment the reading was seen settled, so the technician
// sees when the fuel has calmed after a portion. It only draws; LevelHistory records.
//
// Thread rule: UI thread only.

#include <QTimer>
#include <QWidget>

namespace orv {

class LevelHistory;

class LevelChartWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 520;
  static constexpr int kHeight = 300;
  static constexpr const char* kLineColour = "#0062ae";
  static constexpr const char* kSettledColour = "#21b316";
  // The lines of the other sensors the tank table records, in the order of its columns.
  static constexpr const char* kOtherColours[] = {"#d62728", "#2ca02c", "#9467bd", "#8c564b", "#e377c2", "#17becf"};

  // The history must outlive the window.
  explicit LevelChartWindow(const LevelHistory& history, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  const LevelHistory& history_;
  QTimer slide_;  // moves the time axis on while shown, also when no reading comes
};

}  // namespace orv
