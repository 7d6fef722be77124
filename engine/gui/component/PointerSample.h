#pragma once

#include <cstdint>

namespace qlx {

// What a screen's input pass sampled for its component tree: the pointer, buttons, wheel, finger and
// modifier keys of this pass, and the pointer and button states the previous pass left behind.
struct PointerSample {
  // Screen-centred pixels.
  int32_t mouseX = -1000;
  int32_t mouseY = -1000;
  bool left = false;
  bool right = false;
  int32_t wheel = 0;
  bool touch = false;
  int32_t touchX = -1000;
  int32_t touchY = -1000;
  bool ctrl = false;
  bool shift = false;
  // The engine key code of the first key queued this frame; 0 for none.
  int32_t key = 0;
  int32_t previousMouseX = -10000;
  int32_t previousMouseY = -10000;
  int32_t previousTouchX = -10000;
  int32_t previousTouchY = -10000;
  bool previousLeft = false;
  bool previousRight = false;
  bool previousTouch = false;
  // Lets the screen take input while the application is inactive.
  bool inputWhileInactive = false;
};

}  // namespace qlx
