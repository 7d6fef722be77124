/*
 * Shifts by the same halves in opposite directions, so the two mappings undo each other while the
 * reference size stays the same; a width of 801 gives a shift of 400.
 */
#include "engine/gui/input/WindowToGui.h"

#include <cstdint>

#include "engine/scene/ReferenceSize.h"

namespace qlx {

namespace {

Vector2i HalfReference() {
  return Vector2i(static_cast<int32_t>(ReferenceSize::Width()) / 2,
                  static_cast<int32_t>(ReferenceSize::Height()) / 2);
}

}  // namespace

Vector2i WindowToGui(const Vector2i& window) {
  const Vector2i half = HalfReference();
  return Vector2i(window.x - half.x, window.y - half.y);
}

Vector2i GuiToWindow(const Vector2i& gui) {
  const Vector2i half = HalfReference();
  return Vector2i(gui.x + half.x, gui.y + half.y);
}

}  // namespace qlx
