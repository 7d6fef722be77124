#pragma once

#include <cstdint>
#include <set>

#include "engine/core/base/Singleton.h"

namespace qlx {

// The one place GUI code reads input from. Readings that show the user doing something refresh the
// last-input time. While the input switch is off the pointer is far away, no button is down and the
// wheel is still; keys, forced keys and the finger still answer.
class InputManager {
 public:
  static constexpr int32_t kFarAway = -10000;

  static InputManager& Instance() { return Singleton<InputManager>::Instance(); }

  InputManager();
  ~InputManager();
  InputManager(const InputManager&) = delete;
  InputManager& operator=(const InputManager&) = delete;

  // Window pixels, truncated towards zero.
  int32_t GetMouseX();
  int32_t GetMouseY();
  // The tracked finger's position; its last value while none is tracked.
  int32_t GetTouchX();
  int32_t GetTouchY();
  int32_t GetMouseWheel();
  // Removes and answers the oldest typed UTF-16 unit; 0 when none.
  char16_t GetTypedChar();
  // Removes the oldest queued key-down and answers its key code; 0 when none.
  int32_t PopPressedKey();

  bool IsKeyDown(int32_t keyCode);
  bool IsLeftButtonDown();
  bool IsRightButtonDown();
  // The middle button.
  bool IsMouseButtonDown();
  bool IsTouchActive();

  void SetInputSwitch(bool on) { inputSwitch_ = on; }
  bool GetInputSwitch() const { return inputSwitch_; }
  // A forced key counts as held whatever the keyboard says.
  void SetKeyForced(int32_t keyCode, bool forced);

 private:
  // Stores the reading; a changed one refreshes the last-input time.
  static int32_t Remember(int32_t value, int32_t& last);

  bool inputSwitch_ = true;
  int32_t lastMouseX_ = 0;
  int32_t lastMouseY_ = 0;
  int32_t lastTouchX_ = 0;
  int32_t lastTouchY_ = 0;
  std::set<int32_t> forcedKeys_;
};

}  // namespace qlx
