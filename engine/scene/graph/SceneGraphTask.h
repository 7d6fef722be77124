#pragma once

#include "engine/core/tasks/Task.h"

namespace qlx {

// The task "*SceneGraph": one frame of node updates per task-manager pass.
class SceneGraphTask : public Task {
 public:
  SceneGraphTask() : Task("*SceneGraph") {}
  bool OnAdd() override { return true; }
  void Update() override;
  void OnRemove() override {}
};

}  // namespace qlx
