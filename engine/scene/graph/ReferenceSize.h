#pragma once

#include "engine/core/Vector2.h"

namespace qlx {

// The window's size in pixels as the scene sees it (800 × 600 until the window is sized). Screen
// position = world position + reference size / 2.
class ReferenceSize {
 public:
  static Vector2f Get();
  static void Set(float width, float height);
  static void ResetForTest();
};

}  // namespace qlx
