#include "ui/tab_forms.h"

#include <QPushButton>
#include <QStackedWidget>

#include "ui/button_look.h"
#include "ui/calibration_page.h"
#include "ui/colours.h"
#include "ui/form_model.h"
#include "ui/live_texts.h"
#include "ui/service_page.h"
#include "ui/settings_page.h"
#include "ui/tab_order.h"
#include "ui/tank_page.h"

namespace orv {

namespace {

// Every tab page is a white frame.
template <class Page>
Page* whitePage(Page* page) {
  page->setAutoFillBackground(true);
  QPalette p = page->palette();
  p.setColor(QPalette::Window, Qt::white);
  page->setPalette(p);
  return page;
}

// The stack QTabWidget keeps its pages in (made by its constructor).
QWidget* pageStack(QTabWidget* tabs) {
  return tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

// The pages are made inside the tab widget's own stack: added from elsewhere, each would be moved
// there and, under the application style sheet, every control on it styled a second time.
TabForms::TabForms(QWidget* parent)
    : QTabWidget(parent),
      form_(new FormModel(this)),
      settings_(whitePage(new SettingsPage(*form_, pageStack(this)))),
      calibration_(whitePage(new CalibrationPage(*form_, pageStack(this)))),
      tank_(whitePage(new TankPage(*form_, pageStack(this)))),
      service_(whitePage(new ServicePage(*form_, pageStack(this)))) {
  setObjectName(QStringLiteral("notebook"));
  setLiveTabText(this, addTab(settings_, QString()), tx("TabForms", "Настройки"));
  setLiveTabText(this, addTab(calibration_, QString()), tx("TabForms", "Калибровка"));
  setLiveTabText(this, addTab(tank_, QString()), tx("TabForms", "Тарирование"));
  setLiveTabText(this, addTab(service_, QString()), tx("TabForms", "Сервис"));
  setCurrentIndex(0);
  orderPagesTabs();
  // The restore button starts blue, as for an ADDRESSED sensor.
  setButtonLook(service_->restoreButton(), QColor(colours::kAccent), QColor(colours::kActive));
}

TabForms::~TabForms() = default;

void TabForms::setTemperatureReadout(QWidget* caption, QWidget* value) {
  temperatureCaption_ = caption;
  temperatureValue_ = value;
}

void TabForms::applyFamilyLayout(SensorFamily family) {
  if (family == SensorFamily::None) return;
  settings_->applyFamilyLayout(family);
  const bool addressed = family == SensorFamily::Addressed;
  // A paged family cannot be restored; the button stays pressable but looks idle.
  setButtonLook(service_->restoreButton(), QColor(addressed ? colours::kAccent : colours::kIdle),
                QColor(addressed ? colours::kActive : colours::kIdle));
  const bool temperature = family != SensorFamily::Analog;
  if (temperatureCaption_) temperatureCaption_->setVisible(temperature);
  if (temperatureValue_) temperatureValue_->setVisible(temperature);
  orderPagesTabs();
}

void TabForms::orderPagesTabs() {
  for (QWidget* page : {static_cast<QWidget*>(settings_), static_cast<QWidget*>(calibration_),
                        static_cast<QWidget*>(tank_), static_cast<QWidget*>(service_)})
    orderTabsByPlace(*page);
}

}  // namespace orv
