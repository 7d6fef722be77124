/*
 * Reduces a list of display modes to the sizes that can be offered, in one pass that filters and
 * removes duplicates, followed by a sort.
 */
#include "engine/core/window/DisplayMode.h"

#include <algorithm>

namespace qlx {

std::vector<DisplayMode> FilterDisplayModes(const std::vector<DisplayMode>& modes, int32_t desktop_width,
                                            int32_t desktop_height, const DisplayModeBounds& bounds) {
  // The tighter limit wins: with the default bounds, a 1366 × 768 desktop rules out 1600 × 900.
  const int32_t max_width = std::min(bounds.max_width, desktop_width);
  const int32_t max_height = std::min(bounds.max_height, desktop_height);
  std::vector<DisplayMode> kept;
  for (const DisplayMode& mode : modes) {
    // Square modes are dropped along with portrait ones.
    if (mode.width <= mode.height) continue;
    if (mode.width < bounds.min_width || mode.width > max_width) continue;
    if (mode.height < bounds.min_height || mode.height > max_height) continue;
    const auto same_size = [&mode](const DisplayMode& other) {
      return other.width == mode.width && other.height == mode.height;
    };
    // Refresh rate is not compared, so input order decides which rate a size keeps.
    if (std::none_of(kept.begin(), kept.end(), same_size)) kept.push_back(mode);
  }
  std::stable_sort(kept.begin(), kept.end(), [](const DisplayMode& a, const DisplayMode& b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
  return kept;
}

}  // namespace qlx
