#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/render/ClipRect.h"
#include "engine/scene/render/QlxTexture.h"

namespace qlx {

// A run of consecutive quads of one batch that share texture, material, smoothing and clip.
struct DrawRecord {
  int32_t firstQuad = 0;
  int32_t quadCount = 0;
  IntrusivePtr<QlxTexture> texture;  // null: untextured quads
  int32_t material = 2;
  bool smooth = true;
  ClipRect clip;
};

}  // namespace qlx
