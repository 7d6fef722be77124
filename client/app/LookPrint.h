#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qlx {

// What a picture holds, as the look knows a test picture by it under any name: its size, the CRC-32 of its
// RGBA bytes (rows top first) and the one colour (0xRRGGBB) that fills every pixel that shows (alpha of one
// half or more), when one does.
struct LookPrint {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t crc = 0;
  std::optional<uint32_t> flat;

  // The print of width × height RGBA pixels, rows top first and tightly packed.
  static LookPrint OfPixels(const uint8_t* rgba, int32_t width, int32_t height);
  // The print of the picture file the texture name loads, read through the renderer once per name and kept
  // for the process; none for a name that does not load.
  static std::optional<LookPrint> OfFile(const std::string& textureName);
};

}  // namespace qlx
