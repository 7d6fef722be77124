/*
 * Keeps a text with its node, which it measures once at construction; later changes to the node do
 * not update the bounds.
 */
#include "engine/scene/text/TextObject.h"

#include <utility>

#include "engine/scene/node/SceneNode.h"

namespace qlx {

TextObject::TextObject(const IntrusivePtr<SceneNode>& node, std::u16string text, bool active,
                       const Vector2f& offset)
    : text_(std::move(text)), offset_(offset), node_(node), active_(active) {
  // Without a node the bounds keep their initial values and CloneNode answers null.
  if (!node_) return;
  node_->SetVivid(true);
  node_->GetBounds(boundsMin_, boundsMax_, true, true);
}

TextObject::~TextObject() {
  node_.reset();
  text_.clear();
  linkText_.clear();
  hintText_.clear();
}

IntrusivePtr<SceneNode> TextObject::CloneNode() const {
  if (!node_) return nullptr;
  return StaticPointerCast<SceneNode>(node_->CloneTree(false));
}

}  // namespace qlx
