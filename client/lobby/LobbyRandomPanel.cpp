/*
 * Decides, without touching the GUI, which parts of the random-battle panel are due, from the
 * passed time, flags and memory. The blocking check has its own longer gap, the caption follows a
 * change of the flag, and the countdown is filled on each run while the flag is set. A full update
 * ignores both gaps but still restarts them.
 */
#include "client/lobby/LobbyRandomPanel.h"

#include "engine/core/base/SaturatingMath.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"

namespace qlx {

namespace {

// File time counts in steps of 100 nanoseconds.
constexpr int64_t kRandomUnitsPerSecond = 10'000'000;
constexpr int64_t kRandomRunGap = kRandomUnitsPerSecond;
constexpr int64_t kRandomCheckGap = 60 * kRandomUnitsPerSecond;
constexpr int64_t kRandomAbortPenalty = 3600 * kRandomUnitsPerSecond;
constexpr int32_t kRandomNewGameTab = 2;
constexpr size_t kRandomTextLimit = 1000;

}  // namespace

RandomPanelMemory& RandomPanelMemory::Instance() {
  static RandomPanelMemory memory;
  return memory;
}

void RandomPanelMemory::ResetForTest() { Instance() = RandomPanelMemory(); }

RandomPanelPlan PlanRandomGamePanel(const RandomPanelInput& input, RandomPanelMemory& memory) {
  RandomPanelPlan plan;
  // Returning before the memory is written keeps a flag change pending for the next run.
  if (!input.full && input.now - memory.lastRun < kRandomRunGap) return plan;
  plan.run = true;
  memory.lastRun = input.now;

  if (input.full || input.now - memory.lastCheck > kRandomCheckGap) {
    memory.lastCheck = input.now;
    plan.checked = true;
    // The sums saturate, so an extreme abort time cannot overflow. An abort 10 minutes ago leaves
    // 3000 seconds, shown as 3000 / 60 + 1 = 51 minutes; less than one whole second left no longer
    // blocks.
    const int64_t secs =
        SaturatingSub(SaturatingAdd(input.abortTime, kRandomAbortPenalty), input.now) / kRandomUnitsPerSecond;
    const bool aborter = secs >= 1;
    const bool overloaded = input.findOverloaded && input.findOverloaded() >= 0;
    plan.buttonEnabled = !aborter && !overloaded;
    plan.messageVisible = aborter || overloaded;
    if (overloaded) {
      plan.message = Localize(u"$hierarchy.Screen.PreGame.overloaded");
    } else if (aborter) {
      plan.message = FormatText(Localize(u"$hierarchy.Screen.PreGame.randomaborter"),
                                {static_cast<int64_t>(secs / 60 + 1)}, kRandomTextLimit);
    }
  }

  if (input.full || input.wantToFight != memory.lastShown) {
    plan.captionChanged = true;
    plan.panelVisible = input.wantToFight;
    plan.caption = input.wantToFight ? u"#{checkbox}#{<-32}#{btn_ok}#{!0xFF00FF00}  " : u"#{checkbox}  ";
    plan.caption += Localize(u"$hierarchy.Screen.Main.want2fight");
  }

  if (input.wantToFight) {
    plan.countdown = true;
    const int32_t second = SplitFileTime(static_cast<uint64_t>(input.now)).second;
    // Second 3 gives "00:56" and, being even, a blink if the tab conditions hold. During seconds 0
    // to 2 the timer is hidden and the other hint is shown.
    const int32_t left = 59 - second;
    plan.timerVisible = second > 2;
    plan.timerText = FormatText(u"00:%02d", {left}, kRandomTextLimit);
    plan.timerMessage = Localize(second <= 2 ? u"$hierarchy.Screen.NewGame.randombattlehint3"
                                             : u"$hierarchy.Screen.NewGame.randombattlehint2");
    plan.blink = left % 2 == 0 && input.currentTab != kRandomNewGameTab && input.newGameTabVisible;
  }
  memory.lastShown = input.wantToFight;
  return plan;
}

}  // namespace qlx
