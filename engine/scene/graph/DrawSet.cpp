#include "engine/scene/graph/DrawSet.h"

#include "engine/scene/node/HierarchyNode.h"

namespace qlx {

bool DrawSet::Insert(const IntrusivePtr<HierarchyNode>& node) {
  if (!node || Contains(node.get())) return false;
  const NodeDrawKey key = NodeDrawKey::Of(*node);
  entries_.emplace(key, node);
  keys_.emplace(node.get(), key);
  return true;
}

bool DrawSet::Erase(const HierarchyNode* node) {
  const auto found = keys_.find(node);
  if (found == keys_.end()) return false;
  const NodeDrawKey key = found->second;
  keys_.erase(found);
  entries_.erase(key);  // may release the node
  return true;
}

void DrawSet::Clear() {
  Entries entries;
  entries.swap(entries_);
  keys_.clear();
}

std::vector<IntrusivePtr<HierarchyNode>> DrawSet::Snapshot() const {
  std::vector<IntrusivePtr<HierarchyNode>> nodes;
  nodes.reserve(entries_.size());
  for (const auto& entry : entries_) nodes.push_back(entry.second);
  return nodes;
}

std::vector<const HierarchyNode*> DrawSet::FindStaleKeys() const {
  std::vector<const HierarchyNode*> stale;
  for (const auto& [key, node] : entries_) {
    if (!(NodeDrawKey::Of(*node) == key)) stale.push_back(node.get());
  }
  return stale;
}

}  // namespace qlx
