#include "engine/core/window/RendererHooks.h"

#include <utility>

#include "engine/core/base/Singleton.h"

namespace qlx {

void RendererHooksRegistry::Set(std::shared_ptr<RendererHooks> hooks) {
  Singleton<RendererHooksRegistry>::Instance().hooks_ = std::move(hooks);
}

RendererHooks& RendererHooksRegistry::Get() {
  // Never destroyed: singletons read it from their destructors at exit.
  static NullRendererHooks* const nullHooks = new NullRendererHooks();
  RendererHooksRegistry* registry = Singleton<RendererHooksRegistry>::Peek();
  if (registry == nullptr || registry->hooks_ == nullptr) return *nullHooks;
  return *registry->hooks_;
}

}  // namespace qlx
