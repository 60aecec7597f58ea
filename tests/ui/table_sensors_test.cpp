// A tank table of two sensors on one line, through the real windows over a simulated line: the
// line scan, the connection, "Датчики таблицы…" ticking the second sensor, rows whose readings come
// from one poll pass, the CSV of a column per sensor, the recovery file, "Открыть…" of such a CSV,
// the text file staying one-sensor, and the level chart's line per sensor.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "app/monitor.h"
#include "ui/calibration_act.h"
#include "calibration/tank_recovery.h"
#include "support/sim_fixture.h"
#include "ui/form_model.h"
#include "ui/level_chart_history.h"
#include "ui/line_window.h"
#include "ui/table_sensors.h"
#include "ui/table_sensors_dialog.h"
#include "ui/tank_controller.h"
#include "ui/tank_row_refusal.h"
#include "ui/tank_table_actions.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

constexpr double kFastPauses = 0.02;
constexpr int kWaitMs = 15000;

QString row(const QString& litres, int spaces, const QString& reading) {
  return litres + QString(spaces, u' ') + reading;
}

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class TableSensorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    previousDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    SimulatorOptions options = simOptions(SimFamily::Addressed);
    options.address = 1;
    options.moreOnLine = {2};
    sim = startSimulator(options);
    sim->setLevel(1000);
    sim->setLineSensorLevel(0, 500);
    Settings settings;
    settings.extraPorts = {sim->portPath()};
    settings.scanSystemPorts = false;
    monitor = std::make_unique<Monitor>(settings, kFastPauses);
    monitor->setQuestion([](QWidget*, const QString&, const QString&, SafeAnswer) { return true; });
    monitor->setMessage([this](QWidget*, const QString&, const QString& text) { messages << text; });
    monitor->tankFiles().setFileDialog([this](QWidget*, const TankFileRequest&) { return chosen; });
    monitor->tank().setSaveDialog([this](QWidget*, const TankSaveRequest&) { return chosen; });
    // The real dialog, its check box clicked as the technician would.
    monitor->tableSensors().setChoice(
        [this](QWidget* parent, const std::vector<std::uint8_t>& offered, const std::vector<std::uint8_t>& ticked) {
          offeredSeen = offered;
          TableSensorsDialog dialog(offered, ticked, parent);
          for (std::uint8_t address : toTick) {
            QCheckBox* check = dialog.checkFor(address);
            EXPECT_NE(check, nullptr) << int(address);
            if (!check) continue;
            EXPECT_EQ(check->text(), QStringLiteral("Адрес %1").arg(address));
            QTest::mouseClick(check, Qt::LeftButton);
          }
          return std::optional(dialog.ticked());
        });
    monitor->window().show();
  }

  void TearDown() override {
    monitor.reset();
    sim.reset();
    qputenv("XDG_DATA_HOME", previousDataHome_);
  }

  MainWindow& window() const { return monitor->window(); }
  TankController& tank() const { return monitor->tank(); }

  // Scans the line from the line window and connects to the sensor at address 1.
  void scanAndConnect() {
    window().findChild<QAction*>("actionLineSensors")->trigger();
    auto* lines = window().findChild<LineWindow*>("lineWindow");
    ASSERT_NE(lines, nullptr);
    // The link thread lists the ports; the window shows them when they come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines->portCombo()->count() > 0; }, kWaitMs));
    lines->toBox()->setValue(3);
    QTest::mouseClick(lines->scanButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lines->scanning(); }, kWaitMs));
    ASSERT_EQ(lines->table()->rowCount(), 2);
    lines->table()->selectRow(0);
    QTest::mouseClick(lines->connectButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->state().connected.load(); }, kWaitMs));
    ASSERT_EQ(monitor->state().sensorAddress, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().form().text(Field::maximum) == "4095"; }, kWaitMs));
    lines->close();
  }

  // The poll reads the line as connected to `address` from now on, as after connecting to it.
  void pollAs(std::uint8_t address) { monitor->state().sensorAddress = address; }

  // Presses "Добавить" once a pass of the line has read the connected sensor.
  void pressAfterAPass(const QString& portion) {
    const std::uint8_t connected = monitor->state().sensorAddress;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          const LinePassSnapshot pass = monitor->state().linePass.latest();
          return pass.pass != 0 && pass.connectedAddress == connected;
        },
        kWaitMs));
    window().form().setText(Field::portionLitres, portion);
    QTest::mouseClick(window().tankPage()->addRowButton(), Qt::LeftButton);
  }

  bool menuOffersSensors() {
    emit window().tableMenu()->aboutToShow();
    return window().actionTableSensors()->isEnabled();
  }

  void tick(std::vector<std::uint8_t> addresses) {
    toTick = std::move(addresses);
    ASSERT_TRUE(menuOffersSensors());
    window().actionTableSensors()->trigger();
  }

  // Sets both sensors' levels, waits for a pass that read both, then presses "Добавить".
  void addAt(int first, int second, const QString& portion) {
    sim->setLevel(std::uint16_t(first));
    sim->setLineSensorLevel(0, std::uint16_t(second));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          const LinePassSnapshot pass = monitor->state().linePass.latest();
          return pass.connectedLevel == first && pass.levelOf(2) == second;
        },
        kWaitMs));
    window().form().setText(Field::portionLitres, portion);
    QTest::mouseClick(window().tankPage()->addRowButton(), Qt::LeftButton);
  }

  QTemporaryDir dir;
  std::unique_ptr<SensorSimulator> sim;
  std::unique_ptr<Monitor> monitor;
  std::vector<std::uint8_t> toTick;
  std::vector<std::uint8_t> offeredSeen;
  QStringList messages;
  QString chosen;

 private:
  QByteArray previousDataHome_;
};

