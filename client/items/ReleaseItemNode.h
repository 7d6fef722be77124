#pragma once

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

// Takes an item screen's node off its parent and out of the node graph, and clears the pointer; nothing
// for null.
void ReleaseItemNode(IntrusivePtr<SceneNode>& node);

}  // namespace qlx
