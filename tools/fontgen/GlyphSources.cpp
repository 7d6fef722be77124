/*
 * Makes glyph cells for ranges of character codes, either as plain blocks or rendered from a font
 * face with FreeType. ParseRanges turns text into ranges; BlockCells and FaceCells walk them
 * through Ids and put the default cell, id -1, first. Cells are as high as the line, so a glyph's
 * vertical place is already part of its coverage.
 */
#include "tools/fontgen/GlyphSources.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

namespace qlx::fontgen {

namespace {

// The ids of the ranges in ascending order, the blank always among them.
std::set<int32_t> Ids(const Ranges& ranges) {
  // The set merges overlaps: 41-43,42-45 gives each code from 0x41 to 0x45 once.
  std::set<int32_t> ids = {32};
  for (const auto& [first, last] : ranges) {
    for (int32_t id = first; id <= last; ++id) ids.insert(id);
  }
  return ids;
}

GlyphCell EmptyCell(int32_t id, int32_t width, int32_t height) {
  GlyphCell cell;
  cell.id = id;
  // A glyph with no advance still gets one column, so coverage is never empty.
  cell.width = std::max(width, 1);
  cell.height = std::max(height, 1);
  cell.coverage.assign(static_cast<size_t>(cell.width) * static_cast<size_t>(cell.height), 0);
  return cell;
}

// Closes the face and the library on every path.
class FaceHolder {
 public:
  // The face goes before the library, which would otherwise free it first and leave a dead handle.
  ~FaceHolder() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

// Rounds 1/64 pixels to whole ones by adding half: 480 (7.5) gives 8, 479 gives 7.
int32_t Round26Dot6(FT_Pos value) { return static_cast<int32_t>((value + 32) >> 6); }

}  // namespace

bool ParseRanges(const std::string& text, Ranges& ranges) {
  std::stringstream parts(text);
  std::string part;
  while (std::getline(parts, part, ',')) {
    const size_t dash = part.find('-');
    const std::string a = part.substr(0, dash);
    // A part without a dash is a range of one code.
    const std::string b = dash == std::string::npos ? a : part.substr(dash + 1);
    int32_t first = 0;
    int32_t last = 0;
    const auto ra = std::from_chars(a.data(), a.data() + a.size(), first, 16);
    const auto rb = std::from_chars(b.data(), b.data() + b.size(), last, 16);
    // Both numbers must be used up to their end, so "41x" is refused, and so is "0x41", as
    // from_chars takes no prefix. On failure, ranges keeps the parts already read.
    if (ra.ec != std::errc() || rb.ec != std::errc() || ra.ptr != a.data() + a.size() ||
        rb.ptr != b.data() + b.size() || first < 0 || last > 0xFFFF || first > last)
      return false;
    ranges.emplace_back(first, last);
  }
  return !ranges.empty();
}

std::vector<GlyphCell> BlockCells(const Ranges& ranges, int32_t& lineHeight) {
  lineHeight = 16;
  std::vector<GlyphCell> cells;
  GlyphCell fallback = EmptyCell(-1, 8, 16);
  fallback.HollowBox(1, 3, 7, 13);
  cells.push_back(fallback);
  for (int32_t id : Ids(ranges)) {
    GlyphCell cell = EmptyCell(id, 8, 16);
    // The blank keeps its empty cell; other codes get a filled block the size of the default
    // glyph's box.
    if (id != 32) {
      for (int32_t y = 3; y < 13; ++y) {
        for (int32_t x = 1; x < 7; ++x) cell.Set(x, y, 255);
      }
    }
    cells.push_back(cell);
  }
  return cells;
}

bool FaceCells(const std::string& path, int32_t pixelSize, const Ranges& ranges,
               std::vector<GlyphCell>& cells, int32_t& lineHeight, std::string& error) {
  FaceHolder holder;
  if (FT_Init_FreeType(&holder.library) != 0) {
    error = "FreeType does not start";
    return false;
  }
  if (FT_New_Face(holder.library, path.c_str(), 0, &holder.face) != 0) {
    error = "cannot open the face " + path;
    return false;
  }
  FT_Face face = holder.face;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    error = "the face has no size " + std::to_string(pixelSize);
    return false;
  }
  const int32_t ascender = Round26Dot6(face->size->metrics.ascender);
  // The descender is negative below the baseline, so subtracting adds it: 960 and -256 give 1216 /
  // 64 = 19 pixels.
  lineHeight = Round26Dot6(face->size->metrics.ascender - face->size->metrics.descender);

  // The default glyph: a hollow box from the cap height down to the baseline.
  int32_t capHeight = ascender * 7 / 10;
  // The top of a rendered H is the real cap height; 7/10 of the ascender stands in if it does not
  // load.
  if (FT_Load_Char(face, 'H', FT_LOAD_RENDER) == 0) capHeight = face->glyph->bitmap_top;
  // Six tenths of the height, rounded: 12 gives 7. At least 3, so the outline keeps a gap inside;
  // the cell adds a column on each side.
  const int32_t boxWidth = std::max(3, (capHeight * 6 + 5) / 10);
  GlyphCell fallback = EmptyCell(-1, boxWidth + 2, lineHeight);
  fallback.HollowBox(1, ascender - capHeight, 1 + boxWidth, ascender);
  cells.push_back(fallback);

  for (int32_t id : Ids(ranges)) {
    // Index 0 means the face lacks the character, so it gets no cell. The blank is exempt.
    if (id != 32 && FT_Get_Char_Index(face, static_cast<FT_ULong>(id)) == 0) continue;
    if (FT_Load_Char(face, static_cast<FT_ULong>(id), FT_LOAD_RENDER) != 0) {
      if (id != 32) continue;
    }
    const FT_GlyphSlot slot = face->glyph;
    // The cell is as wide as the advance, so the glyph's spacing is part of it; Set drops pixels
    // that reach outside.
    GlyphCell cell = EmptyCell(id, Round26Dot6(slot->advance.x), lineHeight);
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      for (uint32_t row = 0; row < bitmap.rows; ++row) {
        const uint8_t* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (uint32_t column = 0; column < bitmap.width; ++column) {
          // With the ascender at 15 and a bitmap top of 11, the first row lands on 4, which puts
          // all glyphs on one baseline.
          cell.Set(slot->bitmap_left + static_cast<int32_t>(column),
                   ascender - slot->bitmap_top + static_cast<int32_t>(row), line[column]);
        }
      }
    }
    cells.push_back(cell);
  }
  return true;
}

}  // namespace qlx::fontgen
