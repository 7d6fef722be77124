/*
 * Paints single pixels and rectangles on a texture from the CPU. BeginDraw write-locks the texture
 * and keeps the address of its first pixel, which doubles as the sign that drawing is on; without
 * it DrawPixel and FillRect only log an error. EndDraw unlocks the texture, and that uploads the
 * pixels in one go. The texture's real size is rounded up to powers of two, while painting stops
 * at the size asked for.
 */
#include "engine/scene/render/DynamicTexture.h"

#include <algorithm>

#include "engine/core/log/LogLine.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/render/Vertex.h"

namespace qlx {

namespace {

int32_t Channel(uint32_t color, int shift) { return static_cast<int32_t>((color >> shift) & 0xFFu); }

}  // namespace

// The real size is read back from the texture, so texture_ has to stay declared before realWidth_
// and realHeight_.
DynamicTexture::DynamicTexture(int32_t width, int32_t height)
    : texture_(MakeIntrusive<QlxTexture>(width, height)),
      width_(width),
      height_(height),
      realWidth_(texture_->GetWidth()),
      realHeight_(texture_->GetHeight()) {}

DynamicTexture::~DynamicTexture() = default;

void DynamicTexture::BeginDraw() {
  if (pixels_ != nullptr) {
    LogLine(LogLevel::Error) << "DynamicTexture::BeginDraw"
                             << ": EndDraw required!";
    return;
  }
  pixels_ = reinterpret_cast<uint32_t*>(texture_->Lock(false, 0, 0));
  if (pixels_ == nullptr)
    LogLine(LogLevel::Error) << "DynamicTexture::BeginDraw"
                             << ": Failed";
}

uint32_t DynamicTexture::BlendPixel(int32_t mode, uint32_t previous, uint32_t color) {
  const int32_t na = Channel(color, 24);
  const int32_t oa = Channel(previous, 24);
  // Over an empty pixel modes 1 and 2 have nothing to blend with, so the colour replaces it; for
  // mode 1 this also keeps the divisor below above zero.
  if (mode < 1 || mode > 3 || (oa == 0 && mode != 3)) return color;
  int32_t alpha = 0;
  if (mode == 1) alpha = na + (255 - na) * oa / 255;
  if (mode == 2) alpha = oa + (na - oa) * na / 255;
  if (mode == 3) alpha = oa * na / 255;
  uint32_t result = static_cast<uint32_t>(alpha) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const int32_t n = Channel(color, shift);
    const int32_t o = Channel(previous, shift);
    int32_t value = 0;
    // Truncation can leave alpha too small for the sum: n = o = 255 with na = oa = 1 gives 509 /
    // 1, hence the cap.
    if (mode == 1) value = std::min(255, (n * na + (255 - na) * o * oa / 255) / alpha);
    if (mode == 2) value = o + (n - o) * na / 255;
    if (mode == 3) value = o * n / 255;
    result |= static_cast<uint32_t>(value) << shift;
  }
  return result;
}

void DynamicTexture::DrawPixel(int32_t mode, int32_t x, int32_t y, uint32_t argb) {
  if (pixels_ == nullptr) {
    LogLine(LogLevel::Error) << "DynamicTexture::DrawPixel"
                             << ": BeginDraw() required!";
    return;
  }
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || x >= realWidth_ || y >= realHeight_) return;
  texture_->KeepSurface();
  // Rows are realWidth_ apart: a canvas asked for at 100 and rounded to 128 has pixel (0, 1) at
  // element 128.
  uint32_t& pixel =
      pixels_[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(realWidth_)];
  pixel = BlendPixel(mode, pixel, SwapRedBlue(argb));
}

void DynamicTexture::FillRect(int32_t mode, uint32_t argb, int32_t x, int32_t y, int32_t width,
                              int32_t height) {
  if (pixels_ == nullptr) {
    LogLine(LogLevel::Error) << "DynamicTexture::DrawPixel"
                             << ": BeginDraw() required!";
    return;
  }
  if (width <= 0) width = realWidth_;
  if (height <= 0) height = realHeight_;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  // 64-bit sums keep a huge width or height from overflowing before the edge is cut to the canvas.
  const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + width, realWidth_);
  const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + height, realHeight_);
  for (int64_t row = y; row < bottom; ++row) {
    for (int64_t column = x; column < right; ++column) {
      DrawPixel(mode, static_cast<int32_t>(column), static_cast<int32_t>(row), argb);
    }
  }
}

void DynamicTexture::EndDraw() {
  if (pixels_ == nullptr) {
    LogLine(LogLevel::Error) << "DynamicTexture::EndDraw"
                             << ": BeginDraw required!";
    return;
  }
  texture_->Unlock();
  pixels_ = nullptr;
}

}  // namespace qlx
