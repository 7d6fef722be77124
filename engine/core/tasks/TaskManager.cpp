/*
 * Runs the listed tasks in passes and measures what share of the time each one takes. AddTask and
 * RemoveTask mostly set flags on the task; Run visits the entries, where dead tasks are dropped
 * and due ones updated, and then compacts the list. Tasks may therefore add or remove others from
 * within their own callbacks. The system timer is advanced here, not listed as a task, and every
 * interval is measured against it.
 */
#include "engine/core/tasks/TaskManager.h"

#include <algorithm>

#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Clock.h"
#include "engine/core/tasks/PerformanceCounter.h"
#include "engine/core/text/FormatText.h"

namespace qlx {

namespace {

constexpr float kShownShare = 0.01f;

}  // namespace

TaskManager::TaskManager() : systemTimer_(MakeIntrusive<Timer>()) { systemTimer_->SetName("*SystemTimer"); }

// Tasks still listed are released without OnRemove: the managers they may call are gone by now.
TaskManager::~TaskManager() = default;

bool TaskManager::AddTask(const IntrusivePtr<Task>& task, uint64_t interval, int32_t) {
  if (!task) return false;
  if (task->GetName().empty()) LogLine(LogLevel::Warning) << "Unnamed task added";
  // Asked before any field is set, so a refused task keeps its state. A task that is already
  // listed is asked again.
  if (!task->OnAdd()) return false;
  task->paused_ = false;
  task->alive_ = true;
  task->interval_ = interval;
  task->lastRun_ = systemTimer_->GetTime();
  // A task removed but not yet dropped keeps its entry: it runs once per pass and hears no OnRemove.
  if (std::find(tasks_.begin(), tasks_.end(), task) == tasks_.end()) tasks_.push_back(task);
  return true;
}

bool TaskManager::RemoveTask(const IntrusivePtr<Task>& task) {
  if (tasks_.empty()) return false;
  const auto found = std::find(tasks_.begin(), tasks_.end(), task);
  // The null test is needed during a pass, when a null pointer would match a slot that Visit has
  // emptied.
  if (!task || found == tasks_.end()) {
    LogLine(LogLevel::Warning) << "Cannot remove task: task not found";
    return false;
  }
  task->alive_ = false;
  return true;
}

void TaskManager::KillAll() {
  for (const auto& task : tasks_) {
    if (task) task->alive_ = false;
  }
  clear_ = true;
}

bool TaskManager::Run() {
  systemTimer_->Update();
  // The counter runs from 0 to 100: pass 0 publishes the figures, and the 100 passes after it
  // collect new ones.
  if (pass_ > kStatisticsWindow) pass_ = 0;
  // By index: tasks added during the pass run in it too.
  for (size_t i = 0; i < tasks_.size(); ++i) Visit(i);
  // Cleared after the loop because each visit in pass 0 divides by this total.
  if (pass_ == 0) totalTicks_ = 0;
  ++pass_;
  if (clear_) {
    clear_ = false;
    std::vector<IntrusivePtr<Task>> dropped;
    // The swap leaves an empty list, so a task added from OnRemove is kept and does not disturb
    // the loop.
    dropped.swap(tasks_);
    // Each task leaving the list hears of it once, also those that were still alive in this pass.
    for (const auto& task : dropped) {
      if (task) task->OnRemove();
    }
  } else {
    std::erase(tasks_, nullptr);
  }
  GetClock().Delay(1);
  return !tasks_.empty();
}

void TaskManager::Visit(size_t index) {
  // A copy, not a reference: Update may add tasks and reallocate the list, and the task must
  // outlive its emptied slot.
  const IntrusivePtr<Task> task = tasks_[index];
  if (!task) return;
  if (!task->alive_) {
    // Emptied before the call, so that OnRemove can add the task again as a new entry.
    tasks_[index] = nullptr;
    task->OnRemove();
    return;
  }
  const uint64_t t0 = GetPerformanceCounter();
  if (static_cast<int64_t>(systemTimer_->GetTime() - task->lastRun_) >=
      static_cast<int64_t>(task->interval_)) {
    // A paused task still has its last run moved on, so after resuming it waits out the current
    // interval instead of running at once.
    if (!task->paused_) task->Update();
    // Refreshed so that the next interval counts from the end of this update, not from its start.
    systemTimer_->Update();
    task->lastRun_ = systemTimer_->GetTime();
  }
  const uint64_t t1 = GetPerformanceCounter();
  if (pass_ != 0) {
    task->windowTicks_ += t1 - t0;
    totalTicks_ += t1 - t0;
  } else {
    // With 300 of 1200 ticks the share is 0.25. If nothing was measured, the earlier figures stay.
    if (totalTicks_ != 0) {
      task->timeShare_ = static_cast<float>(task->windowTicks_) / static_cast<float>(totalTicks_);
      task->averageTicks_ = task->windowTicks_ / kStatisticsWindow;
    }
    task->windowTicks_ = 0;
  }
}

int32_t TaskManager::GetTaskCount() const {
  // Emptied slots remain until the pass ends, so the list size alone could be too high.
  return static_cast<int32_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& task) { return !!task; }));
}

std::string TaskManager::GetStatistics() const {
  std::string text;
  int32_t small_count = 0;
  float small_share = 0.0f;
  for (const auto& task : tasks_) {
    if (!task) continue;
    if (task->timeShare_ >= kShownShare) {
      text += FormatText("%s [%d], %.01f%% (%d ms)\n",
                         {task->GetName(), static_cast<int32_t>(task->interval_), task->timeShare_ * 100.0f,
                          static_cast<int32_t>(TicksToMilliseconds(task->averageTicks_))});
    } else {
      ++small_count;
      small_share += task->timeShare_;
    }
  }
  if (small_count > 0) text += FormatText("+ %d tasks, %.01f%%", {small_count, small_share * 100.0f});
  return text;
}

}  // namespace qlx
