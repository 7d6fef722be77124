#pragma once

#include <cstdint>

namespace qlx {

// Frame animation of a visual node: a range of sprite frames played at a rate.
class FrameAnimation {
 public:
  FrameAnimation() = default;
  // Enabled, current = first, looped, forward, no ping-pong.
  FrameAnimation(int32_t first, int32_t last, int32_t rate, bool playing);

  // last − first, never below 0: a reversed range plays the single frame `framebegin`.
  int64_t Span() const;
  // Frame time in ms: 1000 / fps, at least 1, with fps below 1 taken as 1.
  int64_t FrameTime() const;
  // Frames of the sprite: max(first, last) + 1, at least 1.
  int32_t SpriteFrameCount() const;
  // Moves the current frame by whole steps (looping, clamping, ping-pong), in closed form.
  void Advance(int64_t steps);

  bool enabled = false;
  int32_t framebegin = 0;
  int32_t frameend = 0;
  int32_t currentframe = 0;  // −1: the next update picks a random frame
  int32_t fps = 30;
  bool isplaying = false;
  bool islooped = true;
  bool isforward = true;
  bool swapdirection = false;
};

}  // namespace qlx
