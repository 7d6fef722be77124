#pragma once

#include <cstdint>

namespace qlx {

// What the last texture sweep and the last flush counted; read by the scene graph's statistics line.
struct RenderStats {
  int32_t unloadableTextures = 0;
  int32_t keptTextures = 0;
  int32_t unloadedTextures = 0;
  int32_t drawRecords = 0;
  float textureSwitchRatio = 0.0f;  // texture switches / draw records; 0 when nothing was drawn
  int64_t presentedFrames = 0;      // flushes since the renderer started
};

}  // namespace qlx
