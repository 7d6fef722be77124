#pragma once

#include <cstdint>

namespace qlx {

// Popups pause the game timer while the switch is on. Each popup that paused is counted: the timer stops
// when the first one opens and runs again when the last one closes, whatever the switch says meanwhile.
// Reset with the singletons.
class PopupPause {
 public:
  static void SetEnabled(bool on);
  static bool IsEnabled();
  // For a new popup: when the switch is on, counts it (pausing the timer at the first) and answers true;
  // the popup then owes one Release.
  static bool Acquire();
  static void Release();
  // Popups that hold the timer paused now.
  static int32_t Count();

 private:
  bool enabled_ = true;
  int32_t count_ = 0;
};

}  // namespace qlx
