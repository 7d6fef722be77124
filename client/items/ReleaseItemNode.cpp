/*
 * Detaches a node from parent and registry while the caller's pointer still holds it; repeating
 * the call does nothing.
 */
#include "client/items/ReleaseItemNode.h"

#include "engine/scene/node/NodeGraph.h"

namespace qlx {

void ReleaseItemNode(IntrusivePtr<SceneNode>& node) {
  if (!node) return;
  if (HierarchyNode* parent = node->GetParentNode()) parent->RemoveChild(node, true);
  NodeGraphRegistry::Get().Unregister(node.get(), true, true, false);
  node = nullptr;
}

}  // namespace qlx
