/*
 * Turns a click on a battle cell into requests and movement, and draws the route and its cost.
 * OnCellAction starts a CellClickFacts, lets GatherCellFacts fill in the rest, passes it to
 * DecideCellClick and carries out the returned outcome in a fixed order. The preview and the walk
 * both take their cells from the session's routeFinder. While a follower sits in pendingAction the
 * session counts as busy and no new preview is drawn. The scene nodes in routeNode and apTextNode
 * are detached before new ones take their place.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BattleTextLayers.h"
#include "client/battle/BuildMapHintText.h"
#include "client/battle/CellClickRules.h"
#include "client/battle/GameScreen.h"
#include "client/battle/GatherCellFacts.h"
#include "client/battle/RoutePreviewRules.h"
#include "client/battle/UnitFaceManager.h"
#include "client/battle/UnitWayPointManager.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualPetManager.h"
#include "client/battle/VisualUnit.h"
#include "client/items/inventory/UnitInventoryScreen.h"
#include "client/net/GameClient.h"
#include "client/net/requests/BattleRequests.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapItem.h"
#include "game/battle/RouteManager.h"
#include "game/battle/TrapManager.h"
#include "game/model/GameContainer.h"
#include "game/model/OpticProto.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProto.h"
#include "game/model/StuffWeapon.h"
#include "game/model/Unit.h"
#include "game/model/UnitDirection.h"

namespace qlx {

namespace {

// How far right of its cell a route cost stands: clear of the figure on the cell.
constexpr float kMovesCostBeside = 20.0f;
constexpr int32_t kMovesBothPools = 2;
constexpr int32_t kMovesCommonPool = 0;
// Item types for Map::GetItemAt. Doors are looked up with true as the last argument, and the door
// found can stand on another cell than the one asked for, so callers read its own GetCell().
constexpr int32_t kMovesDoorType = 1;
constexpr int32_t kMovesContainerType = 2;
constexpr int32_t kMovesDestructibleType = 5;
constexpr int32_t kMovesRouteLayer = 3;
constexpr int32_t kMovesGhostLayer = 4;
constexpr uint32_t kMovesGhostTint = 0xEE99FF99u;
constexpr float kMovesSolidWidth = 4.0f;
constexpr float kMovesFaintWidth = 1.0f;
// The alpha fills the top byte and the colours below leave it empty, so the two are joined with a
// bitwise or: 0x66000000 | 0x00FF00 gives 0x6600FF00.
constexpr uint32_t kMovesSolidAlpha = 0xFF000000u;
constexpr uint32_t kMovesFaintAlpha = 0x66000000u;
constexpr uint32_t kMovesGreen = 0x00FF00u;
constexpr uint32_t kMovesRed = 0xFF0000u;
// The picture of a route's joint squares: a step's dot, tinted as the route.
constexpr const char16_t* kMovesStepPicture = u"/texture/sample/route_step.png";
constexpr float kMovesStepPictureSide = 16.0f;
constexpr int64_t kMovesTextHoldMs = 200;
constexpr uint16_t kMovesKeyProto = 201;
// Feature indices of the clan bonuses a click can use.
constexpr size_t kMovesSatelliteFeature = 5;
constexpr size_t kMovesTeleportFeature = 6;
constexpr size_t kMovesVampirismFeature = 11;
// Passed to SendUseClanBonus as the bonus kind. The numbers equal the feature indices above, which
// only pick an entry of clanFeatures.pairs.
constexpr uint8_t kMovesSatelliteKind = 5;
constexpr uint8_t kMovesTeleportKind = 6;
constexpr uint8_t kMovesVampirismKind = 11;
// Moderator rights in the own player's flag byte.
constexpr uint16_t kMovesModeratorFlags = 0x40 | 0x80;
constexpr int32_t kMovesWeaponKind = 1;
constexpr int32_t kMovesMedikitKind = 2;
constexpr int32_t kMovesOpticKind = 5;
constexpr int32_t kMovesWeaponSlot = 1;

int64_t MovesGameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

// The map of the battle, or null.
Map* MovesMap(const BattleSession& session) {
  // The raw pointer does not keep the map alive, so use it within the call and do not store it.
  return session.visualMap ? session.visualMap->GetMap().get() : nullptr;
}

bool IsLockableChest(const MapItem& item) { return item.IsChest() != 0; }

// A container on the cell that is not a bag: the walk ends acting on it.
bool HasActableContainer(const Map& map, CellPoint cell) {
  const IntrusivePtr<MapItem> container = map.GetItemAt(cell, kMovesContainerType, false);
  return container && !container->IsBag();
}

// Takes the node out of the scene and clears the caller's reference, so calling it again on the
// same member does nothing.
void DetachMovesNode(IntrusivePtr<SceneNode>& node) {
  if (!node) return;
  node->Expire(true);
  if (const IntrusivePtr<HierarchyNode> parent = node->GetParent()) {
    parent->RemoveChild(node, true);
  } else {
    // A node without a parent hangs in the registry itself, as the cost text does after ShowApCost
    // registers it, so it has to be unregistered there.
    NodeGraphRegistry::Get().Unregister(node.get(), true, true, false);
  }
  node = nullptr;
}

// A route's polyline marks each joint with a square that keeps its size at any scale: it shows the step's
// dot instead of a flat square.
void DressRouteSteps(SceneNode& polyline) {
  const IntrusivePtr<HierarchyNode::Attachment>& children = polyline.GetChildren();
  if (!children) return;
  for (const IntrusivePtr<HierarchyNode>& child : children->nodes) {
    auto* joint = child ? NodeCast<SceneNode>(child.get()) : nullptr;
    // The ignore_scale_x flag tells the joint squares from the other children, which keep their
    // looks.
    if (joint == nullptr || !joint->GetVisualProperties()->ignore_scale_x) continue;
    // The whole picture, drawn at the square's size.
    VisualProperties looks = *joint->GetVisualProperties();
    // The bounds must take the old size before width and height are overwritten with the
    // picture's. A square 6 wide ends with boundwidth 6 and width 16, and its anchor at 8, the
    // picture's middle.
    looks.boundwidth = looks.width;
    looks.boundheight = looks.height;
    looks.width = kMovesStepPictureSide;
    looks.height = kMovesStepPictureSide;
    looks.anchorx = kMovesStepPictureSide / 2.0f;
    looks.anchory = kMovesStepPictureSide / 2.0f;
    joint->SetVisualProperties(looks);
    joint->SetTextureByName(kMovesStepPicture);
  }
}

// Copies what the click rules need out of the unit, so they work on plain values. A null unit
// gives the default facts.
ClickUnitFacts ClickFactsOf(const IntrusivePtr<GameUnit>& unit) {
  ClickUnitFacts facts;
  if (!unit) return facts;
  facts.present = true;
  facts.id = unit->GetUnitId();
  facts.relation = unit->GetRelation();
  facts.cell = unit->GetCell();
  facts.commonPoints = unit->GetActionPoints(kMovesCommonPool);
  facts.hurt = unit->IsHurt();
  return facts;
}

// A missing player, an index past the end of the list and a negative level all count as level 0.
int32_t ClanFeatureLevel(const IntrusivePtr<PlayerItem>& player, size_t index) {
  if (!player || index >= player->clanFeatures.pairs.size()) return 0;
  return std::max<int32_t>(0, player->clanFeatures.pairs[index].level);
}

bool IsClickCtrlHeld() {
  // Peek can give null when there is no input manager; the key then counts as not held.
  InputManager* input = Singleton<InputManager>::Peek();
  return input != nullptr && (input->IsKeyDown(kKeyLeftControl) || input->IsKeyDown(kKeyRightControl));
}

}  // namespace

// Fills the facts for the cell already stored in facts.cell. The facts are expected fresh: many
// fields are written only when their condition holds, so a reused object would keep values of an
// earlier cell. Without a unit manager it stops after the mode, the selection and the turn.
void GatherCellFacts(BattleSession& session, CellClickFacts& facts) {
  const CellPoint cell = facts.cell;
  GameClient& client = GameClient::Instance();
  facts.actionMode = session.actionMode;
  facts.selectedUnitId = session.selectedUnitId;
  facts.ownTurn = client.IsOwnPlayer(session.turnPlayerId);
  if (!session.unitManager) return;
  facts.ctrl = IsClickCtrlHeld();
  const IntrusivePtr<GameUnit> candidate =
      session.selectedUnitId != 0 ? session.unitManager->FindActiveUnit(session.selectedUnitId) : nullptr;
  const IntrusivePtr<GameUnit> target = session.unitManager->FindUnitAtCell(cell);
  facts.candidate = ClickFactsOf(candidate);
  facts.target = ClickFactsOf(target);
  const IntrusivePtr<PlayerItem> turnPlayer =
      session.turnManager ? session.turnManager->FindPlayer(session.turnPlayerId) : nullptr;
  facts.satelliteLevel = ClanFeatureLevel(turnPlayer, kMovesSatelliteFeature);
  facts.teleportLevel = ClanFeatureLevel(turnPlayer, kMovesTeleportFeature);
  facts.vampirismLevel = ClanFeatureLevel(turnPlayer, kMovesVampirismFeature);
  facts.followerRuns = session.pendingAction != nullptr;
  facts.busy = session.IsBusy();
  facts.routeFinderExists = session.routeFinder != nullptr;
  facts.routePreviewValid = session.routePreviewValid;
  // With a selection the actor is the selected unit, even when it was not found and is null. The
  // unit on the cell acts only when nothing is selected.
  const IntrusivePtr<GameUnit> actor = session.selectedUnitId != 0 ? candidate : target;
  const Map* map = MovesMap(session);
  facts.cellValid = map != nullptr && map->IsValidCell(cell);
  if (const IntrusivePtr<Player>& own = client.GetPlayer()) {
    facts.moderatorRights = (own->flags & kMovesModeratorFlags) != 0;
  }
  // The item kind is set only for a unit of relation 0 in the own turn with an item chosen.
  // Otherwise it keeps its default, and the weapon and medikit blocks further down are skipped
  // with it.
  if (actor && actor->GetRelation() == 0 && facts.ownTurn && session.actionItemProto != 0) {
    if (const IntrusivePtr<StuffProto> proto =
            PrototypeRepository::Instance().FindStuff(session.actionItemProto)) {
      const int32_t kind = proto->GetKind();
      if (kind == kMovesWeaponKind) facts.itemKind = ClickItemKind::kWeapon;
      if (kind == kMovesMedikitKind) facts.itemKind = ClickItemKind::kMedikit;
      if (kind == kMovesOpticKind) facts.itemKind = ClickItemKind::kOptic;
      if (facts.itemKind == ClickItemKind::kOptic && map != nullptr) {
        const auto* optic = dynamic_cast<const OpticProto*>(proto.get());
        // Adding 0.5 before floor rounds to the nearest whole cell: 4.4 gives 4 and 4.5 gives 5. A
        // prototype that is no OpticProto gives radius 0.
        const int16_t radius =
            optic ? static_cast<int16_t>(std::floor(optic->GetViewRadius(&actor->GetStats()) + 0.5f)) : 0;
        // The trial marking gets a copy, so asking about a cell does not change what the session
        // holds as visible. Without a matrix it starts from one of the map's size.
        Matrix<int> seen = session.visibilityMatrix ? Matrix<int>(*session.visibilityMatrix)
                                                    : Matrix<int>(map->GetWidth(), map->GetHeight());
        // MarkVisibleCells needs a map that is not const. The dereference holds because map is
        // non-null only when visualMap is set.
        Map& writable = *session.visualMap->GetMap();
        facts.opticRevealsCells = writable.MarkVisibleCells(ViewZone{actor->GetCell(), cell, radius}, seen);
      }
    }
  }
  if (session.trapManager) {
    TrapManager::TrapList traps;
    // Holding Ctrl passes -1 in place of the own team, so the trap answer for the same cell can
    // change with the key.
    session.trapManager->CollectTrapsAt(traps, cell, facts.ctrl ? int16_t{-1} : int16_t{session.ownTeam});
    facts.foreignTrapsOnCell = !traps.empty();
  }
  if (map != nullptr)
    facts.destructibleOnCell = map->GetItemAt(cell, kMovesDestructibleType, false) != nullptr;
  if (actor && facts.itemKind == ClickItemKind::kWeapon) {
    IntrusivePtr<Stuff> weapon = actor->GetWeapon(kMovesWeaponSlot);
    // When the slot holds no weapon or another one than the chosen item, a temporary weapon is
    // built from the prototype. Range, cost and ammo are then worked out for the item the player
    // picked.
    if (!weapon || weapon->prototypeId != session.actionItemProto) {
      weapon = MakeIntrusive<StuffWeapon>();
      weapon->SetPrototype(session.actionItemProto);
    }
    const UnitStats* stats = &actor->GetStats();
    facts.weaponInRange = weapon->IsInRange(CellDistance(actor->GetCell(), cell), stats);
    facts.weaponUseCost = weapon->GetUseCost(stats);
    facts.ammoPerShot = weapon->GetAmmoPerShot();
    if (const IntrusivePtr<GameContainer>& bag = actor->GetContainer()) {
      // The ammo found serves to learn its prototype; the count then covers the whole bag. With no
      // bag or no fitting ammo, ammoCount keeps its default.
      if (const IntrusivePtr<Stuff> ammo = bag->FindAmmoFor(weapon)) {
        int32_t sum = 0;
        bag->CountByProtoId(static_cast<int16_t>(ammo->prototypeId), sum);
        facts.ammoCount = sum;
      }
    }
  }
  if (actor && facts.itemKind == ClickItemKind::kMedikit && actor->GetContainer()) {
    // OnCellAction sends this id with the use request, so it must be the id of an item in the
    // actor's own bag and not the prototype's.
    if (const IntrusivePtr<Stuff> kit = actor->GetContainer()->FindByProtoId(session.actionItemProto)) {
      facts.medikitItemId = kit->id;
    }
  }
  if (actor && map != nullptr) {
    if (const IntrusivePtr<MapItem> container = map->GetItemAt(cell, kMovesContainerType, false)) {
      facts.containerOnCell = true;
      facts.containerId = container->GetId();
      facts.containerIsBag = container->IsBag();
      const bool hasKey = actor->GetContainer() && actor->GetContainer()->FindByProtoId(kMovesKeyProto);
      // Three things must hold together: the container is a chest, its state byte is 1 and the
      // actor carries no item of the key prototype.
      facts.containerLockedWithoutKey =
          IsLockableChest(*container) && container->GetStateByte() == 1 && !hasKey;
    }
    if (const IntrusivePtr<MapItem> door = map->GetItemAt(cell, kMovesDoorType, true)) {
      facts.doorCoversCell = true;
      facts.doorCell = door->GetCell();
      facts.doorInteractive = door->GetActionFlag();
      // Occupancy is checked on the door's own cell, not the clicked one, for either a container
      // or a unit.
      facts.doorCellOccupied = map->GetItemAt(door->GetCell(), kMovesContainerType, false) != nullptr ||
                               session.unitManager->FindUnitAtCell(door->GetCell()) != nullptr;
    }
  }
}

bool BattleSession::IsBusy() const {
  // The end of the hold still counts as busy: with a hold until 1200, time 1200 is busy and 1201
  // is not. A running follower keeps the session busy whatever the time.
  return MovesGameNow() <= packetQueue.GetHoldUntil() || pendingAction != nullptr;
}

// Removes the old preview and, if the state allows, draws a new one from the route finder's start
// to hoverCell. Passing 0 points only clears. A running follower or an action mode other than 0
// also leaves the map without a preview.
void BattleSession::ShowRoutePreview(int32_t points) {
  DetachMovesNode(routeNode);
  DetachMovesNode(routeNode2);
  // Called on every path, clearing included, because ShowApCost detaches the old cost text before
  // anything else.
  ShowApCost(Vector2f(0.0f, 0.0f), 1, -1, false);
  routePreviewValid = false;
  if (!routeFinder || !unitManager || pendingAction || points == 0 || actionMode != 0) return;
  const IntrusivePtr<GameUnit> unit = unitManager->FindActiveUnit(selectedUnitId);
  if (!unit) return;
  BattleMapView& view = BattleMapView::Instance();
  const CellPoint target = hoverCell;
  const Map* map = MovesMap(*this);
  // An unreachable target can still be worth a walk: a container that is no bag, or a door, is
  // acted on from the route's end.
  const bool blocked = routeFinder->IsUnreachable(target);
  bool actAtEnd = false;
  if (blocked && map != nullptr) {
    if (HasActableContainer(*map, target)) {
      actAtEnd = true;
    } else if (const IntrusivePtr<MapItem> door = map->GetItemAt(target, kMovesDoorType, true)) {
      actAtEnd = true;
      // The unit already stands beside the door, so no route is drawn: only a cost of 1 appears
      // over the door, and routePreviewValid stays false.
      if (IsAdjacentCell(door->GetCell(), routeFinder->GetStart())) {
        ShowApCost(view.CellToScreen(door->GetCell(), true), 0, 1, false);
        return;
      }
    }
  }
  const std::vector<CellPoint> route = routeFinder->BuildRoute(target, false);
  const int32_t n = static_cast<int32_t>(route.size());
  const RoutePreviewVerdict verdict = JudgeRoutePreview(n, points, actAtEnd, !blocked);
  routePreviewValid = verdict.valid;
  std::vector<Vector2f> positions;
  positions.reserve(route.size());
  for (const CellPoint cell : route) positions.push_back(view.CellToScreen(cell, false));
  const RouteDashLists dashes = BuildRouteDashes(positions, points);
  // An empty route has no last cell, so back() may be read only when n is above 0.
  if (n > 0) ShowApCost(view.CellToScreen(route.back(), true), 1, verdict.cost, true);
  // A negative cursor in the verdict means the present one stays.
  if (verdict.cursor >= 0 && gameScreen) gameScreen->SetCursor(verdict.cursor);

  routeNode = MakeIntrusive<SceneNode>();
  const uint32_t colour = verdict.valid ? kMovesGreen : kMovesRed;
  SceneRepository& repository = SceneRepository::Instance();
  // The parameter named points hides the method's own points count inside the lambda. An empty
  // list adds no line.
  const auto addPolyline = [&](const std::vector<Vector2f>& points, uint32_t argb) {
    if (points.empty()) return;
    const IntrusivePtr<SceneNode> line = repository.CreatePolyline(points, argb, false);
    if (line) DressRouteSteps(*line);
    routeNode->AddChild(line);
  };
  // The thickness is a setting of the repository, not an argument of CreatePolyline, so it has to
  // be set before each line is made.
  repository.SetLineThickness(kMovesSolidWidth);
  addPolyline(dashes.solid, kMovesSolidAlpha | colour);
  repository.SetLineThickness(kMovesFaintWidth);
  addPolyline(dashes.faint, kMovesFaintAlpha | colour);
  routeNode->SetLayer(kMovesRouteLayer, true);

  const auto* visual = dynamic_cast<const VisualUnit*>(unit->GetVisual().get());
  // The ghost needs two cells to get a direction. n above 1 also keeps the clamp valid, as its
  // upper bound n - 1 must not fall below 1.
  if (n > 1 && visual != nullptr && unit->GetUnit()) {
    // The ghost stands where the points run out, or on the last cell if they reach further. With 6
    // cells and 3 points, k is 3 and it faces from route[2] to route[3]; with 4 cells and 10
    // points, k is 3, the last cell.
    const int32_t k = std::clamp(points, 1, n - 1);
    const CellPoint from = route[static_cast<size_t>(k - 1)];
    const CellPoint to = route[static_cast<size_t>(k)];
    auto ghost = MakeIntrusive<UnitFaceManager>(unit->GetUnit()->outfit, visual->IsMale());
    auto ghostNode = MakeIntrusive<SceneNode>();
    ghost->SetOutputNode(ghostNode);
    ghost->SetFace(unit->GetEquipment());
    ghost->SetDirection(FacePose{
        DirectionOfCellOffset(static_cast<int16_t>(to.x - from.x), static_cast<int16_t>(to.y - from.y)), 0});
    ghost->Update(true);
    ghostNode->SetColorRecursive(kMovesGhostTint, true);
    ghostNode->SetLayer(kMovesGhostLayer, true);
    const Vector2f spot = view.CellToScreen(to, false);
    // Depth follows the screen row: a ghost at y 300 gets z -300.
    ghostNode->SetPositionXYZ(spot.x, spot.y, -spot.y);
    routeNode->AddChild(ghostNode);
  }
  // The route joins the scene last, when its lines and ghost are in place. Without a root it is
  // held in routeNode but not attached.
  if (const IntrusivePtr<SceneNode>& root = view.GetRoot()) root->AddChild(routeNode);
}

// Replaces the cost text and updates the screen's action points. Outside the own turn, or without
// an active selected unit, it only removes the old text.
void BattleSession::ShowApCost(Vector2f position, int32_t mode, int32_t cost, bool showRemaining) {
  DetachMovesNode(apTextNode);
  if (!unitManager || !GameClient::Instance().IsOwnPlayer(turnPlayerId)) return;
  const IntrusivePtr<GameUnit> unit = unitManager->FindActiveUnit(selectedUnitId);
  if (!unit) return;
  // The screen is told before the text is built, so it is updated even when the text turns out
  // empty.
  if (gameScreen) gameScreen->ShowActionPoints(unit, mode, cost);
  const std::u16string text = BuildApCostText(cost, showRemaining, unit->GetActionPoints(kMovesBothPools));
  if (text.empty()) return;
  // On the dark plate of the map's texts, beside the figure that stands on the cell (the route's ghost).
  apTextNode = BuildMapHintText(text);
  if (!apTextNode) return;
  apTextNode->SetLayer(kMapTextLayer, true);
  // A position of (100, 50) puts the text at (120, 40) with z -100.
  apTextNode->SetPositionXYZ(position.x + kMovesCostBeside, position.y - 10.0f, -100.0f);
  NodeGraphRegistry::Get().Register(apTextNode.get(), true, true);
}

// Handles a click in three stages: collect the facts, let DecideCellClick judge them, carry out
// the outcome. The judgement lives in the rules, so a new kind of click needs a fact or an outcome
// there and only its execution here.
void BattleSession::OnCellAction(CellPoint cell, bool leftClick, bool fromRoute) {
  CellClickFacts facts;
  facts.cell = cell;
  facts.leftClick = leftClick;
  facts.fromRoute = fromRoute;
  facts.inputLocked = IsInputLocked();
  if (const GUIManager* gui = GUIManager::Peek()) {
    const IntrusivePtr<Screen> top = gui->GetTopScreen();
    facts.otherScreenOnTop = top && top->GetName() != "GameScreen";
  }
  // Set here as well as in GatherCellFacts, because the gathering may be skipped and
  // DecideCellClick runs either way.
  facts.actionMode = actionMode;
  facts.selectedUnitId = selectedUnitId;
  GameClient& client = GameClient::Instance();
  facts.ownTurn = client.IsOwnPlayer(turnPlayerId);
  // Only what the first steps read is needed before they end the click.
  if (!(facts.leftClick && !fromRoute && facts.inputLocked) && !facts.otherScreenOnTop && actionMode != 5 &&
      unitManager) {
    GatherCellFacts(*this, facts);
  }

  const CellClickOutcome outcome = DecideCellClick(facts);
  // These three come before the request and the walk: the walk below reads routeFinder, so a
  // rebuild has to be done by then, and an old follower must be gone before a new one is stored.
  if (outcome.clearRoutePreview) ShowRoutePreview(0);
  if (outcome.dropFollower) ClearPendingAction();
  if (outcome.rebuildRouteFinder) RebuildRouteFinder();
  switch (outcome.request) {
    case ClickRequest::kNone:
      break;
    case ClickRequest::kMapMark:
      SendMapMark(outcome.requestCell);
      // The pet walks in this client in addition to the mark being sent, and only when the own
      // player is known.
      if (outcome.petWalks && petManager) {
        if (const IntrusivePtr<Player>& ownPlayer = GameClient::Instance().GetPlayer())
          petManager->MovePetTo(ownPlayer->id, outcome.requestCell);
      }
      break;
    case ClickRequest::kSatellite:
      SendUseClanBonus(kMovesSatelliteKind, 0, 0, outcome.requestCell);
      break;
    case ClickRequest::kTeleport:
      SendUseClanBonus(kMovesTeleportKind, outcome.actorId, outcome.targetId, outcome.requestCell);
      break;
    case ClickRequest::kVampirism:
      SendUseClanBonus(kMovesVampirismKind, outcome.actorId, outcome.targetId, outcome.requestCell);
      break;
    case ClickRequest::kShoot:
      SendShoot(outcome.actorId, outcome.requestCell);
      break;
    case ClickRequest::kUseOptic:
      SendUseOptic(outcome.actorId, outcome.requestCell);
      break;
    case ClickRequest::kUseItem:
      SendUseItem(/*unitId=*/outcome.actorId, /*itemId=*/facts.medikitItemId, /*targetId=*/outcome.targetId);
      break;
    case ClickRequest::kOpenContainer:
      SendOpenContainer(outcome.actorId, outcome.targetId);
      break;
    case ClickRequest::kCellAction:
      SendCellAction(outcome.actorId, outcome.requestCell);
      break;
  }
  // Runs after the switch, so the request goes out while the action mode and its item are still
  // set.
  if (outcome.resetMode) SetActionMode(0, 0);
  if (outcome.selectChanged) SelectUnit(outcome.selectUnitId, true);
  if (outcome.text != ClickFloatingText::kNone) {
    const std::u16string text =
        Localize(outcome.text == ClickFloatingText::kChestFail ? u"$hierarchy.hint.chest_fail"
                                                               : u"$hierarchy.hint.action_fail");
    BattleMapView::Instance().ShowFadingCellEffect(outcome.textCell, BuildMapHintText(text), 0);
    // The hold makes IsBusy true while the text shows: at time 5000 the session stays busy up to
    // and including 5200.
    packetQueue.SetHoldUntil(MovesGameNow() + kMovesTextHoldMs);
  }
  if (outcome.inventoryUnitId != 0) OpenUnitInventory(outcome.inventoryUnitId);
  if (!outcome.startMove || !routeFinder) return;
  std::vector<CellPoint> route = routeFinder->BuildRoute(cell, false);
  bool actAtEnd = false;
  const Map* map = MovesMap(*this);
  // For an unreachable cell the container's or door's own cell is added as the final entry, so a
  // route of 4 cells becomes 5 with actAtEnd set. A door counts only with its action flag. A route
  // of one cell or none is left as it is.
  if (map != nullptr && routeFinder->IsUnreachable(cell) && route.size() > 1) {
    const IntrusivePtr<MapItem> door = map->GetItemAt(cell, kMovesDoorType, true);
    if (HasActableContainer(*map, cell) || (door && door->GetActionFlag())) {
      route.push_back(cell);
      actAtEnd = true;
    }
  }
  pendingAction = MakeIntrusive<UnitWayPointManager>(std::move(route), actAtEnd);
  // The follower may be dropped by what its first step sets off.
  const IntrusivePtr<UnitWayPointManager> follower = pendingAction;
  follower->Update();
}

// Opens the inventory for an own, active unit that has a container, and does nothing while the
// session waits for the server.
void BattleSession::OpenUnitInventory(int64_t unitId) {
  GameClient& client = GameClient::Instance();
  if (!client.IsOwnUnit(unitId) || IsWaitingForServer() || !unitManager) return;
  const IntrusivePtr<GameUnit> unit = unitManager->FindActiveUnit(unitId);
  if (!unit || !unit->GetContainer()) return;
  const int32_t index = client.FindTeamUnit(unitId);
  // The screen is opened by team index, and only 0, 1 and 2 are accepted; a negative index or 3
  // ends the call.
  if (index < 0 || index > 2) return;
  GUIManager::Instance().PushScreen(MakeIntrusive<UnitInventoryScreen>(index), 0, true);
}

}  // namespace qlx
