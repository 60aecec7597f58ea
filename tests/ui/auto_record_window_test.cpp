// Hands-free tank recording in the wired window against a simulated sensor: portions poured with
// the reading sloshing and then settling, rows added by the rule through the tab's own add path,
// the parameters dialog and the settings file it writes, and the notice under the buttons.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/monitor.h"
#include "calibration/tank_table.h"
#include "link/diagnostics.h"
#include "settings/settings.h"
#include "support/sim_fixture.h"
#include "ui/auto_record_dialog.h"
#include "ui/auto_recording.h"
#include "ui/colours.h"
#include "ui/form_model.h"
#include "ui/tank_controller.h"
#include "ui/tank_row_refusal.h"
#include "other_language.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

using namespace std::chrono_literals;

constexpr double kFastPauses = 0.02;
constexpr int kWaitMs = 15000;
constexpr std::uint16_t kFirstLevel = 1000;

class AutoRecordWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    // The recovery file goes under the user's data folder: a folder of this test's own.
    previousDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
    sim_ = startSimulator(SimFamily::Digital);
    sim_->setLevel(kFirstLevel);
    Settings settings;
    settings.extraPorts = {sim_->portPath()};
    settings.scanSystemPorts = false;
    monitor_ = std::make_unique<Monitor>(settings, kFastPauses);
    monitor_->setSettingsFile(settingsPath());
    monitor_->setMessage([this](QWidget*, const QString&, const QString& text) { messages_ << text; });
    monitor_->window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor_->window()));
  }
  void TearDown() override {
    monitor_.reset();
    sim_.reset();
    qputenv("XDG_DATA_HOME", previousDataHome_);
  }

  QString settingsPath() const { return dir_.filePath("settings.ini"); }
  MainWindow& window() const { return monitor_->window(); }
  TankController& tank() const { return monitor_->tank(); }
  QLabel* notice() const { return monitor_->autoRecording().notice(); }
  bool waitFor(const std::function<bool()>& done, int ms = kWaitMs) { return QTest::qWaitFor(done, ms); }

  // Connected, reading kFirstLevel and told "Стабилизирован" once.
  void connectSensor() {
    QTest::mouseClick(window().findButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return monitor_->state().connected.load(); }));
    ASSERT_TRUE(waitFor([&] { return window().bannerLabel()->text() == QStringLiteral("Стабилизирован"); }));
    ASSERT_TRUE(waitFor([&] { return monitor_->state().level.load() == kFirstLevel; }));
  }

  std::optional<TankRow> row(int index) const {
    const QStringList rows = tank().rows();
    if (index >= rows.size()) return std::nullopt;
    return parseTankRow(rows[index]);
  }

  // The reading swings around `around` (the poll says "Cтабилизация" at every reading) for a
  // while; no row may come meanwhile.
  void slosh(int around, int steps) {
    const int rowsBefore = tank().rowCount();
    sim_->setJumping(true);
    const int swings[] = {+120, -90, +60, -40, +150, -70};
    for (int i = 0; i < steps; ++i) {
      sim_->setLevel(static_cast<std::uint16_t>(around + swings[i % std::size(swings)]));
      QTest::qWait(150);
      ASSERT_EQ(tank().rowCount(), rowsBefore) << "a row while the reading sloshes, step " << i;
    }
  }
  void settle(int level) {
    sim_->setLevel(static_cast<std::uint16_t>(level));
    sim_->setJumping(false);
  }

  QTemporaryDir dir_;
  QByteArray previousDataHome_;
  std::unique_ptr<SensorSimulator> sim_;
  std::unique_ptr<Monitor> monitor_;
  QStringList messages_;
};

