/*
 * Fits a node to a rectangle by changing copies of its visual properties and position and writing
 * both back. The pivot's share of the size is worked out first, because both the resizing and the
 * move depend on it.
 */
#include "engine/scene/repository/NodeDimension.h"

#include "engine/scene/node/SceneNode.h"

namespace qlx {

void NodeDimension::Apply(SceneNode& node) const {
  VisualProperties properties = *node.GetVisualProperties();
  // Taken from the old width, so that resizing keeps the pivot's share: an anchor of 5 in a width
  // of 20 becomes 10 in a width of 40.
  const float px = properties.width < kMinSize ? 0.5f : properties.anchorx / properties.width;
  const float py = properties.height < kMinSize ? 0.5f : properties.anchory / properties.height;
  Vector3f r = topLeft + bottomRight;
  r.x *= px;
  r.y *= py;
  const float dx = bottomRight.x - topLeft.x;
  const float dy = bottomRight.y - topLeft.y;
  if (hsize == 1) {
    properties.width = properties.boundwidth = dx;
    properties.anchorx = dx * px;
  } else if (hsize == 2) {
    properties.boundwidth = dx;
  }
  if (vsize == 1) {
    properties.height = properties.boundheight = dy;
    properties.anchory = dy * py;
  } else if (vsize == 2) {
    properties.boundheight = dy;
  }
  if (hasColor) properties.SetColor(color);
  node.SetVisualProperties(properties);
  Vector3f position = *node.GetPosition();
  if (hmove) position.x = r.x;
  if (vmove) position.y = r.y;
  if (hmove || vmove) position.z = r.z;
  node.SetPosition(position, true);
}

}  // namespace qlx
