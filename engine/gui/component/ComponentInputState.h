#pragma once

#include <cstdint>

namespace qlx {

// What the input dispatch keeps per component between frames; the defaults again after a reset.
struct ComponentInputState {
  bool mouseOver = false;
  bool fingerOver = false;
  bool hoveredByMouse = false;
  bool leftDown = false;
  bool rightDown = false;
  bool fingerDown = false;
  bool mousePressed = false;
  bool fingerPressed = false;
  bool dragStarted = false;
  int32_t pressX = 0;
  int32_t pressY = 0;
  int64_t pressTime = 0;
  int32_t fingerPressX = 0;
  int32_t fingerPressY = 0;
  int64_t fingerPressTime = 0;
  int32_t repeatInterval = 0;
  // The point of the last left release: -1000, -1000 when it was off an interactive component.
  int32_t lastClickX = -1000;
  int32_t lastClickY = -1000;
  // System-timer milliseconds of the last release that did not end a double click; -1 for none.
  int64_t lastClickTime = -1;
  bool hotkeyArmed = false;
  bool hotkeyWasDown = false;
};

}  // namespace qlx