TEST_F(TableSensorsTest, EntryIsOfferedOnlyOnAScannedLine) {
  EXPECT_EQ(window().actionTableSensors()->text(), "Датчики таблицы…");
  EXPECT_EQ(window().actionTableSensors()->objectName(), "actionTableSensors");
  EXPECT_FALSE(menuOffersSensors()) << "nothing connected";
  scanAndConnect();
  EXPECT_TRUE(menuOffersSensors());
  tick({2});
  EXPECT_EQ(offeredSeen, (std::vector<std::uint8_t>{2}));
  EXPECT_EQ(monitor->tableSensors().ticked(), (std::vector<std::uint8_t>{2}));
  // Unticked again: a one-sensor table.
  tick({2});
  EXPECT_TRUE(monitor->tableSensors().ticked().empty());
}

TEST_F(TableSensorsTest, RowsCsvRecoveryAndTextFileOfTwoSensors) {
  scanAndConnect();
  tick({2});
  addAt(1000, 500, "0");
  addAt(1500, 900, "50");
  addAt(2100, 1300, "50");
  addAt(2600, 1800, "50");

  // The list and the text file keep the connected sensor's rows.
  const QStringList listed{row("0", 17, "1000"), row("50", 15, "1500"), row("100", 13, "2100"),
                           row("150", 13, "2600")};
  EXPECT_EQ(tank().rows(), listed);
  const auto& cells = monitor->tableSensors().columns();
  EXPECT_EQ(cells.firstAddress, 1);
  EXPECT_EQ(cells.cells,
            (std::vector<std::vector<TankCell>>{{TankCell{500}}, {TankCell{900}}, {TankCell{1300}}, {TankCell{1800}}}));

  // Delete keeps the columns in step: the next row takes the deleted one's place.
  QTest::mouseClick(window().tankPage()->deleteRowButton(), Qt::LeftButton);
  addAt(2700, 1900, "50");
  EXPECT_EQ(tank().rows().back(), row("150", 13, "2700"));
  ASSERT_EQ(cells.cells.size(), 4u);
  EXPECT_EQ(cells.cells.back(), (std::vector<TankCell>{TankCell{1900}}));

  // Until the table is written whole, the recovery file holds every column.
  const auto recovered = readRecoveryFile(tank().recovery()->path());
  ASSERT_TRUE(recovered.has_value());
  EXPECT_EQ(recovered->rows.size(), 4);
  EXPECT_EQ(recovered->columns, cells);

  chosen = dir.filePath("two.csv");
  window().actionExportCsv()->trigger();
  EXPECT_EQ(contents(chosen),
            "litres;reading_1;reading_2\r\n0;1000;500\r\n50;1500;900\r\n100;2100;1300\r\n150;2700;1900\r\n");
  EXPECT_FALSE(QFile::exists(tank().recovery()->path())) << "the CSV holds the whole table";

  chosen = dir.filePath("two.txt");
  QTest::mouseClick(window().tankPage()->saveTableButton(), Qt::LeftButton);
  const QStringList savedText = QString::fromUtf8(contents(chosen)).split(QRegularExpression("\r?\n"));
  EXPECT_EQ(savedText, (QStringList{row("0", 17, "1000"), row("50", 15, "1500"), row("100", 13, "2100"),
                                    row("150", 13, "2700")}));
}

