#pragma once

#include <cstdint>
#include <vector>

namespace qlx::fontgen {

// One glyph cell of the atlas: its id (a UTF-16 code unit, or −1 for the default glyph), its size, its
// coverage (row by row, width × height bytes) and, once packed, its place in the atlas.
struct GlyphCell {
  int32_t id = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;
  int32_t x = 0;
  int32_t y = 0;

  void Set(int32_t px, int32_t py, uint8_t value) {
    if (px >= 0 && py >= 0 && px < width && py < height)
      coverage[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)] = value;
  }
  // A 1-pixel outline of the box [x0, x1) × [y0, y1).
  void HollowBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t px = x0; px < x1; ++px) {
      Set(px, y0, 255);
      Set(px, y1 - 1, 255);
    }
    for (int32_t py = y0; py < y1; ++py) {
      Set(x0, py, 255);
      Set(x1 - 1, py, 255);
    }
  }
};

}  // namespace qlx::fontgen
