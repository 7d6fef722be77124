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

// The text's last line: the lowest of its children that hold pieces (children are kept in no laid-out
// order).
const SceneNode* LastLine(const SceneNode& text) {
  const IntrusivePtr<HierarchyNode::Attachment>& children = text.GetChildren();
  if (!children) return nullptr;
  const SceneNode* last = nullptr;
  for (const IntrusivePtr<HierarchyNode>& child : children->nodes) {
    const auto* line = child ? NodeCast<SceneNode>(child.get()) : nullptr;
    if (line == nullptr || !line->GetChildren() || line->GetChildren()->nodes.empty()) continue;
    if (last == nullptr || line->GetPosition()->y > last->GetPosition()->y) last = line;
  }
  return last;
}

// The track: the widest piece of the text's last line (its glyphs are far narrower).
const SceneNode* FindTrack(const SceneNode& text) {
  const SceneNode* line = LastLine(text);
  if (line == nullptr) return nullptr;
  const SceneNode* track = nullptr;
  for (const IntrusivePtr<HierarchyNode>& child : line->GetChildren()->nodes) {
    const auto* piece = child ? NodeCast<SceneNode>(child.get()) : nullptr;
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
  const SceneNode* track = FindTrack(text);
  // The fill keeps its own colour on the dark track, at its own size: a bound left at the file's full
  // width would stretch it back.
  properties.ignore_parentcolor = true;
  properties.width = fill;
  properties.boundwidth = fill;
  properties.boundheight = properties.height;
  Vector3f at(0.0f, 0.0f, kFillDepth);
  if (track != nullptr) {
    // A block of the text as its line bars are: from the track's top left corner as laid out, in front of it.
    const VisualProperties& looks = *track->GetVisualProperties();
    const Vector3f& trackAt = *track->GetWorldPosition();
    const Vector3f& textAt = *text.GetWorldPosition();
    properties.anchorx = 0.0f;
    properties.anchory = 0.0f;
    properties.height = looks.height;
    properties.boundheight = looks.height;
    at = Vector3f(trackAt.x - looks.anchorx - textAt.x, trackAt.y - looks.anchory - textAt.y,
                  trackAt.z - textAt.z + kFillDepth);
  }
  bar->SetVisualProperties(properties);
  bar->SetPosition(at, true);
  bar->SetVivid(true);
  text.AddChild(bar);
}

}  // namespace qlx
