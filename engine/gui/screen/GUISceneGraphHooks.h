#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/graph/SceneGraphHooks.h"

namespace qlx {

// What the scene graph asks of the GUI: the close handler's screen pop, the screen and component counts
// of its statistics line and the keys of its full-screen switch.
class GUISceneGraphHooks : public SceneGraphHooks {
 public:
  void PopAllScreens() override;
  int32_t ScreensOnStack() override;
  int32_t LiveScreens() override;
  int32_t LiveComponents() override;
  // Through the input manager, so a forced key counts.
  std::optional<bool> IsKeyDown(int32_t keyCode) override;
};

// Registers the GUI's hooks with the scene graph; start-up calls it once.
void InstallGuiHooks();

}  // namespace qlx
