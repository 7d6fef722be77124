#include "engine/gui/screen/GUIManager.h"

#include <algorithm>
#include <memory>

#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUISceneGraphHooks.h"
#include "engine/gui/screen/Screen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/scene/graph/SceneGraphHooks.h"

namespace qlx {

GUIManager::GUIManager() {
  LogLine(LogLevel::Info) << "GUIManager::GUIManager";
  gameMouse_ = MakeIntrusive<GameMouse>();
  Core::Instance().GetTaskManager().AddTask(gameMouse_, 0);
  SceneGraphHooksRegistry::Set(std::make_shared<GUISceneGraphHooks>());
  GUIEditBox::Register();
}

GUIManager::~GUIManager() {
  LogLine(LogLevel::Info) << "GUIManager::~GUIManager";
  screens_.clear();
  gameMouse_.reset();
}

int32_t GUIManager::NextScreenLayer() const {
  if (screens_.empty()) return 0;
  int32_t highest = screens_.front()->GetLayer();
  for (const auto& screen : screens_) highest = std::max(highest, screen->GetLayer());
  return highest + 1;
}

}  // namespace qlx
