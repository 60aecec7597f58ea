/*
 * Names each task and keeps the pending tasks in a deque guarded by one mutex. Every member holds
 * that mutex for its whole body, so the UI and link threads each see an operation whole.
 */
#include "link/task_queue.h"

namespace orv {

std::string_view taskName(Task task) {
  switch (task) {
    case Task::Status: return "status";
    case Task::WriteSettings: return "Install";
    case Task::FullFromCounter: return "FullCurrent";
    case Task::EmptyFromCounter: return "EmptyCurrent";
    case Task::FullFromEntry: return "Fullforced";
    case Task::EmptyFromEntry: return "Emptyforced";
  }
  // An out-of-range value gives an empty name.
  return "";
}

void TaskQueue::append(std::initializer_list<Task> tasks) {
  std::lock_guard lock(mutex_);
  tasks_.insert(tasks_.end(), tasks.begin(), tasks.end());
}

bool TaskQueue::appendWhile(const std::atomic<bool>& open, std::initializer_list<Task> tasks) {
  std::lock_guard lock(mutex_);
  if (!open) return false;
  tasks_.insert(tasks_.end(), tasks.begin(), tasks.end());
  return true;
}

std::size_t TaskQueue::dropAllBut(Task kept) {
  std::lock_guard lock(mutex_);
  // erase_if gives the count removed: with Status kept, [Status, WriteSettings, Status] keeps two
  // entries and returns 1.
  return std::erase_if(tasks_, [kept](Task t) { return t != kept; });
}

std::optional<Task> TaskQueue::takeHead() {
  std::lock_guard lock(mutex_);
  // An empty queue gives nullopt at once rather than waiting.
  if (tasks_.empty()) return std::nullopt;
  Task head = tasks_.front();
  tasks_.pop_front();
  return head;
}

bool TaskQueue::contains(Task task) const {
  std::lock_guard lock(mutex_);
  for (Task t : tasks_)
    if (t == task) return true;
  return false;
}

bool TaskQueue::empty() const {
  std::lock_guard lock(mutex_);
  return tasks_.empty();
}

std::deque<Task> TaskQueue::snapshot() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can read it after the lock is released.
  return tasks_;
}

void TaskQueue::clear() {
  std::lock_guard lock(mutex_);
  tasks_.clear();
}

}  // namespace orv
