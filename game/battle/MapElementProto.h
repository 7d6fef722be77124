#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "game/battle/MapElementState.h"

namespace qlx {

class XMLElement;

// One occupied cell of a map object's footprint, with one state record per object state.
class MapElementProto : public Counted {
 public:
  // Reads a "mapelement" element; without any "state" it logs "MapElement: state missed".
  explicit MapElementProto(const XMLElement& element);
  ~MapElementProto() override;

  // 0 ≤ state < number of states.
  bool IsValidState(int32_t state) const;

  int16_t x = 0;
  int16_t y = 0;
  // Depth offset of the element's nodes.
  float zofs = 0.0f;
  std::vector<MapElementState> states;
  // Position of this element's node among a map item's state nodes; -1 until an item makes one.
  int16_t nodeIndex = -1;
};

}  // namespace qlx
