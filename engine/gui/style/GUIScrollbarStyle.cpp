#include "engine/gui/style/GUIScrollbarStyle.h"

#include <string_view>

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/style/StyleNode.h"
#include "engine/gui/style/StyleSize.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

namespace {

using ReadScrollbarChild = void (*)(GUIScrollbarStyle&, const IntrusivePtr<XMLElement>&);

struct ScrollbarChildKey {
  std::string_view name;
  ReadScrollbarChild read;
};

// A node child whose "filltype", when not empty, sets the fill type.
void ReadFilledNode(const IntrusivePtr<XMLElement>& child, IntrusivePtr<SceneNode>& node, int32_t& fillType) {
  node = StyleNode(child);
  const std::string fill = child->GetAttribute("filltype");
  if (!fill.empty()) fillType = ToInt(fill);
}

constexpr ScrollbarChildKey kScrollbarChildKeys[] = {
    {"background",
     [](GUIScrollbarStyle& style, const IntrusivePtr<XMLElement>& child) {
       ReadFilledNode(child, style.background, style.backgroundFillType);
     }},
    {"indicator",
     [](GUIScrollbarStyle& style, const IntrusivePtr<XMLElement>& child) {
       ReadFilledNode(child, style.indicator, style.indicatorFillType);
     }},
    {"arrow",
     [](GUIScrollbarStyle& style, const IntrusivePtr<XMLElement>& child) { style.arrow = StyleNode(child); }},
    {"arrow_highlighted",
     [](GUIScrollbarStyle& style, const IntrusivePtr<XMLElement>& child) {
       style.arrowHighlighted = StyleNode(child);
     }},
    {"cursor",
     [](GUIScrollbarStyle& style, const IntrusivePtr<XMLElement>& child) {
       style.cursor = CursorParts();
       CursorParts::Parse(style.cursor, child);
     }},
    {"cursor_highlighted",
     [](GUIScrollbarStyle& style, const IntrusivePtr<XMLElement>& child) {
       style.cursorHighlighted = CursorParts();
       CursorParts::Parse(style.cursorHighlighted, child);
     }},
    {"sound",
     [](GUIScrollbarStyle& style, const IntrusivePtr<XMLElement>& child) {
       style.clickSound = child->GetAttribute("btn_click");
       style.mouseInSound = child->GetAttribute("btn_mousein");
     }},
};

}  // namespace

GUIScrollbarStyle::GUIScrollbarStyle(const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  SetName(element->GetAttribute("name"));
  arrowHeight = StyleSize(element->GetAttribute("arrowheight"));
  arrowWidth = StyleSize(element->GetAttribute("arrowwidth"));
  for (const auto& child : element->GetChildren()) {
    for (const ScrollbarChildKey& key : kScrollbarChildKeys) {
      if (key.name == child.name) key.read(*this, child.element);
    }
  }
}

}  // namespace qlx
