#include "link/task_queue.h"

namespace orv {

std::string_view taskName(Task task) {
  switch (task) {
    case Task::status: return "status";
    case Task::Install: return "Install";
    case Task::FullCurrent: return "FullCurrent";
    case Task::EmptyCurrent: return "EmptyCurrent";
    case Task::Fullforced: return "Fullforced";
    case Task::Emptyforced: return "Emptyforced";
  }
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
  return std::erase_if(tasks_, [kept](Task t) { return t != kept; });
}

std::optional<Task> TaskQueue::takeHead() {
  std::lock_guard lock(mutex_);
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
  return tasks_;
}

void TaskQueue::clear() {
  std::lock_guard lock(mutex_);
  tasks_.clear();
}

}  // namespace orv
