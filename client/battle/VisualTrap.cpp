/*
 * Builds a trap's picture and status marker under one node, hangs that node on the map view's root
 * and fades it according to the cell it is given. SetCell compares the new cell with the stored
 * one to decide what to do, and Fade animates on the node's own clock. Either picture may be
 * absent; the parent node still exists, so moving and fading work without them.
 */
#include "client/battle/VisualTrap.h"

#include "client/battle/BattleMapView.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Core.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

constexpr const char* kTrapStatusFile = "/-object/status/enemystatus.xml";
constexpr float kTrapStatusDepth = 0.2f;
constexpr int32_t kTrapLayer = 4;
constexpr int64_t kTrapFadeMs = 800;
constexpr uint32_t kTrapShown = 0xFFFFFFFFu;
// The same white as the shown colour but with zero alpha, so a fade changes only the transparency.
constexpr uint32_t kTrapHidden = 0x00FFFFFFu;

IntrusivePtr<SceneNode> TrapNodeFile(const std::string& path) {
  if (path.empty() || Singleton<SceneRepository>::IsDestroyed()) return nullptr;
  return SceneRepository::Instance().CreateNode(path, 0);
}

}  // namespace

VisualTrap::VisualTrap(const std::string& nodePath, uint32_t statusColor)
    : node_(MakeIntrusive<SceneNode>()) {
  if (IntrusivePtr<SceneNode> picture = TrapNodeFile(nodePath)) node_->AddChild(picture);
  statusNode_ = TrapNodeFile(kTrapStatusFile);
  if (statusNode_) {
    statusNode_->SetPosition(Vector3f(0.0f, 0.0f, kTrapStatusDepth), true);
    // Needs statusNode_ to be set already, since SetStatusColor returns early without it.
    SetStatusColor(statusColor);
    node_->AddChild(statusNode_);
  }
  node_->SetLayer(kTrapLayer, true);
  node_->SetTimer(Core::Instance().GetGameTimer(), true, true);
  // Unseen until its first fade-in, so it never shows at the root's origin.
  node_->SetAlpha(0);
  if (const IntrusivePtr<SceneNode>& root = BattleMapView::Instance().GetRoot()) root->AddChild(node_);
}

VisualTrap::~VisualTrap() {
  // The map root also holds this node as a child, so dropping node_ alone would leave the picture
  // there.
  if (node_) node_->Expire(true);
  statusNode_.reset();
  node_.reset();
}

void VisualTrap::SetCell(CellPoint cell) {
  if (cell == cell_) return;
  // Any negative x is off the map, not only the -1 the server sends.
  if (cell.x < 0) {
    Fade(true);
  } else if (cell_.x < 0) {
    const Vector2f point = BattleMapView::Instance().CellToScreen(cell, false);
    // Placed before the fade starts, so the trap appears on its cell and not at its former spot.
    node_->SetPosition(Vector3f(point.x, point.y, -point.y), true);
    Fade(false);
  }
  cell_ = cell;
}

void VisualTrap::SetStatusColor(uint32_t color) {
  if (!statusNode_) return;
  VisualProperties looks = *statusNode_->GetVisualProperties();
  looks.SetCornerColors(color, color, color, color);
  statusNode_->SetVisualProperties(looks);
}

void VisualTrap::Fade(bool fadeOut) {
  const int64_t now = node_->Now();
  node_->ClearChannel(KeyframeNode::kColor);
  // A fade started at 5000 reaches its final colour at 5800.
  auto key = MakeIntrusive<Keyframe>(now + kTrapFadeMs);
  key->SetColor(fadeOut ? kTrapHidden : kTrapShown);
  node_->AddKeyframe(key);
}

}  // namespace qlx
