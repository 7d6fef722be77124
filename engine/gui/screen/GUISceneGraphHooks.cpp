#include "engine/gui/screen/GUISceneGraphHooks.h"

#include "engine/gui/component/ComponentGlobals.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/Screen.h"

namespace qlx {

int32_t GUISceneGraphHooks::ScreensOnStack() {
  const GUIManager* manager = GUIManager::Peek();
  return manager != nullptr ? static_cast<int32_t>(manager->GetScreenList().size()) : 0;
}

int32_t GUISceneGraphHooks::LiveScreens() { return Screen::LiveCount(); }

int32_t GUISceneGraphHooks::LiveComponents() { return LiveComponentCount(); }

}  // namespace qlx
