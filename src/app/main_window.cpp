/*
 * Builds the one fixed-size window by hand and hands its widgets to the rest of the program. The
 * constructor applies the theme through themed() before QMainWindow exists. It then builds the
 * menus, the TabForms notebook with its Ctrl+digit shortcuts, the header, the left column and the
 * bottom stripe. The notebook gets the temperature labels only after buildLeftColumn has made
 * them. Captions are registered as live texts, and changeEvent repaints the banner and emits
 * languageChanged after a language switch. closeEvent runs the optional close guard once and emits
 * closing before the base class closes the window.
 */
#include "app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <cmath>

#include "app/banner.h"
#include "app/theme.h"
#include "orvanta_version.h"
#include "ui/button_look.h"
#include "ui/colours.h"
#include "ui/form_model.h"
#include "ui/live_texts.h"
#include "ui/middle_elided.h"
#include "ui/settings_page.h"
#include "ui/tab_forms.h"
#include "ui/tank_page.h"

namespace orv {

namespace {

constexpr int kBannerFontSize = 14;
// Absolute places inside the client area as x, y, width, height. Nothing is laid out, so moving
// one means checking its neighbours by hand: the notebook starts at x 115, exactly where the left
// column's 105-wide labels at x 10 end.
constexpr QRect kBannerPlace{40, 25, 180, 46};
constexpr QRect kFindPlace{255, 25, 275, 42};
constexpr QRect kNotebookPlace{115, 95, 420, 440};
constexpr QRect kLevelBarPlace{40, 190, 25, 300};
// The stripe runs from y 555 to the client's bottom at kClientHeight 565, so it is 10 pixels tall.
constexpr int kStripeTop = 555;
constexpr int kLabelHeight = 24;
constexpr int kValueWidth = 75;   // up to the notebook's left edge
constexpr int kPortWidth = 105;

// Entries of the speed menu, highest first; each text goes as it is to chooseLineSpeed, which
// shows it and stores its toInt value.
const QStringList kSpeeds{"115200", "57600", "38400", "19200", "9600"};

constexpr UiText kAbout = tx(
    "MainWindow",
    "Программное обеспечение(ПО)Универсальный конфигуратор датчиков уровня топлива разработано "
    "компанией Orvanta Данное ПО предназначено для проверки работоспособности и настройки датчиков "
    "уровня топлива. Конфигуратор является универсальным – совместим с датчиками уровня топлива "
    "различных производителей.");

// Adds the action with an empty caption and lets setLiveText supply the words, so the caption
// follows later language switches instead of staying in the language it was made in.
QAction* addLiveAction(QMenu* menu, UiText text) {
  QAction* action = menu->addAction(QString());
  setLiveText(action, text);
  return action;
}

// A template so the port label can be a MiddleElidedLabel while sharing placement with the plain
// labels; every label gets height kLabelHeight and is left-aligned and vertically centred.
template <typename Label = QLabel>
Label* makeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, int width) {
  auto* label = new Label(text, parent);
  label->setObjectName(name);
  label->setGeometry(x, y, width, kLabelHeight);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

// Sets the state's shown text and builds a style sheet from its colour and background strings,
// read as Latin-1 and lower-cased, with the border removed.
void paintBanner(QLabel* banner, const BannerState& state) {
  banner->setText(state.shownText());
  banner->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border: none; }")
                            .arg(QString::fromLatin1(state.colour).toLower(),
                                 QString::fromLatin1(state.background).toLower()));
}