TEST_F(AutoRecordWindow, RecordsEachSettledPortionOnceAndNothingWhileItSloshes) {
  connectSensor();
  window().notebook()->setCurrentWidget(window().tankPage());

  // A short settling time, chosen through the menu, keeps the pours short.
  std::optional<AutoRecordRule> offered;
  monitor_->setAutoRecordDialog([&](QWidget*, const AutoRecordRule& now) {
    offered = now;
    return AutoRecordRule{20, 1s};
  });
  window().actionAutoRecordParameters()->trigger();
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->minimumRise, 20);
  EXPECT_EQ(offered->settleTime, 5s);

  QAction* automatic = window().actionAutoRecord();
  ASSERT_TRUE(automatic->isCheckable());
  EXPECT_FALSE(automatic->isChecked()) << "off at start";
  automatic->trigger();
  ASSERT_TRUE(automatic->isChecked());

  // Without the first row nothing is recorded, however the reading rises.
  window().form().setText(Field::portionLitres, QStringLiteral("50"));
  slosh(kFirstLevel + 100, 4);
  settle(kFirstLevel + 100);
  QTest::qWait(2000);
  EXPECT_EQ(tank().rowCount(), 0);

  settle(kFirstLevel);
  ASSERT_TRUE(waitFor([&] { return monitor_->state().level.load() == kFirstLevel; }));
  QTest::mouseClick(window().tankPage()->addRowButton(), Qt::LeftButton);
  ASSERT_EQ(tank().rowCount(), 1);

  // First portion: pour, slosh, settle.
  slosh(1100, 12);
  settle(1100);
  ASSERT_TRUE(waitFor([&] { return tank().rowCount() == 2; }));
  EXPECT_EQ(row(1), (TankRow{50, 1100}));
  EXPECT_TRUE(notice()->isVisible());
  EXPECT_EQ(notice()->text(), QStringLiteral("Строка 2 записана"));
  // Settled on, it stays one row.
  QTest::qWait(2500);
  EXPECT_EQ(tank().rowCount(), 2);

  // A rise below the minimum is no portion.
  slosh(1119, 4);
  settle(1119);
  QTest::qWait(2500);
  EXPECT_EQ(tank().rowCount(), 2);

  // Second portion, another litre count in the field.
  window().form().setText(Field::portionLitres, QStringLiteral("40"));
  slosh(1180, 6);
  settle(1180);
  ASSERT_TRUE(waitFor([&] { return tank().rowCount() == 3; }));
  EXPECT_EQ(row(2), (TankRow{90, 1180}));
  EXPECT_EQ(notice()->text(), QStringLiteral("Строка 3 записана"));

  // A fall below the last row: never a row, shown in the colour of falling readings, said once.
  DiagnosticCapture diagnostics;
  slosh(1150, 4);
  settle(1150);
  ASSERT_TRUE(waitFor([&] { return notice()->text() == QStringLiteral("Показание падает: 1150"); }));
  EXPECT_TRUE(notice()->isVisible());
  EXPECT_TRUE(notice()->styleSheet().contains(QString::fromLatin1(colours::kNotGrowing)));
  QTest::qWait(2000);
  EXPECT_EQ(tank().rowCount(), 3);
  int said = 0;
  for (const std::string& line : diagnostics.lines())
    if (line.find("fell below the last row") != std::string::npos) ++said;
  EXPECT_EQ(said, 1);

  EXPECT_EQ(tank().rows().size(), 3);
  EXPECT_EQ(row(0), (TankRow{0, kFirstLevel}));

  // Switched off, a settled rise is left to the technician.
  automatic->trigger();
  EXPECT_FALSE(notice()->isVisible());
  slosh(1250, 4);
  settle(1250);
  QTest::qWait(2500);
  EXPECT_EQ(tank().rowCount(), 3);
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
}

TEST_F(AutoRecordWindow, ParametersAreKeptInTheSettingsFileAndReadBack) {
  monitor_->setAutoRecordDialog([](QWidget*, const AutoRecordRule&) { return AutoRecordRule{35, 12s}; });
  window().actionAutoRecordParameters()->trigger();
  EXPECT_EQ(monitor_->autoRecording().rule().minimumRise, 35);
  EXPECT_EQ(monitor_->autoRecording().rule().settleTime, 12s);

  QSettings file(settingsPath(), QSettings::IniFormat);
  const Settings read = loadSettings(file);
  EXPECT_EQ(read.autoMinimumRise, 35);
  EXPECT_EQ(read.autoSettleSeconds, 12);

  // A new monitor over that file starts with them.
  monitor_.reset();
  Settings again = read;
  again.scanSystemPorts = false;
  Monitor next(again, kFastPauses);
  std::optional<AutoRecordRule> offered;
  next.setAutoRecordDialog([&](QWidget*, const AutoRecordRule& now) -> std::optional<AutoRecordRule> {
    offered = now;
    return std::nullopt;
  });
  next.window().actionAutoRecordParameters()->trigger();
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->minimumRise, 35);
  EXPECT_EQ(offered->settleTime, 12s);
  EXPECT_EQ(next.autoRecording().rule().minimumRise, 35) << "a cancel changes nothing";
}

