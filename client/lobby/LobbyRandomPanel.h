#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qlx {

// What the random-battle panel last did; outlives the lobby screen.
struct RandomPanelMemory {
  int64_t lastRun = 0;    // local file time
  int64_t lastCheck = 0;  // local file time
  bool lastShown = false;

  static RandomPanelMemory& Instance();
  // Tests: a fresh memory.
  static void ResetForTest();
};

// The inputs of one panel update.
struct RandomPanelInput {
  int64_t now = 0;  // local file time
  bool full = false;
  int64_t abortTime = 0;  // local file time of the last random-battle abort
  bool wantToFight = false;
  int32_t currentTab = -1;
  bool newGameTabVisible = false;
  // The first overloaded team unit or -1; asked only by the blocking check.
  std::function<int32_t()> findOverloaded;
};

// What one update changes; parts that are not due stay unset.
struct RandomPanelPlan {
  bool run = false;
  // The blocking check.
  bool checked = false;
  bool buttonEnabled = true;
  bool messageVisible = false;
  std::u16string message;
  // The switch's caption and the panel's visibility.
  bool captionChanged = false;
  bool panelVisible = false;
  std::u16string caption;
  // The countdown while the flag is set.
  bool countdown = false;
  bool timerVisible = false;
  std::u16string timerText;
  std::u16string timerMessage;
  bool blink = false;
};

// Decides an update of the random-battle panel and advances the memory.
RandomPanelPlan PlanRandomGamePanel(const RandomPanelInput& input, RandomPanelMemory& memory);

}  // namespace qlx
