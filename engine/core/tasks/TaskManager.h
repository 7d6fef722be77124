#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Task.h"
#include "engine/core/tasks/Timer.h"

namespace qlx {

// The cooperative scheduler: one pass per frame runs each task whose interval has passed.
class TaskManager {
 public:
  // Passes per statistics window.
  static constexpr uint32_t kStatisticsWindow = 100;

  TaskManager();
  ~TaskManager();
  TaskManager(const TaskManager&) = delete;
  TaskManager& operator=(const TaskManager&) = delete;

  // Adds the task alive and running; it first runs one interval from now. A task still listed (removed,
  // not yet dropped) is revived in its entry. The third argument is ignored.
  bool AddTask(const IntrusivePtr<Task>& task, uint64_t interval, int32_t unused = 0);
  // Marks the task dead; the next pass that reaches it drops it.
  bool RemoveTask(const IntrusivePtr<Task>& task);
  // Marks every task dead and empties the list at the end of the next pass.
  void KillAll();
  // One pass; true while tasks remain.
  bool Run();

  int32_t GetTaskCount() const;
  // "name [interval], share% (ms ms)" per task with a share of 1 % or more, then the rest summed.
  std::string GetStatistics() const;
  IntrusivePtr<Timer> GetSystemTimer() const { return systemTimer_; }

 private:
  void Visit(size_t index);

  std::vector<IntrusivePtr<Task>> tasks_;
  bool clear_ = false;
  IntrusivePtr<Timer> systemTimer_;
  uint32_t pass_ = 0;
  uint64_t totalTicks_ = 0;
};

}  // namespace qlx