TEST_F(TableSensorsTest, RecoveryAndOpenedCsvBringEveryColumnBack) {
  scanAndConnect();
  tick({2});
  addAt(1000, 500, "0");
  addAt(1500, 900, "40");
  const TankColumns recorded = monitor->tableSensors().columns();
  const QStringList rows = tank().rows();

  // A run that ended without saving: its file is offered to the next monitor.
  const QString path = tank().recovery()->path();
  const QByteArray kept = contents(path);
  monitor.reset();
  sim.reset();
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kept);
  }
  Settings settings;
  settings.scanSystemPorts = false;
  monitor = std::make_unique<Monitor>(settings, kFastPauses);
  monitor->setQuestion([](QWidget*, const QString&, const QString&, SafeAnswer) { return true; });
  monitor->setMessage([this](QWidget*, const QString&, const QString& text) { messages << text; });
  monitor->tankFiles().setFileDialog([this](QWidget*, const TankFileRequest&) { return chosen; });
  monitor->offerTankRecovery();
  EXPECT_EQ(tank().rows(), rows);
  EXPECT_EQ(monitor->tableSensors().columns(), recorded);
  // ... and written again to this run's own recovery file.
  const auto again = readRecoveryFile(tank().recovery()->path());
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->columns, recorded);

  // "Открыть…" of a CSV of two sensors: the list shows the first reading column.
  chosen = dir.filePath("opened.csv");
  {
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("litres;reading_3;reading_5\r\n0;100;\r\n10;200;250\r\n");
  }
  window().actionOpenTable()->trigger();
  EXPECT_EQ(tank().rows(), (QStringList{row("0", 17, "100"), row("10", 15, "200")}));
  TankColumns opened;
  opened.firstAddress = 3;
  opened.addresses = {5};
  opened.cells = {{TankCell{}}, {TankCell{250}}};
  EXPECT_EQ(monitor->tableSensors().columns(), opened);

  // A bad cell changes nothing and names its line.
  {
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("litres;reading_3;reading_5\r\n0;100;7\r\n10;200;x\r\n");
  }
  messages.clear();
  window().actionOpenTable()->trigger();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("Строка 3")) << messages[0].toStdString();
  EXPECT_EQ(monitor->tableSensors().columns(), opened);
  EXPECT_EQ(tank().rows(), (QStringList{row("0", 17, "100"), row("10", 15, "200")}));
}

TEST_F(TableSensorsTest, SensorSilentInThePassGivesAnEmptyCellNotAnOldReading) {
  scanAndConnect();
  // A sensor the scan found at address 3 that has since gone quiet; its last reading was 777.
  std::vector<LineSensor> roster = monitor->state().line.sensors();
  roster.push_back({SensorFamily::Addressed, 3, 195, LineReading{777, 0, 0, 0, 0}});
  monitor->state().line.set(monitor->state().line.port(), roster);
  tick({2, 3});
  addAt(1000, 500, "0");
  addAt(1500, 900, "40");
  EXPECT_EQ(monitor->tableSensors().columns().cells,
            (std::vector<std::vector<TankCell>>{{TankCell{500}, TankCell{}}, {TankCell{900}, TankCell{}}}));
}

