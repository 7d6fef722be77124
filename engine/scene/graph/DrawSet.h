#pragma once

#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/graph/NodeDrawOrderLess.h"

namespace qlx {

class HierarchyNode;

// The registered nodes in draw order. Each entry keeps the key it was inserted under and is erased by
// that key, so a node whose live key changed without a re-sort cannot corrupt the order.
class DrawSet {
 public:
  using Entries = std::map<NodeDrawKey, IntrusivePtr<HierarchyNode>, NodeDrawOrderLess>;

  // False when the node is already in the set.
  bool Insert(const IntrusivePtr<HierarchyNode>& node);
  // False when the node is not in the set.
  bool Erase(const HierarchyNode* node);
  bool Contains(const HierarchyNode* node) const { return keys_.count(node) != 0; }
  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  void Clear();

  const Entries& GetEntries() const { return entries_; }
  std::vector<IntrusivePtr<HierarchyNode>> Snapshot() const;
  // The nodes whose live key differs from the key they were inserted under (none when every setter
  // re-sorted before writing a key).
  std::vector<const HierarchyNode*> FindStaleKeys() const;

 private:
  Entries entries_;
  std::unordered_map<const HierarchyNode*, NodeDrawKey> keys_;
};

}  // namespace qlx
