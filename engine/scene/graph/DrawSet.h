#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/graph/NodeDrawOrderLess.h"

namespace qlx {

class HierarchyNode;

// The registered nodes in draw order. Each entry keeps the key it was inserted under, so a node whose live
// key changed without a re-sort cannot corrupt the order.
// The entries are one sorted vector. Insertions wait in a side list and erasures leave holes; the next
// read of the order sorts the insertions and merges them in while closing the holes, in one pass. Each
// node keeps a handle into the set's table of entry positions, so finding it costs no search and moving
// entries rewrites only that table, not the nodes; a node is in one draw set at a time.
class DrawSet {
 public:
  using Entry = std::pair<NodeDrawKey, IntrusivePtr<HierarchyNode>>;
  using Entries = std::vector<Entry>;

  DrawSet() = default;
  // The nodes' slots point into this set: it is never copied, and it frees them when it dies.
  DrawSet(const DrawSet&) = delete;
  DrawSet& operator=(const DrawSet&) = delete;
  ~DrawSet();

  // False when the node is already in this set, or held by another one (logged).
  bool Insert(const IntrusivePtr<HierarchyNode>& node);
  // False when the node is not in the set.
  bool Erase(const HierarchyNode* node);
  bool Contains(const HierarchyNode* node) const { return Find(node) != nullptr; }
  size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  void Clear();

  // In draw order; valid until the set next changes.
  const Entries& GetEntries() const;
  std::vector<IntrusivePtr<HierarchyNode>> Snapshot() const;
  // Appends the nodes in draw order to out.
  void AppendTo(std::vector<IntrusivePtr<HierarchyNode>>& out) const;
  // The same without taking references: valid while the set keeps its nodes.
  void AppendTo(std::vector<HierarchyNode*>& out) const;
  // The nodes whose live key differs from the key they were inserted under (none when every setter
  // re-sorted before writing a key).
  std::vector<const HierarchyNode*> FindStaleKeys() const;

 private:
  // The node's entry in this set, or null.
  Entry* Find(const HierarchyNode* node) const;
  // Merges the side list in and closes the holes.
  void Settle() const;

  // An entry's position: its index in the sorted entries, or, below -1, its place in the side list.
  static int32_t SideSlot(size_t index) { return -2 - static_cast<int32_t>(index); }

  // By handle: the position of the node's entry, -1 for a free handle.
  mutable std::vector<int32_t> positions_;
  std::vector<int32_t> freeHandles_;
  mutable Entries entries_;
  // The handle of each sorted entry, by index.
  mutable std::vector<int32_t> handles_;
  mutable Entries added_;
  // Empty between settles; kept for their storage.
  mutable Entries sortedAdded_;
  mutable Entries merged_;
  mutable std::vector<int32_t> mergedHandles_;
  mutable size_t holes_ = 0;
  size_t size_ = 0;
};

}  // namespace qlx