TEST_F(TableSensorsTest, ActAccessorAndChartKnowEverySensor) {
  scanAndConnect();
  tick({2});
  addAt(1000, 500, "0");
  addAt(1500, 900, "40");
  const RecordedTable table = monitor->tableSensors().recorded({0, 40}, {1000, 1500});
  EXPECT_EQ(table.addresses, (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(table.readings,
            (std::vector<std::vector<TankCell>>{{TankCell{1000}, TankCell{500}}, {TankCell{1500}, TankCell{900}}}));
  ASSERT_EQ(table.sensors.size(), 2u);
  for (const RecordedSensor& s : table.sensors) {
    SCOPED_TRACE(int(s.address));
    EXPECT_EQ(s.firmware, 195);
    EXPECT_EQ(s.port, sim->portPath());
    EXPECT_TRUE(s.full.has_value());
    EXPECT_TRUE(s.empty.has_value());
  }
  EXPECT_EQ(table.sensors[1].full, sim->lineSensor(0).full);
  EXPECT_EQ(table.sensors[1].empty, sim->lineSensor(0).empty);

  // The calibration act takes both columns and what is known of both sensors.
  const CalibrationAct act = monitor->calibrationActNow();
  ASSERT_EQ(act.sensors.size(), 2u);
  EXPECT_EQ(act.sensors[1].address, 2);
  EXPECT_EQ(act.sensors[1].firmware, 195);
  EXPECT_EQ(act.sensors[1].full, QString::number(sim->lineSensor(0).full));
  ASSERT_EQ(act.rows.size(), 2u);
  EXPECT_EQ(act.rows[1].litres, 40);
  EXPECT_EQ(act.rows[1].readings, (std::vector<std::optional<std::int64_t>>{1500, 900}));

  // The level chart draws a line for the ticked sensor too.
  const LevelHistory& history = monitor->levelHistory();
  EXPECT_EQ(history.firstAddress(), 1);
  ASSERT_EQ(history.others().size(), 1u);
  EXPECT_EQ(history.others()[0].address, 2);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return !history.others()[0].samples.empty() && history.others()[0].samples.back().value == 900; },
      kWaitMs));
}

// Rows are the first column's sensor's: connected to the other sensor of the line, the table takes
// no row and says why; back on the first sensor it goes on.
TEST_F(TableSensorsTest, RowsOfAnotherSensorAreRefusedUntilTheFirstIsBack) {
  scanAndConnect();
  tick({2});
  addAt(1000, 500, "0");
  addAt(1500, 900, "50");
  const QStringList rows = tank().rows();
  const TankColumns columns = monitor->tableSensors().columns();

  pollAs(2);
  messages.clear();
  pressAfterAPass("50");
  EXPECT_EQ(tank().rows(), rows) << "sensor 2's reading in sensor 1's column";
  EXPECT_EQ(monitor->tableSensors().columns(), columns);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], rowRefusalText({RowRefusalKind::OtherSensor, 1}));
  EXPECT_TRUE(messages[0].contains("адресом 1")) << messages[0].toStdString();

  pollAs(1);
  addAt(2100, 1300, "50");
  EXPECT_EQ(tank().rows().back(), row("100", 13, "2100"));
  EXPECT_EQ(monitor->tableSensors().columns().cells.back(), (std::vector<TankCell>{TankCell{1300}}));
  EXPECT_EQ(messages.size(), 1);
}

// A one-sensor table opened in place of the current one has no readings of the ticked sensors.
TEST_F(TableSensorsTest, OpenedOneSensorTableUnticksTheOthers) {
  scanAndConnect();
  tick({2});
  chosen = dir.filePath("one.txt");
  {
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(row("0", 17, "800").toUtf8() + "\r\n" + row("10", 15, "900").toUtf8());
  }
  window().actionOpenTable()->trigger();
  ASSERT_EQ(tank().rows().size(), 2);
  EXPECT_TRUE(monitor->tableSensors().ticked().empty());
  EXPECT_EQ(monitor->tableSensors().columns().cells.size(), 2u);

  // The file names no sensor: the connected one goes on with it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->state().level.load() == 1000; }, kWaitMs));
  window().form().setText(Field::portionLitres, "10");
  QTest::mouseClick(window().tankPage()->addRowButton(), Qt::LeftButton);
  EXPECT_EQ(tank().rows().back(), row("20", 15, "1000"));
}

}  // namespace
}  // namespace orv::test
