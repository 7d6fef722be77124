#include "engine/gui/style/TabParts.h"

#include <string>
#include <string_view>

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/style/StyleNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"

namespace qlx {

namespace {

using ReadTabChild = void (*)(TabParts&, const IntrusivePtr<XMLElement>&);

struct TabChildKey {
  std::string_view name;
  ReadTabChild read;
};

constexpr TabChildKey kTabChildKeys[] = {
    {"left", [](TabParts& parts, const IntrusivePtr<XMLElement>& child) { parts.left = StyleNode(child); }},
    {"right", [](TabParts& parts, const IntrusivePtr<XMLElement>& child) { parts.right = StyleNode(child); }},
    {"center",
     [](TabParts& parts, const IntrusivePtr<XMLElement>& child) {
       parts.center = StyleNode(child);
       const std::string fill = child->GetAttribute("filltype");
       if (!fill.empty()) parts.fillType = ToInt(fill);
     }},
};

IntrusivePtr<SceneNode> MirroredX(const SceneNode& source) {
  auto copy = MakeIntrusive<SceneNode>(source);
  VisualProperties looks = *copy->GetVisualProperties();
  looks.fliphorizontal = !looks.fliphorizontal;
  looks.anchorx = looks.width - looks.anchorx;
  copy->SetVisualProperties(looks);
  return copy;
}

}  // namespace

void TabParts::Parse(TabParts& parts, const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  for (const auto& child : element->GetChildren()) {
    for (const TabChildKey& key : kTabChildKeys) {
      if (key.name == child.name) key.read(parts, child.element);
    }
  }
  if (!parts.right && parts.left) parts.right = MirroredX(*parts.left);
  if (!parts.left && parts.right) parts.left = MirroredX(*parts.right);
  if (!parts.center && parts.left) {
    auto slice = MakeIntrusive<SceneNode>(*parts.left);
    VisualProperties looks = *parts.left->GetVisualProperties();
    looks.textureoffsetx += looks.width;
    looks.width = 1.0f;
    looks.boundwidth = 1.0f;
    looks.anchorx = 0.0f;
    slice->SetVisualProperties(looks);
    parts.center = slice;
    parts.fillType = 0;
  }
}

}  // namespace qlx
