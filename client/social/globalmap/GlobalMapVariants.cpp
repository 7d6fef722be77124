/*
 * Keeps the prebuilt nodes of a tile kind: Add builds them once from XML, and Pick hands out
 * clones, so mirroring or moving a tile leaves the stored node as it was.
 */
#include "client/social/globalmap/GlobalMapVariants.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

void GlobalMapVariants::Add(const IntrusivePtr<XMLElement>& element, const char* owner) {
  IntrusivePtr<SceneNode> node;
  if (element) node = SceneRepository::Instance().LoadNode(element, nullptr, "locations");
  if (!node) {
    LogLine(LogLevel::Warning) << owner << ": node not built, variant skipped";
    return;
  }
  node->SetVivid(true);
  nodes_.push_back(node);
}

IntrusivePtr<SceneNode> GlobalMapVariants::Pick(int32_t r, bool mirrorHorizontally,
                                                bool mirrorVertically) const {
  if (nodes_.empty()) return nullptr;
  // Without the unsigned cast a negative r could give no valid index; with four variants, -1
  // becomes 4294967295 and picks index 3.
  const IntrusivePtr<SceneNode>& variant = nodes_[static_cast<uint32_t>(r) % nodes_.size()];
  IntrusivePtr<SceneNode> copy = StaticPointerCast<SceneNode>(variant->CloneTree(false));
  VisualProperties properties = *copy->GetVisualProperties();
  // Inverting instead of setting the flag lets a variant that is already flipped in its
  // description turn back.
  if (mirrorHorizontally) properties.fliphorizontal = !properties.fliphorizontal;
  if (mirrorVertically) properties.flipvertical = !properties.flipvertical;
  copy->SetVisualProperties(properties);
  return copy;
}

}  // namespace qlx
