#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class BaseFile;

// One thing on the battle map that can change during a battle (door, container, trap, unit,
// destructible object), as one side knows it.
class MapDynamicObject : public Counted {
 public:
  // Built in the client (the map generator, a command handler before it reads): view radius 0, team 0,
  // view power 1, detect level 1, value 0.
  MapDynamicObject(int32_t kind, int8_t state, CellPoint cell, int64_t id);
  ~MapDynamicObject() override;

  // Reads one map-objects record; on a read error returns false and leaves the object as it was. A view
  // radius that is not finite reads as 0.
  bool Read(BaseFile& file);
  // Cell, state, value, view radius and direction are equal; kind, id, team, power and detect level are
  // not compared.
  bool IsSame(const MapDynamicObject& other) const;

  // 0 none, 1 door, 2 container, 3 trap, 4 unit, 5 destructible object; for map items the prototype type.
  int32_t kind = 0;
  // Negative: the object is gone.
  int8_t state = 0;
  // (-1, -1): not on the map.
  CellPoint cell{-1, -1};
  // Facing of a trap or unit.
  int32_t direction = 0;
  int64_t id = 0;
  float viewRadius = 0.0f;
  // 0 = neutral.
  int8_t team = 0;
  uint8_t viewPower = 1;
  // The visibility a cell must reach for the object to be seen.
  uint8_t detectLevel = 1;
  // Hit points of a destructible object.
  int16_t value = 0;
};

}  // namespace qlx
