#include "engine/gui/style/GUIScrollbarStyle.h"

#include <string>

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/style/StyleNode.h"
#include "engine/gui/style/StyleSize.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

namespace {

using V = const XMLKeyValue&;

// A node child whose "filltype", when not empty, sets the fill type.
void ReadFilledNode(const IntrusivePtr<XMLElement>& child, IntrusivePtr<SceneNode>& node, int32_t& fillType) {
  node = StyleNode(child);
  const std::string fill = child->GetAttribute("filltype");
  if (!fill.empty()) fillType = ToInt(fill);
}

// The name and arrow sizes are read whether or not they are given (an absent one reads as empty text).
const XMLKeyTable<GUIScrollbarStyle>& ScrollbarKeys() {
  using S = GUIScrollbarStyle&;
  constexpr XMLKeyPlace kAttribute = XMLKeyPlace::kAttribute;
  static const XMLKeyTable<GUIScrollbarStyle> keys = {
      {"name", [](S s, V v) { s.SetName(v.text); }, kAttribute, ""},
      {"arrowheight", [](S s, V v) { s.arrowHeight = StyleSize(v.text); }, kAttribute, ""},
      {"arrowwidth", [](S s, V v) { s.arrowWidth = StyleSize(v.text); }, kAttribute, ""},
      {"background", [](S s, V v) { ReadFilledNode(v.element, s.background, s.backgroundFillType); }},
      {"indicator", [](S s, V v) { ReadFilledNode(v.element, s.indicator, s.indicatorFillType); }},
      {"arrow", [](S s, V v) { s.arrow = StyleNode(v.element); }},
      {"arrow_highlighted", [](S s, V v) { s.arrowHighlighted = StyleNode(v.element); }},
      {"cursor",
       [](S s, V v) {
         s.cursor = CursorParts();
         CursorParts::Parse(s.cursor, v.element);
       }},
      {"cursor_highlighted",
       [](S s, V v) {
         s.cursorHighlighted = CursorParts();
         CursorParts::Parse(s.cursorHighlighted, v.element);
       }},
      {"sound",
       [](S s, V v) {
         s.clickSound = v.element->GetAttribute("btn_click");
         s.mouseInSound = v.element->GetAttribute("btn_mousein");
       }},
  };
  return keys;
}

}  // namespace

GUIScrollbarStyle::GUIScrollbarStyle(const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  ScrollbarKeys().Read(*this, *element);
}

}  // namespace qlx
