#pragma once

#include <memory>

namespace qlx {

class QlxEngine;

// What the texture cache above the engine does from the main loop and at stop. The scene registers its
// renderer's hooks.
class TextureCacheHooks {
 public:
  virtual ~TextureCacheHooks() = default;
  // About once a second: unload the textures that have been idle too long.
  virtual void Sweep(QlxEngine& engine) = 0;
  // At stop: release every texture's GL texture and surface.
  virtual void ReleaseAll(QlxEngine& engine) = 0;
};

// The hooks without a texture cache: nothing to sweep or release.
class NullTextureCacheHooks : public TextureCacheHooks {
 public:
  void Sweep(QlxEngine&) override {}
  void ReleaseAll(QlxEngine&) override {}
};

// The registered hooks: the null hooks until some are set. Reset with the singletons.
class TextureCacheHooksRegistry {
 public:
  // Registers the hooks; null goes back to the null hooks.
  static void Set(std::shared_ptr<TextureCacheHooks> hooks);
  // The registered hooks, or the null hooks; never creates the registry, so it is safe at exit.
  static TextureCacheHooks& Get();

 private:
  std::shared_ptr<TextureCacheHooks> hooks_;
};

}  // namespace qlx
