#pragma once
// The task queue of the poll loop: first in, first out.
//
// Thread rule: every operation takes the queue's own mutex, so each one is atomic. The UI thread
// appends user tasks; the link thread removes the head and appends Task::status.

#include <atomic>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string_view>

namespace orv {

enum class Task {
  Status, WriteSettings, FullFromCounter, EmptyFromCounter, FullFromEntry, EmptyFromEntry,
};

std::string_view taskName(Task task);

class TaskQueue {
 public:
  // Appends the tasks in one step, so that nothing can come between them.
  void append(std::initializer_list<Task> tasks);
  // Appends only if `open` holds, tested under the queue's lock: a disconnect that clears the flag
  // and then calls dropAllBut() either sees the tasks and drops them or they are never appended.
  bool appendWhile(const std::atomic<bool>& open, std::initializer_list<Task> tasks);
  // Removes every entry but those of `kept`; gives the number removed.
  std::size_t dropAllBut(Task kept);
  std::optional<Task> takeHead();
  bool contains(Task task) const;
  bool empty() const;
  std::deque<Task> snapshot() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::deque<Task> tasks_;  // guarded by mutex_
};

}  // namespace orv
