#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/tasks/Clock.h"
#include "engine/core/tasks/Core.h"
#include "tests/support/FakeClock.h"

namespace qlx::test {

// Core's system and game timers on a clock moved by hand, both running from the start.
class BattleClock {
 public:
  BattleClock() {
    // The timers may have counted ticks of the real clock already: keep their rate.
    const uint64_t frequency = GetClock().Frequency();
    clock_ = InstallFakeClock();
    clock_->SetFrequency(frequency);
    Core& core = Core::Instance();
    core.GetSystemTimer()->Start(true);
    core.GetSystemTimer()->Update();
    core.GetGameTimer()->Start(true);
    core.GetGameTimer()->Update();
  }

  // Moves both timers on; a paused game timer stays.
  void Advance(uint64_t ms) {
    clock_->Advance(ms);
    Core::Instance().GetSystemTimer()->Update();
    Core::Instance().GetGameTimer()->Update();
  }
  // The window loses or regains the focus.
  static void PauseGame() { Core::Instance().GetGameTimer()->Start(false); }
  static void ResumeGame() { Core::Instance().GetGameTimer()->Start(true); }

  static int64_t GameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }
  static int64_t SystemNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

 private:
  std::shared_ptr<FakeClock> clock_;
};

}  // namespace qlx::test
