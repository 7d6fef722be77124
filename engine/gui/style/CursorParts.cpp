#include "engine/gui/style/CursorParts.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/style/StyleNode.h"
#include "engine/gui/style/StyleSize.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"

namespace qlx {

namespace {

using ReadCursorChild = void (*)(CursorParts&, const IntrusivePtr<XMLElement>&);

struct CursorChildKey {
  std::string_view name;
  ReadCursorChild read;
};

constexpr CursorChildKey kCursorChildKeys[] = {
    {"top", [](CursorParts& parts, const IntrusivePtr<XMLElement>& child) { parts.top = StyleNode(child); }},
    {"bottom",
     [](CursorParts& parts, const IntrusivePtr<XMLElement>& child) { parts.bottom = StyleNode(child); }},
    {"center",
     [](CursorParts& parts, const IntrusivePtr<XMLElement>& child) {
       parts.center = StyleNode(child);
       const std::string fill = child->GetAttribute("filltype");
       if (!fill.empty()) parts.fillType = ToInt(fill);
     }},
};

IntrusivePtr<SceneNode> MirroredY(const SceneNode& source, bool pivotOnLowerEdge) {
  auto copy = MakeIntrusive<SceneNode>(source);
  VisualProperties looks = *copy->GetVisualProperties();
  looks.flipvertical = !looks.flipvertical;
  looks.anchory = pivotOnLowerEdge ? looks.height : 0.0f;
  copy->SetVisualProperties(looks);
  return copy;
}

}  // namespace

void CursorParts::Parse(CursorParts& parts, const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  parts.width = StyleSize(element->GetAttribute("width"));
  parts.height = StyleSize(element->GetAttribute("height"));
  const float overlapping = static_cast<float>(ToDouble(element->GetAttribute("overlapping")));
  parts.overlapping = std::isfinite(overlapping) ? overlapping : 0.0f;
  for (const auto& child : element->GetChildren()) {
    for (const CursorChildKey& key : kCursorChildKeys) {
      if (key.name == child.name) key.read(parts, child.element);
    }
  }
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
    parts.fillType = 0;
  }
  if (parts.width < 1.0f) parts.width = StyleSize(top.boundwidth);
  if (parts.height < 1.0f) parts.height = StyleSize(2.0f * top.boundheight);
}

}  // namespace qlx
