#pragma once

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIComponent.h"

namespace qlx {

// Shows or hides a component a layout may lack; a missing one is left alone.
inline void SetVisibleIf(const IntrusivePtr<GUIComponent>& component, bool visible) {
  if (component) component->SetVisible(visible);
}

}  // namespace qlx
