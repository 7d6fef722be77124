/*
 * Handles which unit the player has selected, the current action mode, and what happens as the
 * pointer moves over cells. SelectUnit sets the selection, rebuilds the route finder on the
 * player's own turn and then resets the mode; SetActionMode in turn repeats the hover for the cell
 * under the pointer. OnCellHover reads selectedUnitId, actionMode and actionItemProto to choose
 * between a route, shot zones or neither. Because of this chain, the selection and the route
 * finder must be up to date before the mode is set.
 */
#include <cstdint>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "client/battle/HoverPreviews.h"
#include "client/battle/UnitFaceManager.h"
#include "client/battle/UnitWayPointManager.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualUnit.h"
#include "client/net/GameClient.h"
#include "client/net/requests/BattleRequests.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/input/InputManager.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameScript.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapItem.h"
#include "game/battle/RouteManager.h"
#include "game/battle/TrapManager.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProto.h"
#include "game/model/WeaponProto.h"

namespace qlx {

namespace {

constexpr int32_t kSelectionLockMs = 500;
constexpr int32_t kMarkMode = 5;
constexpr int32_t kThrowMode = 3;
constexpr int32_t kSatelliteMode = 8;
constexpr int32_t kFirstClanBonusMode = 6;
constexpr int32_t kMapMarkLimit = 100;
constexpr int32_t kOwnUnitRelation = 0;
constexpr int32_t kBothPointPools = 2;
constexpr int32_t kActiveWeaponSlot = 1;
constexpr int32_t kWeaponKind = 1;
constexpr int32_t kOpticKind = 5;
constexpr int32_t kDestructibleItemType = 5;
constexpr int32_t kStandingState = 0;
constexpr float kHoverMarkKey = -1.0f;

int64_t SelectionGameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

// Gives null when the unit has no visual or has one of another type, so callers must test the
// result.
VisualUnit* VisualOfUnit(const GameUnit& unit) { return dynamic_cast<VisualUnit*>(unit.GetVisual().get()); }

// Grenades, rocket launchers and mines.
bool IsAreaWeaponType(int32_t type) { return type == 6 || type == 7 || type == 10; }

// The session's own previews, for a session without a recorder in their place.
class SessionHoverPreviews : public HoverPreviews {
 public:
  explicit SessionHoverPreviews(BattleSession& session) : session_(session) {}
  void ShowRoutePreview(int32_t points) override { session_.ShowRoutePreview(points); }
  void ShowShotZones(const IntrusivePtr<GameUnit>& shooter, CellPoint target,
                     const IntrusivePtr<Stuff>& weapon, bool showRange) override {
    session_.ShowShotZones(shooter, target, weapon, showRange);
  }
  void UpdateCursorHint() override { session_.UpdateCursorHint(); }

 private:
  // Not owned. The object lives on the stack of one OnCellHover call, so the session outlasts it.
  BattleSession& session_;
};

}  // namespace

// Selects one of the player's own units. Id 0 is accepted and clears the selection, but the answer
// is still false, since true means that a unit with a visual is now selected.
bool BattleSession::SelectUnit(int64_t unitId, bool centre) {
  if (!TutorialAllowsSelection()) return false;
  GameUnitManager::UnitList own;
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (unitManager && player) unitManager->CollectPlayerUnits(player->id, own);
  bool member = false;
  for (const IntrusivePtr<GameUnit>& unit : own) member = member || unit->GetUnitId() == unitId;
  // A refused id changes nothing, the selectors included.
  if (unitId != 0 && !member) return false;
  for (const IntrusivePtr<GameUnit>& unit : own) {
    if (VisualUnit* visual = VisualOfUnit(*unit)) visual->SetSelected(false);
  }
  // The paid weapon switch belongs to the selected unit, so it is forgotten when the selection
  // moves to another one. Selecting the same unit again keeps it.
  if (unitId != selectedUnitId) {
    weaponSwitchPaid = false;
    selectedUnitId = unitId;
  }
  // The id may be the player's own and yet give no active unit. The screen then gets a null unit
  // and the call returns false, while selectedUnitId already holds the new id.
  const IntrusivePtr<GameUnit> unit =
      unitId != 0 && unitManager ? unitManager->FindActiveUnit(unitId) : nullptr;
  if (gameScreen) gameScreen->SetCurrentUnit(unit);
  VisualUnit* visual = unit ? VisualOfUnit(*unit) : nullptr;
  if (visual == nullptr) return false;
  OnTutorialUnitSelected(*unit);
  visual->SetSelected(true);
  selectedUnitId = unit->GetUnitId();
  if (centre) {
    const Vector2f point = BattleMapView::Instance().CellToScreen(unit->GetCell(), false);
    // The map is moved by the negated point of the cell: a cell at (300, 120) asks for (-300,
    // -120).
    BattleMapView::Instance().CenterOnCell(Vector2f(-point.x, -point.y), true);
  }
  // Comes after selectedUnitId is set, because the finder starts from that unit's cell, and before
  // SetActionMode, which repeats the hover and may ask for a route preview.
  if (GameClient::Instance().IsOwnPlayer(turnPlayerId)) RebuildRouteFinder();
  SetActionMode(0, 0);
  return true;
}

// Steps through the player's units in list order and hands the choice to SelectUnit. Units without
// action points are passed over unless includeSpent is set; with stay, the current unit is kept if
// it still qualifies.
bool BattleSession::SelectNextUnit(bool includeSpent, bool stay) {
  GameUnitManager::UnitList own;
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (unitManager && player) unitManager->CollectPlayerUnits(player->id, own);
  if (own.empty()) return false;
  GameUnitManager::UnitList candidates;
  for (const IntrusivePtr<GameUnit>& unit : own) {
    if (includeSpent || unit->GetActionPoints(kBothPointPools) > 0) candidates.push_back(unit);
  }
  // The list size stands for "not found". With three candidates and the last one selected, the
  // step gives (2 + 1) % 3 = 0 and wraps to the first.
  size_t pick = candidates.size();
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (selectedUnitId != 0 && candidates[i]->GetUnitId() == selectedUnitId)
      pick = stay ? i : (i + 1) % candidates.size();
  }
  IntrusivePtr<GameUnit> next;
  if (pick < candidates.size()) {
    next = candidates[pick];
  } else {
    // When no unit has points left, the first of the player's units is taken anyway, so a player
    // with units still gets one selected. The list is known not to be empty here.
    next = candidates.empty() ? own.front() : candidates.front();
  }
  return SelectUnit(next->GetUnitId(), true);
}

