/*
 * Builds a node's sort key from its live state and compares two keys field by field, the first
 * difference deciding. A node that is not a VisualNode keeps visible = false, layer 0 and a null
 * texture, so it sorts behind the visible ones.
 */
#include "engine/scene/graph/NodeDrawOrderLess.h"

#include <cmath>
#include <functional>

#include "engine/scene/node/VisualNode.h"

namespace qlx {

namespace {

// NaN counts as 0 so that the order stays a strict weak order.
float OrderZ(float z) { return std::isnan(z) ? 0.0f : z; }

}  // namespace

NodeDrawKey NodeDrawKey::Of(const HierarchyNode& node) {
  NodeDrawKey key;
  key.emitter = node.IsEmitter();
  key.node = &node;
  if (const auto* visual = NodeCast<VisualNode>(&node)) {
    key.visible = visual->IsVisible();
    key.layer = visual->GetLayer();
    key.z = OrderZ(visual->GetWorldPosition()->z);
    key.texture = visual->GetTexture().get();
  }
  return key;
}

bool NodeDrawOrderLess::operator()(const NodeDrawKey& a, const NodeDrawKey& b) const {
  if (a.visible != b.visible) return a.visible;
  if (a.emitter != b.emitter) return !a.emitter;
  if (a.layer != b.layer) return a.layer < b.layer;
  const float za = OrderZ(a.z);
  const float zb = OrderZ(b.z);
  if (za != zb) return za > zb;
  // std::less gives unrelated pointers a total order, which the built-in < does not promise; the
  // node address then separates nodes that are otherwise equal.
  if (a.texture != b.texture) return std::less<const QlxTexture*>()(a.texture, b.texture);
  return std::less<const HierarchyNode*>()(a.node, b.node);
}

bool NodeDrawOrderLess::operator()(const HierarchyNode& a, const HierarchyNode& b) const {
  return (*this)(NodeDrawKey::Of(a), NodeDrawKey::Of(b));
}

}  // namespace qlx
