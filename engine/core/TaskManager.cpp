/*
 * Runs the listed tasks in passes, each task when its interval has gone by on the system timer.
 * Removal happens in two steps: RemoveTask and KillAll only mark, and a later visit or the end of
 * the pass takes the task out and calls OnRemove. The list is thus never shortened while a pass
 * walks it. The pass counter also splits time into measuring passes and one publishing pass, from
 * which the statistics text is made.
 */
#include "engine/core/TaskManager.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/FormatText.h"
#include "engine/core/LogLine.h"
#include "engine/core/PerformanceCounter.h"

namespace qlx {

namespace {

constexpr float kShownShare = 0.01f;

}  // namespace

TaskManager::TaskManager() : system_timer_(MakeIntrusive<Timer>()) { system_timer_->SetName("*SystemTimer"); }

// Tasks still listed are released without OnRemove: the managers they may call are gone by now.
TaskManager::~TaskManager() = default;

bool TaskManager::AddTask(const IntrusivePtr<Task>& task, uint64_t interval, int32_t) {
  if (!task) return false;
  if (task->GetName().empty()) LogLine(LogLevel::Warning) << "Unnamed task added";
  if (!task->OnAdd()) return false;
  task->paused_ = false;
  task->alive_ = true;
  task->interval_ = interval;
  // Counting starts now, so the first update comes one full interval after adding.
  task->last_run_ = system_timer_->GetTime();
  tasks_.push_back(task);
  return true;
}

bool TaskManager::RemoveTask(const IntrusivePtr<Task>& task) {
  if (tasks_.empty()) return false;
  const auto found = std::find(tasks_.begin(), tasks_.end(), task);
  // A null task is tested by itself, because find could match a slot emptied earlier in the pass.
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
  system_timer_->Update();
  // Were the window 3, passes 1 to 3 would measure and pass 0 would publish.
  if (pass_ > kStatisticsWindow) pass_ = 0;
  // By index: tasks added during the pass run in it too.
  for (size_t i = 0; i < tasks_.size(); ++i) Visit(i);
  if (pass_ == 0) total_ticks_ = 0;
  ++pass_;
  if (clear_) {
    clear_ = false;
    std::vector<IntrusivePtr<Task>> dropped;
    // OnRemove may add tasks; after the swap they land in the new list and stay.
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
  // This copy keeps the task alive while its slot is emptied or Update makes the list grow.
  const IntrusivePtr<Task> task = tasks_[index];
  if (!task) return;
  if (!task->alive_) {
    tasks_[index] = nullptr;
    task->OnRemove();
    return;
  }
  const uint64_t t0 = GetPerformanceCounter();
  // Signed, so a last run later than the current time counts as not yet due.
  if (static_cast<int64_t>(system_timer_->GetTime() - task->last_run_) >=
      static_cast<int64_t>(task->interval_)) {
    if (!task->paused_) task->Update();
    system_timer_->Update();
    // The next interval runs from the end of the update: due at 100, interval 10, 4 ms of work,
    // next due at 114.
    task->last_run_ = system_timer_->GetTime();
  }
  const uint64_t t1 = GetPerformanceCounter();
  if (pass_ != 0) {
    task->window_ticks_ += t1 - t0;
    total_ticks_ += t1 - t0;
  } else {
    if (total_ticks_ != 0) {
      // A task with 30 of 120 ticks gets a share of 0.25.
      task->time_share_ = static_cast<float>(task->window_ticks_) / static_cast<float>(total_ticks_);
      task->average_ticks_ = task->window_ticks_ / kStatisticsWindow;
    }
    task->window_ticks_ = 0;
  }
}

int32_t TaskManager::GetTaskCount() const {
  return static_cast<int32_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& task) { return !!task; }));
}

std::string TaskManager::GetStatistics() const {
  std::string text;
  int32_t small_count = 0;
  float small_share = 0.0f;
  for (const auto& task : tasks_) {
    if (!task) continue;
    if (task->time_share_ >= kShownShare) {
      text += FormatText("%s [%d], %.01f%% (%d ms)\n",
                         {task->GetName(), static_cast<int32_t>(task->interval_), task->time_share_ * 100.0f,
                          static_cast<int32_t>(TicksToMilliseconds(task->average_ticks_))});
    } else {
      ++small_count;
      small_share += task->time_share_;
    }
  }
  if (small_count > 0) text += FormatText("+ %d tasks, %.01f%%", {small_count, small_share * 100.0f});
  return text;
}

}  // namespace qlx
