/*
 * Holds copies of nodes ordered by due time and, once a copy's own clock reaches it, registers the
 * copy with the graph and starts it if it is marked for activation. Add processes at once, so a
 * copy already due is registered before Add returns.
 */
#include "engine/scene/graph/RegisterNodeQuery.h"

#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

void RegisterNodeQuery::Add(const SceneNode* node, int64_t time, bool activate) {
  if (node == nullptr) return;
  IntrusivePtr<HierarchyNode> copy = node->CloneTree(true);
  if (!copy) return;
  copy->SetLastUpdateTime(0);
  const int64_t now = copy->Now();
  // The death time moves with the start: with now 1000, time 1500 and death 3000, the copy dies at
  // 3500.
  if (copy->GetDeathTime() != 0 && time > now) copy->SetDeathTime(copy->GetDeathTime() + (time - now));
  items_.insert(MakeIntrusive<NodeCacheItem>(time, copy, activate, nextSequence_++));
  Process();
}

void RegisterNodeQuery::Process() {
  // The search restarts after each item, because registering or starting a node may change items_.
  for (;;) {
    auto due = items_.end();
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if ((*it)->node->Now() >= (*it)->time) {
        due = it;
        break;
      }
    }
    if (due == items_.end()) return;
    const IntrusivePtr<NodeCacheItem> item = *due;
    items_.erase(due);
    // A started copy is registered first, so that the particles its attached emitters add to it are drawn.
    graph_.Register(item->node.get(), true, true);
    if (item->activate) {
      if (auto* scene_node = NodeCast<SceneNode>(item->node.get())) scene_node->SetStartDelay(0, false);
    }
  }
}

void RegisterNodeQuery::RemoveLayerRange(int32_t first, int32_t last) {
  for (auto it = items_.begin(); it != items_.end();) {
    const auto* visual = NodeCast<VisualNode>((*it)->node.get());
    const int32_t layer = visual != nullptr ? visual->GetLayer() : 0;
    if (layer >= first && layer <= last) {
      it = items_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace qlx