TEST_F(AutoRecordWindow, ParametersThatCannotBeWrittenStillApplyAndTheUserIsTold) {
  // The settings file's folder is a plain file: it cannot be made.
  QFile blocker(dir_.filePath("blocked"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  monitor_->setSettingsFile(dir_.filePath("blocked/settings.ini"));
  monitor_->setAutoRecordDialog([](QWidget*, const AutoRecordRule&) { return AutoRecordRule{30, 3s}; });
  window().actionAutoRecordParameters()->trigger();
  EXPECT_EQ(monitor_->autoRecording().rule().minimumRise, 30);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("не сохранены в файле настроек"))) << messages_[0].toStdString();
}

TEST(AutoRecordDialogTest, CaptionsAreTiedToNumbersWithinTheirLimits) {
  ensureApplication();
  AutoRecordDialog dialog({20, 5s});
  auto* rise = child<QSpinBox>(&dialog, "autoMinimumRise");
  auto* settle = child<QSpinBox>(&dialog, "autoSettleSeconds");
  ASSERT_TRUE(rise && settle);
  EXPECT_EQ(child<QLabel>(&dialog, "textAutoMinimumRise")->text(), QStringLiteral("Минимальный прирост:"));
  EXPECT_EQ(child<QLabel>(&dialog, "textAutoMinimumRise")->buddy(), rise);
  EXPECT_EQ(child<QLabel>(&dialog, "textAutoSettleSeconds")->text(), QStringLiteral("Время успокоения, с:"));
  EXPECT_EQ(child<QLabel>(&dialog, "textAutoSettleSeconds")->buddy(), settle);
  EXPECT_EQ(rise->value(), 20);
  EXPECT_EQ(settle->value(), 5);

  // Whole numbers from 1 up to what the settings file takes back.
  EXPECT_EQ(rise->minimum(), 1);
  EXPECT_EQ(rise->maximum(), kAutoMinimumRiseLimit);
  EXPECT_EQ(settle->minimum(), 1);
  EXPECT_EQ(settle->maximum(), kAutoSettleSecondsLimit);
  rise->selectAll();
  QTest::keyClicks(rise, QStringLiteral("4x5"));
  EXPECT_EQ(rise->text(), QStringLiteral("45")) << "letters are not taken";
  rise->setValue(45);
  settle->setValue(2);
  const AutoRecordRule chosen = dialog.rule();
  EXPECT_EQ(chosen.minimumRise, 45);
  EXPECT_EQ(chosen.settleTime, 2s);
}

// The notice sits under the buttons and covers nothing of the tab.
TEST_F(AutoRecordWindow, NoticeCoversNothingOfTheTankTab) {
  TankPage* page = window().tankPage();
  window().notebook()->setCurrentWidget(page);
  // A fall of a seven-digit reading, as the rule reports it: the longest notice there is.
  monitor_->state().family = SensorFamily::Digital;
  monitor_->state().level = 9999999;
  window().form().setText(Field::portionLitres, QStringLiteral("0"));
  QTest::mouseClick(page->addRowButton(), Qt::LeftButton);
  ASSERT_EQ(tank().rowCount(), 1);
  AutoRecording& recording = monitor_->autoRecording();
  recording.setOn(true);
  const auto t0 = AutoRecording::Clock::now();
  recording.bannerShown(Banner::Stable, t0);
  monitor_->state().level = 9999998;
  recording.levelShown(t0);
  recording.levelShown(t0 + 5s);
  QLabel* label = notice();
  ASSERT_TRUE(label->isVisible());
  ASSERT_EQ(label->text(), QStringLiteral("Показание падает: 9999998"));
  const QRect place = label->geometry();
  EXPECT_TRUE(page->rect().contains(place)) << "inside the tab";
  for (QWidget* other : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other == label || !other->isVisible()) continue;
    EXPECT_FALSE(other->geometry().intersects(place)) << other->objectName().toStdString();
  }
  EXPECT_LE(label->sizeHint().width(), place.width()) << "the longest text fits";
  const QString folder = qEnvironmentVariable("ORVANTA_SCREENSHOTS", QStringLiteral("build/screenshots"));
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(window().grab().save(QDir(folder).filePath("auto_record_notice.png")));
}

