#pragma once

#include "engine/core/tasks/Task.h"

namespace qlx {

// Brings the window to the front when another copy asked for it (the activation signal): every 100 ms.
class ActivationTask : public Task {
 public:
  static constexpr int32_t kIntervalMs = 100;

  ActivationTask();
  bool OnAdd() override { return true; }
  void Update() override;
};

}  // namespace qlx
