/*
 * Reads a tab strip's look from an XML element and assembles tab frames from it on request. A key
 * table fills the style field by field, while TabReading notes which parts of the active close
 * button were present. FinishCloseButtons then fills the gaps, so it has to run after the whole
 * element is read. BuildPartNode and BuildHighlightNode work on clones of the stored nodes, so one
 * style can serve many tabs of different widths.
 */
#include "engine/gui/style/GUITabStyle.h"

#include <cmath>

#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/style/StyleNode.h"
#include "engine/gui/style/StyleSize.h"
#include "engine/scene/node/NodePrototype.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

// What the reader collects besides the style itself.
struct TabReading {
  GUITabStyle& style;
  // Set when the element occurs at all; FinishCloseButtons also checks the node, since an element
  // may still yield none.
  bool activeNormalGiven = false;
  bool activeSelectedGiven = false;
};

using V = const XMLKeyValue&;

// The node at the origin; answers where its description put it.
Vector3f NodeAtOrigin(const IntrusivePtr<SceneNode>& node) {
  if (!node) return Vector3f();
  // Copied before the move, because the node's own position is zeroed on the next line.
  const Vector3f position = *node->GetPosition();
  node->SetPosition(Vector3f(), true);
  return position;
}

void ReadCloseNormal(GUITabStyle::CloseButton& button, const IntrusivePtr<XMLElement>& child) {
  button.normal = StyleNode(child);
  button.width = StyleSize(child->GetAttribute("width"));
  button.height = StyleSize(child->GetAttribute("height"));
  button.offset = NodeAtOrigin(button.normal);
}

void ReadCloseHover(GUITabStyle::CloseButton& button, const IntrusivePtr<XMLElement>& child) {
  button.hover = StyleNode(child);
  // The described position is dropped here: a button has one offset, taken from its normal node.
  NodeAtOrigin(button.hover);
}

// Unlike StyleSize this lets negative values through, so a bound may also be negative; only NaN
// and infinity become 0.
float FiniteOrZero(double value) { return std::isfinite(value) ? static_cast<float>(value) : 0.0f; }

