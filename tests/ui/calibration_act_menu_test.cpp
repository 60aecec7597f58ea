// "Таблица" → "Акт тарировки…" in the wired monitor: the table's rows and the facts of the sensor
// that recorded them reach the written act, the signers are kept in the settings file, and an
// empty table is refused.

#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/monitor.h"
#include "calibration/tank_table.h"
#include "link/app_state.h"
#include "pdf_tools.h"
#include "settings/settings.h"
#include "ui/calibration_act_actions.h"
#include "ui/form_model.h"
#include "ui/tank_controller.h"
#include "ui/tank_page.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

class CalibrationActMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    previousDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    start(Settings{});
  }
  void TearDown() override {
    monitor.reset();
    qputenv("XDG_DATA_HOME", previousDataHome_);
  }

  void start(Settings settings) {
    monitor.reset();
    settings.scanSystemPorts = false;
    monitor = std::make_unique<Monitor>(settings);
    monitor->setSettingsFile(iniPath());
    monitor->setMessage([this](QWidget*, const QString& title, const QString& text) {
      messages.push_back({title, text});
    });
    monitor->calibrationAct().setDetailsDialog([this](QWidget*, const ActDetails& preset) -> std::optional<ActDetails> {
      presets.push_back(preset);
      return details;
    });
    monitor->calibrationAct().setFileDialog([this](QWidget*, const TankFileRequest& request) {
      requests.push_back(request);
      return chosen;
    });
  }

  QString iniPath() const { return dir.filePath("orvanta-monitor.ini"); }
  MainWindow& window() const { return monitor->window(); }
  void setRows(const QStringList& rows) {
    monitor->tank().replaceRows(rows, TankController::Origin::SavedFile, 0.0);
  }

  QTemporaryDir dir;
  std::unique_ptr<Monitor> monitor;
  std::vector<std::pair<QString, QString>> messages;
  std::vector<ActDetails> presets;
  std::vector<TankFileRequest> requests;
  std::optional<ActDetails> details;
  QString chosen;

 private:
  QByteArray previousDataHome_;
};

TEST_F(CalibrationActMenu, MenuWritesTheActOfTheTableAndKeepsTheSigners) {
  const QStringList rows{tankRowText({0, 1012}, kRowSpacingBase), tankRowText({60, 1630}, kRowSpacingBase),
                         tankRowText({120, 1610}, kRowSpacingBase), tankRowText({180, 2290}, kRowSpacingBase)};
  setRows(rows);
  monitor->state().family = SensorFamily::Addressed;
  monitor->state().sensorAddress = 7;
  monitor->state().firmware = 31;
  monitor->state().connected = true;
  window().label(Label::port)->setText("/dev/ttyS7");
  window().form().setText(Field::fullValue, "3950");
  window().form().setText(Field::emptyValue, "25");

  // A comma in the organisation must survive the settings file.
  details = ActDetails{"ООО «Ромашка», филиал 2", "Иванов П.", "ГАЗель NEXT", "Е777КХ/99", "120", "без замечаний"};
  chosen = dir.filePath("act.pdf");
  window().actionCalibrationAct()->trigger();

  ASSERT_EQ(presets.size(), 1u);
  EXPECT_TRUE(presets[0].organisation.isEmpty());
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].mode, TankFileRequest::Mode::Save);
  EXPECT_EQ(requests[0].defaultSuffix, "pdf");
  EXPECT_EQ(requests[0].initialName,
            "act-Е777КХ_99-" + QDate::currentDate().toString("yyyy-MM-dd") + ".pdf");
  EXPECT_TRUE(messages.empty()) << messages[0].second.toStdString();

  const QString text = pdfText(chosen);
  for (const char* wanted : {"ООО «Ромашка», филиал 2", "Иванов П.", "ГАЗель NEXT", "Е777КХ/99", "без замечаний"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(wanted))) << wanted;
  // The rows came from a file: the sensor connected now did not record them.
  EXPECT_TRUE(text.contains(QRegularExpression("Датчик 1\\s+—\\s+—\\s+—\\s+—\\s+—\\s+—\\s*\\n")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("\\s2\\s+60\\s+1630\\s")));
  EXPECT_TRUE(text.contains(QRegularExpression("\\s3\\s+120\\s+1610 ↓")));
  EXPECT_TRUE(text.contains(QRegularExpression("\\s4\\s+180\\s+2290\\s")));

  // Kept in the settings file, and offered by the next monitor that reads it.
  QSettings ini(iniPath(), QSettings::IniFormat);
  const Settings reread = loadSettings(ini);
  EXPECT_EQ(reread.actOrganisation, "ООО «Ромашка», филиал 2");
  EXPECT_EQ(reread.actTechnician, "Иванов П.");
  start(reread);
  setRows(rows);
  chosen.clear();  // cancelled at the file dialog: nothing written, nothing said
  window().actionCalibrationAct()->trigger();
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[1].organisation, "ООО «Ромашка», филиал 2");
  EXPECT_EQ(presets[1].technician, "Иванов П.");
  EXPECT_TRUE(presets[1].plate.isEmpty());
  EXPECT_TRUE(messages.empty());
}

