/*
 * Supplies the sound clock and the arithmetic on sound times, where results outside the int64
 * range stick to its limits instead of wrapping.
 */
#include "engine/core/sound/SoundClock.h"

#include <SDL.h>

#include <cmath>
#include <limits>
#include <utility>

namespace qlx {

namespace {

std::function<uint64_t()>& TestClock() {
  static std::function<uint64_t()> clock;
  return clock;
}

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

}  // namespace

uint64_t GetSoundTicks() {
  const auto& clock = TestClock();
  if (clock) return clock();
  return SDL_GetTicks64();
}

int64_t SoundNow() {
  const uint64_t ticks = GetSoundTicks();
  // The comparison stays unsigned, so a tick count above kMax is capped rather than read as a
  // negative time.
  return ticks > static_cast<uint64_t>(kMax) ? kMax : static_cast<int64_t>(ticks);
}

void SetSoundClockForTest(std::function<uint64_t()> clock) { TestClock() = std::move(clock); }

int64_t SecondsToMilliseconds(double seconds) {
  // NaN would fail both range checks below and reach a cast that is undefined for it.
  if (std::isnan(seconds)) return 0;
  // Truncation goes toward zero: 1.2345 s gives 1234 and -0.0015 s gives -1.
  const double milliseconds = std::trunc(seconds * 1000.0);
  // 2^63 is exactly representable; anything at or beyond it saturates.
  if (milliseconds >= 9223372036854775808.0) return kMax;
  if (milliseconds <= -9223372036854775808.0) return kMin;
  return static_cast<int64_t>(milliseconds);
}

int64_t AddMilliseconds(int64_t a, int64_t b) {
  // Subtracting from the limit keeps the test itself from overflowing: with a = kMax - 5 and b =
  // 10, a exceeds kMax - 10 and the sum saturates.
  if (b > 0 && a > kMax - b) return kMax;
  if (b < 0 && a < kMin - b) return kMin;
  return a + b;
}

}  // namespace qlx
