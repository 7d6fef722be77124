#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/fontgen/GlyphCell.h"

namespace qlx::fontgen {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// "0020-007E,00A0-00FF,0401": inclusive hexadecimal code-unit ranges; false on a malformed text.
bool ParseRanges(const std::string& text, Ranges& ranges);

// The cells of the synthetic block font: a solid 6 × 10 box at (1, 3) in each 8 × 16 cell, an empty
// blank and a hollow default box. Line height 16.
std::vector<GlyphCell> BlockCells(const Ranges& ranges, int32_t& lineHeight);

// The cells rasterised from a TrueType face at a pixel size: each cell the advance wide and the line
// high, the bitmap at its bearing below the ascender line. False (with a message) when the face fails.
bool FaceCells(const std::string& face, int32_t pixelSize, const Ranges& ranges,
               std::vector<GlyphCell>& cells, int32_t& lineHeight, std::string& error);

}  // namespace qlx::fontgen
