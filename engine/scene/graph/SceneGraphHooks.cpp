#include "engine/scene/graph/SceneGraphHooks.h"

#include <utility>

#include "engine/core/base/Singleton.h"

namespace qlx {

void SceneGraphHooksRegistry::Set(std::shared_ptr<SceneGraphHooks> hooks) {
  Singleton<SceneGraphHooksRegistry>::Instance().hooks_ = std::move(hooks);
}

SceneGraphHooks& SceneGraphHooksRegistry::Get() {
  static NullSceneGraphHooks nullHooks;
  SceneGraphHooksRegistry* registry = Singleton<SceneGraphHooksRegistry>::Peek();
  if (registry == nullptr || registry->hooks_ == nullptr) return nullHooks;
  return *registry->hooks_;
}

}  // namespace qlx