// Switches the action mode and works out which item prototype it uses. Any mode but 0 also locks
// input for 500 ms.
void BattleSession::SetActionMode(int32_t mode, uint16_t itemProtoId) {
  UpdateExchangeButtons(mode != 0);
  actionMode = mode;
  if (mode != 0) LockInput(kSelectionLockMs);
  // Mark mode stops here: the hover is not repeated and actionItemProto keeps its earlier value.
  if (mode == kMarkMode) return;
  // Forced, because the cell has not changed and OnCellHover would otherwise return early without
  // redrawing for the new mode.
  OnCellHover(hoverCell, true);
  actionItemProto = 0;
  const IntrusivePtr<GameUnit> unit =
      selectedUnitId != 0 && unitManager ? unitManager->FindActiveUnit(selectedUnitId) : nullptr;
  const bool ownSelected = unit && unit->GetRelation() == kOwnUnitRelation;
  if (!ownSelected && mode != kSatelliteMode) return;
  // Modes 6 to 8 use no item, so actionItemProto stays 0 for them.
  if (mode >= kFirstClanBonusMode && mode <= kSatelliteMode) return;
  // An item id of 0 means the weapon in the active slot; with empty hands the prototype stays 0.
  if (unit && itemProtoId == 0) {
    const IntrusivePtr<Stuff> weapon = unit->GetWeapon(kActiveWeaponSlot);
    const IntrusivePtr<StuffProto> proto = weapon ? weapon->GetPrototypePtr() : nullptr;
    actionItemProto = proto ? proto->id : uint16_t{0};
  } else {
    actionItemProto = itemProtoId;
  }
}

// Works as a toggle: in any mode but 0 it goes back to mode 0, otherwise it starts mark mode. The
// 100th mark can still be started, with 99 sent; at 100 the button is disabled instead.
void BattleSession::OnFlagAction() {
  if (actionMode != 0) {
    SetActionMode(0, 0);
    return;
  }
  if (mapMarksSent < kMapMarkLimit) {
    SendMapMark(CellPoint(-1, -1));
    SetActionMode(kMarkMode, 0);
  } else if (gameScreen && gameScreen->flagButton) {
    gameScreen->flagButton->SetEnabled(false);
  }
}

