#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/HugePageHeap.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class NodePrototype;
class NodeGraph;
class SceneGraph;
class Timer;

// The base of every scene node: clock, parent and children, lifetime and registration in the graph.
// Aligned to a cache line, so that the fields each pass over the graph reads share as few lines as the
// layout of the node classes intends.
class alignas(64) HierarchyNode : public Counted, public HugePageObject {
 public:
  // How far down the node chain an object's constructed part reaches: each constructor of the chain
  // raises it and each destructor lowers it again, so NodeCast answers as dynamic_cast would.
  enum class Kind : uint8_t { kHierarchy, kTransform, kVisual, kKeyframe, kPhysical, kScene };
  static constexpr Kind kKind = Kind::kHierarchy;
  struct AddressLess {
    bool operator()(const IntrusivePtr<HierarchyNode>& a, const IntrusivePtr<HierarchyNode>& b) const {
      return std::less<HierarchyNode*>()(a.get(), b.get());
    }
  };
  // The children holder, ordered by node address.
  class Attachment : public Counted {
   public:
    std::set<IntrusivePtr<HierarchyNode>, AddressLess> nodes;
  };

  HierarchyNode();
  HierarchyNode(const HierarchyNode& other);
  HierarchyNode& operator=(const HierarchyNode&) = delete;
  ~HierarchyNode() override;

  // Takes the child (out of a previous parent first) and registers it where this node is registered.
  virtual bool AddChild(const IntrusivePtr<HierarchyNode>& child);
  // False when it is not a child; with unregister the child leaves the graph in any case.
  virtual bool RemoveChild(const IntrusivePtr<HierarchyNode>& child, bool unregister);
  virtual void RemoveAllChildren();
  virtual void Update();
  virtual IntrusivePtr<HierarchyNode> Clone(bool withEmitter) const = 0;
  virtual IntrusivePtr<HierarchyNode> CloneTree(bool withEmitter) const;
  // Adds delta to every set time stamp (the last update time always).
  virtual void ShiftTime(int64_t delta, bool recursive);

  // Every descendant, or null without children.
  IntrusivePtr<Attachment> CollectDescendants() const;
  IntrusivePtr<HierarchyNode> GetParent() const { return IntrusivePtr<HierarchyNode>(parent_); }
  HierarchyNode* GetParentNode() const { return parent_; }
  const IntrusivePtr<Attachment>& GetChildren() const { return children_; }
  // The children in holder order, safe to walk while they change.
  std::vector<IntrusivePtr<HierarchyNode>> ChildSnapshot() const;
  bool HasChild(const HierarchyNode* node) const;

  void SetTimer(const IntrusivePtr<Timer>& timer, bool recursive, bool quiet);
  const IntrusivePtr<Timer>& GetTimer() const { return clock_; }
  // The clock's current time.
  int64_t Now() const;

  void SetLifetime(int64_t ms);
  void SetDeathTime(int64_t time) { WriteDeathTime(time); }
  int64_t GetDeathTime() const { return deathTime_; }
  bool IsAlive() const;
  // Death time 1 (dead) on the node and, when recursive, on its direct children.
  void Expire(bool recursive);

  bool IsEmitter() const { return emitter_ != nullptr; }
  const IntrusivePtr<NodePrototype>& GetEmitter() const { return emitter_; }
  void SetEmitter(const IntrusivePtr<NodePrototype>& emitter);
  int64_t GetTag() const { return tag_; }
  void SetTag(int64_t tag) { tag_ = tag; }
  int64_t GetLastUpdateTime() const { return lastUpdateTime_; }
  void SetLastUpdateTime(int64_t time) { lastUpdateTime_ = time; }
  bool IsCleanupPending() const { return cleanupPending_; }
  int32_t GetSerial() const { return serial_; }
  NodeGraph* GetGraph() const { return graph_; }
  bool IsRegistered() const { return graph_ != nullptr; }
  Kind GetKind() const { return kind_; }

 private:
  friend class DrawSet;
  friend class SceneGraph;

  // Where the node's entry lies in the draw set that holds it (that set's own encoding), -1 in none.
  // The fields every pass over the graph reads (the list build, the update, the dead check, drawing)
  // come first and share the count's cache line.
  int32_t drawSlot_ = -1;
  IntrusivePtr<Timer> clock_;
  int64_t deathTime_ = 0;

 protected:
  void SetKind(Kind kind) { kind_ = kind; }
  // The graph this node is registered in, while that graph still exists.
  NodeGraph* LiveGraph() const;
  // Sets the death time; one set where there was none is told to the live graph.
  void WriteDeathTime(int64_t time);
  // Takes the node out of the draw order under its current key before a key changes.
  void Resort(bool recursive);
  static void ResortNode(HierarchyNode* node, bool recursive);

  IntrusivePtr<NodePrototype> emitter_;

 private:
  int64_t lastUpdateTime_ = 0;
  HierarchyNode* parent_ = nullptr;
  IntrusivePtr<Attachment> children_;
  NodeGraph* graph_ = nullptr;
  int64_t tag_ = 0;
  int32_t serial_ = 0;
  // The node's place in its graph's list of nodes waiting to be re-sorted, -1 when in none.
  int32_t pendingSlot_ = -1;
  bool cleanupPending_ = false;
  bool timerAssigned_ = false;
  Kind kind_ = Kind::kHierarchy;
};

// The node as T (a class of the node chain), or null when it is none: dynamic_cast without the run-time
// type lookup.
template <typename T>
T* NodeCast(HierarchyNode* node) {
  return node != nullptr && node->GetKind() >= T::kKind ? static_cast<T*>(node) : nullptr;
}

template <typename T>
const T* NodeCast(const HierarchyNode* node) {
  return node != nullptr && node->GetKind() >= T::kKind ? static_cast<const T*>(node) : nullptr;
}

}  // namespace qlx
