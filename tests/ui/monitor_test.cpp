// The wired program: the real window, the link thread and a simulated sensor on a pseudo-terminal,
// driven by clicks on the real widgets.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

#include "app/monitor.h"
#include "support/sim_fixture.h"
#include "ui/form_model.h"
#include "ui/tank_controller.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

// kFastPauses is passed to every Monitor; kConnectTimeoutMs caps each wait on the link thread.
constexpr double kFastPauses = 0.02;
constexpr int kConnectTimeoutMs = 10000;

// start() wires a Monitor to one given port and hashes the restore password used later. It swaps
// the question and message dialogs for recorders: each question bumps questions_ and returns
// answer_, and each message is appended to messages_ as a title and text.
class MonitorTest : public WindowTest {
 protected:
  void SetUp() override { ensureApplication(); }

  Monitor& start(const std::string& port, std::string firmwareFile = {}) {
    Settings settings;
    settings.extraPorts = {port};
    settings.scanSystemPorts = false;
    settings.firmwareFile = std::move(firmwareFile);
    settings.restorePasswordHash = hashRestorePassword("31415926");
    monitor_ = std::make_unique<Monitor>(settings, kFastPauses);
    monitor_->setQuestion([this](QWidget*, const QString&, const QString&, SafeAnswer) {
      ++questions_;
      return answer_;
    });
    monitor_->setMessage([this](QWidget*, const QString& title, const QString& text) {
      messages_.push_back({title, text});
    });
    monitor_->window().show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&monitor_->window()));
    return *monitor_;
  }

  QString banner() const { return monitor_->window().bannerLabel()->text(); }

  // The Monitor goes before the simulator, so the link stops before the simulated port is closed.
  void TearDown() override {
    monitor_.reset();
    sim_.reset();
  }

  std::unique_ptr<SensorSimulator> sim_;
  std::unique_ptr<Monitor> monitor_;
  int questions_ = 0;
  bool answer_ = false;
  std::vector<std::pair<QString, QString>> messages_;
};

TEST_F(MonitorTest, FindDeviceConnectsAndPollsUntilTheWindowCloses) {
  sim_ = startSimulator(SimFamily::Digital);
  Monitor& m = start(sim_->portPath());
  MainWindow& w = m.window();

  // Clicks the real button, so the search runs through the same path as a user's press.
  QTest::mouseClick(w.findButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.state().connected.load(); }, kConnectTimeoutMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.label(Label::temperature)->text() == "25"; }, kConnectTimeoutMs));
  EXPECT_EQ(w.label(Label::port)->text().toStdString(), sim_->portPath());
  // The search and the polls ran on the link thread: the window kept answering meanwhile.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim_->framesReceived().size() >= 6; }, kConnectTimeoutMs));

  // With no unsaved tank rows, closing must not ask anything. The frame count must then stay still
  // through a 300 ms pause.
  w.close();
  EXPECT_EQ(questions_, 0);
  const std::size_t heard = sim_->framesReceived().size();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  QCoreApplication::processEvents();
  EXPECT_EQ(sim_->framesReceived().size(), heard) << "the link thread kept polling after the close";
}

// A point from a reading past the other point would invert the calibration: the window refuses it,
// says why in the banner's tooltip, and the sensor keeps its points.
TEST_F(MonitorTest, EmptyFromAReadingAboveFullIsRefusedWithItsReason) {
  // The calibration is 20000 empty and 30000 full, while the counter reads 50000, above full.
  // Taking "empty" from the current reading would therefore invert the points.
  sim_ = startSimulator(SimFamily::Digital);
  sim_->setCalibration(20000, 30000);
  sim_->setPage(3, sim_->page(2));
  sim_->setCounter(50000);
  Monitor& m = start(sim_->portPath());
  MainWindow& w = m.window();
  QTest::mouseClick(w.findButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.state().connected.load(); }, kConnectTimeoutMs));
  auto* full = w.findChild<QLineEdit*>("FullEntry");
  ASSERT_NE(full, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return full->text() == "30000"; }, kConnectTimeoutMs));

  auto* empty = w.findChild<QPushButton*>("btnEmptyCurrent");
  ASSERT_NE(empty, nullptr);
  empty->click();

  // The tooltip must name both the reading (50000) and the full point (30000); the sensor keeps
  // 20000/30000 and stays connected.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.bannerLabel()->toolTip().contains("50000"); }, kConnectTimeoutMs));
  EXPECT_TRUE(w.bannerLabel()->toolTip().contains("30000")) << w.bannerLabel()->toolTip().toStdString();
  EXPECT_EQ(sim_->calibration().empty, 20000u);
  EXPECT_EQ(sim_->calibration().full, 30000u);
  EXPECT_TRUE(m.state().connected.load());
}

