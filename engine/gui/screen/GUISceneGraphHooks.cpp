/*
 * Answers the scene graph by forwarding its questions to the GUI's managers and counters, keeping
 * no state of its own. The stack calls go through Peek, so an absent manager means nothing to pop
 * and a count of zero. InstallGuiHooks must run first, since it places the shared instance in the
 * registry.
 */
#include "engine/gui/screen/GUISceneGraphHooks.h"

#include <memory>

#include "engine/core/base/Singleton.h"
#include "engine/gui/component/ComponentGlobals.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/Screen.h"

namespace qlx {

void GUISceneGraphHooks::PopAllScreens() {
  if (GUIManager* manager = GUIManager::Peek()) manager->PopAllScreens();
}

int32_t GUISceneGraphHooks::ScreensOnStack() {
  const GUIManager* manager = GUIManager::Peek();
  return manager != nullptr ? static_cast<int32_t>(manager->GetScreenList().size()) : 0;
}

int32_t GUISceneGraphHooks::LiveScreens() { return Screen::LiveCount(); }

int32_t GUISceneGraphHooks::LiveComponents() { return LiveComponentCount(); }

std::optional<bool> GUISceneGraphHooks::IsKeyDown(int32_t keyCode) {
  // At exit the engine answers.
  if (Singleton<InputManager>::IsDestroyed()) return std::nullopt;
  return InputManager::Instance().IsKeyDown(keyCode);
}

void InstallGuiHooks() { SceneGraphHooksRegistry::Set(std::make_shared<GUISceneGraphHooks>()); }

}  // namespace qlx
