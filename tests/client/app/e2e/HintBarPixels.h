#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/client/app/e2e/ScreenshotPixels.h"

namespace qlx::test {

// Where a unit hint's hit-point bar shows in a screenshot: the track's rows (the dark track and the green
// fill over it, at least 100 pixels of them in a row), the fill's green pixels on those rows, and the green
// pixels elsewhere in the hint's reach (the lines of text above the bar).
struct HintBarPixels {
  ScreenshotPixels::Box track;                // the rows the bar takes, from its first to past its last pixel
  std::optional<ScreenshotPixels::Box> fill;  // the fill's green within the track's rows
  int32_t greenAbove = 0;                     // green pixels over the text above the bar

  static bool IsFill(const ScreenshotPixels::Rgb& c) {
    return std::abs(c[0] - 51) <= 8 && std::abs(c[1] - 204) <= 8 && std::abs(c[2] - 51) <= 8;
  }
  static bool IsTrack(const ScreenshotPixels::Rgb& c) {
    return std::abs(c[0] - 64) <= 8 && std::abs(c[1] - 32) <= 8 && std::abs(c[2] - 32) <= 8;
  }

  // None when no row holds a bar.
  static std::optional<HintBarPixels> Find(const ScreenshotPixels& pixels) {
    std::optional<HintBarPixels> found;
    for (int32_t y = 0; y < pixels.Height(); ++y) {
      int32_t left = -1;
      int32_t right = -1;
      int32_t count = 0;
      for (int32_t x = 0; x < pixels.Width(); ++x) {
        const ScreenshotPixels::Rgb c = pixels.At(x, y);
        if (!IsFill(c) && !IsTrack(c)) continue;
        if (left < 0) left = x;
        right = x + 1;
        ++count;
      }
      if (count < 100) continue;
      if (!found) {
        found = HintBarPixels{{left, y, right, y + 1}, std::nullopt, 0};
      } else if (y == found->track.bottom) {
        found->track = {std::min(found->track.left, left), found->track.top,
                        std::max(found->track.right, right), y + 1};
      }
    }
    if (!found) return found;
    const ScreenshotPixels::Box& track = found->track;
    for (int32_t y = track.top; y < track.bottom; ++y) {
      for (int32_t x = 0; x < pixels.Width(); ++x) {
        if (!IsFill(pixels.At(x, y))) continue;
        if (!found->fill) found->fill = ScreenshotPixels::Box{x, y, x + 1, y + 1};
        ScreenshotPixels::Box& fill = *found->fill;
        fill = {std::min(fill.left, x), std::min(fill.top, y), std::max(fill.right, x + 1),
                std::max(fill.bottom, y + 1)};
      }
    }
    // The hint's lines lie above the bar, within about five lines and a little to either side.
    const ScreenshotPixels::Box above{track.left - 80, track.top - 90, track.right + 80, track.top};
    found->greenAbove = pixels.Count(above, [](const ScreenshotPixels::Rgb& c) { return IsFill(c); });
    return found;
  }
};

// The screenshot shows a unit's hint whose fill lies on its track: from the track's left end, on its rows,
// within it, and on no line of text.
inline void ExpectFillOnTrack(const std::string& path, int32_t fillWidth) {
  SCOPED_TRACE(path);
  const std::optional<ScreenshotPixels> pixels = ScreenshotPixels::Load(path);
  ASSERT_TRUE(pixels.has_value());
  const std::optional<HintBarPixels> bar = HintBarPixels::Find(*pixels);
  ASSERT_TRUE(bar.has_value()) << "no hit-point bar";
  EXPECT_EQ(bar->track.bottom - bar->track.top, 6) << "the track's rows";
  EXPECT_EQ(bar->track.right - bar->track.left, 122) << "the track's width";
  ASSERT_TRUE(bar->fill.has_value()) << "no fill on the track";
  EXPECT_EQ(bar->fill->left, bar->track.left) << "the fill starts at the track's left end";
  EXPECT_EQ(bar->fill->top, bar->track.top);
  EXPECT_EQ(bar->fill->bottom, bar->track.bottom);
  EXPECT_EQ(bar->fill->right - bar->fill->left, fillWidth) << "the share of hit points";
  EXPECT_EQ(bar->greenAbove, 0) << "green over the hint's lines";
}

}  // namespace qlx::test
