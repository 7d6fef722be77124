#pragma once

#include <cstdint>
#include <functional>

namespace qlx {

// Milliseconds on the sound clock (SDL's 64-bit tick count), kept apart from the scheduler's clock. Read from
// the main thread and from the mixer's audio thread.
uint64_t GetSoundTicks();
// The sound clock as a signed time, the form every sound time is kept in.
int64_t SoundNow();
// Replaces the sound clock; install before any sound plays. Null restores SDL's ticks.
void SetSoundClockForTest(std::function<uint64_t()> clock);

// Seconds from data to whole milliseconds, truncated; NaN gives 0 and the result saturates at the int64 range
// (an absurd duration or silence gives a long but defined time).
int64_t SecondsToMilliseconds(double seconds);
// a + b, saturating at the int64 range.
int64_t AddMilliseconds(int64_t a, int64_t b);

}  // namespace qlx
