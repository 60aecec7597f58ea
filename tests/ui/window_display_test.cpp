// The window's Display: calls from a worker thread carried out on the UI thread in order, and the
// end of the window while a worker waits for it.

#include <QLabel>
#include <QTest>
#include <QThread>
#include <QTranslator>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "app/window_display.h"
#include "link/search_report.h"
#include "ui/form_model.h"
#include "ui/settings_page.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kDeadline = 5s;              // far beyond any hand-over
constexpr auto kLetWorkerQueue = 100ms;     // the worker posts its call and waits meanwhile

// The display is built on the freshly shown window and destroyed before that window, so the
// display never outlives the window it was given.
class DisplayHandOver : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    display_ = std::make_unique<WindowDisplay>(window());
  }
  void TearDown() override {
    display_.reset();
    WindowTest::TearDown();
  }
  std::unique_ptr<WindowDisplay> display_;
};

// On the UI thread each call takes effect immediately: the check right after it already sees the
// change, with no events processed in between.
TEST_F(DisplayHandOver, CallsOnTheUiThreadActAtOnce) {
  display_->showBanner(Banner::Connected);
  EXPECT_EQ(window().bannerLabel()->text(), "Подключен");
  display_->setNumber(Field::range, 1);
  EXPECT_EQ(display_->number(Field::range), 1);
  display_->setLevelBar(150.5);
  EXPECT_EQ(window().levelBarPercent(), 150.5);
}

TEST_F(DisplayHandOver, WorkerCallsArriveInOrderAndReadsSeeEarlierWrites) {
  constexpr int kCalls = 100;
  std::vector<std::pair<QString, QString>> seen;  // UI thread only: label and value at each change
  // Only fullValue changes are recorded, each with the counter label as it is at that moment. So
  // seen[i] holding i twice proves setLabel(i) ran before setText(i) and after setText(i-1).
  QObject::connect(&window().form(), &FormModel::changed, [&](Field f) {
    if (f == Field::fullValue) seen.emplace_back(window().label(Label::counter)->text(), window().form().text(f));
  });

  std::atomic<bool> finished{false};
  int lastRead = -1;
  std::thread worker([&] {
    for (int i = 0; i < kCalls; ++i) {
      display_->setLabel(Label::counter, QString::number(i));
      display_->setText(Field::fullValue, QString::number(i));
    }
    lastRead = display_->number(Field::fullValue);
    finished = true;
  });
  // The worker's calls are carried out by the events this wait processes on the UI thread. Joining
  // first would leave them unprocessed.
  const bool done = QTest::qWaitFor([&] { return finished.load(); }, 10000);
  worker.join();
  // The assertion comes after join, so a failure never destroys a joinable std::thread.
  ASSERT_TRUE(done);

  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kCalls));
  for (int i = 0; i < kCalls; ++i) {
    EXPECT_EQ(seen[i].first, QString::number(i));
    EXPECT_EQ(seen[i].second, QString::number(i));
  }
  // Reading back 99 shows that the worker's read comes after all of its writes.
  EXPECT_EQ(lastRead, kCalls - 1);
  EXPECT_EQ(window().label(Label::counter)->text(), QString::number(kCalls - 1));
}

// The worker is blocked in a call that the UI thread has not run yet when the window closes.
TEST_F(DisplayHandOver, ClosingReleasesAWaitingWorker) {
  // The flag tells the test that the worker has started. The sleep lets it post its call while the
  // UI thread runs no events.
  std::atomic<bool> calling{false};
  auto outcome = std::async(std::launch::async, [&] {
    calling = true;
    try {
      display_->setLabel(Label::temperature, "21");
      return false;
    } catch (const DisplayGone&) {
      return true;
    }
  });
  while (!calling) std::this_thread::yield();
  std::this_thread::sleep_for(kLetWorkerQueue);  // no events run meanwhile: the call stays queued

  window().close();
  // The deadline turns a worker that is never released into a failure instead of a hang. The
  // result is true only when DisplayGone was thrown.
  ASSERT_EQ(outcome.wait_for(kDeadline), std::future_status::ready) << "worker still waiting";
  EXPECT_TRUE(outcome.get());
  // The queued call is dropped, not run against a closed window.
  QCoreApplication::processEvents();
  // The label still holds a single space, not "21".
  EXPECT_EQ(window().label(Label::temperature)->text(), " ");
}

