/*
 * Packs glyph cells into one texture and writes it as a PNG, along with an XML file saying where
 * each glyph sits. The constructor does all the packing; the two writers only read the resulting
 * places and sizes, so their files describe the same layout.
 */
#include "tools/fontgen/FontAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <utility>

namespace qlx::fontgen {

namespace {

// 200 gives 256, 256 stays as it is, and anything up to 1 gives 1.
int32_t NextPowerOfTwo(int32_t value) {
  int32_t power = 1;
  while (power < value) power *= 2;
  return power;
}

}  // namespace

FontAtlas::FontAtlas(std::vector<GlyphCell> cells) : cells_(std::move(cells)) {
  // Each try overwrites the places set by the one before. Width 512 is kept even when the height
  // comes out larger than that.
  for (int32_t width : {256, 512}) {
    width_ = width;
    height_ = NextPowerOfTwo(Pack(width));
    if (height_ <= width_) break;
  }
}

int32_t FontAtlas::Pack(int32_t width) {
  int32_t x = 1;
  int32_t y = 1;
  int32_t rowHeight = 0;
  for (GlyphCell& cell : cells_) {
    // The extra 1 is the gutter on the right: at width 256, a cell 10 wide still fits at x = 245
    // but wraps at 246. The x > 1 test keeps a row's first cell from wrapping again.
    if (x + cell.width + 1 > width && x > 1) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    cell.x = x;
    cell.y = y;
    x += cell.width + 1;
    rowHeight = std::max(rowHeight, cell.height);
  }
  return y + rowHeight + 1;
}

bool FontAtlas::WritePng(const std::string& file, std::string& error) const {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    error = SDL_GetError();
    return false;
  }
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  for (int32_t y = 0; y < height_; ++y) {
    uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * surface->pitch;
    for (int32_t x = 0; x < width_; ++x) {
      // Transparent pixels are white too, so filtering at a glyph's edge does not blend in a dark
      // fringe.
      row[x * 4 + 0] = 255;
      row[x * 4 + 1] = 255;
      row[x * 4 + 2] = 255;
      row[x * 4 + 3] = 0;
    }
  }
  for (const GlyphCell& cell : cells_) {
    for (int32_t cy = 0; cy < cell.height; ++cy) {
      uint8_t* row = pixels + static_cast<ptrdiff_t>(cell.y + cy) * surface->pitch;
      for (int32_t cx = 0; cx < cell.width; ++cx) {
        row[(cell.x + cx) * 4 + 3] = cell.coverage[static_cast<size_t>(cy) * static_cast<size_t>(cell.width) +
                                                   static_cast<size_t>(cx)];
      }
    }
  }
  const bool written = IMG_SavePNG(surface, file.c_str()) == 0;
  if (!written) error = IMG_GetError();
  SDL_FreeSurface(surface);
  return written;
}

bool FontAtlas::WriteXml(const std::string& file, int32_t lineHeight, const std::string& texture) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  out << "<font height=\"" << lineHeight << "\">\n";
  out << "  <texture>" << texture << "</texture>\n";
  out << "  <material>2</material>\n";
  for (const GlyphCell& cell : cells_) {
    out << "  <character id=\"" << cell.id << "\" x=\"" << cell.x << "\" y=\"" << cell.y << "\" width=\""
        << cell.width << "\" height=\"" << cell.height << "\"/>\n";
  }
  out << "</font>\n";
  // Flushing first lets a write error that was still buffered show in the result.
  return static_cast<bool>(out.flush());
}

}  // namespace qlx::fontgen
