#pragma once

#include <cstdint>
#include <memory>

namespace qlx {

class HierarchyNode;
class SceneNode;

// The graph that registered nodes are updated and drawn in. A singleton: created by Instance, destroyed
// at exit; node code only looks it up (Peek) and never creates it.
class SceneGraph {
 public:
  static SceneGraph& Instance();
  // The graph, or null when none exists (never created, or already destroyed).
  static SceneGraph* Peek();
  // Whether the graph exists now; false after its destruction at exit.
  static bool Exists() { return Peek() != nullptr; }
  // Tests: makes the given graph the singleton (destroyed like it at reset).
  static void InstallForTest(std::unique_ptr<SceneGraph> graph);
  static void Destroy();

  SceneGraph(const SceneGraph&) = delete;
  SceneGraph& operator=(const SceneGraph&) = delete;
  virtual ~SceneGraph();

  // Registers the node (with its subtree when recursive) when reg is set and it is not registered yet.
  virtual bool Register(HierarchyNode* node, bool recursive, bool reg);
  // Takes the node (and its subtree when recursive) out; remove marks the parent for cleanup and
  // unregisters the node; requeue keeps it for re-insertion under its new key.
  virtual bool Unregister(HierarchyNode* node, bool recursive, bool remove, bool requeue);
  // Queues a copy of the node to start at the given clock time (the delayed-node queue).
  virtual void AddDelayedNode(SceneNode* node, int64_t time, bool activate);

 protected:
  SceneGraph() = default;

  // Only Register and Unregister change a node's graph and its parent's cleanup flag.
  static void SetNodeGraph(HierarchyNode& node, SceneGraph* graph);
  static SceneGraph* GetNodeGraph(const HierarchyNode& node);
  static void SetCleanupPending(HierarchyNode& node);

 private:
  static void ClearDestroyed();
  static inline SceneGraph* instance_ = nullptr;
  static inline bool destroyed_ = false;
};

}  // namespace qlx
