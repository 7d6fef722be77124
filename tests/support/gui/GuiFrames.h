#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test {

// Runs count frames of the real main loop and keeps the last one. The loop's end ends every task: the
// game mouse and the screens on the stack are added again first.
inline void RunGuiFrames(FrameRunner& runner, int32_t count, CapturedFrame& last) {
  TaskManager& tasks = Core::Instance().GetTaskManager();
  GUIManager& manager = GUIManager::Instance();
  if (!manager.GetGameMouse()->IsAlive()) tasks.AddTask(manager.GetGameMouse(), 0);
  for (const auto& screen : manager.GetScreenList()) {
    if (!screen->IsAlive()) tasks.AddTask(screen, 0);
  }
  std::vector<CapturedFrame> frames = runner.Run(count, FrameRunner::Keep::Last);
  ASSERT_EQ(frames.size(), 1u) << "fewer than " << count << " frames were drawn";
  last = std::move(frames.back());
}

}  // namespace qlx::test
