/*
 * Fills in the value set that describes a quad's looks. The other constructors delegate to the
 * default one, so that every corner offset starts out marked as unset.
 */
#include "engine/scene/node/VisualProperties.h"

namespace qlx {

VisualProperties::VisualProperties() {
  // HasCornerOffset() takes an x below this mark as set; a zero offset would already count as one.
  for (Vector2f& offset : vertex) offset = Vector2f(kUnsetOffset, kUnsetOffset);
}

VisualProperties::VisualProperties(uint32_t argb) : VisualProperties() {
  width = 1.0f;
  height = 1.0f;
  anchorx = 0.5f;
  anchory = 0.5f;
  SetColor(argb);
}

VisualProperties::VisualProperties(float w, float h, float boundWidth, float boundHeight)
    : VisualProperties() {
  width = w;
  height = h;
  anchorx = w * 0.5f;
  anchory = h * 0.5f;
  // A negative bound falls back to the size, while 0 is kept: (40, 20, -1, 30) gives bounds of 40
  // × 30.
  boundwidth = boundWidth >= 0.0f ? boundWidth : w;
  boundheight = boundHeight >= 0.0f ? boundHeight : h;
}

bool VisualProperties::HasAnyCornerOffset() const {
  for (int32_t i = 0; i < 4; ++i) {
    if (HasCornerOffset(i)) return true;
  }
  return false;
}

void VisualProperties::SetColor(uint32_t argb) { SetCornerColors(argb, argb, argb, argb); }

void VisualProperties::SetCornerColors(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4) {
  color[0] = c1;
  color[1] = c2;
  color[2] = c3;
  color[3] = c4;
}

void VisualProperties::SetBoundSize(float w, float h) {
  boundwidth = w;
  boundheight = h;
}

}  // namespace qlx
