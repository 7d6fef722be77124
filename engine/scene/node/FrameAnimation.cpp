/*
 * Moves a current frame through an inclusive range in closed form, so a large step count takes no
 * loop. Advance works on the offset from framebegin: a bounce is resolved first and may flip
 * isforward, then looping or clamping follows the resulting direction.
 */
#include "engine/scene/node/FrameAnimation.h"

#include <algorithm>
#include <cstdint>

namespace qlx {

FrameAnimation::FrameAnimation(int32_t first, int32_t last, int32_t rate, bool playing)
    : enabled(true), framebegin(first), frameend(last), currentframe(first), fps(rate), isplaying(playing) {}

int64_t FrameAnimation::Span() const { return std::max<int64_t>(int64_t{frameend} - int64_t{framebegin}, 0); }

int64_t FrameAnimation::FrameTime() const { return std::max<int64_t>(1, 1000 / std::max(fps, 1)); }

int32_t FrameAnimation::SpriteFrameCount() const {
  const int64_t last = std::max<int64_t>(std::max(framebegin, frameend), 0);
  return static_cast<int32_t>(std::min<int64_t>(last + 1, INT32_MAX));
}

void FrameAnimation::Advance(int64_t steps) {
  const int64_t span = Span();
  const int64_t count = span + 1;
  if (span == 0) {
    currentframe = framebegin;
    return;
  }
  int64_t i = int64_t{currentframe} - framebegin + (isforward ? steps : -steps);
  if (swapdirection) {
    if (!islooped) {
      // One bounce, then the direction stays.
      if (isforward && i >= span) {
        // With span 4, offset 6 becomes 2, while 10 becomes -2, which the backward clamp below
        // lifts to 0.
        i = 2 * span - i;
        isforward = false;
        swapdirection = false;
      } else if (!isforward && i < 0) {
        i = -i;
        isforward = true;
        swapdirection = false;
      }
    } else {
      // Bounces between 0 and span: a backward overshoot mirrors to forward, and every 2·span forward
      // is two bounces that keep the direction.
      if (!isforward && i < 0) {
        i = -i;
        isforward = true;
      }
      if (isforward && i >= span) {
        const int64_t period = 2 * span;
        // The division rounds up, so i ends between 1 and period: with span 4, 19 becomes 3, and
        // 16 becomes 8, which then mirrors to 0.
        if (i > period) i -= (i - period + period - 1) / period * period;
        if (i >= span) {
          i = period - i;
          isforward = false;
        }
      }
    }
  }
  if (isforward) {
    if (islooped) {
      if (i >= count) i %= count;
    } else if (i >= count) {
      i = span;
    }
  } else if (islooped) {
    if (i < 0) {
      // The remainder keeps the sign of i: with count 5, -6 gives -1 and then 4.
      i %= count;
      if (i < 0) i += count;
    }
  } else {
    i = std::max<int64_t>(i, 0);
  }
  currentframe = static_cast<int32_t>(framebegin + i);
}

}  // namespace qlx
