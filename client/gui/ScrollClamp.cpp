#include "client/gui/ScrollClamp.h"

namespace qlx {

float ClampScrolledY(float y, float minY, float maxY, float listHeight, float frameHeight) {
  const float half = frameHeight * 0.5f;
  const float over = minY + y + half;   // how far the top edge lies below the frame's top
  const float gap = half - (maxY + y);  // how far the bottom edge lies above the frame's bottom
  if (listHeight > frameHeight) {
    if (over > 0.0f) return y - over;
    if (gap > 0.0f) return y + gap;
  } else {
    if (over < 0.0f) return y - over;
    if (gap < 0.0f) return y + gap;
  }
  return y;
}

}  // namespace qlx
