#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class SceneNode;

// One line of a text while BuildRichText lays it out.
struct RichTextLine {
  std::u16string text;
  int32_t alignment = 1;  // 0 centre, 1 left, 2 right
  int32_t fontSlot = 0;
  uint32_t background = 0;
  IntrusivePtr<SceneNode> node;
  Vector2f boundsMin;
  Vector2f boundsMax;
  bool sharesRow = false;
  float extraOffset = 0.0f;
};

}  // namespace qlx
