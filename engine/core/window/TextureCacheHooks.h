#pragma once

namespace qlx {

class QlxEngine;

// What the texture cache does from the main loop and at stop. The default does nothing.
class TextureCacheHooks {
 public:
  virtual ~TextureCacheHooks() = default;
  // About once a second: unload the textures that have been idle too long.
  virtual void Sweep(QlxEngine& engine);
  // At stop: release every texture's GL texture and surface.
  virtual void ReleaseAll(QlxEngine& engine);
};

}  // namespace qlx
