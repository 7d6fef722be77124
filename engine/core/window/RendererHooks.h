#pragma once

namespace qlx {

class QlxEngine;

// What the quad renderer does when the engine starts and stops (its shader programs, clip rectangle
// and quad batches). The default does nothing.
class RendererHooks {
 public:
  virtual ~RendererHooks() = default;
  // Called at the end of a successful start with the context current; false fails the start.
  virtual bool Create(QlxEngine& engine);
  // Called by Stop while the context still exists.
  virtual void Release(QlxEngine& engine);
};

}  // namespace qlx
