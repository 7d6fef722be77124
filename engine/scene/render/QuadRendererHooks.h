#pragma once

#include <memory>

#include "engine/core/window/RendererHooks.h"
#include "engine/core/window/TextureCacheHooks.h"
#include "engine/scene/render/QuadRenderer.h"

namespace qlx {

class QlxEngine;

// Plugs the quad renderer into the engine: created at the end of a successful start, swept from the
// main loop, released when the engine stops. The renderer it owns is the one QuadRenderer::Get() gives.
class QuadRendererHooks : public RendererHooks, public TextureCacheHooks {
 public:
  // Registers one instance as both the renderer and the texture cache hooks; `source` gives file
  // textures their pixels (null: the starting engine's resource lookup).
  static std::shared_ptr<QuadRendererHooks> Install(QuadRenderer::SurfaceSource source);

  explicit QuadRendererHooks(QuadRenderer::SurfaceSource source) : source_(std::move(source)) {}

  bool Create(QlxEngine& engine) override;
  void Release(QlxEngine& engine) override;
  void Sweep(QlxEngine& engine) override;
  void ReleaseAll(QlxEngine& engine) override;

 private:
  QuadRenderer::SurfaceSource source_;
  std::unique_ptr<QuadRenderer> renderer_;
};

}  // namespace qlx
