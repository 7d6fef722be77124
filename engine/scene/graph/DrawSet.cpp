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
  Entries().swap(sortedAdded_);
  Entries().swap(merged_);
  slots_.clear();
  holes_ = 0;
}

void DrawSet::Settle() const {
  if (added_.empty() && holes_ == 0) return;
  // The sorted insertions and the merged order are built in storage kept from the last settle.
  Entries& added = sortedAdded_;
  added.clear();
  added.reserve(added_.size());
  for (Entry& entry : added_) {
    if (!entry.second) continue;
    slots_[entry.second.get()].added = -1;
    added.push_back(std::move(entry));
  }
  added_.clear();
  std::sort(added.begin(), added.end(), &EntryBefore);
  Entries& merged = merged_;
  merged.clear();
  merged.reserve(slots_.size());
  auto from = added.begin();
  for (Entry& entry : entries_) {
    if (!entry.second) continue;
    while (from != added.end() && EntryBefore(*from, entry)) merged.push_back(std::move(*from++));
    merged.push_back(std::move(entry));
  }
  for (; from != added.end(); ++from) merged.push_back(std::move(*from));
  added.clear();
  entries_.swap(merged);
  merged.clear();
  holes_ = 0;
}

const DrawSet::Entries& DrawSet::GetEntries() const {
  Settle();
  return entries_;
}

std::vector<IntrusivePtr<HierarchyNode>> DrawSet::Snapshot() const {
  std::vector<IntrusivePtr<HierarchyNode>> nodes;
  AppendTo(nodes);
  return nodes;
}

void DrawSet::AppendTo(std::vector<IntrusivePtr<HierarchyNode>>& out) const {
  Settle();
  out.reserve(out.size() + entries_.size());
  // Each copy writes the node's count: ask for the nodes a little ahead, they lie anywhere in memory.
  constexpr size_t kAhead = 8;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(entries_[i + kAhead].second.get(), 1);
    out.push_back(entries_[i].second);
  }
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
