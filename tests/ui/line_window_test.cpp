// "Датчики на линии" over a simulated line of two ADDRESSED sensors: the scan, the table, connecting
// to one sensor of the line, the live readings of the other, and a scan stopped by closing.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "app/main_window.h"
#include "app/monitor.h"
#include "protocol/frames.h"
#include "support/sim_fixture.h"
#include "ui/form_model.h"
#include "ui/line_window.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

constexpr double kFastPauses = 0.02;
constexpr int kWaitMs = 15000;

class LineWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    SimulatorOptions options = simOptions(SimFamily::Addressed);
    options.address = 1;
    options.moreOnLine = {2};
    sim_ = startSimulator(options);
    sim_->setLevel(1111);
    sim_->setLineSensorLevel(0, 2222);
    Settings settings;
    settings.extraPorts = {sim_->portPath()};
    settings.scanSystemPorts = false;
    monitor_ = std::make_unique<Monitor>(settings, kFastPauses);
    monitor_->window().show();
  }
  void TearDown() override {
    monitor_.reset();
    sim_.reset();
  }

  LineWindow* open() {
    auto* action = monitor_->window().findChild<QAction*>("actionLineSensors");
    EXPECT_NE(action, nullptr);
    if (!action) return nullptr;
    EXPECT_EQ(action->text(), "Датчики на линии…");
    action->trigger();
    auto* w = monitor_->window().findChild<LineWindow*>("lineWindow");
    // The link thread lists the ports; the window shows them when they come.
    if (w) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return w->portCombo()->count() > 0; }, kWaitMs));
    }
    return w;
  }

  // Scans 1..to and waits for the end.
  void scan(LineWindow* w, int to) {
    w->toBox()->setValue(to);
    QTest::mouseClick(w->scanButton(), Qt::LeftButton);
    EXPECT_EQ(w->scanButton()->text(), "Остановить");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->scanning(); }, kWaitMs));
    EXPECT_EQ(w->scanButton()->text(), "Искать");
  }

  static QString cell(LineWindow* w, int row, int column) {
    const QTableWidgetItem* item = w->table()->item(row, column);
    return item ? item->text() : QString();
  }

  std::unique_ptr<SensorSimulator> sim_;
  std::unique_ptr<Monitor> monitor_;
};

TEST_F(LineWindowTest, ScanListsBothSensorsWithTheirReadings) {
  LineWindow* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Датчики на линии");
  EXPECT_EQ(w->portCombo()->currentText(), QString::fromStdString(sim_->portPath()));
  EXPECT_EQ(w->fromBox()->value(), 1);
  EXPECT_EQ(w->toBox()->value(), 254);
  EXPECT_EQ(w->fromBox()->maximum(), 255);
  QStringList headers;
  for (int c = 0; c < w->table()->columnCount(); ++c) headers << w->table()->horizontalHeaderItem(c)->text();
  EXPECT_EQ(headers, (QStringList{"Адрес", "Прошивка", "Уровень", "Счётчик", "Температура"}));

  scan(w, 5);

  ASSERT_EQ(w->table()->rowCount(), 2);
  EXPECT_EQ(cell(w, 0, LineWindow::kColumnAddress), "1");
  EXPECT_EQ(cell(w, 0, LineWindow::kColumnFirmware), "195");
  EXPECT_EQ(cell(w, 0, LineWindow::kColumnLevel), "1111");
  EXPECT_EQ(cell(w, 1, LineWindow::kColumnAddress), "2");
  EXPECT_EQ(cell(w, 1, LineWindow::kColumnLevel), "2222");
  EXPECT_EQ(w->progressBar()->value(), 5);
  EXPECT_EQ(w->progressBar()->text(), "Адрес 5 из 5");
  EXPECT_EQ(w->statusLabel()->text(), "Найдено 2 датчика");
  EXPECT_FALSE(monitor_->state().connected);
}

TEST_F(LineWindowTest, ConnectsToTheChosenSensorAndKeepsTheOtherLive) {
  LineWindow* w = open();
  ASSERT_NE(w, nullptr);
  scan(w, 3);
  ASSERT_EQ(w->table()->rowCount(), 2);

  // A double click on the second sensor's row connects to it.
  const QRect rowRect = w->table()->visualItemRect(w->table()->item(1, 0));
  // A real double click is a click, then the double-click event: the view takes the second only on
  // the row the first one pressed.
  QTest::mouseClick(w->table()->viewport(), Qt::LeftButton, {}, rowRect.center());
  QTest::mouseDClick(w->table()->viewport(), Qt::LeftButton, {}, rowRect.center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return monitor_->state().connected.load(); }, kWaitMs));
  EXPECT_EQ(monitor_->state().sensorAddress, 2);
  EXPECT_EQ(monitor_->window().bannerLabel()->text().simplified(), "Подключен");
  EXPECT_EQ(w->statusLabel()->text(), "Подключено: датчик 2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return monitor_->window().label(Label::level)->text() == "2222"; }, kWaitMs));

  // The other sensor's row follows its readings while the monitor polls the connected one.
  sim_->setLevel(3333);
  EXPECT_TRUE(QTest::qWaitFor([&] { return cell(w, 0, LineWindow::kColumnLevel) == "3333"; }, kWaitMs));
  EXPECT_EQ(monitor_->window().label(Label::level)->text(), "2222");
}

