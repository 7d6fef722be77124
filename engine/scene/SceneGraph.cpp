/*
 * Keeps one graph in a static pointer and marks nodes as belonging to it through their graph_
 * pointer. Instance creates the graph on first use and registers Destroy and ClearDestroyed with
 * the singleton machinery. After Destroy has deleted a graph, Instance reports a use after
 * destruction until the flag is cleared.
 */
#include "engine/scene/SceneGraph.h"

#include <utility>

#include "engine/core/Singleton.h"
#include "engine/scene/node/HierarchyNode.h"

namespace qlx {

SceneGraph& SceneGraph::Instance() {
  if (instance_ != nullptr) return *instance_;
  if (destroyed_) detail::UseAfterDestruction();
  instance_ = new SceneGraph();
  detail::RegisterSingleton(&Destroy, &ClearDestroyed);
  return *instance_;
}

SceneGraph* SceneGraph::Peek() { return instance_; }

void SceneGraph::InstallForTest(std::unique_ptr<SceneGraph> graph) {
  Destroy();
  destroyed_ = false;
  instance_ = graph.release();
  detail::RegisterSingleton(&Destroy, &ClearDestroyed);
}

void SceneGraph::Destroy() {
  // The pointer is cleared before the delete, so Peek answers null while the destructor runs.
  SceneGraph* instance = std::exchange(instance_, nullptr);
  if (instance == nullptr) return;
  destroyed_ = true;
  delete instance;
}

void SceneGraph::ClearDestroyed() { destroyed_ = false; }

SceneGraph::~SceneGraph() = default;

bool SceneGraph::Register(HierarchyNode* node, bool recursive, bool reg) {
  if (node == nullptr) return true;
  if (recursive) {
    for (const auto& child : node->ChildSnapshot()) Register(child.get(), true, true);
  }
  // A node that already has a graph keeps it; registering twice changes nothing.
  if (reg && node->graph_ == nullptr) node->graph_ = this;
  return true;
}

bool SceneGraph::Unregister(HierarchyNode* node, bool recursive, bool remove, bool requeue) {
  if (node == nullptr) return true;
  if (recursive) {
    // Children always go out with remove set, even when the node itself stays.
    for (const auto& child : node->ChildSnapshot()) Unregister(child.get(), true, true, requeue);
  }
  if (remove) {
    if (node->parent_ != nullptr) node->parent_->cleanupPending_ = true;
    if (node->graph_ == this) node->graph_ = nullptr;
  }
  return true;
}

void SceneGraph::AddDelayedNode(SceneNode*, int64_t, bool) {}

void SceneGraph::SetNodeGraph(HierarchyNode& node, SceneGraph* graph) { node.graph_ = graph; }

SceneGraph* SceneGraph::GetNodeGraph(const HierarchyNode& node) { return node.graph_; }

void SceneGraph::SetCleanupPending(HierarchyNode& node) { node.cleanupPending_ = true; }

}  // namespace qlx
