#pragma once

#include <cstdint>
#include <vector>

#include "client/app/LookFinding.h"

namespace qlx {

class LookView;

// A picture drawn out of shape (aspect): a drawn picture whose width to height differs from its texture
// region's by more than kMostOff times either way (a 60 × 8 icon drawn into a 24 × 24 square), both at least
// kLeastSide pixels (and texels) each way. The drawn box rounds outwards, so each of its sides may be a pixel
// more than the picture: the picture is judged by the size within that pixel nearest its region's shape.
// Judged only for what the frame lists (LookFrame::shapedPictures: no glyph, no plain picture, nothing
// flagged to stretch, nothing rotated or skewed) and owns a pixel of the window. Reported on the component or
// free text holding the node, else on "scene@<layer>", once for each picture and region: the first one drawn
// with how many more there are.
class LookAspect {
 public:
  static constexpr double kMostOff = 1.3;
  static constexpr int32_t kLeastSide = 4;

  static void Find(const LookView& view, std::vector<LookFinding>& findings);
  // How many times the drawn shape (drawnWidth × drawnHeight pixels, each side possibly one pixel more than
  // drawn) is wider or narrower than the region's: 1 when a size within that pixel matches it.
  static double Off(int32_t drawnWidth, int32_t drawnHeight, float regionWidth, float regionHeight);
};

}  // namespace qlx
