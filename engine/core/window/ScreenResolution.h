#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/window/DisplayMode.h"

namespace qlx {

// The display modes of display 0 that the options offer, read from SDL once.
class ScreenResolution {
 public:
  static ScreenResolution& Instance();

  // Bounds applied by the next instance; start-up sets them before the first use.
  static void SetBounds(const DisplayModeBounds& bounds);
  static const DisplayModeBounds& GetBounds();
  static void ResetBoundsForTest();

  ScreenResolution();
  ScreenResolution(const ScreenResolution&) = delete;
  ScreenResolution& operator=(const ScreenResolution&) = delete;

  // True when a mode of exactly this size is offered (the refresh rate is not compared).
  bool IsSupported(int32_t width, int32_t height) const;
  const std::vector<DisplayMode>& GetModes() const { return modes_; }

 private:
  std::vector<DisplayMode> modes_;
};

}  // namespace qlx