// The name and the extra hit area are read whether or not they are given (an absent one reads as empty text).
const XMLKeyTable<TabReading>& TabStyleKeys() {
  constexpr XMLKeyPlace kAttribute = XMLKeyPlace::kAttribute;
  static const XMLKeyTable<TabReading> keys = {
      {"name", [](TabReading& r, V v) { r.style.SetName(v.text); }, kAttribute, ""},
      {"extra_hitarea", [](TabReading& r, V v) { r.style.extraHitArea = ToInt(v.text); }, kAttribute, ""},
      {"tab_normal",
       [](TabReading& r, V v) {
         // Starts from empty parts when the element is repeated. Pieces left from an earlier one
         // would otherwise stay and keep TabParts::Parse from deriving the missing ones from the
         // new element.
         r.style.tabs[GUITabStyle::kNormal] = TabParts();
         TabParts::Parse(r.style.tabs[GUITabStyle::kNormal], v.element);
       }},
      {"tab_highlighted",
       [](TabReading& r, V v) {
         r.style.tabs[GUITabStyle::kHighlighted] = TabParts();
         TabParts::Parse(r.style.tabs[GUITabStyle::kHighlighted], v.element);
       }},
      {"tab_selected",
       [](TabReading& r, V v) {
         r.style.tabs[GUITabStyle::kSelected] = TabParts();
         TabParts::Parse(r.style.tabs[GUITabStyle::kSelected], v.element);
       }},
      {"line",
       [](TabReading& r, V v) {
         r.style.line = StyleNode(v.element);
         const std::string fill = v.element->GetAttribute("filltype");
         // Without the attribute the fill type stays as it was, even if an earlier "line" element
         // set it.
         if (!fill.empty()) r.style.lineFillType = ToInt(fill);
       }},
      {"highlight", [](TabReading& r, V v) { r.style.highlight = StyleNode(v.element); }},
      {"closebtn_normal", [](TabReading& r, V v) { ReadCloseNormal(r.style.closeButtons[0], v.element); }},
      {"closebtn_active_normal",
       [](TabReading& r, V v) {
         ReadCloseNormal(r.style.closeButtons[1], v.element);
         r.activeNormalGiven = true;
       }},
      {"closebtn_selected", [](TabReading& r, V v) { ReadCloseHover(r.style.closeButtons[0], v.element); }},
      {"closebtn_active_selected",
       [](TabReading& r, V v) {
         ReadCloseHover(r.style.closeButtons[1], v.element);
         r.activeSelectedGiven = true;
       }},
      {"scrollbtn_offset",
       [](TabReading& r, V v) {
         SceneRepository::Instance().ParsePosition(v.element, r.style.scrollOffset);
       }},
      {"scrollbtn_normal", [](TabReading& r, V v) { r.style.scrollNormal = StyleNode(v.element); }},
      {"scrollbtn_selected", [](TabReading& r, V v) { r.style.scrollSelected = StyleNode(v.element); }},
      {"scrollbtn_highlight", [](TabReading& r, V v) { r.style.scrollHighlight = StyleNode(v.element); }},
      {"framebound", [](TabReading& r, V v) { r.style.frameBound = FiniteOrZero(ToDouble(v.text)); }},
      {"captionbound", [](TabReading& r, V v) { r.style.captionBound = FiniteOrZero(ToDouble(v.text)); }},
      {"captionstyle_active", [](TabReading& r, V v) { r.style.captionActive = Utf8ToWide(v.text); }},
      {"captionstyle_normal", [](TabReading& r, V v) { r.style.captionNormal = Utf8ToWide(v.text); }},
      {"captionstyle_static", [](TabReading& r, V v) { r.style.captionStatic = Utf8ToWide(v.text); }},
      {"sound",
       [](TabReading& r, V v) {
         // All four sounds are assigned together, so a second "sound" element replaces the first
         // instead of merging with it.
         r.style.buttonClickSound = v.element->GetAttribute("btn_click");
         r.style.buttonMouseInSound = v.element->GetAttribute("btn_mousein");
         r.style.tabSwitchSound = v.element->GetAttribute("tab_switch");
         r.style.tabMouseInSound = v.element->GetAttribute("tab_mousein");
       }},
  };
  return keys;
}

}  // namespace

GUITabStyle::GUITabStyle(const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  TabReading reading{*this};
  TabStyleKeys().Read(reading, *element);
  FinishCloseButtons(reading.activeNormalGiven, reading.activeSelectedGiven);
}

// Places the pieces so that they meet. With captionBound 2 and width 50 the left piece sits at -2,
// the middle runs from -2 over 53 units to 51, and the right piece sits at 51. The differing z
// values keep the pieces and the overlay from sharing a depth.
IntrusivePtr<SceneNode> GUITabStyle::BuildPartNode(int32_t state, float width, bool withHighlight) const {
  auto node = MakeIntrusive<SceneNode>();
  // Checked before the cast, as the state indexes the three-entry array directly.
  if (state < kNormal || state > kSelected) return node;
  const TabParts& parts = tabs[static_cast<size_t>(state)];
  if (!parts.left || !parts.right || !parts.center) return node;
  const float c = captionBound;

  auto left = StaticPointerCast<SceneNode>(parts.left->CloneTree(true));
  left->SetPosition(Vector3f(-c, 0.0f, 0.0f), true);
  node->AddChild(left);

  auto middle = StaticPointerCast<SceneNode>(parts.center->CloneTree(true));
  VisualProperties looks = *middle->GetVisualProperties();
  looks.anchorx = 0.0f;
  looks.boundwidth = 2.0f * c + width - 1.0f;
  // Fill type 1 takes as much source width as is drawn; other types stretch a source strip one
  // unit wide over the whole bound width.
  looks.width = parts.fillType == 1 ? looks.boundwidth : 1.0f;
  middle->SetVisualProperties(looks);
  middle->SetPosition(Vector3f(-c, 0.0f, 0.01f), true);
  node->AddChild(middle);

  auto right = StaticPointerCast<SceneNode>(parts.right->CloneTree(true));
  right->SetPosition(Vector3f(c + width - 1.0f, 0.0f, -0.01f), true);
  node->AddChild(right);

  if (withHighlight) {
    if (IntrusivePtr<SceneNode> overlay = BuildHighlightNode(width)) {
      overlay->SetPosition(Vector3f(0.0f, 0.0f, -0.02f), true);
      node->AddChild(overlay);
    }
  }
  return node;
}

