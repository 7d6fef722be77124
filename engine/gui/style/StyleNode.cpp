/*
 * Gives style readers one shared way into the scene repository's LoadNode, with null as second
 * argument.
 */
#include "engine/gui/style/StyleNode.h"

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

IntrusivePtr<SceneNode> StyleNode(const IntrusivePtr<XMLElement>& element) {
  return SceneRepository::Instance().LoadNode(element, nullptr, "");
}

}  // namespace qlx
