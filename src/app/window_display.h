#pragma once
// The Display of the real window. A call from the UI thread acts at once; a call from another
// thread is carried out on the UI thread while the caller waits, so calls apply in the order made
// and a read sees every earlier write. Once markGone() has run (the window is closing), every call
// and every waiting caller throws DisplayGone at once.
//
// The wait is a condition variable, not a blocking queued connection: the UI thread never waits for
// a worker, so closing the window cannot deadlock with a worker that waits for the UI thread.

#include <QObject>
#include <QPointer>
#include <QThread>

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

#include "link/display.h"

namespace orv {

class MainWindow;

class WindowDisplay : public Display {
 public:
  // Construct on the UI thread. Closing or destroying the window marks the display gone. The
  // display must outlive every thread that calls it (the link thread is joined first).
  explicit WindowDisplay(MainWindow& window);
  ~WindowDisplay() override;
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // Any thread. Makes every later call, and every call still waiting, throw DisplayGone.
  void markGone();
  bool gone() const;

  // Told, on the UI thread, each level text and banner state the window shows (the level chart).
  // Set on the UI thread before the link thread may call.
  struct LiveWatch {
    std::function<void(const QString& level)> level;
    std::function<void(Banner state)> banner;
    std::function<void(const QStringList& lines)> searchReport;
    std::function<void(const LineSensor& sensor)> lineSensor;  // the line window's table
  };
  void setLiveWatch(LiveWatch watch) { watch_ = std::move(watch); }

  // UI thread. Says the banner's text again in the interface's language now (after a switch).
  void retranslate();

  void showBanner(Banner state) override;
  void setFindLook(FindLook look) override;
  void setLabel(Label label, const QString& text) override;
  void setLevelBar(double value) override;
  QString text(Field field) override;
  void setText(Field field, const QString& text) override;
  int number(Field field) override;
  void setNumber(Field field, int value) override;
  FormValues readForm(const std::vector<Field>& fields) override;
  void setShown(Control control, bool shown) override;
  void setEntries(Field field, const QStringList& entries) override;
  void applyFamilyLayout(SensorFamily family) override;
  // The banner's tooltip tells why the search found nothing.
  void searchOutcomes(const std::vector<PortTrial>& trials) override;
  void searchReport(const QStringList& lines) override;
  void explainBanner(const WordedText& reason) override;
  void setEntryTips(Field field, const QStringList& tips) override;
  void showLineSensor(const LineSensor& sensor) override;

 private:
  // Shared with calls still in the UI thread's queue, which may outlive this object.
  struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool gone = false;  // guarded by mutex; never goes back to false
  };

  // Runs `action` on the UI thread and returns its result.
  template <class Action>
  auto onUiThread(Action action) -> std::invoke_result_t<Action, MainWindow&>;
  // Posts `job` to the UI thread and waits until it has run; false when the display went first.
  bool handOver(std::function<void()> job);
  MainWindow& window();

  // Puts the shown banner state's text on the banner in the language now.
  void sayBanner(MainWindow& w);
  void sayTooltip(MainWindow& w);

  LiveWatch watch_;  // UI thread only
  std::optional<Banner> banner_;  // UI thread only; the last state shown, none before the first
  // UI thread only: what the last search met, so the tooltip can be said in any language.
  std::vector<PortTrial> trials_;
  WordedText reason_;  // UI thread only: the tooltip's text when no search report stands
  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
  QPointer<MainWindow> window_;       // read on the UI thread only
  std::unique_ptr<QObject> context_;  // lives on the UI thread; receives the posted calls
  QMetaObject::Connection closing_, destroyed_;
};

template <class Action>
auto WindowDisplay::onUiThread(Action action) -> std::invoke_result_t<Action, MainWindow&> {
  using Result = std::invoke_result_t<Action, MainWindow&>;
  if (gone()) throw DisplayGone();
  if (QThread::currentThread() == context_->thread()) return action(window());

  if constexpr (std::is_void_v<Result>) {
    if (!handOver([this, action] { action(window()); })) throw DisplayGone();
  } else {
    std::optional<Result> result;
    if (!handOver([this, action, &result] { result.emplace(action(window())); })) throw DisplayGone();
    return std::move(*result);
  }
}

}  // namespace orv
