#pragma once

#include <cstdint>

#include "engine/core/tasks/Task.h"

namespace qlx {

// Elapsed milliseconds from the high-resolution counter, counted only while running.
class Timer : public Task {
 public:
  Timer();  // unnamed, running from now

  void Update() override;

  // Takes the current counter as the reference point; runs when run is set, else pauses. Keeps the
  // elapsed time, so a pause is not counted.
  void Start(bool run);
  bool IsPaused() const { return !IsRunning(); }

  // The timer's time in milliseconds.
  uint64_t GetTime() const { return elapsedMs_; }

 private:
  uint64_t accumulatedTicks_ = 0;
  uint64_t elapsedMs_ = 0;
  uint64_t lastCounter_;
};

}  // namespace qlx
