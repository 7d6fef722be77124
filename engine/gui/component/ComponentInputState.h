#pragma once

#include <cstdint>

namespace qlx {

// What the input dispatch keeps per component between frames; all zero after a reset.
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
  int32_t lastClickX = -1;
  int32_t lastClickY = -1;
  int64_t lastClickTime = 0;
  bool hotkeyArmed = false;
  bool hotkeyWasDown = false;
};

}  // namespace qlx
