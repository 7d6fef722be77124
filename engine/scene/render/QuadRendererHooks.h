#pragma once

#include <memory>

#include "engine/core/window/RendererHooks.h"
#include "engine/core/window/TextureCacheHooks.h"
#include "engine/scene/render/QuadRenderer.h"

namespace qlx {

class QlxEngine;

// Plugs the quad renderer into the engine: created at the end of a successful start, swept from the
// main loop, released when the engine stops.
class QuadRendererHooks : public RendererHooks, public TextureCacheHooks {
 public:
  // Installs one instance as both hooks of the engine; `source` gives file textures their pixels.
  static std::shared_ptr<QuadRendererHooks> Install(QlxEngine& engine, QuadRenderer::SurfaceSource source);

  explicit QuadRendererHooks(QuadRenderer::SurfaceSource source) : source_(std::move(source)) {}

  bool Create(QlxEngine& engine) override;
  void Release(QlxEngine& engine) override;
  void Sweep(QlxEngine& engine) override;
  void ReleaseAll(QlxEngine& engine) override;

  QuadRenderer* GetRenderer() const { return renderer_.get(); }

 private:
  QuadRenderer::SurfaceSource source_;
  std::unique_ptr<QuadRenderer> renderer_;
};

}  // namespace qlx