TEST_F(LineWindowTest, AddressOfTheOtherSensorIsRefused) {
  LineWindow* w = open();
  ASSERT_NE(w, nullptr);
  scan(w, 3);
  w->table()->selectRow(1);
  QTest::mouseClick(w->connectButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return monitor_->state().connected.load(); }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return monitor_->window().form().text(Field::address) == "2"; }, kWaitMs));
  const std::size_t heardBefore = sim_->framesReceived().size();

  monitor_->window().form().setText(Field::address, "1");
  QTest::mouseClick(monitor_->window().settingsPage()->writeSettingsButton(), Qt::LeftButton);

  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return monitor_->window().bannerLabel()->toolTip().contains("адрес 1 уже занят на линии"); }, kWaitMs));
  EXPECT_EQ(sim_->lineSensor(0).address, 2);
  EXPECT_EQ(sim_->address(), 1);
  for (std::size_t i = heardBefore; i < sim_->framesReceived().size(); ++i)
    EXPECT_NE(sim_->framesReceived()[i][2], kCmdSetParameters) << "nothing was written";
}

TEST_F(LineWindowTest, WhileConnectedTheScanAndTheConnectionStayOnTheConnectedPort) {
  const QString line = QString::fromStdString(sim_->portPath());
  LineWindow* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->portCombo()->isEnabled());
  scan(w, 3);
  w->table()->selectRow(1);
  QTest::mouseClick(w->connectButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return monitor_->state().connected.load(); }, kWaitMs));
  EXPECT_FALSE(w->portCombo()->isEnabled());
  EXPECT_EQ(w->portCombo()->currentText(), line);

  // A combo left on another port (as it could be before the connection) does not move the scan
  // off the connected line, nor the connection asked from its table.
  w->portCombo()->insertItem(0, "/dev/orvanta-other-line");
  w->portCombo()->setCurrentIndex(0);
  scan(w, 3);
  EXPECT_EQ(w->scannedPort(), line);
  w->table()->selectRow(0);
  QTest::mouseClick(w->connectButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->statusLabel()->text() == "Подключено: датчик 1"; }, kWaitMs));
  EXPECT_EQ(monitor_->state().sensorAddress, 1);
  EXPECT_EQ(monitor_->window().label(Label::port)->text(), line);
}

TEST_F(LineWindowTest, ClosingTheWindowStopsTheScan) {
  LineWindow* w = open();
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->scanButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->progressBar()->value() >= 3; }, kWaitMs));
  w->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor_->link().busy(); }, kWaitMs));
  EXPECT_LT(sim_->framesReceived().size(), 100u) << "the scan went on after the window closed";
}

// An address whose answers collided has its row where its sensor would stand, saying why, and is
// no sensor to connect to.
TEST(LineWindowTable, GarbledAddressHasItsOwnRowAndIsNotConnected) {
  ensureApplication();
  int connects = 0;
  LineWindow::Hooks hooks;
  hooks.connectSensor = [&](const QString&, int) { return ++connects > 0; };
  LineWindow w(hooks);
  LineScan scan;
  scan.sensors.push_back({SensorFamily::Addressed, 1, 195, std::nullopt});
  scan.sensors.push_back({SensorFamily::Addressed, 5, 195, std::nullopt});
  scan.garbled = {3};
  w.scanFinished(QStringLiteral("/dev/ttyUSB0"), scan, false);

  ASSERT_EQ(w.table()->rowCount(), 3);
  const QTableWidgetItem* address = w.table()->item(1, LineWindow::kColumnAddress);
  const QTableWidgetItem* note = w.table()->item(1, LineWindow::kColumnFirmware);
  ASSERT_TRUE(address && note);
  EXPECT_EQ(address->text(), "3");
  EXPECT_EQ(note->text(), "возможно, несколько датчиков с адресом 3");
  EXPECT_EQ(w.table()->item(2, LineWindow::kColumnAddress)->text(), "5");

  w.table()->selectRow(1);
  QTest::mouseClick(w.connectButton(), Qt::LeftButton);
  EXPECT_EQ(connects, 0);
  EXPECT_EQ(w.statusLabel()->text(), "возможно, несколько датчиков с адресом 3");
}

}  // namespace
}  // namespace orv::test
