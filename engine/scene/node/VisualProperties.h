#pragma once

#include <cstdint>

#include "engine/core/base/Vector2.h"

namespace qlx {

// The looks of a visual node: size, texture rectangle, pivot, corner colours and offsets, flips and the
// flags that choose what it takes from its parent and its scale.
class VisualProperties {
 public:
  static constexpr float kUnsetOffset = 1111111.0f;

  VisualProperties();
  // A 1 × 1 quad around its centre in one colour.
  explicit VisualProperties(uint32_t color);
  // A quad of the given size around its centre; a bound width or height of 0 or more replaces the size.
  VisualProperties(float width, float height, float boundWidth, float boundHeight);

  bool IsEmpty() const { return width < 0.0001f || height < 0.0001f; }
  bool HasCornerOffset(int32_t n) const { return n >= 0 && n <= 3 && vertex[n].x < kUnsetOffset; }
  bool HasAnyCornerOffset() const;
  void SetColor(uint32_t argb);
  void SetCornerColors(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4);
  void SetBoundSize(float w, float h);

  float width = 0.0f;
  float height = 0.0f;
  float textureoffsetx = 0.0f;
  float textureoffsety = 0.0f;
  float anchorx = 0.0f;
  float anchory = 0.0f;
  uint32_t color[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};  // TL, TR, BR, BL
  bool fliphorizontal = false;
  bool flipvertical = false;
  bool colorappliestochild = true;
  float boundwidth = 1.0f;
  float boundheight = 1.0f;
  Vector2f vertex[4];  // corner offsets in colour order; x of kUnsetOffset marks an unset one
  bool ignore_scale_x = false;
  bool ignore_scale_y = false;
  bool ignore_rotation = false;
  bool ignore_parentcolor = false;
  // Drawn at whatever shape its holder gives it by design (a panel's piece, a bar, a ground): the screen
  // check leaves its aspect alone.
  bool stretch = false;
};

}  // namespace qlx
