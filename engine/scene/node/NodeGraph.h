#pragma once

#include <cstdint>

namespace qlx {

class HierarchyNode;
class SceneNode;

// What nodes ask of the graph that draws them: registration of new children, re-sorting, removal and
// delayed starts. The scene graph implements it and registers itself while it is the live graph.
class NodeGraph {
 public:
  virtual ~NodeGraph() = default;

  // Registers the node (with its subtree when recursive) when reg is set and it is not registered yet.
  virtual bool Register(HierarchyNode* node, bool recursive, bool reg) = 0;
  // Takes the node (and its subtree when recursive) out; remove marks the parent for cleanup and
  // unregisters the node; requeue keeps it for re-insertion under its new key.
  virtual bool Unregister(HierarchyNode* node, bool recursive, bool remove, bool requeue) = 0;
  // Queues a copy of the node to start at the given clock time.
  virtual void AddDelayedNode(SceneNode* node, int64_t time, bool activate) = 0;
  // A node without a death time got one: any node may now die in the running frame.
  virtual void NoteDeathTimeSet() {}
};

// The graph while none is live: registers nothing.
class NullNodeGraph : public NodeGraph {
 public:
  bool Register(HierarchyNode*, bool, bool) override { return false; }
  bool Unregister(HierarchyNode*, bool, bool, bool) override { return false; }
  void AddDelayedNode(SceneNode*, int64_t, bool) override {}
};

// The live graph: the null graph until one is set. Reset with the singletons.
class NodeGraphRegistry {
 public:
  // Registers the live graph (owned by its holder); null goes back to the null graph.
  static void Set(NodeGraph* graph);
  // Goes back to the null graph when the given one is registered; never creates the registry.
  static void Clear(const NodeGraph* graph);
  // The live graph, or the null graph; never creates the registry, so it is safe at exit.
  static NodeGraph& Get();
  // True when the given graph is the live one.
  static bool IsLive(const NodeGraph* graph);

 private:
  NodeGraph* graph_ = nullptr;
};

}  // namespace qlx
