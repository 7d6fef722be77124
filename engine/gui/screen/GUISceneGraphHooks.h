#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/graph/SceneGraphHooks.h"

namespace qlx {

// What the scene graph asks of the GUI: the screen and component counts of its statistics line.
class GUISceneGraphHooks : public SceneGraphHooks {
 public:
  // Nothing to pop until the stack pops screens.
  void PopAllScreens() override {}
  int32_t ScreensOnStack() override;
  int32_t LiveScreens() override;
  int32_t LiveComponents() override;
  std::optional<bool> IsKeyDown(int32_t) override { return std::nullopt; }
};

}  // namespace qlx