// Once the window is closed, calls from the UI thread and from a worker both throw, and nothing
// reaches the window.
TEST_F(DisplayHandOver, AfterCloseEveryCallThrowsAtOnce) {
  window().close();
  EXPECT_THROW(display_->showBanner(Banner::Connected), DisplayGone);
  EXPECT_THROW(display_->text(Field::address), DisplayGone);
  auto fromWorker = std::async(std::launch::async, [&] {
    try {
      display_->setNumber(Field::range, 1);
    } catch (const DisplayGone&) {
      return true;
    }
    return false;
  });
  ASSERT_EQ(fromWorker.wait_for(kDeadline), std::future_status::ready);
  EXPECT_TRUE(fromWorker.get());
  EXPECT_NE(window().bannerLabel()->text(), "Подключен");
}

// Destroying the window without closing it also releases the worker, and no call touches it.
TEST_F(DisplayHandOver, DestroyedWindowReleasesAWaitingWorker) {
  std::atomic<bool> calling{false};
  auto outcome = std::async(std::launch::async, [&] {
    calling = true;
    try {
      display_->applyFamilyLayout(SensorFamily::Analog);
      return false;
    } catch (const DisplayGone&) {
      return true;
    }
  });
  while (!calling) std::this_thread::yield();
  std::this_thread::sleep_for(kLetWorkerQueue);
  // The window is destroyed directly, without close, while display_ still exists. TearDown later
  // resets display_ and finds window_ already empty.
  window_.reset();
  ASSERT_EQ(outcome.wait_for(kDeadline), std::future_status::ready);
  EXPECT_TRUE(outcome.get());
  // Leftover posted events are run here, so any queued call that touched the destroyed window
  // would do so now.
  QCoreApplication::processEvents();
}

// Counts the calls posted to the UI thread: one per hand-over.
class HandOverCounter : public QObject {
 public:
  int handOvers = 0;

 protected:
  // QEvent::MetaCall is the event Qt uses to deliver queued invocations. Deferring to the base
  // filter lets every event pass on unchanged.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MetaCall) ++handOvers;
    return QObject::eventFilter(watched, event);
  }
};

TEST_F(DisplayHandOver, ReadFormFromAWorkerIsOneHandOver) {
  window().form().setText(Field::address, "12");
  window().form().setText(Field::filterLevel, "Средняя");
  window().form().setNumber(Field::thermalCompensation, 1);
  window().form().setNumber(Field::lineSpeed, 9600);
  // Pending events from the setup are flushed before counting starts, so only the worker's
  // hand-over is counted.
  QCoreApplication::processEvents();

  HandOverCounter counter;
  QCoreApplication::instance()->installEventFilter(&counter);
  std::atomic<bool> finished{false};
  std::optional<FormValues> values;
  std::thread worker([&] {
    values = display_->readForm({Field::address, Field::filterLevel, Field::thermalCompensation, Field::lineSpeed});
    finished = true;
  });
  const bool done = QTest::qWaitFor([&] { return finished.load(); }, 10000);
  worker.join();
  QCoreApplication::instance()->removeEventFilter(&counter);
  ASSERT_TRUE(done);

  // A single hand-over means all four fields are read in one trip to the UI thread.
  EXPECT_EQ(counter.handOvers, 1);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->text(Field::address), "12");
  EXPECT_EQ(values->text(Field::filterLevel), "Средняя");
  EXPECT_EQ(values->number(Field::thermalCompensation), 1);
  EXPECT_EQ(values->number(Field::lineSpeed), 9600);
}

