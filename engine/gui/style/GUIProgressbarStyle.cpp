/*
 * Reads a progress bar's style from XML and builds bar frames out of single pieces. The
 * constructor runs a key table over the element, with a nested table for each indicator step.
 * BuildPart is independent of the style being read: it takes a piece and a length and works on
 * clones, so one piece can serve frames of different lengths.
 */
#include "engine/gui/style/GUIProgressbarStyle.h"

#include <algorithm>
#include <string>

#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/style/StyleNode.h"
#include "engine/gui/style/StyleSize.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"

namespace qlx {

namespace {

using V = const XMLKeyValue&;

void ReadCorneredNode(const IntrusivePtr<XMLElement>& child, IntrusivePtr<SceneNode>& node,
                      float& cornerWidth) {
  node = StyleNode(child);
  const std::string corner = child->GetAttribute("cornerwidth");
  // An absent or empty "cornerwidth" keeps the width already set.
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
         // Each "indicator" element adds a step, even one with neither child, so the steps keep
         // one entry per element.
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

IntrusivePtr<SceneNode> GUIProgressbarStyle::BuildPart(const IntrusivePtr<SceneNode>& piece, float length) {
  if (!piece) return nullptr;
  auto holder = MakeIntrusive<SceneNode>();
  // The holder carries the piece's depth, so its children stay at depth 0 and the depth is not
  // added twice.
  holder->SetPosition(Vector3f(0.0f, 0.0f, piece->GetPosition()->z), true);
  const float half = length / 2.0f;

  auto start = StaticPointerCast<SceneNode>(piece->CloneTree(true));
  start->SetPosition(Vector3f(-half, 0.0f, 0.0f), true);
  holder->AddChild(start);

  auto end = StaticPointerCast<SceneNode>(piece->CloneTree(true));
  // The negative x scale mirrors the end around its pivot, so a piece scale of (2, 3) becomes (-2,
  // 3).
  end->SetScale(Vector2f(-piece->GetScale()->x, piece->GetScale()->y), true);
  end->SetPosition(Vector3f(half, 0.0f, 0.0f), true);
  holder->AddChild(end);

  // The slice starts where the start piece ends: the part of the piece right of its pivot.
  VisualProperties looks = *piece->GetVisualProperties();
  // The share of the width right of the pivot, in bound units: width 20, pivot 5 and bound width
  // 40 give 40 * 15 / 20 = 30. The guard avoids dividing by a width near zero.
  const float inner =
      looks.width < 0.0001f ? 0.0f : looks.boundwidth * (looks.width - looks.anchorx) / looks.width;
  auto slice = StaticPointerCast<SceneNode>(piece->Clone(false));
  // Moves to the last texture column: offset 30 and width 20 give 49.
  looks.textureoffsetx += looks.width - 1.0f;
  looks.width = 1.0f;
  looks.anchorx = 0.0f;
  // With inner 30 and length 200 the slice is 140 wide and runs from -70 to 70, between the two
  // pieces. At length 40 the result would be -20, so it is held at 0.
  looks.boundwidth = std::max(0.0f, length - 2.0f * inner);
  slice->SetVisualProperties(looks);
  slice->SetPosition(Vector3f(-half + inner, 0.0f, 0.0f), true);
  holder->AddChild(slice);
  return holder;
}

}  // namespace qlx
