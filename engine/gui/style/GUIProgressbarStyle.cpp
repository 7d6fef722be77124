#include "engine/gui/style/GUIProgressbarStyle.h"

#include <string>
#include <string_view>

#include "engine/core/xml/XMLElement.h"
#include "engine/gui/style/StyleNode.h"
#include "engine/gui/style/StyleSize.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

namespace {

using ReadProgressbarChild = void (*)(GUIProgressbarStyle&, const IntrusivePtr<XMLElement>&);

struct ProgressbarChildKey {
  std::string_view name;
  ReadProgressbarChild read;
};

void ReadCorneredNode(const IntrusivePtr<XMLElement>& child, IntrusivePtr<SceneNode>& node,
                      float& cornerWidth) {
  node = StyleNode(child);
  const std::string corner = child->GetAttribute("cornerwidth");
  if (!corner.empty()) cornerWidth = StyleSize(corner);
}

constexpr ProgressbarChildKey kProgressbarChildKeys[] = {
    {"foreground",
     [](GUIProgressbarStyle& style, const IntrusivePtr<XMLElement>& child) {
       ReadCorneredNode(child, style.foreground, style.foregroundCornerWidth);
     }},
    {"background",
     [](GUIProgressbarStyle& style, const IntrusivePtr<XMLElement>& child) {
       ReadCorneredNode(child, style.background, style.backgroundCornerWidth);
     }},
    {"indicator",
     [](GUIProgressbarStyle& style, const IntrusivePtr<XMLElement>& child) {
       GUIProgressbarStyle::IndicatorStep step;
       for (const auto& part : child->GetChildren()) {
         if (part.name == "static") step.first = StyleNode(part.element);
         if (part.name == "animated") step.second = StyleNode(part.element);
       }
       style.indicatorSteps.push_back(step);
     }},
};

}  // namespace

GUIProgressbarStyle::GUIProgressbarStyle(const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  SetName(element->GetAttribute("name"));
  for (const auto& child : element->GetChildren()) {
    for (const ProgressbarChildKey& key : kProgressbarChildKeys) {
      if (key.name == child.name) key.read(*this, child.element);
    }
  }
}

}  // namespace qlx
