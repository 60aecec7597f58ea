// The exchange log window fed by a simulated sensor through the real port, and its controls.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/monitor.h"
#include "ui/settings_page.h"
#include "support/sim_fixture.h"
#include "ui/exchange_log_window.h"
#include "support/small_disk.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

// kFastPauses is passed as every Monitor's second argument. kWaitMs bounds each qWaitFor wait in
// milliseconds.
constexpr double kFastPauses = 0.02;
constexpr int kWaitMs = 10000;

// This is false for an empty list.
bool anyLine(const QStringList& lines, const QString& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(part); });
}

class ExchangeLogTest : public ::testing::Test {
 protected:
  // The simulator's port is the only one given and the system scan is off, so a search can find
  // only the simulator.
  void SetUp() override {
    ensureApplication();
    sim_ = startSimulator(SimFamily::Digital);
    Settings settings;
    settings.extraPorts = {sim_->portPath()};
    settings.scanSystemPorts = false;
    monitor_ = std::make_unique<Monitor>(settings, kFastPauses);
    // Messages are collected instead of being shown, so no modal box blocks the test.
    monitor_->setMessage([this](QWidget*, const QString&, const QString& text) { messages_ << text; });
    monitor_->window().show();
  }
  void TearDown() override {
    // The monitor goes before the simulator whose port it holds.
    monitor_.reset();
    sim_.reset();
  }

  // This finds the menu action, checks its text and triggers it, then finds the log window by its
  // object name. If the action is missing, it returns nullptr for the caller's ASSERT to catch.
  ExchangeLogWindow* openLog() {
    auto* action = monitor_->window().findChild<QAction*>("actionExchangeLog");
    EXPECT_NE(action, nullptr);
    if (!action) return nullptr;
    EXPECT_EQ(action->text(), "Журнал обмена");
    action->trigger();
    return monitor_->window().findChild<ExchangeLogWindow*>("exchangeLogWindow");
  }

  // This presses the find button and waits up to kWaitMs for the shared connected flag.
  void connect() {
    QTest::mouseClick(monitor_->window().findButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor_->state().connected.load(); }, kWaitMs));
  }

  std::unique_ptr<SensorSimulator> sim_;
  std::unique_ptr<Monitor> monitor_;
  QStringList messages_;
};

TEST_F(ExchangeLogTest, ShowsTheSearchAndThePollsInWords) {
  ExchangeLogWindow* log = openLog();
  ASSERT_NE(log, nullptr);
  ASSERT_TRUE(log->isVisible());
  connect();
  // The test waits for a poll line, so the search lines before it are already in the view.
  ASSERT_TRUE(QTest::qWaitFor([&] { return anyLine(log->shownLines(), "запрос данных"); }, kWaitMs));

  const QStringList lines = log->shownLines();
  const QString port = QString::fromStdString(sim_->portPath());
  // A sent frame reads as an arrow, the port, the frame's bytes in hex and their meaning in words.
  EXPECT_TRUE(anyLine(lines, "→  " + port + "  31 FF 23 00 81  чтение страницы 0"));
  EXPECT_TRUE(anyLine(lines, "ответ: страница 0, датчик цифровой"));
  EXPECT_TRUE(anyLine(lines, "←  " + port + "  3E"));
  // Time with milliseconds at the start of each line.
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  ").match(lines.first()).hasMatch())
      << lines.first().toStdString();
}

TEST_F(ExchangeLogTest, ClosedLogListensToNothing) {
  ExchangeLogWindow* log = openLog();
  ASSERT_NE(log, nullptr);
  // The tap listens only while the log is open.
  EXPECT_TRUE(monitor_->exchangeTap()->listening());
  log->close();
  EXPECT_FALSE(monitor_->exchangeTap()->listening());

  connect();
  const std::size_t frames = sim_->framesReceived().size();
  // Two more frames reach the simulator, and processEvents delivers anything queued. The closed
  // log must still hold no line.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim_->framesReceived().size() >= frames + 2; }, kWaitMs));
  QCoreApplication::processEvents();
  EXPECT_TRUE(log->shownLines().isEmpty());
}

