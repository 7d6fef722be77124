#pragma once

#include "engine/core/base/Vector2.h"

namespace qlx {

// The process-wide reference size (the window's size in pixels, 800 × 600 until the window is sized)
// against which "%" sizes of node, layout and style files are read.
class ReferenceSize {
 public:
  static Vector2f Get();
  static float Width();
  static float Height();
  static void Set(const Vector2f& size);
  static void Set(float width, float height) { Set(Vector2f(width, height)); }
  // Back to 800 × 600 (tests).
  static void ResetForTest();
};

}  // namespace qlx
