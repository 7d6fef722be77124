#pragma once

#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIComponent.h"

namespace qlx {

class GUIBaseObject;

// The invisible part named `name` that catches the mouse while a widget drags: 10000 px square on layer
// 100, far in front, disabled until the drag starts; mouse moves and the left release go to the handlers.
IntrusivePtr<GUIComponent> BuildDragLayer(GUIComponent& parent, GUIBaseObject& widget,
                                          const std::string& name, GUIComponent::Handler move,
                                          GUIComponent::Handler release);

}  // namespace qlx
