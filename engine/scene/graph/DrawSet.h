#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/graph/NodeDrawOrderLess.h"

namespace qlx {

class HierarchyNode;

// The registered nodes in draw order. Each entry keeps the key it was inserted under and is erased by
// that key, so a node whose live key changed without a re-sort cannot corrupt the order.
// The entries are one sorted vector. Insertions wait in a side list and erasures leave holes; the next
// read of the order sorts the insertions and merges them in while closing the holes, in one pass.
class DrawSet {
 public:
  using Entry = std::pair<NodeDrawKey, IntrusivePtr<HierarchyNode>>;
  using Entries = std::vector<Entry>;

  // False when the node is already in the set.
  bool Insert(const IntrusivePtr<HierarchyNode>& node);
  // False when the node is not in the set.
  bool Erase(const HierarchyNode* node);
  bool Contains(const HierarchyNode* node) const { return slots_.count(node) != 0; }
  size_t Size() const { return slots_.size(); }
  bool Empty() const { return slots_.empty(); }
  void Clear();

  // In draw order; valid until the set next changes.
  const Entries& GetEntries() const;
  std::vector<IntrusivePtr<HierarchyNode>> Snapshot() const;
  // Appends the nodes in draw order to out.
  void AppendTo(std::vector<IntrusivePtr<HierarchyNode>>& out) const;
  // The nodes whose live key differs from the key they were inserted under (none when every setter
  // re-sorted before writing a key).
  std::vector<const HierarchyNode*> FindStaleKeys() const;

 private:
  // Where a node's entry is: its key, and its place in the side list (-1 once merged).
  struct Slot {
    NodeDrawKey key;
    int32_t added = -1;
  };

  // Merges the side list in and closes the holes.
  void Settle() const;

  mutable Entries entries_;
  mutable Entries added_;
  // Empty between settles; kept for their storage.
  mutable Entries sortedAdded_;
  mutable Entries merged_;
  mutable size_t holes_ = 0;
  mutable std::unordered_map<const HierarchyNode*, Slot> slots_;
};

}  // namespace qlx
