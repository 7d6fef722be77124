/*
 * Keeps a borrowed pointer to the live graph in a singleton and answers with a do-nothing graph
 * while there is none, so callers can use the result without a null check.
 */
#include "engine/scene/node/NodeGraph.h"

#include "engine/core/base/Singleton.h"

namespace qlx {

void NodeGraphRegistry::Set(NodeGraph* graph) { Singleton<NodeGraphRegistry>::Instance().graph_ = graph; }

void NodeGraphRegistry::Clear(const NodeGraph* graph) {
  NodeGraphRegistry* registry = Singleton<NodeGraphRegistry>::Peek();
  // A graph that was already replaced leaves its successor registered.
  if (registry != nullptr && registry->graph_ == graph) registry->graph_ = nullptr;
}

NodeGraph& NodeGraphRegistry::Get() {
  // Never destroyed: singletons read it from their destructors at exit.
  static NullNodeGraph* const nullGraph = new NullNodeGraph();
  NodeGraphRegistry* registry = Singleton<NodeGraphRegistry>::Peek();
  if (registry == nullptr || registry->graph_ == nullptr) return *nullGraph;
  return *registry->graph_;
}

bool NodeGraphRegistry::IsLive(const NodeGraph* graph) { return graph != nullptr && &Get() == graph; }

}  // namespace qlx
