#pragma once

#include <cstdint>
#include <vector>

namespace qlx {

struct DisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t refresh_rate = 0;

  bool operator==(const DisplayMode&) const = default;
};

// Inclusive limits of the display modes offered to the player.
struct DisplayModeBounds {
  int32_t min_width = 800;
  int32_t max_width = 1600;
  int32_t min_height = 600;
  int32_t max_height = 1024;
};

// The landscape modes within the bounds and no larger than the desktop, sorted by width then height,
// one per size (the first listed keeps its refresh rate).
std::vector<DisplayMode> FilterDisplayModes(const std::vector<DisplayMode>& modes, int32_t desktop_width,
                                            int32_t desktop_height, const DisplayModeBounds& bounds);

}  // namespace qlx
