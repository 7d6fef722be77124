/*
 * Gives the game model one access point to client state, with a fallback when no client has
 * registered.
 */
#include "game/model/ModelHooks.h"

#include <utility>

#include "engine/core/base/Singleton.h"
#include "game/model/ClanTagBlock.h"

namespace qlx {

IntrusivePtr<ClanTagBlock> ModelHooks::ClanTags() { return nullptr; }

void ModelHooksRegistry::Set(std::shared_ptr<ModelHooks> hooks) {
  // Instance may create the registry here, whereas Get and ResetForTest only peek at an existing
  // one.
  Singleton<ModelHooksRegistry>::Instance().hooks_ = std::move(hooks);
}

ModelHooks& ModelHooksRegistry::Get() {
  // Never destroyed: singletons read it from their destructors at exit.
  static NullModelHooks* const nullHooks = new NullModelHooks();
  ModelHooksRegistry* registry = Singleton<ModelHooksRegistry>::Peek();
  if (registry == nullptr || registry->hooks_ == nullptr) return *nullHooks;
  // The reference shares no ownership, so callers should not keep it across a later Set, which may
  // release these hooks.
  return *registry->hooks_;
}

void ModelHooksRegistry::ResetForTest() {
  ModelHooksRegistry* registry = Singleton<ModelHooksRegistry>::Peek();
  if (registry != nullptr) registry->hooks_ = nullptr;
}

}  // namespace qlx
