#include "engine/gui/style/PanelRef.h"

#include <string>

#include "engine/core/xml/XMLElement.h"
#include "engine/gui/style/StyleSize.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/repository/ParseSize.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

void PanelRef::Parse(PanelRef& ref, const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  ref.panel = SceneRepository::Instance().FindPanel(element->GetAttribute("name"));
  ref.extraWidth = StyleSize(ParseSize(element->GetAttribute("width"), ReferenceSize::Width()));
  ref.extraHeight = StyleSize(ParseSize(element->GetAttribute("height"), ReferenceSize::Height()));
  const auto& attributes = element->GetAttributes();
  if (const auto bg = attributes.find("bgcolor"); bg != attributes.end()) {
    ref.bgColor = ColorManager::Instance().GetColor(bg->second, 0xFFFFFFFFu);
  }
  if (const auto frame = attributes.find("framecolor"); frame != attributes.end()) {
    ref.frameColor = ColorManager::Instance().GetColor(frame->second, 0xFFFFFFFFu);
  }
  for (const auto& child : element->GetChildren()) {
    if (child.name != "hidepart") continue;
    const int32_t index = GUIPanel::GetPartIndex(child.element->GetText());
    if (index >= 0) ref.hiddenParts.insert(index);
  }
}

}  // namespace qlx
