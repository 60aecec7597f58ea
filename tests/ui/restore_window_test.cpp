// The firmware restore as the technician meets it in the real window: the caption of the restore
// button through the phases, and closing the window while a restore runs, the question boxes
// answered by the test through their buttons.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "app/monitor.h"
#include "protocol/bootloader.h"
#include "support/sim_fixture.h"
#include "ui/form_model.h"
#include "ui/tank_controller.h"
#include "ui/tank_page.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

using namespace std::chrono_literals;

constexpr double kFastPauses = 0.02;
constexpr int kWaitMs = 20000;
constexpr auto kBoxLookPeriod = 5ms;
constexpr auto kSettle = 300ms;
constexpr int kProgramLength = 256;
constexpr std::uint8_t kProgramByte = 0x5A;

const QString kRestoreCaption = QStringLiteral("Восстановить ПО");
const QString kCancelCaption = QStringLiteral("Отменить");
const QString kRestoreQuestion = QStringLiteral(
    "Идёт восстановление ПО датчика. Если закрыть программу сейчас, датчик останется без программы. Закрыть?");
const QString kTankQuestion =
    QStringLiteral("Таблица тарирования не сохранена и будет потеряна.\nЗакрыть программу?");
const QString kYes = QStringLiteral("Да");
const QString kNo = QStringLiteral("Нет");

// Answers every modal message box that opens, in turn, by clicking the button with the given
// caption ("Нет" once the list is used up), and keeps what each box asked.
class BoxAnswers {
 public:
  explicit BoxAnswers(std::vector<QString> answers) : answers_(std::move(answers)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start(kBoxLookPeriod);
  }

  const std::vector<QString>& asked() const { return asked_; }

 private:
  void look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    asked_.push_back(box->text());
    const QString answer = asked_.size() <= answers_.size() ? answers_[asked_.size() - 1] : kNo;
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == answer) {
        button->click();
        return;
      }
    }
    ADD_FAILURE() << "the box has no button " << answer.toStdString();
    box->reject();
  }

  std::vector<QString> answers_;
  std::vector<QString> asked_;
  QTimer timer_;
};

// The link thread goes on after a test body ends; a slot that records into the body must not.
struct ScopedConnection {
  QMetaObject::Connection connection;
  ~ScopedConnection() { QObject::disconnect(connection); }
};

class RestoreWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    ASSERT_TRUE(dir_.isValid());
    QFile file(dir_.filePath(QStringLiteral("sensor.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(kProgramLength, static_cast<char>(kProgramByte)));
    file.close();

    sim_ = startSimulator(SimFamily::Bootloader);
    Settings settings;
    settings.extraPorts = {sim_->portPath()};
    settings.scanSystemPorts = false;
    settings.firmwareFile = file.fileName().toStdString();
    settings.restorePasswordHash = hashRestorePassword("31415926");
    monitor_ = std::make_unique<Monitor>(settings, kFastPauses);
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  }

  void TearDown() override {
    monitor_.reset();
    sim_.reset();
  }

  MainWindow& window() { return monitor_->window(); }
  QPushButton* restoreButton() { return window().servicePage()->restoreButton(); }
  QString caption() { return restoreButton()->text(); }
  QString banner() { return window().bannerLabel()->text(); }

  // "Обновить", the password, "Восстановить ПО", as the technician does it.
  void startRestore() {
    ServicePage* service = window().servicePage();
    QTest::mouseClick(service->refreshPortsButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window().form().text(Field::restorePort).toStdString() == sim_->portPath(); }, kWaitMs));
    QTest::keyClicks(service->passwordEntry(), "31415926");
    QTest::mouseClick(restoreButton(), Qt::LeftButton);
    ASSERT_EQ(banner(), QStringLiteral("Переподключите\nустройство"));
  }

  // Closes the window from the event loop once the level bar has reached `value`. The close is
  // queued while the link thread waits for that bar update, so it comes before the next record's.
  void closeWhenBarReaches(int value) {
    QObject::connect(window().levelBar(), &QProgressBar::valueChanged, &window(), [this, value](int now) {
      if (now != value || closeQueued_) return;
      closeQueued_ = true;
      QMetaObject::invokeMethod(&window(), [this] { window().close(); }, Qt::QueuedConnection);
    });
  }

  // Nothing more reaches the sensor: the link thread has stopped using the line.
  bool lineStaysQuiet() const {
    std::this_thread::sleep_for(kSettle);
    const std::size_t heard = sim_->framesReceived().size();
    std::this_thread::sleep_for(kSettle);
    return sim_->framesReceived().size() == heard;
  }

  void addUnsavedTankRow() {
    monitor_->state().family = SensorFamily::Digital;
    monitor_->state().level = 1500;
    window().form().setText(Field::portionLitres, "0");
    QTest::mouseClick(window().tankPage()->addRowButton(), Qt::LeftButton);
    ASSERT_TRUE(monitor_->tank().hasUnsavedRows());
  }

  bool programWritten() const {
    return sim_->applicationStarted() &&
           sim_->flashBytes(kProgramStart, kProgramLength) == Bytes(kProgramLength, kProgramByte);
  }

  // Every frame the sensor heard after its first synchronisation byte.
  std::vector<Bytes> heardAfterSync() const {
    const auto frames = sim_->framesReceived();
    const auto sync = std::find(frames.begin(), frames.end(), Bytes{kSync});
    return sync == frames.end() ? std::vector<Bytes>{} : std::vector<Bytes>(sync + 1, frames.end());
  }

  QTemporaryDir dir_;
  std::unique_ptr<SensorSimulator> sim_;
  std::unique_ptr<Monitor> monitor_;
  bool closeQueued_ = false;
};

// "Отменить" only while a press still gives up the wait; from the first record on the button reads
// as usual, through the transfer, the status read and the search.
TEST_F(RestoreWindow, CancelCaptionOnlyWhileWaitingForTheBootloader) {
  sim_->setRefuseSync(true);
  std::vector<std::pair<int, QString>> captionAtBar;
  const ScopedConnection watch{QObject::connect(window().levelBar(), &QProgressBar::valueChanged, &window(),
                                                [&](int value) { captionAtBar.emplace_back(value, caption()); })};

  startRestore();
  EXPECT_EQ(caption(), kCancelCaption);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim_->framesReceived().size() >= 3; }, kWaitMs));
  EXPECT_EQ(caption(), kCancelCaption) << "still waiting for the bootloader";

  sim_->setRefuseSync(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return banner() == QStringLiteral("Подключен"); }, kWaitMs))
      << banner().toStdString();
  EXPECT_TRUE(programWritten());
  EXPECT_EQ(caption(), kRestoreCaption);

  ASSERT_FALSE(captionAtBar.empty());
  EXPECT_EQ(captionAtBar.front().first, 1) << "the first record moves the bar to 100/141";
  for (const auto& [value, shown] : captionAtBar)
    EXPECT_EQ(shown, kRestoreCaption) << "at level bar " << value;
}

struct CloseCase {
  const char* name;
  bool unsavedTankRow;
  std::vector<QString> answers;
  std::vector<QString> questions;
  bool closes;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseDuringTransfer : public RestoreWindow, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseDuringTransfer, AsksFirst) {
  const CloseCase& c = GetParam();
  if (c.unsavedTankRow) addUnsavedTankRow();
  // A late record goes unanswered: the transfer lasts a second longer than the question needs.
  if (c.closes) sim_->ignoreBootRecord(120);
  closeWhenBarReaches(10);
  BoxAnswers boxes(c.answers);

  startRestore();
  if (c.closes) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window().isVisible(); }, kWaitMs));
    EXPECT_EQ(boxes.asked(), c.questions);
    // Stopped after the record in flight: the sensor heard the head of the image and no more; the
    // status read and the search never began.
    EXPECT_TRUE(lineStaysQuiet());
    const auto heard = heardAfterSync();
    EXPECT_FALSE(sim_->applicationStarted());
    ASSERT_LT(heard.size(), kRecordCount);
    ImageError error = ImageError::None;
    const FirmwareImage image = FirmwareImage::build(Bytes(kProgramLength, kProgramByte), error);
    EXPECT_EQ(heard, std::vector<Bytes>(image.records().begin(), image.records().begin() + heard.size()));
    return;
  }

  // Kept open: the transfer runs on to its end and the sensor is connected again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return banner() == QStringLiteral("Подключен"); }, kWaitMs))
      << banner().toStdString();
  EXPECT_EQ(boxes.asked(), c.questions);
  EXPECT_TRUE(window().isVisible());
  EXPECT_TRUE(programWritten());
}

