#include "engine/core/window/TextureCacheHooks.h"

#include <utility>

#include "engine/core/base/Singleton.h"

namespace qlx {

void TextureCacheHooksRegistry::Set(std::shared_ptr<TextureCacheHooks> hooks) {
  Singleton<TextureCacheHooksRegistry>::Instance().hooks_ = std::move(hooks);
}

TextureCacheHooks& TextureCacheHooksRegistry::Get() {
  static NullTextureCacheHooks nullHooks;
  TextureCacheHooksRegistry* registry = Singleton<TextureCacheHooksRegistry>::Peek();
  if (registry == nullptr || registry->hooks_ == nullptr) return nullHooks;
  return *registry->hooks_;
}

}  // namespace qlx
