#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;
class XMLElement;

// A slider drawn in three pieces: caps at the top and bottom and a stretched centre. The height is the
// shortest slider; the overlapping is added to the stretched centre's length.
struct CursorParts {
  IntrusivePtr<SceneNode> top;
  IntrusivePtr<SceneNode> bottom;
  IntrusivePtr<SceneNode> center;
  int32_t fillType = 0;
  float width = 0.0f;
  float height = 0.0f;
  float overlapping = 0.0f;

  // Reads a "cursor" element; a missing cap is the other mirrored, a missing centre a slice of the top.
  static void Parse(CursorParts& parts, const IntrusivePtr<XMLElement>& element);
};

}  // namespace qlx
