#pragma once

#include <string>

#include "engine/core/base/NextPowerOfTwo.h"
#include "engine/core/files/SurfacePtr.h"

namespace qlx {

class ResourcePackTable;

// Images wider or higher than this are refused (their padded surface would be huge).
inline constexpr int kMaxSurfaceSide = 8192;

// Decodes an image resource (PNG when the path contains ".png", else JPEG when it contains ".jpg") into a
// surface whose sides are powers of two, the image in its top-left corner; null on failure.
SurfacePtr LoadResourceSurface(const ResourcePackTable& packs, const std::string& path);

}  // namespace qlx
