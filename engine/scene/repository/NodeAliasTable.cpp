/*
 * Maps alias names to node trees and hands out deep copies shifted to a start time, so that the
 * shift is applied to the copy and not to the stored tree.
 */
#include "engine/scene/repository/NodeAliasTable.h"

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

void NodeAliasTable::Set(const std::string& name, const IntrusivePtr<SceneNode>& node) {
  aliases_[name] = node;
}

IntrusivePtr<SceneNode> NodeAliasTable::CreateAliasNode(const std::string& name, int64_t start) const {
  auto found = aliases_.find(name);
  // A name stored with a null node is treated like an unknown one.
  if (found == aliases_.end() || !found->second) return nullptr;
  auto copy = StaticPointerCast<SceneNode>(found->second->CloneTree(true));
  SceneRepository::ShiftToStart(*copy, start);
  return copy;
}

}  // namespace qlx
