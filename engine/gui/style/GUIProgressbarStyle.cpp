#include "engine/gui/style/GUIProgressbarStyle.h"

#include <string>

#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/style/StyleNode.h"
#include "engine/gui/style/StyleSize.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

namespace {

using V = const XMLKeyValue&;

void ReadCorneredNode(const IntrusivePtr<XMLElement>& child, IntrusivePtr<SceneNode>& node,
                      float& cornerWidth) {
  node = StyleNode(child);
  const std::string corner = child->GetAttribute("cornerwidth");
  if (!corner.empty()) cornerWidth = StyleSize(corner);
}

// The parts of one indicator step.
const XMLKeyTable<GUIProgressbarStyle::IndicatorStep>& IndicatorKeys() {
  static const XMLKeyTable<GUIProgressbarStyle::IndicatorStep> keys = {
      {"static", [](GUIProgressbarStyle::IndicatorStep& s, V v) { s.first = StyleNode(v.element); }},
      {"animated", [](GUIProgressbarStyle::IndicatorStep& s, V v) { s.second = StyleNode(v.element); }},
  };
  return keys;
}

const XMLKeyTable<GUIProgressbarStyle>& ProgressbarKeys() {
  static const XMLKeyTable<GUIProgressbarStyle> keys = {
      {"name", [](GUIProgressbarStyle& s, V v) { s.SetName(v.text); }, XMLKeyPlace::kAttribute, ""},
      {"foreground", [](GUIProgressbarStyle& s,
                        V v) { ReadCorneredNode(v.element, s.foreground, s.foregroundCornerWidth); }},
      {"background", [](GUIProgressbarStyle& s,
                        V v) { ReadCorneredNode(v.element, s.background, s.backgroundCornerWidth); }},
      {"indicator",
       [](GUIProgressbarStyle& s, V v) {
         GUIProgressbarStyle::IndicatorStep step;
         IndicatorKeys().Read(step, *v.element);
         s.indicatorSteps.push_back(step);
       }},
  };
  return keys;
}

}  // namespace

GUIProgressbarStyle::GUIProgressbarStyle(const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  ProgressbarKeys().Read(*this, *element);
}

}  // namespace qlx