TEST_F(DisplayHandOver, ShownControlAndEntriesFromAWorker) {
  window().applyFamilyLayout(SensorFamily::Analog);
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    display_->setShown(Control::pullUpCheck, true);
    display_->setEntries(Field::restorePort, {"COM4", "COM9"});
    finished = true;
  });
  const bool done = QTest::qWaitFor([&] { return finished.load(); }, 10000);
  worker.join();
  ASSERT_TRUE(done);
  EXPECT_TRUE(shownOnPage(child(window().settingsPage(), "RezPodtCheckbutton")));
  // After setEntries the field holds the first of the new entries.
  EXPECT_EQ(window().form().text(Field::restorePort), "COM4");
}

// Marks every text it translates, so that a test sees which texts went through translation.
class MarkingTranslator : public QTranslator {
 public:
  // Context and disambiguation are ignored. Every source text comes back prefixed by "EN ", so
  // anything that went through translation is visibly marked.
  QString translate(const char*, const char* source, const char*, int) const override {
    return QStringLiteral("EN ") + QString::fromUtf8(source);
  }
  // Reports content, which a QTranslator with nothing loaded does not.
  bool isEmpty() const override { return false; }
};

TEST_F(DisplayHandOver, BannerAndTooltipSpeakTheLanguageWhileTheExchangeLogKeepsTheSource) {
  QStringList logged;
  // Only the third callback is set, and it keeps the last lines it receives.
  display_->setLiveWatch({{}, {}, [&logged](const QStringList& lines) { logged = lines; }, {}});
  const std::vector<PortTrial> trials{{"ttyS9", PortOutcome::Silent}};
  const QString russianLine = QStringLiteral("ttyS9: открыт, ответа нет");

  MarkingTranslator english;
  ASSERT_TRUE(QCoreApplication::installTranslator(&english));
  display_->showBanner(Banner::Connected);
  display_->searchOutcomes(trials);
  display_->searchReport(trialLines(trials, Wording::Source));
  EXPECT_EQ(window().bannerLabel()->text(), "EN Подключен");
  // The "EN " sits after the port name, which shows that only the fixed wording went through
  // translation and the port name was inserted outside it.
  EXPECT_EQ(window().bannerLabel()->toolTip(), "ttyS9EN : открыт, ответа нет");
  // The logged line is in the source wording even while the translator is installed.
  EXPECT_EQ(logged, QStringList{russianLine});

  // Back in Russian, the last banner and report are said again, not left in the old language.
  QCoreApplication::removeTranslator(&english);
  // retranslate repeats the last banner and search report in the current language.
  display_->retranslate();
  EXPECT_EQ(window().bannerLabel()->text(), "Подключен");
  EXPECT_EQ(window().bannerLabel()->toolTip(), russianLine);
}

TEST_F(DisplayHandOver, RefusalReasonFollowsTheLanguageWhileTheExchangeLogKeepsTheSource) {
  QStringList logged;
  display_->setLiveWatch({{}, {}, [&logged](const QStringList& lines) { logged = lines; }, {}});
  const QString russianReason = QStringLiteral("адрес 7 уже занят на линии");

  MarkingTranslator english;
  ASSERT_TRUE(QCoreApplication::installTranslator(&english));
  // The pattern is translated first and the argument filled in afterwards, giving the marked
  // pattern with 7 in place of %1.
  display_->explainBanner({tx("Settings", "адрес %1 уже занят на линии"), {QStringLiteral("7")}});
  EXPECT_EQ(window().bannerLabel()->toolTip(), QStringLiteral("EN ") + russianReason);
  EXPECT_EQ(logged, QStringList{russianReason});

  QCoreApplication::removeTranslator(&english);
  display_->retranslate();
  EXPECT_EQ(window().bannerLabel()->toolTip(), russianReason);
}

}  // namespace
}  // namespace orv::test
