// The level over time: what the history keeps of the live display, and the "График уровня" window
// fed by a simulated sensor through the real poll, across a lost and a new connection.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "app/monitor.h"
#include "support/sim_fixture.h"
#include "ui/level_chart_history.h"
#include "ui/level_chart_window.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

using namespace std::chrono_literals;
using Clock = LevelHistory::Clock;

// kFastPauses is handed to Monitor with the settings, kWaitMs caps each qWaitFor at ten seconds,
// and kSimLevel is the level the simulator reports, which the label and every recorded sample must
// equal.
constexpr double kFastPauses = 0.02;
constexpr int kWaitMs = 10000;
constexpr std::uint16_t kSimLevel = 1234;

// Flattens the history's samples to their values, in order, so that a test can compare the whole
// sequence with one vector.
std::vector<double> values(const LevelHistory& history) {
  std::vector<double> out;
  for (const auto& s : history.samples()) out.push_back(s.value);
  return out;
}

// Traced: "700" comes before Connected and is dropped, "1500" is kept, "57%" is kept as 57 and " "
// is dropped. Stable at 4 s is the only settled mark. After NotConnected, the "0" is dropped. The
// Stable at 5 s, which comes while disconnected, adds no mark. The reconnect's "1510" opens a new
// stretch of the line.
TEST(LevelHistory, KeepsLiveReadingsOnlyAndMarksGapsAndSettledMoments) {
  LevelHistory history;
  const Clock::time_point t0{};
  history.levelShown("700", t0);  // a search's first read, before "Подключен"
  history.bannerShown(Banner::Connected, t0 + 1s);
  history.levelShown("1500", t0 + 2s);
  history.levelShown("57%", t0 + 3s);
  history.levelShown(" ", t0 + 3s);  // no number: no reading
  history.bannerShown(Banner::Stable, t0 + 4s);
  history.bannerShown(Banner::NotConnected, t0 + 5s);   // lost
  history.levelShown("0", t0 + 5s);  // what the disconnect shows is no reading
  // Shown while the connection is lost: the single settled entry checked below proves that this
  // one is not kept.
  history.bannerShown(Banner::Stable, t0 + 5s);
  history.bannerShown(Banner::Connected, t0 + 9s);
  history.levelShown("1510", t0 + 10s);
  history.levelShown("1511", t0 + 11s);

  // The percent reading keeps only its number, so "57%" becomes 57.
  EXPECT_EQ(values(history), (std::vector<double>{1500, 57, 1510, 1511}));
  const auto& s = history.samples();
  EXPECT_FALSE(s[1].afterGap);
  // Index 2 is "1510", the first reading after the reconnect; that flag is what keeps the chart
  // from joining it to "57".
  EXPECT_TRUE(s[2].afterGap) << "no line across the lost connection";
  EXPECT_FALSE(s[3].afterGap);
  ASSERT_EQ(history.settled().size(), 1u);
  EXPECT_EQ(history.settled()[0], t0 + 4s);
}

// At t0+10min+2s, the reading at t0 and the settled mark at t0+1s are both more than ten minutes
// old, so both go. The reading at t0+5min stays.
TEST(LevelHistory, ForgetsWhatIsOlderThanTenMinutes) {
  LevelHistory history;
  const Clock::time_point t0{};
  history.bannerShown(Banner::Connected, t0);
  history.levelShown("1", t0);
  history.bannerShown(Banner::Stable, t0 + 1s);
  history.levelShown("2", t0 + 5min);
  history.levelShown("3", t0 + 10min + 2s);
  EXPECT_EQ(values(history), (std::vector<double>{2, 3}));
  EXPECT_TRUE(history.settled().empty());
}

// Screenshots go to the folder named by ORVANTA_SCREENSHOTS, or to build/screenshots if it is
// unset. The folder is created first, so that the later save can succeed.
QString screenshotPath(const QString& name) {
  const QString folder = qEnvironmentVariable("ORVANTA_SCREENSHOTS", QStringLiteral("build/screenshots"));
  EXPECT_TRUE(QDir().mkpath(folder));
  return QDir(folder).filePath(name);
}

// Portions poured every two minutes: the level climbs in steps and settles after each.
// With further sensors recorded by the tank table, each gets its own line; a sensor not recorded
// draws nothing.
TEST(LevelChartLook, DrawsALinePerRecordedSensor) {
  ensureApplication();
  LevelHistory history;
  LevelChartWindow chart(history);
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  // Dated a minute back, so the sixty one-second samples end at about the present moment.
  const Clock::time_point start = Clock::now() - 60s;
  history.bannerShown(Banner::Connected, start);
  // Sensor 1 is the connected one and sensor 2 is the only other one recorded. Readings for sensor
  // 9 are therefore ignored, which leaves exactly one entry in others().
  history.setSensors(1, {2});
  for (int second = 0; second < 60; ++second) {
    history.levelShown(QString::number(1000 + second * 10), start + std::chrono::seconds(second));
    history.otherLevelShown(2, 500 + second * 5, start + std::chrono::seconds(second));
    history.otherLevelShown(9, 3000, start + std::chrono::seconds(second));  // not recorded
  }
  ASSERT_EQ(history.others().size(), 1u);
  EXPECT_EQ(history.others()[0].samples.size(), 60u);
  // The first recorded other sensor draws in kOtherColours[0]. No second one exists, so
  // kOtherColours[1] must not appear.
  EXPECT_TRUE(rendersColour(&chart, QColor(LevelChartWindow::kLineColour)));
  EXPECT_TRUE(rendersColour(&chart, QColor(LevelChartWindow::kOtherColours[0])));
  EXPECT_FALSE(rendersColour(&chart, QColor(LevelChartWindow::kOtherColours[1])));
}

