#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qlx::test {

// A run's screenshot read back as RGB pixels, for checks of what a player sees where.
class ScreenshotPixels {
 public:
  using Rgb = std::array<uint8_t, 3>;
  // A box of pixels: left, top, and the first column and row past it.
  struct Box {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
  };

  // Empty when the file does not read as a picture.
  static std::optional<ScreenshotPixels> Load(const std::string& path);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // The pixel; black outside the picture.
  Rgb At(int32_t x, int32_t y) const;
  // The smallest box holding every pixel of exactly this colour within the area; empty when none.
  std::optional<Box> BoundsOf(const Rgb& colour, const Box& area) const;
  // The pixels of the area (clipped to the picture) that the test accepts.
  int32_t Count(const Box& area, const std::function<bool(const Rgb&)>& test) const;

  // Relative luminance of an sRGB colour, 0 to 1.
  static double Luminance(const Rgb& colour);
  // (L1 + 0.05) / (L2 + 0.05) of the lighter over the darker.
  static double Contrast(const Rgb& a, const Rgb& b);

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint8_t> rgb_;
};

}  // namespace qlx::test
