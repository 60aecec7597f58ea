#pragma once
// The one window: header (status banner, find-device button), left column of live readouts, the
// notebook with the tab forms, the bottom stripe and the menu bar.
//
// Thread rule: UI thread only; other threads reach it through WindowDisplay.

#include <QMainWindow>

#include <functional>
#include <optional>

#include "link/display.h"
#include "link/sensor_family.h"
#include "texts/language.h"
#include "texts/ui_text.h"

class QAction;
class QLabel;
class QMenu;
class QMessageBox;
class QProgressBar;
class QPushButton;

namespace orv {

class CalibrationPage;
class FormModel;
class ServicePage;
class SettingsPage;
class TabForms;
class TankPage;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 550;
  static constexpr int kClientHeight = 565;

  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // Banner states; a value without a state (Banner::None) changes nothing.
  void showBanner(Banner state);
  void setFindLook(FindLook look);
  void setLabel(Label label, const QString& text);
  QLabel* label(Label label) const;
  // levelBarPercent: kept as given; the bar shows it limited to 0..100.
  void setLevelBar(double value);
  double levelBarPercent() const { return levelBarPercent_; }
  void applyFamilyLayout(SensorFamily family);
  // A speed from the menu: shown in the speed label and stored in lineSpeed for the next search.
  void chooseLineSpeed(const QString& speed);
  // Opens the About box without waiting for it to close.
  QMessageBox* openAboutBox();

  FormModel& form() const;
  TabForms* notebook() const { return notebook_; }
  SettingsPage* settingsPage() const;
  CalibrationPage* calibrationPage() const;
  TankPage* tankPage() const;
  ServicePage* servicePage() const;
  QLabel* bannerLabel() const { return bannerLabel_; }
  QPushButton* findButton() const { return findButton_; }
  QProgressBar* levelBar() const { return levelBar_; }
  QMenu* speedMenu() const { return speedMenu_; }
  QMenu* settingsMenu() const { return settingsMenu_; }
  QAction* actionOpenTable() const { return actionOpenTable_; }
  QAction* actionSaveTable() const { return actionSaveTable_; }
  QAction* actionExportCsv() const { return actionExportCsv_; }
  QAction* actionTableSensors() const { return actionTableSensors_; }
  QMenu* tableMenu() const { return tableMenu_; }
  QAction* actionAutoRecord() const { return actionAutoRecord_; }
  QAction* actionAutoRecordParameters() const { return actionAutoRecordParameters_; }
  QAction* actionCalibrationAct() const { return actionCalibrationAct_; }
  QMenu* viewMenu() const { return viewMenu_; }
  // Adds an entry to "Вид" that opens a window of its own: made by `make` at the first press,
  // shown and raised at every press. The window must be a child of this one (it goes with it).
  QAction* addViewWindow(const QString& objectName, UiText text, std::function<QWidget*()> make);
  // Ticks the language's entry in "Вид" → "Язык" (the one the window speaks now).
  void markLanguage(Language language);
  // Asked before the window closes; returning false keeps it open.
  void setCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }

 signals:
  // The user closed the window; emitted before it goes.
  void closing();
  // The window has said its own texts again in the language installed now.
  void languageChanged();
  // The user picked a language in "Вид" → "Язык".
  void languageChosen(orv::Language language);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Says the banner again in the language installed now.
  void changeEvent(QEvent* event) override;

 private:
  void buildMenus();
  void buildHeader(QWidget* client);
  void buildLeftColumn(QWidget* client);

  TabForms* notebook_ = nullptr;
  QLabel* bannerLabel_ = nullptr;
  QPushButton* findButton_ = nullptr;
  QLabel* portLabel_ = nullptr;
  QLabel* speedLabel_ = nullptr;
  QLabel* counterLabel_ = nullptr;
  QProgressBar* levelBar_ = nullptr;
  QLabel* levelUnit_ = nullptr;
  QLabel* levelLabel_ = nullptr;
  QLabel* temperatureCaption_ = nullptr;
  QLabel* temperatureLabel_ = nullptr;
  QMenu* speedMenu_ = nullptr;
  QMenu* settingsMenu_ = nullptr;
  QAction* actionOpenTable_ = nullptr;
  QAction* actionSaveTable_ = nullptr;
  QAction* actionExportCsv_ = nullptr;
  QAction* actionTableSensors_ = nullptr;
  QMenu* tableMenu_ = nullptr;
  QAction* actionAutoRecord_ = nullptr;
  QAction* actionAutoRecordParameters_ = nullptr;
  QAction* actionCalibrationAct_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* languageMenu_ = nullptr;
  QAction* languageSeparator_ = nullptr;  // the windows of "Вид" come above it
  std::optional<Banner> shownBanner_;
  double levelBarPercent_ = 0.0;
  bool closing_ = false;
  bool askingGuard_ = false;  // the close guard's question is open (it runs its own event loop)
  std::function<bool()> closeGuard_;
};

}  // namespace orv
