#include "link/link_thread.h"

#include <algorithm>
#include <string>

#include "link/diagnostics.h"
#include "link/forwarding_port.h"
#include "link/poll.h"
#include "link/qt_serial_port.h"
#include "link/search.h"

namespace orv {

namespace {

// After shutdown has begun, the next use of the line ends the thread's work instead of starting
// another exchange (the one in progress still runs to its timeout).
class StoppablePort : public ForwardingPort {
 public:
  StoppablePort(SerialPort& port, const Pause& pause) : ForwardingPort(port), pause_(pause) {}

  PortError open() override {
    check();
    return ForwardingPort::open();
  }
  PortError write(std::span<const std::uint8_t> bytes) override {
    check();
    return ForwardingPort::write(bytes);
  }
  PortError read(std::size_t n, std::vector<std::uint8_t>& out) override {
    check();
    return ForwardingPort::read(n, out);
  }
  PortError readBuffered(std::vector<std::uint8_t>& out) override {
    check();
    return ForwardingPort::readBuffered(out);
  }
  PortError drain() override {
    check();
    return ForwardingPort::drain();
  }

 private:
  void check() const {
    if (pause_.stopped()) throw LinkStopped();
  }

  const Pause& pause_;
};

// Display and shutdown end the thread's work; anything else is reported and the thread goes on.
template <typename Body>
void guarded(const char* what, Body&& body) {
  try {
    body();
  } catch (const DisplayGone&) {
    throw;
  } catch (const LinkStopped&) {
    throw;
  } catch (const std::exception& e) {
    diag(std::string(what) + " failed: " + e.what());
  }
}

}  // namespace

PortFactory qtPortFactory() {
  return [] { return std::make_unique<QtSerialPort>(); };
}

LinkThread::LinkThread(AppState& state, Display& ui, const Settings& settings, Operations ops,
                       Pause& pause, PortFactory makePort)
    : state_(state), ui_(ui), settings_(settings), ops_(std::move(ops)), pause_(pause) {
  thread_ = std::thread([this, factory = std::move(makePort)]() mutable { run(std::move(factory)); });
}

LinkThread::~LinkThread() { shutdown(); }

bool LinkThread::searchOrJobLocked() const {
  return runningSearchOrJob_ ||
         std::any_of(pending_.begin(), pending_.end(),
                     [](const Request& r) { return r.kind != Kind::PortList; });
}

bool LinkThread::requestSearch() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || searchOrJobLocked()) return false;
    // findSensor does nothing while connected, and that is decided at the press: left for the next
    // poll pass, it would become a real search if the sensor were lost before that pass.
    if (state_.connected) return true;
    pending_.push_back({Kind::Search, {}});
  }
  wake_.notify_all();
  return true;
}

bool LinkThread::requestPortList() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || searchOrJobLocked()) return false;
    const bool queued = std::any_of(pending_.begin(), pending_.end(),
                                    [](const Request& r) { return r.kind == Kind::PortList; });
    if (!queued) pending_.push_back({Kind::PortList, {}});
  }
  wake_.notify_all();
  return true;
}

bool LinkThread::requestJob(LinkJob job) {
  if (!job) return false;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || searchOrJobLocked() || state_.connected) return false;
    pending_.push_back({Kind::Job, std::move(job)});
  }
  wake_.notify_all();
  return true;
}

bool LinkThread::requestLineWork(LinkJob work) {
  if (!work) return false;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || searchOrJobLocked()) return false;
    pending_.push_back({Kind::Line, std::move(work)});
  }
  wake_.notify_all();
  return true;
}

bool LinkThread::busy() const {
  std::lock_guard lock(mutex_);
  return searchOrJobLocked();
}

void LinkThread::shutdown() {
  std::lock_guard serial(joinMutex_);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  pause_.stop();
  // Called from the link thread itself (a job or a display call), it cannot wait for itself.
  if (!thread_.joinable() || std::this_thread::get_id() == thread_.get_id()) return;
  thread_.join();
}

bool LinkThread::next(Request& out) {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
  if (stopping_) return false;
  out = std::move(pending_.front());
  pending_.pop_front();
  runningSearchOrJob_ = out.kind != Kind::PortList;
  return true;
}

void LinkThread::finished() {
  std::lock_guard lock(mutex_);
  runningSearchOrJob_ = false;
}

void LinkThread::serve(Link& link, Request& request) {
  switch (request.kind) {
    case Kind::Search: guarded("search", [&] { findSensor(link); }); return;
    case Kind::PortList: guarded("port list", [&] { refreshPortList(link); }); return;
    case Kind::Job: guarded("job", [&] { request.job(link); }); return;
    case Kind::Line: guarded("line", [&] { request.job(link); }); return;
  }
}

void LinkThread::serveBetweenPasses(Link& link) {
  std::deque<Request> now;
  {
    std::lock_guard lock(mutex_);
    // Only requests that arrived while connected can be here: port lists and line work (a search
    // pressed while connected is not queued).
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->kind == Kind::Job) {
        ++it;
        continue;
      }
      now.push_back(std::move(*it));
      it = pending_.erase(it);
    }
  }
  for (auto& request : now) serve(link, request);
}

void LinkThread::run(PortFactory makePort) {
  std::unique_ptr<SerialPort> port;
  try {
    port = makePort ? makePort() : qtPortFactory()();
    StoppablePort line(*port, pause_);
    Link link{line, state_, ui_, pause_, settings_, ops_};
    Request request;
    while (next(request)) {
      // Nothing is connected between requests: a write still queued was meant for a sensor that
      // is gone (appended as its connection ended), and must not reach the next one.
      state_.queue.dropAllBut(Task::Status);
      serve(link, request);
      finished();
      // The poll loop of the sensor the search or the job connected; the next request waits.
      while (state_.connected) {
        guarded("poll loop", [&] { pollLoop(link, [&] { serveBetweenPasses(link); }); });
        if (state_.connected) pause_(kPollPause);  // keeps a failing loop from spinning
      }
    }
  } catch (const DisplayGone&) {
    diag("link thread: display gone");
  } catch (const LinkStopped&) {
    diag("link thread: stopped");
  } catch (const std::exception& e) {
    diag(std::string("link thread: ") + e.what());
  } catch (...) {
    diag("link thread: unknown failure");
  }
  if (port) port->close();
  std::lock_guard lock(mutex_);
  runningSearchOrJob_ = false;
  stopping_ = true;
  pending_.clear();
}

}  // namespace orv
