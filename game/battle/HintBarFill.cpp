#include "game/battle/HintBarFill.h"

#include "engine/core/base/Singleton.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

constexpr const char* kHintBarFile = "/-object/status/hpbar-indicator.xml";
// In front of the track.
constexpr float kFillDepth = -0.01f;

SceneNode* LastSceneChild(const SceneNode& node) {
  const IntrusivePtr<HierarchyNode::Attachment>& children = node.GetChildren();
  if (!children) return nullptr;
  for (auto it = children->nodes.rbegin(); it != children->nodes.rend(); ++it) {
    if (auto* child = *it ? NodeCast<SceneNode>(it->get()) : nullptr) return child;
  }
  return nullptr;
}

// The track: the widest piece of the text's last line (its glyphs are far narrower).
SceneNode* FindTrack(const SceneNode& text) {
  const SceneNode* line = LastSceneChild(text);
  if (line == nullptr || !line->GetChildren()) return nullptr;
  SceneNode* track = nullptr;
  for (const IntrusivePtr<HierarchyNode>& child : line->GetChildren()->nodes) {
    auto* piece = child ? NodeCast<SceneNode>(child.get()) : nullptr;
    if (piece == nullptr || piece->GetVisualProperties()->IsEmpty()) continue;
    if (track == nullptr || piece->GetVisualProperties()->width > track->GetVisualProperties()->width)
      track = piece;
  }
  return track;
}

}  // namespace

void AddHintBarFill(SceneNode& text, float fill) {
  if (Singleton<SceneRepository>::IsDestroyed()) return;
  IntrusivePtr<SceneNode> bar = SceneRepository::Instance().CreateNode(kHintBarFile, 0);
  if (!bar) return;
  VisualProperties properties = *bar->GetVisualProperties();
  SceneNode* track = FindTrack(text);
  // The fill keeps its own colour on the dark track, and starts where the track starts.
  properties.ignore_parentcolor = true;
  if (track != nullptr) properties.anchorx = track->GetVisualProperties()->anchorx;
  properties.width = fill;
  bar->SetVisualProperties(properties);
  if (track == nullptr) {
    text.AddChild(bar);
    return;
  }
  bar->SetPosition(Vector3f(0.0f, 0.0f, kFillDepth), true);
  track->AddChild(bar);
}

}  // namespace qlx
