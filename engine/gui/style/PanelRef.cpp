/*
 * Fills a widget's panel reference from its XML element. The panel and both extra sizes are
 * assigned on each call, while the colours change only if their attributes are present.
 */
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
  if (const auto bg = element->FindAttribute("bgcolor")) {
    // White is passed as the fallback colour.
    ref.bgColor = ColorManager::Instance().GetColor(std::string(*bg), 0xFFFFFFFFu);
  }
  if (const auto frame = element->FindAttribute("framecolor")) {
    ref.frameColor = ColorManager::Instance().GetColor(std::string(*frame), 0xFFFFFFFFu);
  }
  for (const auto& child : element->GetChildren()) {
    if (child.name != "hidepart") continue;
    const int32_t index = GUIPanel::GetPartIndex(child.element->GetText());
    // A negative index marks a name that is no panel part and is skipped. Indexes add to those
    // already in the set, so parsing again never unhides a part.
    if (index >= 0) ref.hiddenParts.insert(index);
  }
}

}  // namespace qlx