TEST_F(ExchangeLogTest, PauseFilterClearAndSave) {
  ExchangeLogWindow* log = openLog();
  ASSERT_NE(log, nullptr);
  connect();
  ASSERT_TRUE(QTest::qWaitFor([&] { return anyLine(log->shownLines(), "запрос данных"); }, kWaitMs));

  auto* pause = child<QPushButton>(log, "btnLogPause");
  QTest::mouseClick(pause, Qt::LeftButton);
  EXPECT_EQ(pause->text(), "Продолжить");
  const QStringList frozen = log->shownLines();
  const std::size_t frames = sim_->framesReceived().size();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim_->framesReceived().size() >= frames + 2; }, kWaitMs));
  // This gives queued lines a moment to arrive before the frozen view is compared.
  QTest::qWait(50);
  EXPECT_EQ(log->shownLines(), frozen) << "a paused view does not move";
  QTest::mouseClick(pause, Qt::LeftButton);
  // The second press resumes the view.
  EXPECT_GT(log->shownLines().size(), frozen.size()) << "lines kept during the pause come into view";

  auto* filter = child<QLineEdit>(log, "logFilterEntry");
  // The filter takes upper case and still matches the lower-case lines.
  filter->setText("ЗАПРОС ДАННЫХ");  // typed: the case does not matter
  const QStringList filtered = log->shownLines();
  ASSERT_FALSE(filtered.isEmpty());
  for (const QString& line : filtered) EXPECT_TRUE(line.contains("запрос данных")) << line.toStdString();

  QTemporaryDir dir;
  const QString path = dir.filePath("log.txt");
  // The save dialog is replaced, so the save goes to this path without a window.
  log->setSaveDialog([&](QWidget*) { return path; });
  // This third press pauses again.
  QTest::mouseClick(pause, Qt::LeftButton);  // so that the file and the view agree
  QTest::mouseClick(child<QPushButton>(log, "btnLogSave"), Qt::LeftButton);
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The filter is still set, so the file holds exactly the filtered lines shown, each ending in a
  // newline.
  EXPECT_EQ(QString::fromUtf8(saved.readAll()), log->shownLines().join('\n') + '\n');

  QTest::mouseClick(child<QPushButton>(log, "btnLogClear"), Qt::LeftButton);
  EXPECT_TRUE(log->shownLines().isEmpty());
  filter->clear();
  // Clearing drops the lines themselves, not just the view.
  EXPECT_TRUE(log->shownLines().isEmpty()) << "cleared lines do not come back with the filter";
}

TEST_F(ExchangeLogTest, ScreenshotOfTheLog) {
  ExchangeLogWindow* log = openLog();
  ASSERT_NE(log, nullptr);
  connect();
  // The test waits for at least 12 lines, so the picture shows a search and some polls.
  ASSERT_TRUE(QTest::qWaitFor([&] { return log->shownLines().size() >= 12; }, kWaitMs));
  // The folder comes from ORVANTA_SCREENSHOTS, or build/screenshots when that is unset.
  const QString folder = qEnvironmentVariable("ORVANTA_SCREENSHOTS", QStringLiteral("build/screenshots"));
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(log->grab().save(QDir(folder).filePath("exchange_log.png")));
}

// The access password is marked secret where it is sent: the log never shows its bytes, also
// for passwords that look like request frames ("10000236", "1234567w").
class ExchangeLogSecret : public ::testing::TestWithParam<const char*> {};

TEST_P(ExchangeLogSecret, AccessPasswordBytesNeverShown) {
  ensureApplication();
  const std::string password = GetParam();
  // The simulator and the settings get the same password, so access is granted.
  auto sim = startSimulator(SimFamily::Digital);
  sim->setPassword(password);
  Settings settings;
  settings.extraPorts = {sim->portPath()};
  settings.scanSystemPorts = false;
  settings.accessPassword = password;
  Monitor m(settings, kFastPauses);
  m.setMessage([](QWidget*, const QString&, const QString&) {});
  m.window().show();
  m.window().findChild<QAction*>("actionExchangeLog")->trigger();
  auto* log = m.window().findChild<ExchangeLogWindow*>("exchangeLogWindow");
  ASSERT_NE(log, nullptr);
  QTest::mouseClick(m.window().findButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.state().connected.load(); }, kWaitMs));
  // The test waits for the form to be filled before writing settings.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.state().formFilled.load(); }, kWaitMs));

  // The settings tab is not the one shown: the button is pressed as a screen reader would.
  m.window().settingsPage()->writeSettingsButton()->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return anyLine(log->shownLines(), "доступ разрешён"); }, kWaitMs))
      << log->shownLines().join('\n').toStdString();
  ASSERT_TRUE(sim->accessGranted());

  // The password's bytes are turned into spaced upper-case hex; for example, "12345678" gives "31
  // 32 33 34 35 36 37 38".
  const QString bytes = QString::fromLatin1(QByteArray::fromStdString(password).toHex(' ').toUpper());
  const QString port = QString::fromStdString(sim->portPath());
  const QStringList lines = log->shownLines();
  // The eight bytes appear masked as "**".
  EXPECT_TRUE(anyLine(lines, "→  " + port + "  ** ** ** ** ** ** ** **  пароль доступа"));
  for (const QString& line : lines) {
    EXPECT_FALSE(line.contains(bytes)) << line.toStdString();
    EXPECT_FALSE(line.contains(QString::fromStdString(password))) << line.toStdString();
  }
}