TEST(LevelChartLook, DrawsReadingsGapsAndSettledMarks) {
  ensureApplication();
  LevelHistory history;
  LevelChartWindow chart(history);
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  // An empty history draws no level line at all.
  EXPECT_FALSE(rendersColour(&chart, QColor(LevelChartWindow::kLineColour))) << "nothing yet";

  // Nine minutes back keeps every sample inside the ten-minute window, so none of them is
  // forgotten before drawing.
  const Clock::time_point start = Clock::now() - 9min;
  history.bannerShown(Banner::Connected, start);
  double level = 800;
  for (int second = 0; second < 9 * 60; second += 5) {
    // A new portion starts every 120 s and adds 300. During its first 30 s, the shown level lags
    // by four per second still to go. For example, at second 125 the level is 1400 and the shown
    // value is 1400-25*4 = 1300.
    const int intoPortion = second % 120;
    if (intoPortion == 0) level += 300;
    const double shown = intoPortion < 30 ? level - (30 - intoPortion) * 4 : level;
    // A disconnect at 400 s and a reconnect at 420 s put a gap in the line. Since 400 % 120 is 40,
    // that portion's Stable also arrives while disconnected.
    if (second == 400) history.bannerShown(Banner::NotConnected, start + std::chrono::seconds(second));
    if (second == 420) history.bannerShown(Banner::Connected, start + std::chrono::seconds(second));
    history.levelShown(QString::number(int(shown)), start + std::chrono::seconds(second));
    // Ten seconds after each lag ends, the portion is marked as settled.
    if (intoPortion == 40) history.bannerShown(Banner::Stable, start + std::chrono::seconds(second));
  }
  ASSERT_FALSE(history.settled().empty());
  EXPECT_TRUE(rendersColour(&chart, QColor(LevelChartWindow::kLineColour)));
  EXPECT_TRUE(rendersColour(&chart, QColor(LevelChartWindow::kSettledColour)));
  // The picture is saved for inspection; the assertions above do not depend on it.
  EXPECT_TRUE(chart.grab().save(screenshotPath("14_level_chart_portions.png")));
}

// Each test gets a digital simulator reporting kSimLevel and a Monitor that searches only the
// simulator's port, with the system port scan off.
class LevelChart : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    sim_ = startSimulator(SimFamily::Digital);
    sim_->setLevel(kSimLevel);
    Settings settings;
    settings.extraPorts = {sim_->portPath()};
    settings.scanSystemPorts = false;
    monitor_ = std::make_unique<Monitor>(settings, kFastPauses);
    monitor_->window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor_->window()));
  }
  void TearDown() override {
    // The Monitor is reset before the simulator, so its link stops before the simulated port
    // disappears.
    monitor_.reset();
    sim_.reset();
  }

  // Presses the real search button, then waits until the link thread's connected flag is set.
  void connectSensor() {
    QTest::mouseClick(monitor_->window().findButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor_->state().connected.load(); }, kWaitMs));
  }
  const LevelHistory& history() const { return monitor_->levelHistory(); }

  std::unique_ptr<SensorSimulator> sim_;
  std::unique_ptr<Monitor> monitor_;
};

TEST_F(LevelChart, WindowFollowsThePollAcrossAReconnect) {
  MainWindow& w = monitor_->window();
  // The chart window does not exist until the View menu entry asks for it.
  EXPECT_EQ(w.findChild<LevelChartWindow*>(), nullptr) << "made only when asked for";
  connectSensor();

  // The first entry of the View menu is the one that opens the level chart.
  QAction* entry = w.viewMenu()->actions().at(0);
  entry->trigger();
  auto* chart = w.findChild<LevelChartWindow*>("levelChartWindow");
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(chart));
  EXPECT_EQ(chart->windowTitle(), "График уровня");
  // Triggering it again must reuse the existing window, not add a second child.
  entry->trigger();
  EXPECT_EQ(w.findChildren<LevelChartWindow*>().size(), 1) << "a second press shows the same window";

  // The sensor settles: readings come in and the stabilisation rule marks the moment.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !history().settled().empty() && history().samples().size() >= 3; },
                              kWaitMs));
  // The simulator's level never changes here, so every live sample must be exactly kSimLevel.
  for (double v : values(history())) EXPECT_EQ(v, kSimLevel);
  EXPECT_EQ(w.label(Label::level)->text(), QString::number(kSimLevel));
  EXPECT_TRUE(rendersColour(chart, QColor(LevelChartWindow::kLineColour)));
  EXPECT_TRUE(rendersColour(chart, QColor(LevelChartWindow::kSettledColour)));

  // The cable is pulled: the disconnect's "0" is no reading.
  sim_->hangUp();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor_->state().connected.load(); }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.label(Label::level)->text() == "0"; }, kWaitMs));
  // The count is taken after the disconnect's "0" is on screen, so a dropped zero would not appear
  // among these samples.
  const std::size_t before = history().samples().size();
  for (double v : values(history())) EXPECT_NE(v, 0.0);

  sim_->reconnect();
  // The new level lets the last check tell readings of the new connection from those of the old
  // one.
  sim_->setLevel(kSimLevel + 100);
  connectSensor();
  ASSERT_TRUE(QTest::qWaitFor([&] { return history().samples().size() >= before + 2; }, kWaitMs));
  // Index `before` is the first sample of the new connection; it must start a new stretch of the
  // line.
  EXPECT_TRUE(history().samples()[before].afterGap);
  EXPECT_EQ(history().samples().back().value, kSimLevel + 100);

  EXPECT_TRUE(chart->grab().save(screenshotPath("13_level_chart_sensor.png")));
}

}  // namespace
}  // namespace orv::test
