#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace qlx {

static_assert(std::endian::native == std::endian::little, "vertex colours are laid out for little-endian");

// One vertex as uploaded to GL: position in screen pixels (y downwards), texture coordinates and the
// colour whose memory bytes are red, green, blue, alpha.
struct Vertex {
  float x = 0.0f;
  float y = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
  uint32_t color = 0xFFFFFFFFu;
};

static_assert(sizeof(Vertex) == 20, "a vertex is 20 bytes");
static_assert(offsetof(Vertex, color) == 16, "the vertex colour sits at byte 16");

// 0xAARRGGBB → 0xAABBGGRR: an ARGB value in the byte order of vertices and canvas pixels.
constexpr uint32_t SwapRedBlue(uint32_t color) {
  return (color & 0xFF00FF00u) | ((color >> 16) & 0xFFu) | ((color & 0xFFu) << 16);
}

}  // namespace qlx
