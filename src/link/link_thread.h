#pragma once
// The link thread: the one thread that owns the serial port for the whole run. It serves the
// UI's requests one at a time (search, port-list refresh, a job such as the firmware restore) and
// runs the poll loop while a sensor is connected.
//
// Thread rule: the public methods are called from the UI thread (any thread will do). The port,
// the Link and everything they run live on the link thread. The UI thread must mark the display
// gone before calling shutdown() if the link thread may be waiting on it.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "link/link.h"

namespace orv {

using PortFactory = std::function<std::unique_ptr<SerialPort>()>;
using LinkJob = std::function<void(Link&)>;

// The QSerialPort-based port, made on the calling thread.
PortFactory qtPortFactory();

class LinkThread {
 public:
  // The factory runs on the link thread; an empty one means qtPortFactory(). The referenced
  // objects must outlive the LinkThread.
  LinkThread(AppState& state, Display& ui, const Settings& settings, Operations ops, Pause& pause,
             PortFactory makePort = {});
  ~LinkThread();
  LinkThread(const LinkThread&) = delete;
  LinkThread& operator=(const LinkThread&) = delete;

  // findSensor. Refused (false, nothing done) while a search or a job is queued or running; while a
  // sensor is connected it is taken (true) and does nothing, as findSensor.
  bool requestSearch();
  // refreshPortList: closes the port and refreshes the list; while connected it runs at the start of the
  // next poll pass. Refused while a search or a job is queued or running.
  bool requestPortList();
  // Runs the job on the link thread (the firmware restore). Refused while a search or another job
  // is queued or running, or while a sensor is connected. A job that leaves connected at 1 is
  // followed by the poll loop, as a search is.
  bool requestJob(LinkJob job);
  // Work on the line (the scan, connecting to a sensor it found): runs at once when nothing is
  // connected, else at the start of the next poll pass. Refused while a search, a job or other
  // line work is queued or running.
  bool requestLineWork(LinkJob work);
  // A search or a job is queued or running.
  bool busy() const;
  // Stops the pauses, makes the thread leave at its next chance (at the latest when the port
  // read in progress ends), closes the port on the link thread and joins. Idempotent.
  void shutdown();

 private:
  enum class Kind { Search, PortList, Job, Line };
  struct Request {
    Kind kind;
    LinkJob job;
  };

  void run(PortFactory makePort);
  bool next(Request& out);              // false when stopping
  void serve(Link& link, Request& request);
  void serveBetweenPasses(Link& link);  // port-list and search requests while connected
  void finished();
  bool searchOrJobLocked() const;

  AppState& state_;
  Display& ui_;
  const Settings& settings_;
  const Operations ops_;
  Pause& pause_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> pending_;   // guarded by mutex_
  bool runningSearchOrJob_ = false;  // guarded by mutex_
  bool stopping_ = false;         // guarded by mutex_
  std::mutex joinMutex_;          // serialises shutdown()

  // A joinable std::thread: its join waits for the whole end of the thread, Qt's per-thread
  // clean-up included, which a QThread's wait() does not (it returns before, and the thread is
  // detached). The port needs no event dispatcher: on Unix it polls the device file.
  std::thread thread_;  // UI thread: started in the constructor, joined in shutdown()
};

}  // namespace orv
