#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/NonCopyable.h"

namespace qlx {

class QlxTexture;

// A sized texture that screens paint pixel by pixel between BeginDraw and EndDraw.
class DynamicTexture : public Counted, NonCopyable {
 public:
  DynamicTexture(int32_t width, int32_t height);
  ~DynamicTexture() override;

  void BeginDraw();
  // Mode 0 replaces the pixel, 1 to 3 blend it with the one there (other modes act as 0).
  void DrawPixel(int32_t mode, int32_t x, int32_t y, uint32_t argb);
  // A size of 0 or less means the whole canvas; negative origins count as 0.
  void FillRect(int32_t mode, uint32_t argb, int32_t x, int32_t y, int32_t width, int32_t height);
  // Unlocks the canvas, which uploads it.
  void EndDraw();

  // `previous` and `color` in the same channel order; see the blend table of DrawPixel.
  static uint32_t BlendPixel(int32_t mode, uint32_t previous, uint32_t color);

  const IntrusivePtr<QlxTexture>& GetTexture() const { return texture_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetRealWidth() const { return realWidth_; }
  int32_t GetRealHeight() const { return realHeight_; }
  bool IsDrawing() const { return pixels_ != nullptr; }

 private:
  IntrusivePtr<QlxTexture> texture_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t realWidth_ = 0;
  int32_t realHeight_ = 0;
  uint32_t* pixels_ = nullptr;
};

}  // namespace qlx
