#pragma once

#include "engine/core/base/Vector2.h"

namespace qlx {

// The GUI's pointer mapping: window pixels from the top left to GUI points around the window's centre
// (half the reference size, truncated), and back.
Vector2i WindowToGui(const Vector2i& window);
Vector2i GuiToWindow(const Vector2i& gui);

}  // namespace qlx
