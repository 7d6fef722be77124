#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"

namespace qlx {

class SceneNode;

// The node aliases of the GUI style repository ("nodealias" elements), kept in the scene layer so that
// node descriptions can name them.
class NodeAliasTable {
 public:
  static NodeAliasTable& Instance() { return Singleton<NodeAliasTable>::Instance(); }

  NodeAliasTable() = default;
  NodeAliasTable(const NodeAliasTable&) = delete;
  NodeAliasTable& operator=(const NodeAliasTable&) = delete;

  // A later alias of the same name replaces the earlier one.
  void Set(const std::string& name, const IntrusivePtr<SceneNode>& node);
  void Clear() { aliases_.clear(); }
  // A deep copy of the alias shifted like SceneRepository::CreateNode; null for an unknown name.
  IntrusivePtr<SceneNode> CreateAliasNode(const std::string& name, int64_t start) const;
  size_t Size() const { return aliases_.size(); }

 private:
  std::map<std::string, IntrusivePtr<SceneNode>> aliases_;
};

}  // namespace qlx
