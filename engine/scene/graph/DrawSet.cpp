#include "engine/scene/graph/DrawSet.h"

#include <algorithm>

#include "engine/core/log/LogLine.h"
#include "engine/scene/node/HierarchyNode.h"

namespace qlx {

namespace {

bool EntryBefore(const DrawSet::Entry& a, const DrawSet::Entry& b) {
  return NodeDrawOrderLess()(a.first, b.first);
}

}  // namespace

DrawSet::~DrawSet() { Clear(); }

DrawSet::Entry* DrawSet::Find(const HierarchyNode* node) const {
  if (node == nullptr) return nullptr;
  const int32_t slot = node->drawSlot_;
  Entry* entry = nullptr;
  if (slot >= 0 && static_cast<size_t>(slot) < entries_.size()) {
    entry = &entries_[static_cast<size_t>(slot)];
  } else if (slot <= -2 && static_cast<size_t>(-2 - slot) < added_.size()) {
    entry = &added_[static_cast<size_t>(-2 - slot)];
  }
  // Another set's slot may point anywhere in this one: the entry must hold the node itself.
  return entry != nullptr && entry->second.get() == node ? entry : nullptr;
}

bool DrawSet::Insert(const IntrusivePtr<HierarchyNode>& node) {
  if (!node || Contains(node.get())) return false;
  if (node->drawSlot_ != -1) {
    LogLine(LogLevel::Error) << "DrawSet::Insert: node " << node->GetSerial() << " is in another draw set";
    return false;
  }
  node->drawSlot_ = SideSlot(added_.size());
  added_.emplace_back(NodeDrawKey::Of(*node), node);
  ++size_;
  return true;
}

bool DrawSet::Erase(const HierarchyNode* node) {
  Entry* entry = Find(node);
  if (entry == nullptr) return false;
  entry->second->drawSlot_ = -1;
  ++holes_;
  --size_;
  // Last: this may release the node.
  entry->second.reset();
  return true;
}

void DrawSet::Clear() {
  Entries entries;
  Entries added;
  entries.swap(entries_);
  added.swap(added_);
  Entries().swap(sortedAdded_);
  Entries().swap(merged_);
  holes_ = 0;
  size_ = 0;
  for (Entries* list : {&entries, &added}) {
    for (Entry& entry : *list) {
      if (entry.second) entry.second->drawSlot_ = -1;
    }
  }
}

void DrawSet::Settle() const {
  if (added_.empty() && holes_ == 0) return;
  // The sorted insertions and the merged order are built in storage kept from the last settle.
  Entries& added = sortedAdded_;
  added.clear();
  added.reserve(added_.size());
  for (Entry& entry : added_) {
    if (entry.second) added.push_back(std::move(entry));
  }
  added_.clear();
  std::sort(added.begin(), added.end(), &EntryBefore);
  Entries& merged = merged_;
  merged.clear();
  merged.reserve(size_);
  // Each node learns its new index; ask for the nodes a little ahead, they lie anywhere in memory.
  constexpr size_t kAhead = 8;
  const auto take = [&merged](Entry& entry) {
    entry.second->drawSlot_ = static_cast<int32_t>(merged.size());
    merged.push_back(std::move(entry));
  };
  auto from = added.begin();
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count && entries_[i + kAhead].second)
      __builtin_prefetch(entries_[i + kAhead].second.get(), 1);
    Entry& entry = entries_[i];
    if (!entry.second) continue;
    while (from != added.end() && EntryBefore(*from, entry)) take(*from++);
    take(entry);
  }
  for (; from != added.end(); ++from) take(*from);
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
