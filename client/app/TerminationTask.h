#pragma once

#include <cstdint>

#include "engine/core/tasks/Task.h"

namespace qlx {

// Ends the program on a termination signal (SIGTERM, SIGINT) as the quit path does, without asking any
// question: the game client disconnects (logout 106), the traffic is logged, the screens go and the core
// shuts down with 0. Looks for the signal every 100 ms.
class TerminationTask : public Task {
 public:
  static constexpr uint64_t kIntervalMs = 100;

  TerminationTask();
  bool OnAdd() override { return true; }
  void Update() override;
};

}  // namespace qlx
