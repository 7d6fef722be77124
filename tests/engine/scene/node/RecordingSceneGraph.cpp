/*
 * Logs graph calls for tests. Each override stores its arguments and the node's current draw key
 * before anything else happens, so a later key change cannot alter the record. Register and
 * Unregister then pass on to the base class, while AddDelayedNode only keeps the node and its log
 * entry.
 */
#include "tests/engine/scene/node/RecordingSceneGraph.h"

#include <memory>

#include "engine/scene/node/SceneNode.h"

namespace qlx::test {

DrawKey KeyOf(const HierarchyNode* node) {
  DrawKey key;
  key.emitter = node->IsEmitter();
  if (const auto* visual = dynamic_cast<const VisualNode*>(node)) {
    key.visible = visual->IsVisible();
    key.layer = visual->GetLayer();
    key.worldZ = visual->GetWorldPosition()->z;
    key.texture = visual->GetTexture().get();
  }
  return key;
}

RecordingSceneGraph& RecordingSceneGraph::Install() {
  auto graph = std::make_unique<RecordingSceneGraph>();
  // The reference stays valid after the move, since only ownership of the heap object passes on.
  RecordingSceneGraph& result = *graph;
  SceneGraph::InstallForTest(std::move(graph));
  return result;
}

bool RecordingSceneGraph::Register(HierarchyNode* node, bool recursive, bool reg) {
  calls.push_back({Kind::Register, node, recursive, reg, false, 0, KeyOf(node)});
  // Tested before the base call, because afterwards the node may already count as registered and
  // would not be held. Unregister leaves this list alone.
  if (reg && node != nullptr && !node->IsRegistered()) held.emplace_back(node);
  return SceneGraph::Register(node, recursive, reg);
}

bool RecordingSceneGraph::Unregister(HierarchyNode* node, bool recursive, bool remove, bool requeue) {
  calls.push_back({Kind::Unregister, node, recursive, remove, requeue, 0, KeyOf(node)});
  return SceneGraph::Unregister(node, recursive, remove, requeue);
}

void RecordingSceneGraph::AddDelayedNode(SceneNode* node, int64_t time, bool activate) {
  calls.push_back({Kind::Delayed, node, activate, false, false, time, KeyOf(node)});
  delayed.push_back(IntrusivePtr<SceneNode>(node));
}

std::vector<RecordingSceneGraph::Call> RecordingSceneGraph::CallsFor(const HierarchyNode* node) const {
  std::vector<Call> result;
  for (const Call& call : calls) {
    if (call.node == node) result.push_back(call);
  }
  return result;
}

}  // namespace qlx::test
