#include "engine/scene/graph/DrawSet.h"

#include <algorithm>

#include "engine/scene/node/HierarchyNode.h"

namespace qlx {

namespace {

bool EntryBefore(const DrawSet::Entry& a, const DrawSet::Entry& b) {
  return NodeDrawOrderLess()(a.first, b.first);
}

}  // namespace

bool DrawSet::Insert(const IntrusivePtr<HierarchyNode>& node) {
  if (!node || Contains(node.get())) return false;
  const NodeDrawKey key = NodeDrawKey::Of(*node);
  slots_.emplace(node.get(), Slot{key, static_cast<int32_t>(added_.size())});
  added_.emplace_back(key, node);
  return true;
}

bool DrawSet::Erase(const HierarchyNode* node) {
  const auto found = slots_.find(node);
  if (found == slots_.end()) return false;
  const Slot slot = found->second;
  slots_.erase(found);
  IntrusivePtr<HierarchyNode> released;
  if (slot.added >= 0) {
    released = std::move(added_[static_cast<size_t>(slot.added)].second);
  } else {
    const auto entry =
        std::lower_bound(entries_.begin(), entries_.end(), Entry{slot.key, nullptr}, &EntryBefore);
    if (entry != entries_.end() && entry->first == slot.key) released = std::move(entry->second);
  }
  ++holes_;
  return true;  // `released` may release the node, once the set is consistent
}

void DrawSet::Clear() {
  Entries entries;
  Entries added;
  entries.swap(entries_);
  added.swap(added_);
  slots_.clear();
  holes_ = 0;
}

void DrawSet::Settle() const {
  if (added_.empty() && holes_ == 0) return;
  Entries added;
  added.reserve(added_.size());
  for (Entry& entry : added_) {
    if (!entry.second) continue;
    slots_[entry.second.get()].added = -1;
    added.push_back(std::move(entry));
  }
  added_.clear();
  std::sort(added.begin(), added.end(), &EntryBefore);
  Entries merged;
  merged.reserve(slots_.size());
  auto from = added.begin();
  for (Entry& entry : entries_) {
    if (!entry.second) continue;
    while (from != added.end() && EntryBefore(*from, entry)) merged.push_back(std::move(*from++));
    merged.push_back(std::move(entry));
  }
  for (; from != added.end(); ++from) merged.push_back(std::move(*from));
  entries_.swap(merged);
  holes_ = 0;
}

const DrawSet::Entries& DrawSet::GetEntries() const {
  Settle();
  return entries_;
}

std::vector<IntrusivePtr<HierarchyNode>> DrawSet::Snapshot() const {
  Settle();
  std::vector<IntrusivePtr<HierarchyNode>> nodes;
  nodes.reserve(entries_.size());
  for (const auto& entry : entries_) nodes.push_back(entry.second);
  return nodes;
}

std::vector<const HierarchyNode*> DrawSet::FindStaleKeys() const {
  Settle();
  std::vector<const HierarchyNode*> stale;
  for (const auto& [key, node] : entries_) {
    if (!(NodeDrawKey::Of(*node) == key)) stale.push_back(node.get());
  }
  return stale;
}

}  // namespace qlx
