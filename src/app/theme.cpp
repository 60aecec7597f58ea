/*
 * Gives the whole application one look: Fusion through a proxy style that skips the focus
 * rectangle on tab bars, an Arial font of kAppFontSize with Liberation Sans standing in where
 * Arial is missing, and a style sheet that colours the window, tabs, combo boxes, line edits,
 * progress bars, buttons and the labels of stacked pages. applyTheme sets all of this on the
 * application and marks it with a property, so that only the first call changes anything.
 */
#include "app/theme.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>

namespace orv {

namespace {

// Dynamic property on the application object; it reads true once applyTheme has run.
constexpr const char* kThemeProperty = "orvThemeApplied";

// Fusion, without the focus rectangle on tabs.
class AppStyle : public QProxyStyle {
 public:
  // QProxyStyle takes ownership of the Fusion style it is given as its base.
  AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    // Only the focus frame of a tab bar is dropped; every other element, and focus rectangles of
    // other widgets, are drawn by Fusion.
    if (element == PE_FrameFocusRect && qobject_cast<const QTabBar*>(widget)) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
};

// Fonts are not set here: a font in a style sheet would override the smaller and larger fonts
// that single controls set for themselves.
const char* const kStyleSheet = R"(
/* The window background lives here: under an application style sheet a palette set on the
   window is replaced by the style's own grey when the widgets are polished. */
QMainWindow#MainWindow, QWidget#client { background-color: #f0fcfe; }

QTabWidget::pane { border: none; background: #e6e6e6; padding: 1px; }
QTabWidget { background: #e6e6e6; }
QTabBar { background: #e6e6e6; }
QTabBar::tab { background: #0062ae; color: white; padding: 12px 12px; border: none; }
QTabBar::tab:selected { background: white; color: black; }

QComboBox { background: white; color: black; padding: 5px; border: none; }
QComboBox:!editable, QComboBox::drop-down:!editable { background: white; }
QComboBox::drop-down { border: none; width: 18px; }
QComboBox::down-arrow { image: none; width: 0; height: 0;
  border-left: 5px solid white; border-right: 5px solid white; border-top: 6px solid #0062ae; }
QComboBox QAbstractItemView { background: white; color: black; selection-background-color: #0062ae;
  selection-color: white; }

QLineEdit { background: white; color: black; border: none; }

QProgressBar { background: white; border: none; }
QProgressBar::chunk { background: #faca78; }

QPushButton { background-color: #0062ae; color: white; border: none; padding: 8px 20px; }
QPushButton:hover, QPushButton:pressed { background-color: #2f3c8b; }
/* The tab buttons are 30 high: the caption is centred in that height, and the 100-wide port
   buttons give their caption the whole width. */
QStackedWidget QPushButton { padding: 0px 20px; }
QPushButton#btnInstallCOM, QPushButton#btnUpdateCOM { padding: 0px 0px; }

QStackedWidget QLabel, QStackedWidget QCheckBox, QStackedWidget QRadioButton {
  background: white; color: black; }
)";

}  // namespace

void applyTheme(QApplication& app) {
  // A repeated call returns here, so no second AppStyle is made and the style sheet is not set
  // again.
  if (app.property(kThemeProperty).toBool()) return;
  app.setProperty(kThemeProperty, true);
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  app.setFont(QFont(QStringLiteral("Arial"), kAppFontSize));
  // The application takes ownership of the style passed to setStyle.
  app.setStyle(new AppStyle);
  app.setStyleSheet(QString::fromUtf8(kStyleSheet));
}

}  // namespace orv
