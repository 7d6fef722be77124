#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class SceneNode;
class XMLElement;

// One state of a map element: how much its cell blocks, its visual and its height.
class MapElementState {
 public:
  MapElementState();
  // Reads a "state" element; the node goes on layer 1 below height 1, else on layer 4.
  explicit MapElementState(const XMLElement& element);
  MapElementState(const MapElementState&);
  MapElementState& operator=(const MapElementState&);
  ~MapElementState();

  // A deep copy of the node whose times count from its clock's now, or null.
  IntrusivePtr<SceneNode> CreateNode() const;

  // 0 free; positive values grade blocking; -1 blocks only while the map's blocker flag is set.
  int32_t obstacleType = 0;
  // Added to a door's cell when the cell is looked up.
  CellPoint zoneOffset{0, 0};
  int16_t height = 0;
  IntrusivePtr<SceneNode> node;
};

}  // namespace qlx
