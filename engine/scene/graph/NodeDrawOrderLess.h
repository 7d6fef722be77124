#pragma once

#include <cstdint>

namespace qlx {

class HierarchyNode;
class QlxTexture;

// A node's draw-order key as it was when the node entered the draw set.
struct NodeDrawKey {
  bool visible = false;
  bool emitter = false;
  int32_t layer = 0;
  float z = 0.0f;  // world z; NaN is stored as 0
  const QlxTexture* texture = nullptr;
  const HierarchyNode* node = nullptr;

  // The node's live key.
  static NodeDrawKey Of(const HierarchyNode& node);
  bool operator==(const NodeDrawKey&) const = default;
};

// The draw order, earlier first: visible, non-emitters, layer ascending, world z descending (further
// back first), texture address, node address.
struct NodeDrawOrderLess {
  bool operator()(const NodeDrawKey& a, const NodeDrawKey& b) const;
  bool operator()(const HierarchyNode& a, const HierarchyNode& b) const;
};

}  // namespace qlx
