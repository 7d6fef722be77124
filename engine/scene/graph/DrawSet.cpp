/*
 * Keeps nodes sorted by a stored key while single insertions and erasures stay cheap. Insert
 * appends to added_ and Erase empties an entry in place; the readers call Settle, which sorts the
 * additions and merges them with the entries that remain. A node's drawSlot_ is a handle into
 * positions_, and positions_ leads to the entry, so these must change together. Settle works on
 * mutable members, so even a const read can move entries and end the validity of an earlier
 * reference to them.
 */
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
  const int32_t handle = node->drawSlot_;
  if (handle < 0 || static_cast<size_t>(handle) >= positions_.size()) return nullptr;
  const int32_t position = positions_[static_cast<size_t>(handle)];
  Entry* entry = nullptr;
  // Side list index 0 is stored as -2 and index 1 as -3, so -2 - position gives the index back,
  // and -1 stays free for unused handles.
  if (position >= 0 && static_cast<size_t>(position) < entries_.size()) {
    entry = &entries_[static_cast<size_t>(position)];
  } else if (position <= -2 && static_cast<size_t>(-2 - position) < added_.size()) {
    entry = &added_[static_cast<size_t>(-2 - position)];
  }
  // Another set's handle may point anywhere in this one: the entry must hold the node itself.
  return entry != nullptr && entry->second.get() == node ? entry : nullptr;
}

bool DrawSet::Insert(const IntrusivePtr<HierarchyNode>& node) {
  if (!node || Contains(node.get())) return false;
  // Contains has ruled out this set, so a handle other than -1 belongs to another one.
  if (node->drawSlot_ != -1) {
    LogLine(LogLevel::Error) << "DrawSet::Insert: node " << node->GetSerial() << " is in another draw set";
    return false;
  }
  int32_t handle = static_cast<int32_t>(positions_.size());
  if (freeHandles_.empty()) {
    positions_.push_back(-1);
  } else {
    handle = freeHandles_.back();
    freeHandles_.pop_back();
  }
  positions_[static_cast<size_t>(handle)] = SideSlot(added_.size());
  node->drawSlot_ = handle;
  // The key is copied here; later changes to the node do not reach it until it is erased and
  // inserted again.
  added_.emplace_back(NodeDrawKey::Of(*node), node);
  ++size_;
  return true;
}

bool DrawSet::Erase(const HierarchyNode* node) {
  Entry* entry = Find(node);
  if (entry == nullptr) return false;
  const int32_t handle = node->drawSlot_;
  positions_[static_cast<size_t>(handle)] = -1;
  freeHandles_.push_back(handle);
  entry->second->drawSlot_ = -1;
  // The emptied entry stays in its vector until Settle, which is why size_ is counted apart from
  // the vectors' lengths.
  ++holes_;
  --size_;
  // Last: this may release the node.
  entry->second.reset();
  return true;
}

void DrawSet::Clear() {
  // The entries move to locals and the members are emptied first, so a node released when this
  // method ends finds the set already empty.
  Entries entries;
  Entries added;
  entries.swap(entries_);
  added.swap(added_);
  Entries().swap(sortedAdded_);
  Entries().swap(merged_);
  for (std::vector<int32_t>* list : {&positions_, &freeHandles_, &handles_, &mergedHandles_})
    std::vector<int32_t>().swap(*list);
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
  std::vector<int32_t>& mergedHandles = mergedHandles_;
  merged.clear();
  merged.reserve(size_);
  mergedHandles.clear();
  mergedHandles.reserve(size_);
  // Each entry's new index goes to the positions table; of the nodes only the inserted ones are read.
  const auto take = [this, &merged, &mergedHandles](Entry& entry, int32_t handle) {
    // Read before the push, the size is the index the entry is about to get.
    positions_[static_cast<size_t>(handle)] = static_cast<int32_t>(merged.size());
    merged.push_back(std::move(entry));
    mergedHandles.push_back(handle);
  };
  auto from = added.begin();
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = entries_[i];
    if (!entry.second) continue;
    // With entries of layers 1 and 3 and an addition of layer 2, all else equal, 1 is taken first,
    // then 2 because it sorts before 3, then 3.
    for (; from != added.end() && EntryBefore(*from, entry); ++from) take(*from, from->second->drawSlot_);
    take(entry, handles_[i]);
  }
  for (; from != added.end(); ++from) take(*from, from->second->drawSlot_);
  added.clear();
  // The swaps leave the old vectors in merged_ and mergedHandles_, where their capacity serves the
  // next settle.
  entries_.swap(merged);
  handles_.swap(mergedHandles);
  merged.clear();
  mergedHandles.clear();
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

void DrawSet::AppendTo(std::vector<HierarchyNode*>& out) const {
  Settle();
  out.reserve(out.size() + entries_.size());
  for (const Entry& entry : entries_) out.push_back(entry.second.get());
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