// The theme and the common font must be in place before the first widget exists: widgets made
// earlier keep the old font until the event loop runs.
QWidget* themed(QWidget* parent) {
  // With only a QCoreApplication running the cast yields null and no theme is applied; the parent
  // is returned unchanged either way.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) applyTheme(*app);
  return parent;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(themed(parent)) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QStringLiteral("Orvanta Monitor 6.1"));

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);
  // The window takes the size of the menu bar plus the client area and keeps it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  buildMenus();

  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(colours::kWindow));
  setPalette(p);
  client->setAutoFillBackground(true);

  notebook_ = new TabForms(client);
  notebook_->setGeometry(kNotebookPlace);
  // Ctrl+1 … Ctrl+4 bring up the tabs in their order, wherever the focus is.
  for (int i = 0; i < notebook_->count(); ++i) {
    // Key codes for digits run in order, so i 0 gives Ctrl+1 and i 3 gives Ctrl+4.
    const QKeySequence keys(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_1 + i)));
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, notebook_, [this, i] { notebook_->setCurrentIndex(i); });
    notebook_->setTabToolTip(i, keys.toString(QKeySequence::NativeText));
  }

  buildHeader(client);
  buildLeftColumn(client);
  // Needs the caption and value labels that buildLeftColumn has just made; called before it, the
  // notebook would get the null pointers the members start with.
  notebook_->setTemperatureReadout(temperatureCaption_, temperatureLabel_);

  auto* stripe = new QWidget(client);
  stripe->setObjectName(QStringLiteral("bottomStripe"));
  stripe->setGeometry(0, kStripeTop, kClientWidth, kClientHeight - kStripeTop);
  stripe->setAutoFillBackground(true);
  QPalette sp = stripe->palette();
  sp.setColor(QPalette::Window, QColor(colours::kAccent));
  stripe->setPalette(sp);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus() {
  // Alt plus the underlined letter opens a menu; screen readers read the captions without the mark.
  QMenu* settings = menuBar()->addMenu(QString());
  setLiveTitle(settings, tx("MainWindow", "&Настройка"));
  settings->setObjectName(QStringLiteral("menuSettings"));
  settingsMenu_ = settings;
  speedMenu_ = settings->addMenu(QString());
  setLiveTitle(speedMenu_, tx("MainWindow", "Скорость COM подключения"));
  for (const QString& speed : kSpeeds) {
    // The speed string is captured by value, so each entry passes its own text; these captions are
    // digits and are not made live.
    speedMenu_->addAction(speed, this, [this, speed] { chooseLineSpeed(speed); });
  }
  // The actions of "Таблица" are wired by the monitor, which owns the tank table.
  QMenu* table = menuBar()->addMenu(QString());
  setLiveTitle(table, tx("MainWindow", "&Таблица"));
  table->setObjectName(QStringLiteral("menuTable"));
  actionOpenTable_ = addLiveAction(table, tx("MainWindow", "Открыть…"));
  actionOpenTable_->setObjectName(QStringLiteral("actionOpenTable"));
  actionOpenTable_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  actionSaveTable_ = addLiveAction(table, tx("MainWindow", "Сохранить…"));
  actionSaveTable_->setObjectName(QStringLiteral("actionSaveTable"));
  actionSaveTable_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  actionExportCsv_ = addLiveAction(table, tx("MainWindow", "Экспорт CSV…"));
  actionExportCsv_->setObjectName(QStringLiteral("actionExportCsv"));
  actionExportCsv_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  actionTableSensors_ = addLiveAction(table, tx("MainWindow", "Датчики таблицы…"));
  actionTableSensors_->setObjectName(QStringLiteral("actionTableSensors"));
  // Starts disabled; the monitor enables it each time the Таблица menu opens, depending on whether
  // table sensors are available.
  actionTableSensors_->setEnabled(false);
  tableMenu_ = table;
  actionAutoRecord_ = addLiveAction(table, tx("MainWindow", "Автоматическая запись"));
  actionAutoRecord_->setObjectName(QStringLiteral("actionAutoRecord"));
  // Checkable, because its toggled state is what switches automatic recording on and off.
  actionAutoRecord_->setCheckable(true);
  actionAutoRecordParameters_ = addLiveAction(table, tx("MainWindow", "Параметры записи…"));
  actionAutoRecordParameters_->setObjectName(QStringLiteral("actionAutoRecordParameters"));
  actionCalibrationAct_ = addLiveAction(table, tx("MainWindow", "Акт тарировки…"));
  actionCalibrationAct_->setObjectName(QStringLiteral("actionCalibrationAct"));
  // Entries come through addViewWindow.
  viewMenu_ = menuBar()->addMenu(QString());
  setLiveTitle(viewMenu_, tx("MainWindow", "&Вид"));
  viewMenu_->setObjectName(QStringLiteral("menuView"));
  // The separator is the anchor for addViewWindow, which inserts each window entry before it, so
  // those entries stay above it and the language submenu stays last.
  languageSeparator_ = viewMenu_->addSeparator();
  languageMenu_ = viewMenu_->addMenu(QString());
  languageMenu_->setObjectName(QStringLiteral("menuLanguage"));
  setLiveTitle(languageMenu_, tx("MainWindow", "Язык"));
  // A QActionGroup is exclusive by default, so checking one language unticks the other.
  auto* languages = new QActionGroup(languageMenu_);
  // Each language is named in itself, so that it can be found whatever the window speaks now.
  for (const Language language : {Language::Russian, Language::English}) {
    QAction* choice = languageMenu_->addAction(language == Language::Russian ? QStringLiteral("Русский")
                                                                             : QStringLiteral("English"));
    // The object name carries the language code; markLanguage finds the entry to tick by comparing
    // against this same name.
    choice->setObjectName(QStringLiteral("actionLanguage_") + languageCode(language));
    choice->setCheckable(true);
    choice->setChecked(language == currentLanguage());
    languages->addAction(choice);
    // Only emits languageChosen; the switch itself and the later markLanguage call are left to
    // whoever listens.
    connect(choice, &QAction::triggered, this, [this, language] { emit languageChosen(language); });
  }
  QMenu* help = menuBar()->addMenu(QString());
  setLiveTitle(help, tx("MainWindow", "&Справка"));
  QAction* about = addLiveAction(help, tx("MainWindow", "О программе"));
  about->setObjectName(QStringLiteral("actionAbout"));
  connect(about, &QAction::triggered, this, [this] { openAboutBox(); });
}

