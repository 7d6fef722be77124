#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/Named.h"

namespace qlx {

class TaskManager;

// Recurring work run by the scheduler whenever its interval has passed.
class Task : public Counted, public Named {
 public:
  explicit Task(std::string name = {});
  ~Task() override;

  // Whether the task may be added.
  virtual bool OnAdd();
  // The task's work.
  virtual void Update();
  // Called once when the scheduler drops the task.
  virtual void OnRemove();

  bool IsRunning() const { return !paused_; }
  bool IsAlive() const { return alive_; }
  uint64_t GetInterval() const { return interval_; }
  uint64_t GetLastRun() const { return lastRun_; }
  // The task's part of the measured time, and its average ticks per pass, over the last window.
  float GetTimeShare() const { return timeShare_; }
  uint64_t GetAverageTicks() const { return averageTicks_; }

 protected:
  void SetPaused(bool paused) { paused_ = paused; }

 private:
  friend class TaskManager;

  float timeShare_ = 0.0f;
  uint64_t averageTicks_ = 0;
  bool paused_ = true;
  bool alive_ = true;
  uint64_t lastRun_ = 0;
  uint64_t interval_ = 0;
  uint64_t windowTicks_ = 0;
};

}  // namespace qlx
