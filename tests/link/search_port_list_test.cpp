// The service tab's port operations: refreshing the list and fixing a port for later searches.

#include <gtest/gtest.h>

#include "link/search.h"
#include "poll_harness.h"

namespace orv {
namespace {

// The fixture first attaches the simulator's port, so refreshPortList must close it before
// probing; the missing device path cannot open and is dropped, leaving the simulator's port as the
// only list entry and the selected restorePort text.
TEST(ServicePorts, RefreshClosesThePortAndListsWhatOpens) {
  SensorSimulator sensor(simOptions(SimFamily::Digital));
  LinkHarness h;
  h.usePorts({sensor.portPath(), "/dev/orvanta-no-such-port"});
  h.attach(sensor, SensorFamily::Digital);

  const auto ports = refreshPortList(h.link);

  EXPECT_FALSE(h.port.isOpen());
  EXPECT_EQ(ports, std::vector{sensor.portPath()}) << "our own port is listed once it is closed";
  const QString path = QString::fromStdString(sensor.portPath());
  EXPECT_EQ(h.ui.entries(Field::restorePort), QStringList{path});
  EXPECT_EQ(h.ui.text(Field::restorePort), path);
}

// With no ports to try, the returned list, the restorePort entries and its selected text all hold
// just kNoPortEntry.
TEST(ServicePorts, NoOpenablePortGivesTheSinglePlaceholder) {
  LinkHarness h;
  h.usePorts({});
  EXPECT_EQ(refreshPortList(h.link), std::vector<std::string>{kNoPortEntry});
  EXPECT_EQ(h.ui.entries(Field::restorePort), QStringList{kNoPortEntry});
  EXPECT_EQ(h.ui.text(Field::restorePort), kNoPortEntry);
}

// Runs once with a port name and once with empty text; fixSearchPort copies the restorePort text
// unchanged into both the port label and the fixedPort field, and an empty value is copied the
// same way.
TEST(ServicePorts, ChangeComFixesTheChosenPortOrPutsBackTheFullScan) {
  RecordingDisplay ui;
  for (const QString& port : {QString("ttyUSB1"), QString()}) {
    ui.setText(Field::restorePort, port);
    fixSearchPort(ui);
    EXPECT_EQ(ui.label(Label::port), port);
    EXPECT_EQ(ui.text(Field::fixedPort), port);
  }
}

}  // namespace
}  // namespace orv
