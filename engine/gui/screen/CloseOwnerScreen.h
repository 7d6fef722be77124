#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIComponent;

// A GUI handler for close, OK and cancel buttons: closes the sender's screen without an on-closed
// callback.
void CloseOwnerScreen(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

}  // namespace qlx
