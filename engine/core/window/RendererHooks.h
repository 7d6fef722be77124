#pragma once

#include <memory>

namespace qlx {

class QlxEngine;

// What the renderer above the engine does when the engine starts and stops (its shader programs, clip
// rectangle and quad batches). The scene registers its renderer's hooks.
class RendererHooks {
 public:
  virtual ~RendererHooks() = default;
  // Called at the end of a successful start with the context current; false fails the start.
  virtual bool Create(QlxEngine& engine) = 0;
  // Called by Stop while the context still exists.
  virtual void Release(QlxEngine& engine) = 0;
};

// The hooks without a renderer: the start succeeds, nothing is released.
class NullRendererHooks : public RendererHooks {
 public:
  bool Create(QlxEngine&) override { return true; }
  void Release(QlxEngine&) override {}
};

// The registered hooks: the null hooks until some are set. Reset with the singletons.
class RendererHooksRegistry {
 public:
  // Registers the hooks; null goes back to the null hooks.
  static void Set(std::shared_ptr<RendererHooks> hooks);
  // The registered hooks, or the null hooks; never creates the registry, so it is safe at exit.
  static RendererHooks& Get();

 private:
  std::shared_ptr<RendererHooks> hooks_;
};

}  // namespace qlx
