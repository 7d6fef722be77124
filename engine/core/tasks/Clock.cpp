/*
 * Supplies the time source: SDL's clock, or one a test has installed. GetClock decides on each
 * call, so a replacement shows at the next call, while a reference kept from before
 * SetClockForTest can be left pointing at a destroyed clock.
 */
#include "engine/core/tasks/Clock.h"

#include <SDL_events.h>
#include <SDL_timer.h>

#include "platform/SystemTime.h"

namespace qlx {

namespace {

class SdlClock : public Clock {
 public:
  uint64_t Counter() override { return SDL_GetPerformanceCounter(); }
  uint64_t Frequency() override { return SDL_GetPerformanceFrequency(); }
  uint64_t Ticks() override { return SDL_GetTicks64(); }
  void Delay(uint32_t ms) override { SDL_Delay(ms); }
  void WaitForEvent(uint32_t ms) override {
    // Passing null for the event is what keeps it in the queue; with 0 ms the call returns without
    // waiting.
    if (ms > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
  }
};

// Both outlive every static destructor: singletons destroyed at exit still read the clock (saving settings
// stamps a time).
std::shared_ptr<Clock>& Installed() {
  static auto* clock = new std::shared_ptr<Clock>();
  return *clock;
}

}  // namespace

uint64_t Clock::FileTimeNow() { return platform::UtcNowAsFileTime(); }

int64_t Clock::LocalOffsetSeconds() { return platform::LocalOffsetSeconds(); }

Clock& GetClock() {
  static Clock* const sdl_clock = new SdlClock();
  Clock* installed = Installed().get();
  return installed != nullptr ? *installed : *sdl_clock;
}

void SetClockForTest(std::shared_ptr<Clock> clock) { Installed() = std::move(clock); }

}  // namespace qlx
