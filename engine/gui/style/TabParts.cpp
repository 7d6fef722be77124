/*
 * Reads the three pieces of a tab frame and derives the absent ones from those given, working on
 * copies so that the source piece stays unchanged.
 */
#include "engine/gui/style/TabParts.h"

#include <string>

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/style/StyleNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"

namespace qlx {

namespace {

using V = const XMLKeyValue&;

const XMLKeyTable<TabParts>& TabKeys() {
  static const XMLKeyTable<TabParts> keys = {
      {"left", [](TabParts& p, V v) { p.left = StyleNode(v.element); }},
      {"right", [](TabParts& p, V v) { p.right = StyleNode(v.element); }},
      {"center",
       [](TabParts& p, V v) {
         p.center = StyleNode(v.element);
         const std::string fill = v.element->GetAttribute("filltype");
         if (!fill.empty()) p.fillType = ToInt(fill);
       }},
  };
  return keys;
}

IntrusivePtr<SceneNode> MirroredX(const SceneNode& source) {
  auto copy = MakeIntrusive<SceneNode>(source);
  VisualProperties looks = *copy->GetVisualProperties();
  looks.fliphorizontal = !looks.fliphorizontal;
  // The anchor moves to the mirrored spot: with width 10, an anchorx of 3 becomes 7.
  looks.anchorx = looks.width - looks.anchorx;
  copy->SetVisualProperties(looks);
  return copy;
}

}  // namespace

void TabParts::Parse(TabParts& parts, const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  TabKeys().Read(parts, *element);
  // After these two steps both sides exist or neither does, so testing the left one is enough for
  // the centre.
  if (!parts.right && parts.left) parts.right = MirroredX(*parts.left);
  if (!parts.left && parts.right) parts.left = MirroredX(*parts.right);
  if (!parts.center && parts.left) {
    auto slice = MakeIntrusive<SceneNode>(*parts.left);
    VisualProperties looks = *parts.left->GetVisualProperties();
    // Points just past the left piece's source area: offset 40 and width 12 give 52.
    looks.textureoffsetx += looks.width;
    looks.width = 1.0f;
    looks.boundwidth = 1.0f;
    looks.anchorx = 0.0f;
    slice->SetVisualProperties(looks);
    parts.center = slice;
    // Overrides a fill type read from a "center" element that yielded no node.
    parts.fillType = 0;
  }
}

}  // namespace qlx
