#pragma once

#include <cstdint>

#include "engine/core/base/Vector3f.h"

namespace qlx {

class SceneNode;

// The "dimension" of a node description: a rectangle the node is sized to and moved onto after every
// other element of the description.
class NodeDimension {
 public:
  // Below this a width or height counts as none; the pivot is then taken as the middle.
  static constexpr float kMinSize = 0.0001f;

  void Apply(SceneNode& node) const;

  int32_t vsize = 0;  // 0 keep, 1 size and bound size, 2 bound size only
  int32_t hsize = 0;
  bool vmove = true;
  bool hmove = true;
  Vector3f topLeft;
  Vector3f bottomRight;
  uint32_t color = 0xFFFFFFFFu;
  bool hasColor = false;
};

}  // namespace qlx
