#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/battle/Matrix.h"

namespace qlx {

class MapElementGroup;
class MapItem;
class SceneNode;
class SeededRandom;
class XMLElement;

// A patch or stroke of one ground kind with a visual and objects, placed by a fixed compound entry.
class GroundCompound : public Counted {
 public:
  // Directions of the fill strokes: 0 towards y - 1, 1 towards y + 1, 2 towards x - 1, 3 towards x + 1.
  static constexpr int32_t kDirectionCount = 4;
  // A larger square already covers every map (at most 254 × 254).
  static constexpr int32_t kMaxThickness = 254;
  // Depth and render layer of the visual on the ground layer.
  static constexpr float kVisualDepth = -2.1f;
  static constexpr int32_t kVisualLayer = 0;

  // Empty: no visual, no groups, no replacement.
  GroundCompound();
  // Reads the document of a ground compound file; null or a first element other than
  // "mapgroundcompound" logs "Invalid map ground compound found" and leaves the defaults.
  explicit GroundCompound(const XMLElement* document);
  ~GroundCompound() override;

  // Clears `out` and fills it with the groups that pass their chance at pos + offset; writes the
  // replacement kind along the flagged directions on the map's ground matrix; with a battle view, a copy
  // of the visual goes to the view's ground layer at pos.
  void Place(CellPoint pos, SeededRandom& random, Matrix<int>& ground,
             std::vector<IntrusivePtr<MapItem>>& out) const;

  IntrusivePtr<SceneNode> visual;
  // A GroundKind, -1 for none.
  int32_t replacementKind = -1;
  int32_t thickness = 1;
  int32_t length = 1;
  std::array<uint8_t, kDirectionCount> directions{};
  std::vector<IntrusivePtr<MapElementGroup>> groups;
};

}  // namespace qlx
