/*
 * Turns a held key into a single press by comparing it with the caller's latch.
 */
#include "engine/gui/input/CheckKeyPress.h"

#include "engine/gui/input/InputManager.h"

namespace qlx {

bool CheckKeyPress(int32_t keyCode, bool& latch) {
  const bool down = InputManager::Instance().IsKeyDown(keyCode);
  const bool pressed = down && !latch;
  latch = down;
  return pressed;
}

}  // namespace qlx
