#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class MapElementGroup;
class SceneNode;
class XMLElement;

// A patch or stroke of one ground kind with a visual and objects, placed by a fixed compound entry.
class GroundCompound : public Counted {
 public:
  // Directions of the fill strokes: 0 towards y - 1, 1 towards y + 1, 2 towards x - 1, 3 towards x + 1.
  static constexpr int32_t kDirectionCount = 4;
  // A larger square already covers every map (at most 254 × 254).
  static constexpr int32_t kMaxThickness = 254;

  // Empty: no visual, no groups, no replacement.
  GroundCompound();
  // Reads the document of a ground compound file; null or a first element other than
  // "mapgroundcompound" logs "Invalid map ground compound found" and leaves the defaults.
  explicit GroundCompound(const XMLElement* document);
  ~GroundCompound() override;

  IntrusivePtr<SceneNode> visual;
  // A GroundKind, -1 for none.
  int32_t replacementKind = -1;
  int32_t thickness = 1;
  int32_t length = 1;
  std::array<uint8_t, kDirectionCount> directions{};
  std::vector<IntrusivePtr<MapElementGroup>> groups;
};

}  // namespace qlx
