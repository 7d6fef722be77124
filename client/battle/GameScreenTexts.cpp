#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "client/battle/BattleBubble.h"
#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BattleTextLayers.h"
#include "client/battle/GameScreen.h"
#include "client/battle/VisualUnit.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/base/Vector3f.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"

namespace qlx {

namespace {

// What the node and its children draw, in scene coordinates; none when it draws nothing.
std::optional<TextBox> DrawnBox(const IntrusivePtr<SceneNode>& node) {
  if (!node || !node->IsAlive()) return std::nullopt;
  Vector2f min;
  Vector2f max;
  node->GetBounds(min, max, true, true);
  if (!(max.x > min.x) || !(max.y > min.y)) return std::nullopt;
  const Vector3f& world = *node->GetWorldPosition();
  const Vector2f at(world.x, world.y);
  return TextBox{at + min, at + max};
}

// The selected unit's figure with its health bar: the banner of a turn's start keeps off it.
std::optional<TextBox> SelectedUnitBox(const BattleSession& session) {
  if (!session.unitManager || session.selectedUnitId == 0) return std::nullopt;
  const IntrusivePtr<GameUnit> unit = session.unitManager->FindActiveUnit(session.selectedUnitId);
  const auto* visual = unit ? dynamic_cast<const VisualUnit*>(unit->GetVisual().get()) : nullptr;
  if (!visual || !visual->HasCell()) return std::nullopt;
  std::optional<TextBox> box = DrawnBox(visual->GetFaceNode());
  if (const std::optional<TextBox> health = DrawnBox(visual->GetHealthHolder())) {
    if (!box) return health;
    box->min = Vector2f(std::min(box->min.x, health->min.x), std::min(box->min.y, health->min.y));
    box->max = Vector2f(std::max(box->max.x, health->max.x), std::max(box->max.y, health->max.y));
  }
  return box;
}

// How much of a figure's top counts as its head.
constexpr float kHeadHeight = 16.0f;

// A unit's health bar with the head below it: what a bubble of another unit keeps off. None for a unit that
// stands on no cell or draws neither.
std::optional<TextBox> BarAndHeadBox(const VisualUnit& visual) {
  if (!visual.HasCell()) return std::nullopt;
  std::optional<TextBox> box = DrawnBox(visual.GetFaceNode());
  if (box) box->max.y = std::min(box->max.y, box->min.y + kHeadHeight);
  if (const std::optional<TextBox> health = DrawnBox(visual.GetHealthHolder())) {
    if (!box) return health;
    box->min = Vector2f(std::min(box->min.x, health->min.x), std::min(box->min.y, health->min.y));
    box->max = Vector2f(std::max(box->max.x, health->max.x), std::max(box->max.y, health->max.y));
  }
  return box;
}

}  // namespace

void GameScreen::PlaceOverControls(SceneNode& node) const {
  const Vector3f at = *node.GetPosition();
  node.SetPosition(Vector3f(at.x, at.y, kOverControlsDepth), true);
  node.SetLayer(GetLayer(), true);
}

namespace {

// Where the pointer's hint lies while it shows; none without one.
std::optional<TextBox> PointerHintBox() {
  const GUIManager* gui = Singleton<GUIManager>::Peek();
  const GameMouse* mouse = gui != nullptr ? gui->GetGameMouse().get() : nullptr;
  const SceneNode* hint = mouse != nullptr ? mouse->GetHintNode().get() : nullptr;
  if (hint == nullptr || !hint->IsAlive() || !hint->IsVisible()) return std::nullopt;
  Vector2f min;
  Vector2f max;
  hint->GetBounds(min, max, true, true);
  if (!(max.x > min.x) || !(max.y > min.y)) return std::nullopt;
  const Vector3f& at = *hint->GetWorldPosition();
  return TextBox{Vector2f(at.x, at.y) + min, Vector2f(at.x, at.y) + max};
}

// The player list's plate (the picture of the component holding the list); none without a list.
std::optional<TextBox> PlayerListBox(const GUIList* list) {
  const IntrusivePtr<GUIComponent> root = list != nullptr ? list->GetRoot() : nullptr;
  GUIComponent* holder = root ? root->GetParent() : nullptr;
  SceneNode* plate = holder != nullptr ? NodeCast<SceneNode>(holder->GetNode().get()) : nullptr;
  return plate != nullptr ? DrawnBox(IntrusivePtr<SceneNode>(plate)) : std::nullopt;
}

// The cell readout with its caption; none while it is hidden.
std::optional<TextBox> ReadoutBox(const GUIComponent* readout) {
  if (readout == nullptr || !readout->IsVisibleInTree()) return std::nullopt;
  SceneNode* node = NodeCast<SceneNode>(readout->GetNode().get());
  return node != nullptr ? DrawnBox(IntrusivePtr<SceneNode>(node)) : std::nullopt;
}

// Hides a unit's health bar while it would cross the readout (a unit near the window's top) and shows it
// again once it would not.
void KeepHealthBarOff(const VisualUnit& visual, const std::optional<TextBox>& readout) {
  const IntrusivePtr<SceneNode>& holder = visual.GetHealthHolder();
  if (!holder || !holder->IsAlive()) return;
  bool crosses = false;
  if (readout) {
    // Where the bar draws, shown or not.
    Vector2f min;
    Vector2f max;
    holder->GetBounds(min, max, true, false);
    const Vector3f& world = *holder->GetWorldPosition();
    const Vector2f at(world.x, world.y);
    crosses = max.x > min.x && max.y > min.y && BoxesOverlap(TextBox{at + min, at + max}, *readout);
  }
  if (holder->IsVisible() == crosses) holder->SetVisible(!crosses, true, true);
}

}  // namespace

void GameScreen::KeepTextsInside() {
  const Vector2f window(ReferenceSize::Width(), ReferenceSize::Height());
  std::vector<TextBox> boxes;
  const std::optional<TextBox> pointerHint = PointerHintBox();
  // Map bubbles stand left of the player list, never on its lines.
  const std::optional<TextBox> playerList = PlayerListBox(hud.playerList.get());
  const BattleSession& session = BattleSession::Instance();
  // Each unit's health bar and head, by the cell it stands on: a bubble keeps off those of the units but
  // its own.
  std::vector<std::pair<CellPoint, TextBox>> units;
  const std::optional<TextBox> readout = ReadoutBox(debugLabel.get());
  if (session.unitManager) {
    for (const IntrusivePtr<GameUnit>& unit : session.unitManager->GetUnits()) {
      const auto* visual = unit ? dynamic_cast<const VisualUnit*>(unit->GetVisual().get()) : nullptr;
      if (visual == nullptr) continue;
      KeepHealthBarOff(*visual, readout);
      if (const std::optional<TextBox> box = BarAndHeadBox(*visual))
        units.emplace_back(visual->GetCell(), *box);
    }
  }
  const auto keep = [&](const IntrusivePtr<SceneNode>& holder, std::optional<CellPoint> target) {
    if (!holder) return;
    std::vector<TextBox> others;
    for (const auto& [cell, box] : units) {
      if (!target || cell.x != target->x || cell.y != target->y) others.push_back(box);
    }
    if (const std::optional<TextBox> box = KeepBubbleInside(*holder, window, pointerHint, playerList, others))
      boxes.push_back(*box);
  };
  if (const BattleMapView* view = Singleton<BattleMapView>::Peek())
    keep(view->GetBubble(), view->GetBubbleCell());
  if (session.unitManager) {
    for (const IntrusivePtr<GameUnit>& unit : session.unitManager->GetUnits()) {
      if (const auto* visual = unit ? dynamic_cast<const VisualUnit*>(unit->GetVisual().get()) : nullptr)
        keep(visual->GetHintBubble(), visual->GetCell());
    }
  }
  for (const IntrusivePtr<SceneNode>& marker : session.containerMarkerNodes) keep(marker, std::nullopt);
  // The beginner hints point at controls, not at the map: the pointer's hint does not move them away.
  for (const IntrusivePtr<SceneNode>& hint : beginnerHints) {
    if (!hint) continue;
    if (const std::optional<TextBox> box = KeepBubbleInside(*hint, window)) boxes.push_back(*box);
  }

  if (banner && !banner->IsAlive()) banner = nullptr;
  if (!banner) return;
  if (const std::optional<TextBox> unit = SelectedUnitBox(session)) boxes.push_back(*unit);
  float y = BannerMiddleY(window, bannerSize, boxes);
  // Off the selected unit's route too, where there is room for that.
  std::vector<TextBox> withRoute = boxes;
  for (const IntrusivePtr<SceneNode>& route : {session.routeNode, session.routeNode2}) {
    if (const std::optional<TextBox> box = DrawnBox(route)) withRoute.push_back(*box);
  }
  if (withRoute.size() > boxes.size()) {
    const float offRoute = BannerMiddleY(window, bannerSize, withRoute);
    if (offRoute != 0.0f || y == 0.0f) y = offRoute;
  }
  const Vector3f at = *banner->GetPosition();
  banner->SetPosition(Vector3f(at.x, y, at.z), true);
}

}  // namespace qlx
