/*
 * Builds a grid item from its picture, hint and value; other fields keep their defaults.
 */
#include "engine/gui/widget/GUIGridItem.h"

#include "engine/scene/node/SceneNode.h"

namespace qlx {

GUIGridItem::GUIGridItem(const IntrusivePtr<SceneNode>& node, const std::u16string& hint, int64_t value)
    : node_(node), hint_(hint), value_(value) {}

GUIGridItem::~GUIGridItem() = default;

}  // namespace qlx
