#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIComponent;

// A tab button: selects the page of the button's tag; a tag outside 0..8 is ignored with a warning.
void OnTabButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

}  // namespace qlx
