/*
 * Reports a refusal to every load of the chain by reading the mark before the outermost load
 * clears it.
 */
#include "engine/scene/repository/NodeLoadGuard.h"

#include "engine/scene/node/SceneNode.h"

namespace qlx {

IntrusivePtr<SceneNode> NodeLoadGuard::Finish(const IntrusivePtr<SceneNode>& node) {
  const bool refused = refused_;
  if (loading_.empty() && nodeDepth_ == 0) refused_ = false;
  return refused ? nullptr : node;
}

}  // namespace qlx