// A notice on show is said again in a newly chosen language, with its number.
TEST_F(AutoRecordWindow, NoticeFollowsALanguageSwitch) {
  monitor_->state().family = SensorFamily::Digital;
  monitor_->state().level = 2000;
  window().form().setText(Field::portionLitres, QStringLiteral("0"));
  QTest::mouseClick(window().tankPage()->addRowButton(), Qt::LeftButton);
  ASSERT_EQ(tank().rowCount(), 1);
  AutoRecording& recording = monitor_->autoRecording();
  recording.setOn(true);
  const auto t0 = AutoRecording::Clock::now();
  recording.bannerShown(Banner::Stable, t0);
  monitor_->state().level = 1999;
  recording.levelShown(t0);
  recording.levelShown(t0 + 5s);
  ASSERT_EQ(notice()->text(), QStringLiteral("Показание падает: 1999"));
  {
    OtherLanguage other;
    EXPECT_FALSE(hasCyrillic(notice()->text())) << notice()->text().toStdString();
    EXPECT_TRUE(notice()->text().endsWith(QStringLiteral(": 1999"))) << notice()->text().toStdString();
  }
  EXPECT_EQ(notice()->text(), QStringLiteral("Показание падает: 1999"));
}

// A row the table refuses is said in the notice and asked for again: recording goes on once the
// cause is mended, rather than wait for the next portion.
TEST_F(AutoRecordWindow, RefusedRowIsSaidAndRecordedOnceMended) {
  window().notebook()->setCurrentWidget(window().tankPage());
  monitor_->state().family = SensorFamily::Digital;
  monitor_->state().level = 1000;
  window().form().setText(Field::portionLitres, QStringLiteral("0"));
  QTest::mouseClick(window().tankPage()->addRowButton(), Qt::LeftButton);
  ASSERT_EQ(tank().rowCount(), 1);
  AutoRecording& recording = monitor_->autoRecording();
  recording.setOn(true);
  // The portion field still holds the first row's 0.
  const auto t0 = AutoRecording::Clock::now();
  recording.bannerShown(Banner::Stable, t0);
  monitor_->state().level = 1100;
  recording.levelShown(t0);
  recording.levelShown(t0 + 5s);
  QCoreApplication::processEvents();
  EXPECT_EQ(tank().rowCount(), 1);
  EXPECT_TRUE(notice()->isVisible());
  EXPECT_EQ(notice()->text(), rowRefusalText({RowRefusalKind::PortionZero}));
  EXPECT_TRUE(messages_.isEmpty()) << "hands-free, the notice says it";

  window().form().setText(Field::portionLitres, QStringLiteral("50"));
  recording.levelShown(t0 + 6s);
  QCoreApplication::processEvents();
  EXPECT_EQ(tank().rowCount(), 1) << "asked again only a settling time after the refusal";
  recording.levelShown(t0 + 10s);
  QCoreApplication::processEvents();
  ASSERT_EQ(tank().rowCount(), 2);
  EXPECT_EQ(row(1), (TankRow{50, 1100}));
  EXPECT_EQ(notice()->text(), QStringLiteral("Строка 2 записана"));
  recording.levelShown(t0 + 20s);
  QCoreApplication::processEvents();
  EXPECT_EQ(tank().rowCount(), 2) << "one row per rise";
}

}  // namespace
}  // namespace orv::test
