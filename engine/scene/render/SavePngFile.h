#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// Width × height RGBA pixels (top row first) as PNG bytes; empty, with a log line, on failure.
std::string EncodePng(const uint8_t* rgba, int32_t width, int32_t height);
// Writes the pixels as a PNG file through a temporary and a rename (0600); false, logged, on failure.
bool SavePngFile(const std::u16string& path, const uint8_t* rgba, int32_t width, int32_t height);

}  // namespace qlx