QAction* MainWindow::addViewWindow(const QString& objectName, UiText text, std::function<QWidget*()> make) {
  auto* action = new QAction(viewMenu_);
  setLiveText(action, text);
  viewMenu_->insertAction(languageSeparator_, action);
  action->setObjectName(objectName);
  QPointer<QWidget> shown;  // made at the first press; goes with this window
  // Mutable so the captured QPointer can be assigned; the pointer clears itself if the window is
  // deleted, and the next press then makes a new one through make.
  connect(action, &QAction::triggered, this, [shown, make = std::move(make)]() mutable {
    if (!shown) shown = make();
    if (!shown) return;
    shown->show();
    shown->raise();
    shown->activateWindow();
  });
  return action;
}

void MainWindow::buildHeader(QWidget* client) {
  bannerLabel_ = new QLabel(client);
  bannerLabel_->setObjectName(QStringLiteral("textConnect"));
  bannerLabel_->setGeometry(kBannerPlace);
  bannerLabel_->setAlignment(Qt::AlignCenter);
  QFont bannerFont = bannerLabel_->font();
  bannerFont.setPointSize(kBannerFontSize);
  bannerLabel_->setFont(bannerFont);
  // The starting look is painted directly, leaving shownBanner_ empty, which tells changeEvent to
  // repaint this start state.
  paintBanner(bannerLabel_, kBannerAtStart);

  findButton_ = new QPushButton(client);
  setLiveText(findButton_, tx("MainWindow", "Поиск устройства"));
  findButton_->setObjectName(QStringLiteral("btnFindCom"));
  findButton_->setGeometry(kFindPlace);
  findButton_->setFlat(true);
  findButton_->setCursor(Qt::PointingHandCursor);
  findButton_->setShortcut(QKeySequence(Qt::Key_F5));
  setLiveToolTip(findButton_, tx("MainWindow", "Поиск устройства (F5)"));
  setFindLook(FindLook::Start);
}

void MainWindow::buildLeftColumn(QWidget* client) {
  // A /dev/serial/by-id/ name is far longer than the column.
  portLabel_ = makeLabel<MiddleElidedLabel>(client, "labelCom", "COM", 10, 95, kPortWidth);
  speedLabel_ = makeLabel(client, "textComSpeed", "19200", 10, 130, kPortWidth);
  makeLabel(client, "textCNT", "CNT:", 0, 160, 40);
  counterLabel_ = makeLabel(client, "LabelCNT", " ", 40, 160, kValueWidth);

  levelBar_ = new QProgressBar(client);
  levelBar_->setObjectName(QStringLiteral("progressbar"));
  levelBar_->setOrientation(Qt::Vertical);
  levelBar_->setRange(0, 100);
  levelBar_->setValue(0);
  levelBar_->setTextVisible(false);
  levelBar_->setGeometry(kLevelBarPlace);

  levelUnit_ = makeLabel(client, "textlevel", "N:", 10, 490, 30);
  levelLabel_ = makeLabel(client, "Labellevel", " ", 40, 490, kValueWidth);
  temperatureCaption_ = makeLabel(client, "textT", "T:", 10, 520, 30);
  temperatureLabel_ = makeLabel(client, "LabelTemp", " ", 40, 520, kValueWidth);
}

void MainWindow::showBanner(Banner state) {
  // The state is remembered only when it has a look, so changeEvent can say the last real state
  // again after a language switch.
  if (const auto s = bannerState(state)) {
    shownBanner_ = state;
    paintBanner(bannerLabel_, *s);
  }
}

void MainWindow::markLanguage(Language language) {
  // Returns quietly if the language menu has not been built yet; otherwise every entry is
  // re-ticked, with the one whose object name matches the language checked and the rest cleared.
  if (!languageMenu_) return;
  for (QAction* choice : languageMenu_->actions())
    choice->setChecked(choice->objectName() == QStringLiteral("actionLanguage_") + languageCode(language));
}