// Each password also serves as its instance's name suffix.
INSTANTIATE_TEST_SUITE_P(Passwords, ExchangeLogSecret, ::testing::Values("12345678", "10000236", "1234567w"),
                         [](const auto& row) { return std::string(row.param); });

// A search that found nothing says why in the banner's tooltip and in the log.
TEST(SearchReasonsInTheWindow, BannerTooltipAndLogTellEachPort) {
  ensureApplication();
  Settings settings;
  // This path is given as the only port and is taken to be absent, so the search fails on it.
  settings.extraPorts = {"/nonexistent/ttyGONE"};
  settings.scanSystemPorts = false;
  Monitor m(settings, kFastPauses);
  m.window().show();
  m.window().findChild<QAction*>("actionExchangeLog")->trigger();
  auto* log = m.window().findChild<ExchangeLogWindow*>("exchangeLogWindow");
  ASSERT_NE(log, nullptr);

  QTest::mouseClick(m.window().findButton(), Qt::LeftButton);
  // The test waits until the search has set a reason on the banner's tooltip.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m.window().bannerLabel()->toolTip().isEmpty(); }, kWaitMs));
  EXPECT_EQ(m.window().bannerLabel()->toolTip(), "/nonexistent/ttyGONE: порт исчез");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !log->shownLines().isEmpty(); }, kWaitMs));
  EXPECT_TRUE(log->shownLines().last().endsWith("поиск  /nonexistent/ttyGONE: порт исчез"))
      << log->shownLines().last().toStdString();
}

// Without the simulator: the oldest lines go first once the log is full.
TEST(ExchangeLogWindowAlone, KeepsTheNewestLines) {
  ensureApplication();
  // A log alone, with its own fresh tap and no monitor.
  ExchangeLogWindow log(std::make_shared<ExchangeTap>());
  const std::size_t total = ExchangeLogWindow::kMaxLines + 10;
  for (std::size_t i = 0; i < total; ++i) {
    ExchangeLine line;
    line.words = QStringLiteral("строка %1").arg(i);
    log.append(line);
  }
  const QStringList lines = log.shownLines();
  ASSERT_EQ(static_cast<std::size_t>(lines.size()), ExchangeLogWindow::kMaxLines);
  EXPECT_TRUE(lines.first().endsWith("строка 10"));
  EXPECT_TRUE(lines.last().endsWith(QStringLiteral("строка %1").arg(total - 1)));

  // A refill (the filter) keeps the same bound.
  child<QLineEdit>(&log, "logFilterEntry")->setText("строка 1");
  EXPECT_TRUE(log.shownLines().first().endsWith("строка 10"));
}

// A save on a full disk is told, and a log saved there before stays whole.
TEST(ExchangeLogWindowAlone, ASaveOnAFullDiskIsToldAndKeepsTheOldFile) {
  ensureApplication();
  SmallDisk disk(16);
  // The test is skipped where the small disk cannot be mounted.
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
  ExchangeLogWindow log(std::make_shared<ExchangeTap>());
  QStringList told;
  log.setMessage([&](QWidget*, const QString&, const QString& text) { told << text; });
  const QString path = disk.filePath(QStringLiteral("log.txt"));
  log.setSaveDialog([&](QWidget*) { return path; });
  for (int i = 0; i < 100; ++i) {
    ExchangeLine line;
    line.words = QStringLiteral("строка %1").arg(i);
    log.append(line);
  }
  QTest::mouseClick(child<QPushButton>(&log, "btnLogSave"), Qt::LeftButton);
  // The first save, of 100 lines, must succeed without any message.
  ASSERT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray before = saved.readAll();
  saved.close();

  // Once the disk is full, a hundred more lines make the new save larger than the old file.
  disk.fill();
  for (int i = 0; i < 100; ++i) {
    ExchangeLine line;
    line.words = QStringLiteral("ещё строка %1").arg(i);
    log.append(line);
  }
  QTest::mouseClick(child<QPushButton>(&log, "btnLogSave"), Qt::LeftButton);
  // Exactly one message mentions the full disk, and the earlier file's bytes are unchanged.
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains(QStringLiteral("диск заполнен"))) << told[0].toStdString();
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), before);
}

}  // namespace
}  // namespace orv::test
