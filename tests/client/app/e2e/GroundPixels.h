#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tests/client/app/e2e/ScreenshotPixels.h"

namespace qlx::test {

// Pixels of a screenshot that show the sample concrete ground (0x8A8478), lit or darkened by the fog of
// war: a warm grey, red above green above blue by 4 to 24, neither black nor white. -1 when the file does
// not read.
inline int32_t CountGroundPixels(const std::string& path) {
  const std::optional<ScreenshotPixels> shot = ScreenshotPixels::Load(path);
  if (!shot) return -1;
  return shot->Count({0, 0, shot->Width(), shot->Height()}, [](const ScreenshotPixels::Rgb& p) {
    const int32_t warmth = p[0] - p[2];
    return p[0] >= p[1] && p[1] >= p[2] && warmth >= 4 && warmth <= 24 && p[0] >= 30 && p[0] <= 160;
  });
}

}  // namespace qlx::test