// The act names the sensor that recorded the rows, with the calibration values read from it,
// whatever the window shows when the act is made.
TEST_F(CalibrationActMenu, ActNamesTheSensorThatRecordedTheRows) {
  window().show();
  AppState& state = monitor->state();
  const auto plugIn = [&](SensorFamily family, std::uint8_t address, int firmware, const QString& port) {
    state.family = family;
    state.sensorAddress = address;
    state.firmware = firmware;
    state.connected = true;
    state.readPoints.set({3950, 25});
    window().label(Label::port)->setText(port);
  };
  const auto record = [&](int level) {
    state.level = level;
    QTest::mouseClick(window().tankPage()->addRowButton(), Qt::LeftButton);
  };
  const auto actText = [&](const QString& name) {
    chosen = dir.filePath(name);
    window().actionCalibrationAct()->trigger();
    return pdfText(chosen);
  };
  details = ActDetails{"Орг", "Техник", "", "", "", ""};
  window().form().setText(Field::maximum, "4095");
  window().form().setText(Field::portionLitres, "60");
  window().form().setText(Field::fullValue, "3950");
  window().form().setText(Field::emptyValue, "25");

  plugIn(SensorFamily::Addressed, 7, 31, "/dev/ttyS7");
  record(1012);
  record(1630);
  ASSERT_EQ(monitor->tank().rowCount(), 2);
  // The sensor is lost and another one's facts fill the window; the form's values are edited.
  state.connected = false;
  state.readPoints.clear();
  state.sensorAddress = 3;
  state.firmware = 40;
  window().label(Label::port)->setText("/dev/ttyS9");
  window().form().setText(Field::fullValue, "4000");
  window().form().setText(Field::emptyValue, "0");
  QString text = actText("recorded.pdf");
  EXPECT_TRUE(text.contains(QRegularExpression("Датчик 1\\s+адресный\\s+7\\s+31\\s+/dev/ttyS7\\s+3950\\s+25")))
      << text.toStdString();

  // The same sensor back through another adapter after a new firmware: the column keeps only what
  // both rows share. (A row of another sensor is refused outright.)
  plugIn(SensorFamily::Addressed, 7, 32, "/dev/ttyS8");
  record(2290);
  ASSERT_EQ(monitor->tank().rowCount(), 3);
  text = actText("two.pdf");
  EXPECT_TRUE(text.contains(QRegularExpression("Датчик 1\\s+адресный\\s+7\\s+—\\s+—\\s+3950\\s+25")))
      << text.toStdString();
  EXPECT_TRUE(messages.empty());
}

TEST_F(CalibrationActMenu, EmptyTableOrCancelledDetailsWriteNothing) {
  chosen = dir.filePath("act.pdf");
  details = ActDetails{"Орг", "Техник", "", "", "", ""};
  window().actionCalibrationAct()->trigger();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, "Акт тарировки");
  EXPECT_TRUE(messages[0].second.contains("пуста")) << messages[0].second.toStdString();
  EXPECT_TRUE(presets.empty());

  setRows({tankRowText({0, 1000}, kRowSpacingBase)});
  details.reset();
  window().actionCalibrationAct()->trigger();
  EXPECT_EQ(presets.size(), 1u);
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(QFile::exists(chosen));
  EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(CalibrationActMenu, UnwritableFileIsSaid) {
  setRows({tankRowText({0, 1000}, kRowSpacingBase), tankRowText({10, 1100}, kRowSpacingBase)});
  details = ActDetails{"Орг", "Техник", "", "", "", ""};
  chosen = dir.filePath("missing/act.pdf");
  window().actionCalibrationAct()->trigger();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].second.contains(chosen));
}

}  // namespace
}  // namespace orv::test
