#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/fontgen/GlyphCell.h"

namespace qlx::fontgen {

// Packs cells row by row with a 1-pixel gutter into the smallest power-of-two atlas 256 or 512 wide,
// and writes the atlas (white, alpha = coverage) and the font file.
class FontAtlas {
 public:
  explicit FontAtlas(std::vector<GlyphCell> cells);

  bool WritePng(const std::string& file, std::string& error) const;
  bool WriteXml(const std::string& file, int32_t lineHeight, const std::string& texture) const;

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }

 private:
  // Places every cell for the width; answers the used height.
  int32_t Pack(int32_t width);

  std::vector<GlyphCell> cells_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace qlx::fontgen