IntrusivePtr<SceneNode> GUITabStyle::BuildHighlightNode(float width) const {
  if (!highlight) return nullptr;
  auto first = StaticPointerCast<SceneNode>(highlight->CloneTree(true));
  auto second = StaticPointerCast<SceneNode>(highlight->CloneTree(true));
  auto third = StaticPointerCast<SceneNode>(highlight->CloneTree(true));
  auto container = MakeIntrusive<SceneNode>();
  // The container takes over the timer, death time and emitter, so that the overlay has one
  // emitter and not three. This must come before the loop that clears the emitters of the clones.
  container->SetTimer(first->GetTimer(), false, true);
  container->SetDeathTime(first->GetDeathTime());
  container->SetEmitter(first->GetEmitter());
  for (const auto& clone : {first, second, third}) clone->SetEmitter(nullptr);

  const VisualProperties source = *highlight->GetVisualProperties();
  // When the source is drawn at its own width, the three pieces join up. For anchorx 20, width 32
  // and a tab width of 50, k is 4: the first piece, anchored at 36, covers -36 to -4, the third
  // covers -4 to 54, and the flipped second starts at 54.
  const float k = source.anchorx - source.width / 2.0f;

  VisualProperties looks = source;
  looks.anchorx = source.anchorx + source.width / 2.0f;
  first->SetVisualProperties(looks);
  first->SetPosition(Vector3f(0.0f, 0.0f, -0.001f), true);

  looks = source;
  looks.fliphorizontal = !looks.fliphorizontal;
  looks.anchorx = -k;
  second->SetVisualProperties(looks);
  second->SetPosition(Vector3f(width, 0.0f, -0.001f), true);

  looks = source;
  // The middle is the one-unit source strip just right of the highlight's own area, stretched to
  // the bound width.
  looks.textureoffsetx += source.width;
  looks.width = 1.0f;
  looks.anchorx = 0.0f;
  looks.boundwidth = 2.0f * k + width;
  third->SetVisualProperties(looks);
  third->SetPosition(Vector3f(-k, 0.0f, -0.001f), true);

  for (const auto& clone : {first, second, third}) container->AddChild(clone);
  return container;
}

void GUITabStyle::FinishCloseButtons(bool activeNormalGiven, bool activeSelectedGiven) {
  CloseButton& active = closeButtons[1];
  // Node, sizes and offset are taken over together, so sizes read for an active button without a
  // node are lost. The node itself is shared between both buttons, not cloned.
  if (!activeNormalGiven || !active.normal) {
    active.normal = closeButtons[0].normal;
    active.width = closeButtons[0].width;
    active.height = closeButtons[0].height;
    active.offset = closeButtons[0].offset;
  }
  if (!activeSelectedGiven || !active.hover) active.hover = closeButtons[0].hover;
  for (CloseButton& button : closeButtons) {
    if (!button.normal) continue;
    const VisualProperties& looks = *button.normal->GetVisualProperties();
    // Runs after the fallback, so borrowed values are covered too. With a bound width of 16, a
    // width of 1 becomes 16, while a width of 2 stays.
    if (button.width < 2.0f) button.width = StyleSize(looks.boundwidth);
    if (button.height < 2.0f) button.height = StyleSize(looks.boundheight);
  }
}

}  // namespace qlx
