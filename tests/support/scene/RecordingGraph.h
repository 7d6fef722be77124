#pragma once

#include <utility>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/HierarchyNode.h"
#include "engine/scene/node/NodeGraph.h"

namespace qlx::test {

// Records what nodes ask of the live graph while it is installed; with holdNodes it keeps the registered
// nodes alive, as the real graph's draw set does.
class RecordingGraph : public NodeGraph {
 public:
  explicit RecordingGraph(bool holdNodes = false) : holdNodes_(holdNodes) { NodeGraphRegistry::Set(this); }
  ~RecordingGraph() override { NodeGraphRegistry::Clear(this); }
  RecordingGraph(const RecordingGraph&) = delete;
  RecordingGraph& operator=(const RecordingGraph&) = delete;

  bool Register(HierarchyNode* node, bool, bool) override {
    calls.push_back({'R', node});
    if (holdNodes_ && node != nullptr) held_.emplace_back(node);
    return true;
  }
  bool Unregister(HierarchyNode* node, bool, bool, bool) override {
    calls.push_back({'U', node});
    return true;
  }
  void AddDelayedNode(SceneNode*, int64_t, bool) override {}

  std::vector<const HierarchyNode*> Registered() const {
    std::vector<const HierarchyNode*> nodes;
    for (const auto& [kind, node] : calls) {
      if (kind == 'R') nodes.push_back(node);
    }
    return nodes;
  }

  std::vector<std::pair<char, const HierarchyNode*>> calls;

 private:
  bool holdNodes_ = false;
  std::vector<IntrusivePtr<HierarchyNode>> held_;
};

}  // namespace qlx::test