void MainWindow::changeEvent(QEvent* event) {
  // The banner label check skips the work while the banner label does not exist yet.
  if (event->type() == QEvent::LanguageChange && bannerLabel_) {
    if (shownBanner_) {
      showBanner(*shownBanner_);
    } else {
      paintBanner(bannerLabel_, kBannerAtStart);
    }
    // Emitted after the banner is repainted; the monitor answers by having the display retranslate
    // the texts it keeps.
    emit languageChanged();
  }
  QMainWindow::changeEvent(event);
}

void MainWindow::setFindLook(FindLook look) {
  switch (look) {
    case FindLook::Start:
      setButtonLook(findButton_, QColor(colours::kAccent), QColor(colours::kActive));
      break;
    case FindLook::Busy:
      setButtonLook(findButton_, QColor(colours::kIdle), QColor(colours::kIdle));
      break;
    case FindLook::Idle:
      setButtonLook(findButton_, QColor(colours::kFindIdle), QColor(colours::kActive));
      break;
  }
}

QLabel* MainWindow::label(Label which) const {
  switch (which) {
    case Label::port:
      return portLabel_;
    case Label::speed:
      return speedLabel_;
    case Label::counter:
      return counterLabel_;
    case Label::level:
      return levelLabel_;
    case Label::temperature:
      return temperatureLabel_;
    case Label::levelUnit:
      return levelUnit_;
    case Label::tankReadingUnit:
      // The last three labels belong to the notebook's pages and are fetched from them each time,
      // not stored here.
      return tankPage()->tankReadingUnit();
    case Label::maximumCaption:
      return settingsPage()->maximumCaption();
    case Label::minimumCaption:
      return settingsPage()->minimumCaption();
  }
  return nullptr;
}

void MainWindow::setLabel(Label which, const QString& text) {
  QLabel* l = label(which);
  if (!l) return;
  // The limit captions are the settings page's own words: kept live, so a switch translates them.
  if (which == Label::maximumCaption || which == Label::minimumCaption) {
    settingsPage()->showLimitCaption(l, text);
  } else {
    l->setText(text);
  }
}

void MainWindow::setLevelBar(double value) {
  levelBarPercent_ = value;
  // The raw value is kept for levelBarPercent and only the shown value is limited: 123.4 shows
  // 100, -5 shows 0, NaN shows 0, and 42.6 rounds to 43.
  const double shown = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 100.0);
  levelBar_->setValue(static_cast<int>(std::lround(shown)));
}

void MainWindow::applyFamilyLayout(SensorFamily family) { notebook_->applyFamilyLayout(family); }

void MainWindow::chooseLineSpeed(const QString& speed) {
  speedLabel_->setText(speed);
  // The text 9600 becomes the number 9600 in Field::lineSpeed; the label keeps the text as given.
  form().setNumber(Field::lineSpeed, speed.toInt());
}

QMessageBox* MainWindow::openAboutBox() {
  auto* box = new QMessageBox(QMessageBox::Information, tx("MainWindow", "О программе"), kAbout,
                              QMessageBox::Ok, this);
  // The version goes in the informative text below the main About text, after the translated word
  // for version.
  box->setInformativeText(tx("MainWindow", "Версия ").text() + QString::fromLatin1(kVersion));
  box->setObjectName(QStringLiteral("aboutBox"));
  // The box deletes itself on close, so the returned pointer is valid only while the box is open.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
  return box;
}

FormModel& MainWindow::form() const { return notebook_->form(); }
SettingsPage* MainWindow::settingsPage() const { return notebook_->settingsPage(); }
CalibrationPage* MainWindow::calibrationPage() const { return notebook_->calibrationPage(); }
TankPage* MainWindow::tankPage() const { return notebook_->tankPage(); }
ServicePage* MainWindow::servicePage() const { return notebook_->servicePage(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  // A close asked for while the guard's question is open waits for that answer.
  if (askingGuard_) {
    event->ignore();
    return;
  }
  // The guard is asked only while closing_ is false, so once a close has been accepted, later
  // close events pass without asking again.
  if (!closing_ && closeGuard_) {
    askingGuard_ = true;
    const bool mayClose = closeGuard_();
    askingGuard_ = false;
    if (!mayClose) {
      event->ignore();
      return;
    }
  }
  if (!closing_) {
    // closing is emitted once; the monitor connects it to shutdown, which stops the link thread
    // before the window goes.
    closing_ = true;
    emit closing();
  }
  QMainWindow::closeEvent(event);
}

}  // namespace orv
