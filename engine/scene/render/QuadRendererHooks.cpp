/*
 * Ties the life of one renderer to the engine's start and stop. Install puts the same object in
 * both hook registries, Create builds and starts the renderer, and the sweep and release calls do
 * nothing while no renderer exists.
 */
#include "engine/scene/render/QuadRendererHooks.h"

#include <SDL.h>

#include "engine/core/window/QlxEngine.h"

namespace qlx {

std::shared_ptr<QuadRendererHooks> QuadRendererHooks::Install(QuadRenderer::SurfaceSource source) {
  auto hooks = std::make_shared<QuadRendererHooks>(std::move(source));
  RendererHooksRegistry::Set(hooks);
  TextureCacheHooksRegistry::Set(hooks);
  return hooks;
}

bool QuadRendererHooks::Create(QlxEngine& engine) {
  // The old renderer goes first, so its destructor has run before the new one is constructed.
  renderer_.reset();
  // The callbacks below keep this raw pointer, so the engine must outlive the renderer.
  QlxEngine* const owner = &engine;
  renderer_ = std::make_unique<QuadRenderer>(
      engine.Gl(), engine.GetIndexBuffer().GetBuffer(),
      [owner] {
        return WindowSize{owner->GetWindowWidth(), owner->GetWindowHeight()};
      },
      [owner] {
        if (owner->GetWindow() != nullptr) SDL_GL_SwapWindow(owner->GetWindow());
      });
  // Without a source of its own the renderer reads images through the engine's resource lookup.
  if (source_) {
    renderer_->SetSurfaceSource(source_);
  } else {
    renderer_->SetSurfaceSource(
        [owner](const std::string& name) { return owner->GetSurface(name).release(); });
  }
  renderer_->Start();
  return true;
}

void QuadRendererHooks::Release(QlxEngine&) { renderer_.reset(); }

void QuadRendererHooks::Sweep(QlxEngine&) {
  if (renderer_) renderer_->SweepTextures();
}

void QuadRendererHooks::ReleaseAll(QlxEngine&) {
  if (renderer_) renderer_->GetTextureCache().ReleaseAll();
}

}  // namespace qlx
