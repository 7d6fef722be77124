#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace qlx::test {

struct Rgb {
  int32_t r = 0;
  int32_t g = 0;
  int32_t b = 0;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// Whether c is within the tolerance of the colour 0xRRGGBB in every channel.
bool IsNear(const Rgb& c, uint32_t rgb, int32_t tolerance = 2);

// The build tree's folder where pixel tests leave their frames for a person to look at.
std::string ArtifactsFolder();
// Writes width × height RGBA pixels (top row first) as <name>.png into the artifacts folder.
void SavePngArtifact(const uint8_t* rgba, int32_t width, int32_t height, const std::string& name);

// A frame read back from the window before the swap; rows run top to bottom.
struct CapturedFrame {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // RGBA
  uint64_t timeMs = 0;          // the system timer when the frame was read back

  // The pixel at window coordinates; outside the frame {-1, -1, -1}.
  Rgb At(int32_t x, int32_t y) const;
  // The pixel at a point given from the frame's middle (a view whose origin is the window's middle).
  Rgb AtFromMiddle(float x, float y) const;
  // Writes the frame as <name>.png into the build tree's artifacts folder.
  void SavePng(const std::string& name) const;
};

// Runs frames through the real graph's main loop and reads each one back before the swap.
class FrameRunner {
 public:
  enum class Keep { Every, Last };

  // The frames drawn, each read back; with Keep::Last only the last one, and only once count frames were
  // drawn (a frame before it is read back only for onFrame).
  std::vector<CapturedFrame> Run(int32_t count, Keep keep = Keep::Every);

  // Called with each frame right after it is read back, before it is shown.
  std::function<void(const CapturedFrame&)> onFrame;

 private:
  int32_t runs_ = 0;
};

}  // namespace qlx::test
