/*
 * Sets up one component completely and hands it back; the caller keeps it, enables it for each
 * drag and clears its widget pointer before the widget goes away.
 */
#include "engine/gui/widget/DragLayer.h"

#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/scene/node/KeyframeNode.h"

namespace qlx {

IntrusivePtr<GUIComponent> BuildDragLayer(GUIComponent& parent, GUIBaseObject& widget,
                                          const std::string& name, GUIComponent::Handler move,
                                          GUIComponent::Handler release) {
  auto layer = MakeIntrusive<GUIComponent>(&parent, nullptr, 0);
  layer->SetName(name);
  // A handler receives only the sending component, so this pointer is its way back to the widget.
  layer->SetWidget(&widget);
  layer->SetPosition(0.0f, 0.0f, -10000.0f);
  layer->SetLayer(100);
  layer->ApplyLayer();
  layer->SetWidth(10000);
  layer->SetHeight(10000);
  layer->SetEnabled(false);
  layer->SetCursor(0);
  layer->SetHandler(kEventMouseMove, move);
  layer->SetHandler(kEventMouseLeftReleased, release);
  return layer;
}

}  // namespace qlx
