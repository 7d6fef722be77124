/*
 * Carries the battle model's drawing and sound requests over to the battle map view singleton and
 * the sound registry. Most calls are forwarded with a few arguments fixed here, so the caller
 * deals in cells, sizes and nodes only. The create and build calls at the end work differently:
 * they hand back a new object and leave it to the caller to place it, for instance through
 * AddToRoot or PlaceOnCell.
 */
#include "client/battle/BattleMapViewPort.h"

#include "client/battle/BattleMapView.h"
#include "client/battle/CreateHealthBar.h"
#include "client/battle/UnitFaceManager.h"
#include "client/battle/VisualTrap.h"
#include "client/battle/VisualUnit.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

namespace {
constexpr float kPortBarLength = 24.0f;
constexpr float kPortBarThickness = 2.0f;
}  // namespace

Vector2f BattleMapViewPort::CellToScreen(CellPoint cell) {
  return BattleMapView::Instance().CellToScreen(cell, false);
}

void BattleMapViewPort::AddToRoot(const IntrusivePtr<SceneNode>& node) {
  const IntrusivePtr<SceneNode>& root = BattleMapView::Instance().GetRoot();
  // A null node, or a view that has no root yet, makes the call do nothing.
  if (node && root) root->AddChild(node);
}

void BattleMapViewPort::PlaceOnCell(const IntrusivePtr<SceneNode>& node, CellPoint cell, int32_t layer) {
  BattleMapView::Instance().PlaceOnCell(cell, node, 0, layer);
}

IntrusivePtr<SceneNode> BattleMapViewPort::CreateHealthBar(float fraction) {
  // The qualifier is needed: a plain CreateHealthBar would find this one-argument member and hide
  // the free function.
  return qlx::CreateHealthBar(true, kPortBarLength, kPortBarThickness, fraction);
}

// Through the registry: the sound manager plays it, and nothing happens once the manager is gone.
void BattleMapViewPort::PlaySound(const std::string& path) { SoundPlayerRegistry::Get().play(path); }

void BattleMapViewPort::SetViewSize(int16_t width, int16_t height) {
  BattleMapView::Instance().SetSize(width, height);
}

void BattleMapViewPort::InitView(int16_t width, int16_t height, const IntrusivePtr<SceneNode>& groundNode) {
  BattleMapView::Instance().Init(width, height, groundNode);
}

void BattleMapViewPort::AddToGroundLayer(const IntrusivePtr<SceneNode>& node) {
  if (!node) return;
  BattleMapView& view = BattleMapView::Instance();
  // The background is the preferred parent; the root stands in while there is none.
  const IntrusivePtr<SceneNode>& parent = view.GetBackground() ? view.GetBackground() : view.GetRoot();
  if (!parent) return;
  // The layer is set before the node is attached, so it never hangs in the scene on another layer.
  node->SetLayer(0, true);
  parent->AddChild(node);
}

void BattleMapViewPort::HighlightArea(CellPoint from, CellPoint to) {
  BattleMapView::Instance().HighlightArea(from, to);
}

IntrusivePtr<VisualUnitBase> BattleMapViewPort::CreateVisualUnit(const UnitOutfit& outfit,
                                                                 const UnitEquipmentSummary& equipment,
                                                                 uint8_t flag) {
  return MakeIntrusive<VisualUnit>(outfit, equipment, flag != 0);
}

IntrusivePtr<VisualTrapBase> BattleMapViewPort::CreateVisualTrap(const std::string& nodePath,
                                                                 uint32_t color) {
  return MakeIntrusive<VisualTrap>(nodePath, color);
}

IntrusivePtr<SceneNode> BattleMapViewPort::BuildGhostFace(
    const UnitOutfit& outfit, uint8_t flag, const std::optional<std::vector<int32_t>>& elements) {
  auto face = MakeIntrusive<UnitFaceManager>(outfit, flag != 0);
  if (elements) {
    // A list that is present but empty still leads to a rebuild, with an empty filter; only an
    // absent list skips it.
    const UnitFaceManager::LayerFilter filter(elements->begin(), elements->end());
    face->Rebuild(&filter);
  }
  auto node = MakeIntrusive<SceneNode>();
  face->SetOutputNode(node);
  face->Update(false);
  // The face manager is local to this call; the caller receives the node alone.
  return node;
}

}  // namespace qlx