INSTANTIATE_TEST_SUITE_P(
    RestoreWindow, CloseDuringTransfer,
    ::testing::Values(
        CloseCase{"Yes", false, {kYes}, {kRestoreQuestion}, true},
        CloseCase{"No", false, {kNo}, {kRestoreQuestion}, false},
        CloseCase{"YesToBothQuestions", true, {kYes, kYes}, {kRestoreQuestion, kTankQuestion}, true},
        CloseCase{"YesButKeepTheTankRows", true, {kYes, kNo}, {kRestoreQuestion, kTankQuestion}, false},
        CloseCase{"NoAsksNoMore", true, {kNo}, {kRestoreQuestion}, false}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// A stop signal mid-transfer has nobody to ask: the transfer runs to its end, then the window
// closes, and the unsaved rows stay in the recovery file for the next start.
TEST_F(RestoreWindow, StopSignalLetsTheTransferFinishAndKeepsTheRows) {
  addUnsavedTankRow();
  BoxAnswers boxes({});
  const ScopedConnection stop{QObject::connect(window().levelBar(), &QProgressBar::valueChanged, &window(),
                                               [this](int now) {
                                                 if (now != 10 || closeQueued_) return;
                                                 closeQueued_ = true;
                                                 QMetaObject::invokeMethod(
                                                     &window(), [this] { monitor_->closeWithoutAsking(); },
                                                     Qt::QueuedConnection);
                                               })};
  startRestore();
  ASSERT_TRUE(QTest::qWaitFor([&] { return closeQueued_ && !window().isVisible(); }, kWaitMs));
  EXPECT_TRUE(boxes.asked().empty());
  EXPECT_EQ(sim_->flashBytes(kProgramStart, kProgramLength), Bytes(kProgramLength, kProgramByte))
      << "the stop cut the transfer";
  ASSERT_NE(monitor_->tank().recovery(), nullptr);
  EXPECT_TRUE(QFile::exists(monitor_->tank().recovery()->path()));
  monitor_->tank().discardRecovery();  // not offered to the tests that follow
}

// Waiting for the bootloader nothing is lost yet: the window closes without a question.
TEST_F(RestoreWindow, ClosingWhileWaitingForTheBootloaderAsksNothing) {
  sim_->setSilent(true);
  BoxAnswers boxes({});
  startRestore();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim_->framesReceived().size() >= 2; }, kWaitMs));

  EXPECT_TRUE(window().close());
  EXPECT_TRUE(boxes.asked().empty());
  EXPECT_FALSE(monitor_->link().busy());
  EXPECT_TRUE(lineStaysQuiet()) << "the wait went on after the close";
}

// After the transfer, with the sensor connected again, the close has nothing to ask.
TEST_F(RestoreWindow, ClosingAfterTheRestoreAsksNothing) {
  BoxAnswers boxes({});
  startRestore();
  ASSERT_TRUE(QTest::qWaitFor([&] { return banner() == QStringLiteral("Подключен"); }, kWaitMs))
      << banner().toStdString();
  EXPECT_TRUE(window().close());
  EXPECT_TRUE(boxes.asked().empty());
}

}  // namespace
}  // namespace orv::test
