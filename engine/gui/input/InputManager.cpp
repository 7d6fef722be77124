/*
 * Passes readings on from the registered input source, asking it afresh at each call. Pointer and
 * finger coordinates go through Remember, which refreshes the cached time when a value changes;
 * typed characters and popped keys refresh it whenever there is one. The mouse readings check the
 * input switch first.
 */
#include "engine/gui/input/InputManager.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/window/InputSource.h"

namespace qlx {

InputManager::InputManager() { LogLine(LogLevel::Info) << "InputManager::InputManager"; }

InputManager::~InputManager() { LogLine(LogLevel::Info) << "InputManager::~InputManager"; }

// Each axis has its own last value, starting at 0: readings of 100, 100 and 101 refresh the time
// twice.
int32_t InputManager::Remember(int32_t value, int32_t& last) {
  if (value != last) UpdateCachedTime();
  last = value;
  return value;
}

int32_t InputManager::GetMouseX() {
  // Returns before Remember, so switching input off does not pass for a movement and the last real
  // position is kept.
  if (!inputSwitch_) return kFarAway;
  float x = 0.0f;
  float y = 0.0f;
  InputSourceRegistry::Get().GetMousePosition(x, y);
  return Remember(static_cast<int32_t>(x), lastMouseX_);
}

int32_t InputManager::GetMouseY() {
  if (!inputSwitch_) return kFarAway;
  float x = 0.0f;
  float y = 0.0f;
  InputSourceRegistry::Get().GetMousePosition(x, y);
  return Remember(static_cast<int32_t>(y), lastMouseY_);
}

int32_t InputManager::GetTouchX() {
  int32_t x = 0;
  int32_t y = 0;
  InputSourceRegistry::Get().GetTouchPoint(x, y);
  return Remember(x, lastTouchX_);
}

int32_t InputManager::GetTouchY() {
  int32_t x = 0;
  int32_t y = 0;
  InputSourceRegistry::Get().GetTouchPoint(x, y);
  return Remember(y, lastTouchY_);
}

int32_t InputManager::GetMouseWheel() {
  return inputSwitch_ ? InputSourceRegistry::Get().GetMouseWheel() : 0;
}

char16_t InputManager::GetTypedChar() {
  const char16_t unit = InputSourceRegistry::Get().GetTypedChar();
  if (unit != 0) UpdateCachedTime();
  return unit;
}

int32_t InputManager::PopPressedKey() {
  const int32_t key = InputSourceRegistry::Get().PopPressedKey();
  if (key != 0) UpdateCachedTime();
  return key;
}

bool InputManager::IsKeyDown(int32_t keyCode) {
  // A forced key answers without asking the source.
  return forcedKeys_.count(keyCode) != 0 || InputSourceRegistry::Get().IsKeyDown(keyCode);
}

bool InputManager::IsLeftButtonDown() {
  return inputSwitch_ && InputSourceRegistry::Get().IsLeftButtonDown();
}

bool InputManager::IsRightButtonDown() {
  return inputSwitch_ && InputSourceRegistry::Get().IsRightButtonDown();
}

bool InputManager::IsMouseButtonDown() {
  return inputSwitch_ && InputSourceRegistry::Get().IsMiddleButtonDown();
}

bool InputManager::IsTouchActive() {
  int32_t x = 0;
  int32_t y = 0;
  // The coordinates are dropped; just the answer whether there is a touch point counts.
  return InputSourceRegistry::Get().GetTouchPoint(x, y);
}

void InputManager::SetKeyForced(int32_t keyCode, bool forced) {
  if (forced) {
    forcedKeys_.insert(keyCode);
  } else {
    forcedKeys_.erase(keyCode);
  }
}

}  // namespace qlx
