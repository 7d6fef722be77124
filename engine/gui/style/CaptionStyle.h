#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector3f.h"

namespace qlx {

class XMLElement;

// How a caption (or a piece of text in the tab bar and the edit box) is drawn. A plain record.
struct CaptionStyle {
  static constexpr int32_t kNoShadow = -1;

  int32_t fontSlot = 1;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  int32_t shadowType = kNoShadow;
  // The line's background bar; 0 is none.
  uint32_t bgColor = 0;
  uint32_t shadowColor = 0xFF000000u;
  uint32_t color = 0xFF000000u;
  // Corner colours; all 0 is no gradient.
  uint32_t colors[4] = {0, 0, 0, 0};
  // Indexes into "center", "left", "right", "top", "bottom".
  int32_t horizontalAlign = 0;
  int32_t verticalAlign = 0;
  // Above 10 × 5 the caption is wrapped (when wrap is set) and shrunk to fit.
  float width = 0.0f;
  float height = 0.0f;
  bool wrap = true;
  float rotation = 0.0f;
  Vector3f offset;
  // The colour while the component is disabled; 0 leaves it unchanged.
  uint32_t discoloration = 0;

  // Reads a "caption" element's attributes over the current values.
  static void Parse(CaptionStyle& style, const IntrusivePtr<XMLElement>& element);
};

}  // namespace qlx
