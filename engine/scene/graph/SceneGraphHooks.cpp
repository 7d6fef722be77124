/*
 * Stores the hooks in a singleton that Set creates on demand and Get only peeks at, falling back
 * to one shared null object.
 */
#include "engine/scene/graph/SceneGraphHooks.h"

#include <utility>

#include "engine/core/base/Singleton.h"

namespace qlx {

void SceneGraphHooksRegistry::Set(std::shared_ptr<SceneGraphHooks> hooks) {
  // Drops the registry's share of the previous hooks, so a reference from an earlier Get may not
  // outlive this call.
  Singleton<SceneGraphHooksRegistry>::Instance().hooks_ = std::move(hooks);
}

SceneGraphHooks& SceneGraphHooksRegistry::Get() {
  // Never destroyed: singletons read it from their destructors at exit.
  static NullSceneGraphHooks* const nullHooks = new NullSceneGraphHooks();
  SceneGraphHooksRegistry* registry = Singleton<SceneGraphHooksRegistry>::Peek();
  if (registry == nullptr || registry->hooks_ == nullptr) return *nullHooks;
  return *registry->hooks_;
}

}  // namespace qlx
