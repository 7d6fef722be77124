/*
 * Decodes a picture into one tightly packed RGB buffer and answers questions about it. Load is the
 * only step that touches SDL and frees both surfaces before it returns, so a loaded object owns
 * plain bytes. BoundsOf and Count clip their area to the picture and read through At, while
 * Luminance and Contrast work on colours alone.
 */
#include "tests/client/app/e2e/ScreenshotPixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qlx::test {

namespace {

// Undoes the sRGB curve, which is straight near black: channel 10 (0.039) is divided by 12.92,
// channel 11 (0.043) already takes the power.
double Linear(uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

std::optional<ScreenshotPixels> ScreenshotPixels::Load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return std::nullopt;
  // SDL converts to packed RGB; the rows are copied whole (a pixel at a time costs seconds per large
  // screenshot in the sanitized build).
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  // Freed before the result is tested, so a failed conversion does not leak the loaded surface.
  SDL_FreeSurface(loaded);
  if (surface == nullptr) return std::nullopt;
  ScreenshotPixels pixels;
  pixels.width_ = surface->w;
  pixels.height_ = surface->h;
  // A surface row may carry padding, so the source steps by pitch and the buffer by width times 3.
  const size_t rowBytes = static_cast<size_t>(surface->w) * 3;
  pixels.rgb_.resize(rowBytes * static_cast<size_t>(surface->h));
  const auto* bytes = static_cast<const uint8_t*>(surface->pixels);
  for (int32_t y = 0; y < surface->h; ++y) {
    std::memcpy(pixels.rgb_.data() + static_cast<size_t>(y) * rowBytes,
                bytes + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch), rowBytes);
  }
  SDL_FreeSurface(surface);
  return pixels;
}

ScreenshotPixels::Rgb ScreenshotPixels::At(int32_t x, int32_t y) const {
  // Must come before the index: a negative coordinate cast to size_t would become huge.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0};
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
  return {rgb_[at], rgb_[at + 1], rgb_[at + 2]};
}

std::optional<ScreenshotPixels::Box> ScreenshotPixels::BoundsOf(const Rgb& colour, const Box& area) const {
  std::optional<Box> found;
  for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, height_); ++y) {
    for (int32_t x = std::max(area.left, 0); x < std::min(area.right, width_); ++x) {
      if (At(x, y) != colour) continue;
      if (!found) {
        // The first match is a box of one pixel: at 5, 7 it is 5, 7, 6, 8, the right and bottom
        // being one past.
        found = Box{x, y, x + 1, y + 1};
        continue;
      }
      found->left = std::min(found->left, x);
      found->top = std::min(found->top, y);
      found->right = std::max(found->right, x + 1);
      found->bottom = std::max(found->bottom, y + 1);
    }
  }
  return found;
}

// The test runs once per pixel inside the picture, so it never sees the black that At returns
// outside.
int32_t ScreenshotPixels::Count(const Box& area, const std::function<bool(const Rgb&)>& test) const {
  int32_t count = 0;
  for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, height_); ++y) {
    for (int32_t x = std::max(area.left, 0); x < std::min(area.right, width_); ++x) {
      if (test(At(x, y))) ++count;
    }
  }
  return count;
}

double ScreenshotPixels::Luminance(const Rgb& colour) {
  return 0.2126 * Linear(colour[0]) + 0.7152 * Linear(colour[1]) + 0.0722 * Linear(colour[2]);
}

// The order of the colours does not matter. The 0.05 keeps the divisor above zero: white on black
// gives 1.05 / 0.05 = 21, equal colours give 1.
double ScreenshotPixels::Contrast(const Rgb& a, const Rgb& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace qlx::test
