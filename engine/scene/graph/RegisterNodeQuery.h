#pragma once

#include <cstdint>
#include <set>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class HierarchyNode;
class SceneGraph;
class SceneNode;

// Delayed nodes: copies that are registered (or started) when their clock reaches their due time.
class RegisterNodeQuery : public Counted {
 public:
  class NodeCacheItem : public Counted {
   public:
    NodeCacheItem(int64_t time, IntrusivePtr<HierarchyNode> node, bool activate, uint64_t sequence)
        : time(time), node(std::move(node)), activate(activate), sequence(sequence) {}

    int64_t time;  // on the node's clock
    IntrusivePtr<HierarchyNode> node;
    bool activate;      // also started with SetStartDelay(0) once registered
    uint64_t sequence;  // insertion order among equal due times
  };

  explicit RegisterNodeQuery(SceneGraph& graph) : graph_(graph) {}

  // Queues a copy of the node's subtree (with its emitter) for the given time, then processes.
  void Add(const SceneNode* node, int64_t time, bool activate);
  // Starts or registers every due item.
  void Process();
  // Drops the items whose node's layer lies in [first, last].
  void RemoveLayerRange(int32_t first, int32_t last);
  size_t Size() const { return items_.size(); }

 private:
  struct ItemLess {
    bool operator()(const IntrusivePtr<NodeCacheItem>& a, const IntrusivePtr<NodeCacheItem>& b) const {
      if (a->time != b->time) return a->time < b->time;
      return a->sequence < b->sequence;
    }
  };

  SceneGraph& graph_;
  std::set<IntrusivePtr<NodeCacheItem>, ItemLess> items_;
  uint64_t nextSequence_ = 0;
};

}  // namespace qlx
