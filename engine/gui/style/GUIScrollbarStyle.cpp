/*
 * Reads a scroll bar's style from XML and assembles its slider for a given length. The key table
 * fills the style's fields, handing the two slider descriptions to CursorParts::Parse. BuildSlider
 * later turns such a description into a node, cloning the parts so that they can be used again for
 * another length.
 */
#include "engine/gui/style/GUIScrollbarStyle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/style/StyleNode.h"
#include "engine/gui/style/StyleSize.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"

namespace qlx {

namespace {

using V = const XMLKeyValue&;

// A node child whose "filltype", when not empty, sets the fill type.
void ReadFilledNode(const IntrusivePtr<XMLElement>& child, IntrusivePtr<SceneNode>& node, int32_t& fillType) {
  node = StyleNode(child);
  const std::string fill = child->GetAttribute("filltype");
  // An absent or empty "filltype" leaves the fill type as it was.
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
         // Parsing writes over only some fields, so the parts are reset first; otherwise pieces of
         // an earlier "cursor" element would remain in this one.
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
         // One "sound" element sets both names, so a later element replaces the pair and not just
         // the sound it gives.
         s.clickSound = v.element->GetAttribute("btn_click");
         s.mouseInSound = v.element->GetAttribute("btn_mousein");
       }},
  };
  return keys;
}

// A clone of the part moved by (0, dy, dz) from its own place; null without a part.
IntrusivePtr<SceneNode> ShiftedSliderPart(const IntrusivePtr<SceneNode>& part, float dy, float dz) {
  if (!part) return nullptr;
  IntrusivePtr<SceneNode> clone = DynamicPointerCast<SceneNode>(part->CloneTree(true));
  // The clone comes back as a more general type, so the cast can fail; the part is then left out
  // of the slider.
  if (!clone) return nullptr;
  const Vector3f at = *clone->GetPosition();
  clone->SetPosition(Vector3f(at.x, at.y + dy, at.z + dz), true);
  return clone;
}

}  // namespace

// The length is both input and result: the caller gets back the length actually used. With height
// 40 and length 100.7 the spare length is 60, so the top moves by -30, the bottom by 30, and an
// overlapping of 4 makes the centre 64 long.
void GUIScrollbarStyle::BuildSlider(const CursorParts& parts, IntrusivePtr<SceneNode>& slider,
                                    float& length) {
  const float height = std::isfinite(parts.height) ? parts.height : 0.0f;
  // This comes before the maximum because a NaN length would pass through the comparison
  // unchanged. An unusable length thus ends up as the shortest slider.
  if (!std::isfinite(length)) length = 0.0f;
  length = std::max(length, height);
  slider = MakeIntrusive<SceneNode>();
  slider->SetVivid(true);
  // Rounding down keeps the spare length whole; it is never negative, as the length was raised to
  // the height.
  const float d = std::floor(length - height);
  // The small depth step sets the caps apart from the centre, which they may overlap.
  if (IntrusivePtr<SceneNode> top = ShiftedSliderPart(parts.top, -d / 2.0f, -0.01f)) slider->AddChild(top);
  if (IntrusivePtr<SceneNode> bottom = ShiftedSliderPart(parts.bottom, d / 2.0f, -0.01f))
    slider->AddChild(bottom);
  const float centre = (std::isfinite(parts.overlapping) ? parts.overlapping : 0.0f) + d;
  // With no spare length and no overlap the slider consists of its caps alone.
  if (centre <= 0.01f || !parts.center) return;
  IntrusivePtr<SceneNode> clone = DynamicPointerCast<SceneNode>(parts.center->CloneTree(true));
  if (!clone) return;
  VisualProperties looks = *clone->GetVisualProperties();
  looks.boundheight = centre;
  // Fill type 0 stretches one unit of texture over the whole centre; other types let the texture
  // height grow with the length.
  looks.height = parts.fillType == 0 ? 1.0f : centre;
  // The pivot sits halfway down, so the centre extends equally both ways from its position.
  looks.anchory = looks.height / 2.0f;
  clone->SetVisualProperties(looks);
  slider->AddChild(clone);
}

GUIScrollbarStyle::GUIScrollbarStyle(const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  ScrollbarKeys().Read(*this, *element);
}

}  // namespace qlx
