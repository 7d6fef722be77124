#pragma once

#include <SDL_image.h>

#include <cstdint>
#include <string>

namespace qlx::test {

// Pixels of a screenshot that show the sample concrete ground (0x8A8478), lit or darkened by the fog of
// war: a warm grey, red above green above blue by 4 to 24, neither black nor white. -1 when the file does
// not read.
inline int32_t CountGroundPixels(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return -1;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (surface == nullptr) return -1;
  int32_t count = 0;
  const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
  for (int32_t y = 0; y < surface->h; ++y) {
    for (int32_t x = 0; x < surface->w; ++x) {
      const uint8_t* p = pixels + y * surface->pitch + x * 4;
      const int32_t warmth = p[0] - p[2];
      if (p[0] >= p[1] && p[1] >= p[2] && warmth >= 4 && warmth <= 24 && p[0] >= 30 && p[0] <= 160) ++count;
    }
  }
  SDL_FreeSurface(surface);
  return count;
}

}  // namespace qlx::test
