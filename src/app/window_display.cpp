/*
 * Carries each Display call to the real window on the UI thread. A call made on that thread runs
 * at once. A call from any other thread is posted through handOver to context_, and the caller
 * then blocks on the shared Gate's condition variable until the job reports Done or Dropped. Every
 * posted job holds the Gate, so a job that runs after the display is gone still finds it, sees the
 * gone flag and drops. The banner state, the trials and the reason are kept on the UI thread, so
 * retranslate can say the label and its tooltip again in a new language.
 */
#include "app/window_display.h"

#include "app/banner.h"
#include "app/main_window.h"
#include "link/search_report.h"
#include "ui/form_model.h"
#include "ui/settings_page.h"

#include <QCheckBox>
#include <QLabel>

namespace orv {

namespace {

// Queued until the UI thread takes the job, Running while the job executes, Done after it, and
// Dropped when it will never run.
enum class CallState { Queued, Running, Done, Dropped };

struct Call {
  CallState state = CallState::Queued;  // guarded by the gate's mutex
  std::exception_ptr error;             // written before Done, read after it
};

}  // namespace

// context_ is created on the constructing thread, so calls posted to it run there. Using it as the
// context of both connections also ends them when it is destroyed.
WindowDisplay::WindowDisplay(MainWindow& window) : window_(&window), context_(std::make_unique<QObject>()) {
  closing_ = QObject::connect(&window, &MainWindow::closing, context_.get(), [this] { markGone(); });
  destroyed_ = QObject::connect(&window, &QObject::destroyed, context_.get(), [this] { markGone(); });
  // The window paints its first banner before a language may have been chosen.
  sayBanner(window);
}

WindowDisplay::~WindowDisplay() {
  // The gone flag is set before the members are torn down, so a worker waiting on a call still
  // queued wakes and gives up.
  markGone();
  QObject::disconnect(closing_);
  QObject::disconnect(destroyed_);
}

void WindowDisplay::markGone() {
  {
    const std::lock_guard lock(gate_->mutex);
    gate_->gone = true;
  }
  // The notify comes after the lock is released; each waiter rechecks its predicate under the
  // mutex.
  gate_->cv.notify_all();
}

bool WindowDisplay::gone() const {
  const std::lock_guard lock(gate_->mutex);
  return gate_->gone;
}

MainWindow& WindowDisplay::window() {
  // window_ is a QPointer, so it is null once the MainWindow is destroyed. The throw ends the job,
  // and handOver rethrows it to the caller.
  if (!window_) throw DisplayGone();
  return *window_;
}

bool WindowDisplay::handOver(std::function<void()> job) {
  // The gate and the call are shared with the job and the guard, so they outlive both this frame
  // and the display.
  const std::shared_ptr<Gate> gate = gate_;
  const auto call = std::make_shared<Call>();

  // Qt destroys a posted call unrun when its receiver goes; the guard then releases the caller.
  struct DropGuard {
    std::shared_ptr<Gate> gate;
    std::shared_ptr<Call> call;
    ~DropGuard() {
      {
        const std::lock_guard lock(gate->mutex);
        if (call->state != CallState::Queued) return;
        call->state = CallState::Dropped;
      }
      gate->cv.notify_all();
    }
  };
  // The guard is shared, so its destructor runs when the last copy goes: either the reset below or
  // Qt destroying the job unrun.
  auto guard = std::make_shared<DropGuard>(gate, call);

  auto run = [gate, call, guard, job = std::move(job)] {
    {
      const std::lock_guard lock(gate->mutex);
      if (gate->gone) {
        call->state = CallState::Dropped;
        gate->cv.notify_all();
        return;
      }
      // From Running on, a gone display no longer releases the waiter; only Done does.
      call->state = CallState::Running;
    }
    try {
      job();
    } catch (...) {
      call->error = std::current_exception();
    }
    {
      const std::lock_guard lock(gate->mutex);
      call->state = CallState::Done;
    }
    gate->cv.notify_all();
  };

  {
    const std::lock_guard lock(gate->mutex);
    if (gate->gone) return false;
    // Posted under the lock, so that the display cannot go between the check and the post.
    QMetaObject::invokeMethod(context_.get(), std::move(run), Qt::QueuedConnection);
  }
  // Outside the lock: if the post was refused, this last reference marks the call dropped.
  guard.reset();
  std::unique_lock lock(gate->mutex);
  // A call already running is let finish: it may write into the caller's frame.
  gate->cv.wait(lock, [&] {
    return call->state == CallState::Done || call->state == CallState::Dropped ||
           (gate->gone && call->state == CallState::Queued);
  });
  if (call->state != CallState::Done) return false;
  lock.unlock();
  if (call->error) std::rethrow_exception(call->error);
  return true;
}

void WindowDisplay::showBanner(Banner state) {
  onUiThread([this, state](MainWindow& w) {
    w.showBanner(state);
    // Only states with a banner text are remembered, so retranslate says the last of them again.
    if (isBannerState(state)) banner_ = state;
    sayBanner(w);
    if (watch_.banner) watch_.banner(state);
  });
}

void WindowDisplay::retranslate() {
  if (gone() || !window_) return;
  sayBanner(*window_);
  sayTooltip(*window_);
}

void WindowDisplay::sayBanner(MainWindow& w) {
  // kBannerAtStart is said until the first state is shown. A state without a BannerState leaves
  // the label text as it was.
  const std::optional<BannerState> state = banner_ ? bannerState(*banner_) : kBannerAtStart;
  if (state) w.bannerLabel()->setText(state->shownText());
}

void WindowDisplay::searchOutcomes(const std::vector<PortTrial>& trials) {
  onUiThread([this, trials](MainWindow&) { trials_ = trials; });
}

void WindowDisplay::searchReport(const QStringList& lines) {
  onUiThread([this, lines](MainWindow& w) {
    // The lines stay untranslated for the exchange log; the tooltip says the trials (searchOutcomes
    // came just before) in the interface's language.
    reason_ = {};
    sayTooltip(w);
    if (watch_.searchReport) watch_.searchReport(lines);
  });
}

void WindowDisplay::explainBanner(const WordedText& reason) {
  onUiThread([this, reason](MainWindow& w) {
    trials_.clear();
    reason_ = reason;
    sayTooltip(w);
    if (watch_.searchReport) watch_.searchReport({reason.say(Wording::Source)});
  });
}

void WindowDisplay::sayTooltip(MainWindow& w) {
  // A non-empty trial list wins over reason_; explainBanner clears the trials so that its reason
  // is shown.
  w.bannerLabel()->setToolTip(trials_.empty() ? reason_.say(Wording::Shown) : trialLines(trials_).join(QLatin1Char('\n')));
}

void WindowDisplay::setFindLook(FindLook look) {
  onUiThread([look](MainWindow& w) { w.setFindLook(look); });
}

void WindowDisplay::setLabel(Label label, const QString& text) {
  onUiThread([this, label, text](MainWindow& w) {
    w.setLabel(label, text);
    if (label == Label::level && watch_.level) watch_.level(text);
  });
}

void WindowDisplay::setLevelBar(double value) {
  onUiThread([value](MainWindow& w) { w.setLevelBar(value); });
}

QString WindowDisplay::text(Field field) {
  // The value comes back through onUiThread's optional; a display that has gone throws DisplayGone
  // instead.
  return onUiThread([field](MainWindow& w) { return w.form().text(field); });
}

void WindowDisplay::setText(Field field, const QString& text) {
  onUiThread([field, text](MainWindow& w) { w.form().setText(field, text); });
}

int WindowDisplay::number(Field field) {
  return onUiThread([field](MainWindow& w) { return w.form().number(field); });
}

void WindowDisplay::setNumber(Field field, int value) {
  onUiThread([field, value](MainWindow& w) { w.form().setNumber(field, value); });
}

FormValues WindowDisplay::readForm(const std::vector<Field>& fields) {
  return onUiThread([fields](MainWindow& w) {
    FormValues values;
    // All fields are read in one UI-thread job, so the values come from a single moment of the
    // form.
    for (const Field field : fields) values.put(field, w.form().text(field), w.form().number(field));
    return values;
  });
}

void WindowDisplay::setShown(Control control, bool shown) {
  onUiThread([control, shown](MainWindow& w) {
    switch (control) {
      case Control::pullUpCheck:
        w.settingsPage()->pullUpCheck()->setVisible(shown);
        break;
    }
  });
}

void WindowDisplay::setEntries(Field field, const QStringList& entries) {
  onUiThread([field, entries](MainWindow& w) { w.form().setEntries(field, entries); });
}

void WindowDisplay::showLineSensor(const LineSensor& sensor) {
  onUiThread([this, sensor](MainWindow&) {
    if (watch_.lineSensor) watch_.lineSensor(sensor);
  });
}

void WindowDisplay::setEntryTips(Field field, const QStringList& tips) {
  onUiThread([field, tips](MainWindow& w) { w.form().setEntryTips(field, tips); });
}

void WindowDisplay::applyFamilyLayout(SensorFamily family) {
  onUiThread([family](MainWindow& w) { w.applyFamilyLayout(family); });
}

}  // namespace orv