// Updates the cell marks, the cursor hint and the previews for the cell under the pointer. Returns
// whether the cell is free; a negative x means no cell and gives false.
bool BattleSession::OnCellHover(CellPoint cell, bool force) {
  // For an unchanged cell the answer is read back from the select node, whose visibility was set
  // from the same free test. This spares the work below on each pointer move.
  if (cell == hoverCell && !force) return selectNode && selectNode->IsVisible();
  hoverCell = cell;
  const bool free = IsFreeCell(cell);
  SessionHoverPreviews own(*this);
  HoverPreviews& previews = hoverPreviews ? *hoverPreviews : own;
  // A null shooter and weapon clear the old zones, so they do not linger when nothing below draws
  // new ones.
  previews.ShowShotZones(nullptr, cell, nullptr, false);
  if (visualMap && visualMap->GetMap()) {
    // A cell that is not free moves the hover mark to (-1, -1), off the map.
    visualMap->GetMap()->AddCellMark(free ? cell : CellPoint(-1, -1), kHoverMarkKey, 0);
    visualMap->UpdateOccluders();
  }
  if (cell.x < 0) {
    previews.ShowRoutePreview(0);
    // Over no cell the last cell's hint goes too.
    previews.UpdateCursorHint();
    return false;
  }
  if (selectNode) {
    selectNode->SetVisible(free, true, true);
    const Vector2f point = BattleMapView::Instance().CellToScreen(cell, false);
    // The depth falls as the screen y grows, so it follows the cell's row: y 200 gives -199.99.
    selectNode->SetPosition(Vector3f(point.x, point.y, 0.01f - point.y), true);
  }
  // The hold is the time until which OnShot keeps the packet queue waiting for its animation.
  const bool holdPassed = packetQueue.GetHoldUntil() < SelectionGameNow();
  if ((holdPassed || force) && !pendingAction) previews.UpdateCursorHint();

  const IntrusivePtr<GameUnit> unit =
      selectedUnitId != 0 && unitManager ? unitManager->FindActiveUnit(selectedUnitId) : nullptr;
  const bool ownSelected = unit && unit->GetRelation() == kOwnUnitRelation;
  // Force repeats the hint above but does not pass this test: routes and zones need an own unit,
  // the own turn and a hold that is over.
  if (!ownSelected || !GameClient::Instance().IsOwnPlayer(turnPlayerId) || !holdPassed) return free;

  bool hasTarget = unitManager && unitManager->FindUnitAtCell(cell) != nullptr;
  bool noRoute = false;
  const IntrusivePtr<StuffProto> item =
      actionItemProto != 0 ? PrototypeRepository::Instance().FindStuff(actionItemProto) : nullptr;
  if (item) {
    InputManager& input = InputManager::Instance();
    const bool ctrl = input.IsKeyDown(kKeyLeftControl) || input.IsKeyDown(kKeyRightControl);
    const bool middle = input.IsMouseButtonDown();
    if (trapManager) {
      TrapManager::TrapList traps;
      // Another team's traps; every trap while Ctrl is held.
      trapManager->CollectTrapsAt(traps, cell, ctrl ? int16_t{-1} : int16_t{ownTeam});
      hasTarget = hasTarget || !traps.empty();
    }
    if (visualMap && visualMap->GetMap() &&
        visualMap->GetMap()->GetItemAt(cell, kDestructibleItemType, false))
      hasTarget = true;
    const auto* weaponProto = dynamic_cast<const WeaponProto*>(item.get());
    const bool area = weaponProto != nullptr && IsAreaWeaponType(weaponProto->weaponType);
    // An optic never shows a route. Weapon types 6, 7 and 10 show none in throw mode or when the
    // cell holds a target; other items lose the route just through hasTarget below.
    noRoute = item->GetKind() == kOpticKind || (area && (actionMode == kThrowMode || hasTarget));
    if ((middle || ctrl) && item->GetKind() == kWeaponKind)
      previews.ShowShotZones(unit, cell, unit->GetWeapon(kActiveWeaponSlot), true);
  }
  if (!noRoute && !hasTarget) {
    VisualUnit* visual = VisualOfUnit(*unit);
    // While the figure is in any state but standing, no route is drawn.
    if (visual != nullptr && visual->GetFace() && visual->GetFace()->GetDirection().state == kStandingState)
      previews.ShowRoutePreview(unit->GetActionPoints(kBothPointPools));
  }
  return free;
}

// Builds a fresh route finder from the selected unit's cell. It does nothing outside the own turn
// or without an active selected unit, and the old finder then stays.
void BattleSession::RebuildRouteFinder() {
  if (!passabilityMatrix || !unitManager || !GameClient::Instance().IsOwnPlayer(turnPlayerId)) return;
  const IntrusivePtr<GameUnit> selected =
      selectedUnitId != 0 ? unitManager->FindActiveUnit(selectedUnitId) : nullptr;
  if (!selected) return;
  UpdateExchangeButtons(false);
  // A copy, because the blocked cells written below hold for this moment and must not enter the
  // session's own passability matrix.
  auto matrix = MakeIntrusive<Matrix<int>>(*passabilityMatrix);
  for (int32_t y = 0; y < matrix->GetHeight(); ++y) {
    for (int32_t x = 0; x < matrix->GetWidth(); ++x) {
      // The finder gets one value for blocked, so any nonzero passability is turned into it.
      if (matrix->At(x, y) != 0) matrix->At(x, y) = RouteManager::kBlocked;
    }
  }
  GameUnitManager::UnitList live;
  unitManager->CollectLiveUnits(0, live);
  for (const IntrusivePtr<GameUnit>& unit : live) {
    if (matrix->IsInsideCell(unit->GetCell())) matrix->AtCell(unit->GetCell()) = RouteManager::kBlocked;
  }
  if (trapManager) {
    TrapManager::TrapList traps;
    trapManager->CollectArmed(traps);
    for (const IntrusivePtr<GameTrap>& trap : traps) {
      // Armed traps of other teams block the route, while those of the own team leave their cells
      // open. The inside test guards the matrix against cells off the map.
      if (trap->GetTeam() != ownTeam && matrix->IsInsideCell(trap->GetCell()))
        matrix->AtCell(trap->GetCell()) = RouteManager::kBlocked;
    }
  }
  routeFinder = MakeIntrusive<RouteManager>(matrix, selected->GetCell());
}

}  // namespace qlx
