#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qlx::test {

// A window size of a driven run; its private display offers exactly that mode.
struct WindowSize {
  int32_t width = 1024;
  int32_t height = 768;

  // "1366x768", as a display mode is written.
  std::string Text() const { return std::to_string(width) + "x" + std::to_string(height); }
  bool operator==(const WindowSize&) const = default;
};

// Names a test of a size parameter after the size: "<Suite>/<Test>/1024x600".
struct WindowSizeName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return info.param.Text();
  }
};

// The configured size a new player starts with.
inline constexpr WindowSize kDefaultWindowSize{1024, 768};

// The other sizes every screen is looked at: the smallest accepted, a common laptop, a full-HD and the
// largest accepted display.
inline constexpr std::array<WindowSize, 4> kOtherWindowSizes{
    {{1024, 600}, {1366, 768}, {1920, 1080}, {2560, 1600}}};

// The other sizes with the square 1280 × 1024, which the run command's whole game is played at too.
inline constexpr std::array<WindowSize, 5> kOtherWindowSizesAndSquare{
    {{1024, 600}, {1366, 768}, {1280, 1024}, {1920, 1080}, {2560, 1600}}};

}  // namespace qlx::test
