#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {
class QlxTexture;
}

namespace qlx::test {

// A node's draw-order key: visible, emitter, layer, world z, texture.
struct DrawKey {
  bool visible = true;
  bool emitter = false;
  int32_t layer = 0;
  float worldZ = 0.0f;
  const QlxTexture* texture = nullptr;
  bool operator==(const DrawKey&) const = default;
};

DrawKey KeyOf(const HierarchyNode* node);

// A scene graph that applies the registration rules and records every call with the node's key at the
// moment of the call.
class RecordingSceneGraph : public SceneGraph {
 public:
  enum class Kind { Register, Unregister, Delayed };
  struct Call {
    Kind kind;
    const HierarchyNode* node;
    bool recursive;  // Delayed: activate
    bool first;      // Register: reg; Unregister: remove
    bool requeue;
    int64_t time;  // Delayed only
    DrawKey key;
  };

  // Installs a new recording graph as the singleton and returns it.
  static RecordingSceneGraph& Install();

  bool Register(HierarchyNode* node, bool recursive, bool reg) override;
  bool Unregister(HierarchyNode* node, bool recursive, bool remove, bool requeue) override;
  void AddDelayedNode(SceneNode* node, int64_t time, bool activate) override;

  // Calls about this node only.
  std::vector<Call> CallsFor(const HierarchyNode* node) const;

  std::vector<Call> calls;
  std::vector<IntrusivePtr<SceneNode>> delayed;
  // Registered nodes are held, as the draw set holds them.
  std::vector<IntrusivePtr<HierarchyNode>> held;
};

}  // namespace qlx::test
