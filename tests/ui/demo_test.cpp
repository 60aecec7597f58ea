// The demo wiring: a simulated sensor inside the program whose port the search tries before the
// user's own ports, a search started without a press, a window that says it is a demo, and a menu
// that pours into the simulated tank.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include <memory>

#include "app/demo.h"
#include "app/main_window.h"
#include "app/monitor.h"
#include "support/sim_fixture.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

constexpr double kFastPauses = 0.02;
constexpr int kConnectTimeoutMs = 10000;
constexpr int kPourTimeoutMs = 30000;  // the demo's portion runs in and calms within seconds

struct DemoCase {
  SimFamily demo;
  SensorFamily connected;
  SimFamily usersOwn;  // a sensor on the user's own extra port, of another family
};
void PrintTo(const DemoCase& c, std::ostream* os) { *os << "demo " << simFamilyName(c.demo); }

class DemoTest : public ::testing::TestWithParam<DemoCase> {
 protected:
  void SetUp() override { ensureApplication(); }
};

TEST_P(DemoTest, ConnectsTheSimulatedSensorBeforeTheUsersPorts) {
  const DemoCase c = GetParam();
  const auto usersSensor = startSimulator(c.usersOwn);
  DemoSensor demo(c.demo);
  Settings users;
  users.extraPorts = {usersSensor->portPath()};
  users.scanSystemPorts = false;
  Monitor monitor(withDemoPort(users, demo.port()), kFastPauses);
  MainWindow& w = monitor.window();
  startDemo(monitor, demo);
  w.show();

  ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.state().connected.load(); }, kConnectTimeoutMs));
  EXPECT_EQ(monitor.state().family.load(), c.connected);
  EXPECT_EQ(w.label(Label::port)->text().toStdString(), demo.port());
  EXPECT_EQ(w.bannerLabel()->text(), QStringLiteral("Подключен"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Orvanta Monitor 6.1 — демо"));
  EXPECT_FALSE(demo.simulator().framesReceived().empty());
  EXPECT_TRUE(usersSensor->framesReceived().empty()) << "the search reached the user's port first";

  w.close();
  monitor.shutdown();
}

// "Демо" → "Налить порцию": the level the window shows climbs by the portion and holds there.
TEST(DemoMenu, PourRaisesTheLevelTheWindowShows) {
  ensureApplication();
  DemoSensor demo(SimFamily::Addressed);
  Settings users;
  users.scanSystemPorts = false;
  Monitor monitor(withDemoPort(users, demo.port()), kFastPauses);
  MainWindow& w = monitor.window();
  startDemo(monitor, demo);
  w.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.state().connected.load(); }, kConnectTimeoutMs));

  // Before "Справка", which stays last.
  const QList<QAction*> menus = w.menuBar()->actions();
  ASSERT_GE(menus.size(), 2);
  ASSERT_NE(menus[menus.size() - 2]->menu(), nullptr);
  EXPECT_EQ(menus[menus.size() - 2]->menu()->objectName(), QStringLiteral("menuDemo"));
  EXPECT_EQ(menus[menus.size() - 2]->menu()->title(), QStringLiteral("&Демо"));

  auto* pour = w.findChild<QAction*>(QStringLiteral("actionDemoPour"));
  ASSERT_NE(pour, nullptr);
  EXPECT_EQ(pour->text(), QStringLiteral("Налить порцию"));
  const std::uint16_t before = demo.simulator().level();
  pour->trigger();
  EXPECT_TRUE(demo.simulator().pouring());

  const QString after = QString::number(CounterMotion::levelForCounter(
      static_cast<std::uint32_t>(CounterMotion::counterForLevel(before) + demoPortion().portion)));
  EXPECT_GT(after.toInt(), before);
  // The waves pass the end level too: only the level shown once the surface is calm counts.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !demo.simulator().pouring() && w.label(Label::level)->text() == after; }, kPourTimeoutMs))
      << "the window shows level " << w.label(Label::level)->text().toStdString();

  w.close();
  monitor.shutdown();
}

INSTANTIATE_TEST_SUITE_P(Families, DemoTest,
                         ::testing::Values(DemoCase{SimFamily::Addressed, SensorFamily::Addressed, SimFamily::Digital},
                                           DemoCase{SimFamily::Digital, SensorFamily::Digital, SimFamily::Analog},
                                           DemoCase{SimFamily::Analog, SensorFamily::Analog, SimFamily::Digital}),
                         [](const auto& testParam) { return std::string(simFamilyName(testParam.param.demo)); });

}  // namespace
}  // namespace orv::test
