#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIComponent;

// The handler a widget installs on its part components for event E: it holds the sender for the call and
// hands the event to the widget class's body, W::HandleWidgetEvent (event, sender, x, y).
template <typename W, int32_t E>
void WidgetHandler(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  const IntrusivePtr<GUIComponent> held(sender);
  W::HandleWidgetEvent(E, held, x, y);
}

}  // namespace qlx
