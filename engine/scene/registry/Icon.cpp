/*
 * Builds an icon from its XML element and produces coloured copies of it for display. Parse loads
 * the node trees through the key table and measures the enabled one. CreateNode clones a tree, and
 * BuildNode tints that clone and hangs a shadow under it, so the stored trees stay unchanged
 * between uses.
 */
#include "engine/scene/registry/Icon.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/NodeReader.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

Icon::Icon(const IntrusivePtr<XMLElement>& element) {
  if (element) Parse(element);
}

Icon::~Icon() {
  disabledNode_.reset();
  node_.reset();
}

void Icon::Parse(const IntrusivePtr<XMLElement>& element) {
  if (element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "<icon> group is empty";
    return;
  }
  // Cleared first so that the check after reading tells whether this element supplied a node.
  node_.reset();
  Keys().Read(*this, *element);
  if (!node_) {
    LogLine(LogLevel::Warning) << "Icon \"" << GetName() << "\" is empty";
    return;
  }
  ComputeMetrics();
}

const XMLKeyTable<Icon>& Icon::Keys() {
  using V = const XMLKeyValue&;
  constexpr XMLKeyPlace kAttribute = XMLKeyPlace::kAttribute;
  static const XMLKeyTable<Icon> keys = {
      {"name", [](Icon& icon, V v) { icon.SetName(v.text); }, kAttribute, ""},
      {"fixedcolor",
       [](Icon& icon, V v) {
         // An empty attribute keeps the current setting, which starts as true.
         if (!v.text.empty()) icon.fixedColor_ = StringToBool(v.text);
       },
       kAttribute},
      {"name", [](Icon& icon, V v) { icon.SetName(v.text); }},
      {"fixedcolor", [](Icon& icon, V v) { icon.fixedColor_ = ParseBool(v.text); }},
      {"node",
       [](Icon& icon, V v) {
         // The name is passed as it stands at this moment, so it has to be read before the node to
         // reach the loader.
         icon.node_ = NodeReaderRegistry::Get().LoadNode(v.element, nullptr, icon.GetName());
       }},
      {"nodedisabled",
       [](Icon& icon, V v) {
         icon.disabledNode_ = NodeReaderRegistry::Get().LoadNode(v.element, nullptr, icon.GetName());
       }},
  };
  return keys;
}

void Icon::ComputeMetrics() {
  if (!node_) return;
  // Only the enabled tree is measured; a disabled copy is laid out with the same size and origin.
  node_->GetBounds(boundsMin_, boundsMax_, true, true);
  size_ = boundsMax_ - boundsMin_;
}

IntrusivePtr<SceneNode> Icon::CreateNode(bool enabled) const {
  const IntrusivePtr<SceneNode>& chosen = !enabled && disabledNode_ ? disabledNode_ : node_;
  if (!chosen) return nullptr;
  return StaticPointerCast<SceneNode>(chosen->CloneTree(false));
}

bool Icon::BuildNode(IntrusivePtr<SceneNode>& out, uint32_t color, int32_t shadowType, uint32_t shadowColor,
                     bool enabled) const {
  out = CreateNode(enabled);
  if (!out) return false;
  // A fixed colour protects the icon itself only; the shadow below takes its colour in either
  // case.
  if (!fixedColor_) {
    VisualProperties looks = *out->GetVisualProperties();
    looks.SetColor(color);
    out->SetVisualProperties(looks);
  }
  if (shadowType == -1) return true;
  // Copied before it is attached, so the shadow does not contain itself.
  auto shadow = MakeIntrusive<SceneNode>(*out);
  VisualProperties looks = *shadow->GetVisualProperties();
  looks.SetColor(shadowColor);
  shadow->SetVisualProperties(looks);
  Vector3f offset(0.0f, 0.0f, 0.001f);
  // Type 0 shifts the shadow by (1, 1) and type 1 by (-1, 1); type 2 leaves it in place and
  // enlarges it to 1.1 times the size.
  if (shadowType == 0) offset = Vector3f(1.0f, 1.0f, 0.001f);
  if (shadowType == 1) offset = Vector3f(-1.0f, 1.0f, 0.001f);
  if (shadowType == 2) shadow->SetSizeScale(Vector2f(1.1f, 1.1f));
  shadow->SetPosition(offset, true);
  shadow->SetVivid(true);
  out->AddChild(shadow);
  return true;
}

}  // namespace qlx