TEST_F(MonitorTest, ClosingWithUnsavedTankRowsAsksFirst) {
  sim_ = startSimulator(SimFamily::Digital);
  Monitor& m = start(sim_->portPath());
  MainWindow& w = m.window();
  // The state is set directly, so that adding a row has a level to record. A portion of 0 litres
  // lets the row be added at once.
  m.state().family = SensorFamily::Digital;
  m.state().level = 1500;
  w.form().setText(Field::portionLitres, "0");
  QTest::mouseClick(w.tankPage()->addRowButton(), Qt::LeftButton);
  ASSERT_EQ(m.tank().rowCount(), 1);

  // With answer_ false the close is refused: the window stays visible, and the question was asked
  // once.
  answer_ = false;
  EXPECT_FALSE(w.close());
  EXPECT_EQ(questions_, 1);
  EXPECT_TRUE(w.isVisible());

  QTemporaryDir dir;
  const QString path = dir.filePath("table.txt");
  // The save dialog is replaced by one that returns a path in a temporary folder, so saving needs
  // no user.
  m.tank().setSaveDialog([&](QWidget*, const TankSaveRequest&) { return path; });
  QTest::mouseClick(w.tankPage()->saveTableButton(), Qt::LeftButton);
  ASSERT_TRUE(QFile::exists(path));

  // Once the table is saved, closing goes through without a second question.
  EXPECT_TRUE(w.close());
  EXPECT_EQ(questions_, 1) << "a saved table must not ask again";
}

TEST_F(MonitorTest, RemoteRequestAndDecodeWorkWithoutASensor) {
  // The port does not exist, so no sensor is reached; building and decoding a request need only
  // the form.
  Monitor& m = start("/nonexistent/orvanta-port");
  MainWindow& w = m.window();
  ServicePage* service = w.servicePage();
  QTest::mouseClick(service->remoteModeCheck(), Qt::LeftButton);
  pickEntry(service->optionRequestType(), QStringLiteral("Текущие настройки и сотояние"));
  QLineEdit* address = child<QLineEdit>(&w, "IPforGen");
  ASSERT_NE(address, nullptr);
  QTest::keyClicks(address, "2");
  QTest::mouseClick(service->buildRequestButton(), Qt::LeftButton);
  // The request text is built from the chosen request type and the typed address 2 alone.
  EXPECT_EQ(w.form().text(Field::requestText), "3102F090");

  // Decoding this reply must give one message of eight lines, the first naming network address 2.
  QTest::keyClicks(service->decodeEntry(), "xx3E02F01D6419722000001F43000017580000530080000002");
  QTest::mouseClick(service->decodeButton(), Qt::LeftButton);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].first, QStringLiteral("Текущие настройки"));
  EXPECT_EQ(messages_[0].second.split('\n').size(), 8);
  EXPECT_TRUE(messages_[0].second.startsWith(QStringLiteral("Сетевой адрес = 2")));
}

// The firmware file is 256 bytes. The simulator in bootloader mode refuses to sync, so the restore
// stays waiting until it is cancelled.
TEST_F(MonitorTest, SecondRestorePressGivesUpWaitingForTheBootloader) {
  QTemporaryDir dir;
  const QString firmware = dir.filePath("sensor.bin");
  {
    QFile file(firmware);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(256, '\x5A'));
  }
  SimulatorOptions options = simOptions(SimFamily::Bootloader);
  sim_ = startSimulator(options);
  sim_->setRefuseSync(true);
  Monitor& m = start(sim_->portPath(), firmware.toStdString());
  MainWindow& w = m.window();
  ServicePage* service = w.servicePage();

  // Refreshing the ports fills the restore port field with the simulator's port, so the restore
  // has somewhere to go.
  QTest::mouseClick(service->refreshPortsButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return w.form().text(Field::restorePort).toStdString() == sim_->portPath(); }, kConnectTimeoutMs));
  QTest::keyClicks(service->passwordEntry(), "31415926");
  QTest::mouseClick(service->restoreButton(), Qt::LeftButton);
  EXPECT_EQ(banner(), QStringLiteral("Переподключите\nустройство"));
  EXPECT_EQ(service->restoreButton()->text(), QStringLiteral("Отменить"));
  // Two received frames show that the restore is already trying to synchronise.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim_->framesReceived().size() >= 2; }, kConnectTimeoutMs));

  // The second press cancels the wait: the link becomes idle, the button gets its caption back and
  // the banner returns to no connection.
  QTest::mouseClick(service->restoreButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m.link().busy(); }, kConnectTimeoutMs));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return service->restoreButton()->text() == QStringLiteral("Восстановить ПО"); }, 2000));
  EXPECT_EQ(banner(), QStringLiteral("нет подключения"));
  // Only 0x7F bytes may have gone out, so no firmware data was sent while sync was refused.
  for (const Bytes& frame : sim_->framesReceived())
    for (std::uint8_t byte : frame) EXPECT_EQ(byte, 0x7F) << "only synchronisation bytes may go out";
}

}  // namespace
}  // namespace orv::test
