// The demo wiring: a simulated sensor inside the program whose port the search tries before the
// user's own ports, a search started without a press, and a window that says it is a demo.

#include <gtest/gtest.h>

#include <QLabel>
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
  startDemo(monitor);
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

INSTANTIATE_TEST_SUITE_P(Families, DemoTest,
                         ::testing::Values(DemoCase{SimFamily::Addressed, SensorFamily::Addressed, SimFamily::Digital},
                                           DemoCase{SimFamily::Digital, SensorFamily::Digital, SimFamily::Analog},
                                           DemoCase{SimFamily::Analog, SensorFamily::Analog, SimFamily::Digital}),
                         [](const auto& testParam) { return std::string(simFamilyName(testParam.param.demo)); });

}  // namespace
}  // namespace orv::test
