#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIComponent;

// The options button of the main menu and the lobby: pushes an options screen unless one is on the stack.
void OnOptionsButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

}  // namespace qlx
