/*
 * Keeps one registered set of hooks in a singleton and hands out a reference to it, or to the null
 * hooks.
 */
#include "engine/core/window/TextureCacheHooks.h"

#include <utility>

#include "engine/core/base/Singleton.h"

namespace qlx {

void TextureCacheHooksRegistry::Set(std::shared_ptr<TextureCacheHooks> hooks) {
  Singleton<TextureCacheHooksRegistry>::Instance().hooks_ = std::move(hooks);
}

TextureCacheHooks& TextureCacheHooksRegistry::Get() {
  // Never destroyed: singletons read it from their destructors at exit.
  static NullTextureCacheHooks* const nullHooks = new NullTextureCacheHooks();
  TextureCacheHooksRegistry* registry = Singleton<TextureCacheHooksRegistry>::Peek();
  if (registry == nullptr || registry->hooks_ == nullptr) return *nullHooks;
  // The registry still owns the hooks, so a later Set can end their life.
  return *registry->hooks_;
}

}  // namespace qlx
