/*
 * Reads the pieces and sizes of a slider from XML, then completes what the element left out. The
 * caps are settled first, each standing in for the other if need be, because the default centre
 * and the default sizes are both derived from the top cap.
 */
#include "engine/gui/style/CursorParts.h"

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

// The centre node; its "filltype", when not empty, sets the fill type.
void ReadCentre(CursorParts& parts, V v) {
  parts.center = StyleNode(v.element);
  const std::string fill = v.element->GetAttribute("filltype");
  // Without a "filltype" the value already in the parts is kept.
  if (!fill.empty()) parts.fillType = ToInt(fill);
}

// The sizes are read whether or not they are given (an absent one reads as empty text).
const XMLKeyTable<CursorParts>& CursorKeys() {
  static const XMLKeyTable<CursorParts> keys = {
      {"width", [](CursorParts& p, V v) { p.width = StyleSize(v.text); }, XMLKeyPlace::kAttribute, ""},
      {"height", [](CursorParts& p, V v) { p.height = StyleSize(v.text); }, XMLKeyPlace::kAttribute, ""},
      {"overlapping",
       [](CursorParts& p, V v) {
         const float overlapping = static_cast<float>(ToDouble(v.text));
         // A value that is not finite would spread into the slider's length, so it counts as no
         // overlap.
         p.overlapping = std::isfinite(overlapping) ? overlapping : 0.0f;
       },
       XMLKeyPlace::kAttribute, ""},
      {"top", [](CursorParts& p, V v) { p.top = StyleNode(v.element); }},
      {"bottom", [](CursorParts& p, V v) { p.bottom = StyleNode(v.element); }},
      {"center", ReadCentre},
  };
  return keys;
}

IntrusivePtr<SceneNode> MirroredY(const SceneNode& source, bool pivotOnLowerEdge) {
  auto copy = MakeIntrusive<SceneNode>(source);
  VisualProperties looks = *copy->GetVisualProperties();
  // The flag is toggled rather than set, so mirroring a piece that is already flipped turns it
  // upright again.
  looks.flipvertical = !looks.flipvertical;
  // A copy used as the top cap pivots on its lower edge and one used as the bottom cap on its
  // upper edge, matching the pivots given to caps that were read.
  looks.anchory = pivotOnLowerEdge ? looks.height : 0.0f;
  copy->SetVisualProperties(looks);
  return copy;
}

}  // namespace

void CursorParts::Parse(CursorParts& parts, const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  CursorKeys().Read(parts, *element);
  // Pivots on the edges that meet the centre.
  if (parts.top) {
    VisualProperties looks = *parts.top->GetVisualProperties();
    looks.anchory = looks.height;
    parts.top->SetVisualProperties(looks);
  }
  if (parts.bottom) {
    VisualProperties looks = *parts.bottom->GetVisualProperties();
    looks.anchory = 0.0f;
    parts.bottom->SetVisualProperties(looks);
  }
  // At most one of these two lines acts, since the first leaves both caps present. With neither
  // cap, the return below leaves the centre and sizes as they were read.
  if (!parts.top && parts.bottom) parts.top = MirroredY(*parts.bottom, true);
  if (!parts.bottom && parts.top) parts.bottom = MirroredY(*parts.top, false);
  if (!parts.top) return;
  const VisualProperties& top = *parts.top->GetVisualProperties();
  if (!parts.center) {
    auto slice = MakeIntrusive<SceneNode>(*parts.top);
    VisualProperties looks = top;
    looks.textureoffsety += looks.height;
    looks.height = 1.0f;
    looks.boundheight = 1.0f;
    looks.anchory = 0.0f;
    slice->SetVisualProperties(looks);
    parts.center = slice;
    // Fill type 0 goes with the one-unit slice: GUIScrollbarStyle::BuildSlider then keeps the
    // texture height at 1 and stretches only the bound height.
    parts.fillType = 0;
  }
  if (parts.width < 1.0f) parts.width = StyleSize(top.boundwidth);
  // The default height is room for two caps: a bound height of 12 passes 24 to StyleSize.
  if (parts.height < 1.0f) parts.height = StyleSize(2.0f * top.boundheight);
}

}  // namespace qlx
