/*
 * Applies unit events to the battle model and shows them on the map: equipment, action points,
 * weapon switches, optics, used items, traps and hits. The handlers look their target up by id,
 * change the model and then refresh the battle screen and, where items are concerned, the
 * inventory screen. OnUnitEffects takes the longest path: it has PlanUnitEffects compare the old
 * state with the reported one, plays the planned effects and only then stores the new state. Optic
 * zones and damage arrows are scene nodes with a lifetime, hung on the map view's root. Where a
 * hint or a loss should be seen, packetQueue is held for a moment.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "client/battle/ActionHintKeys.h"
#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BuildEffectTextNode.h"
#include "client/battle/BuildMapHintText.h"
#include "client/battle/GameScreen.h"
#include "client/battle/UnitEffectRules.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualUnit.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/BattleSide.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapItem.h"
#include "game/battle/TrapManager.h"
#include "game/model/GameContainer.h"
#include "game/model/OpticProto.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/StuffOptic.h"
#include "game/model/StuffProtoCast.h"
#include "game/model/Unit.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitEquipmentSummary.h"

namespace qlx {

namespace {

constexpr int64_t kUnitsHoldMs = 200;
constexpr int32_t kUnitsOwnRelation = 0;
constexpr int32_t kUnitsSwitchAction = 6;
constexpr int32_t kUnitsMarkMode = 5;
constexpr int32_t kUnitsFirstWeaponSlot = 1;
constexpr int32_t kUnitsOpticKind = 5;
constexpr size_t kUnitsArmourSlot = 0;
constexpr size_t kUnitsFirstWeaponId = 1;
constexpr size_t kUnitsSecondWeaponId = 2;
constexpr const char* kUnitsSwitchSound = "/sound/switchweapon.ogg";
constexpr const char* kUnitsTrapSound = "/sound/trap_placed.ogg";

// The optic's view zone on the map.
constexpr const char* kViewZoneFile = "/-object/viewzone.xml";
constexpr int32_t kViewZoneLayer = 3;
constexpr int64_t kViewZoneLifeMs = 2000;
constexpr int64_t kViewZoneShownMs = 200;
constexpr uint32_t kViewZoneShown = 0x99FFFFFFu;
constexpr uint32_t kViewZoneGone = 0x00FFFFFFu;
constexpr float kViewZoneWidth = 60.0f;
constexpr float kViewZoneHeight = 30.0f;
constexpr float kViewZoneDepth = -2.0f;

// The damage node, the arrow and the shields of the unit effects.
constexpr const char* kDamageFile = "/-object/effect/damage.xml";
constexpr int32_t kDamageLayer = 3;
constexpr int32_t kShieldLayer = 6;
constexpr const char16_t* kArrowTexture = u"/texture/effect/damagedir.png";
constexpr float kArrowWidth = 64.0f;
constexpr float kArrowHeight = 32.0f;
constexpr float kArrowBoundWidth = 140.0f;
constexpr float kArrowBoundHeight = 64.0f;
constexpr float kArrowPivotX = 6.0f;
constexpr float kArrowPivotY = 16.0f;
constexpr int32_t kArrowLayer = 3;
constexpr int64_t kArrowLifeMs = 800;
constexpr int64_t kArrowShownMs = 100;
constexpr uint32_t kArrowClear = 0x00FFFFFFu;
constexpr uint32_t kArrowOpaque = 0xFFFFFFFFu;
constexpr float kArrowEndScale = 0.8f;
constexpr uint16_t kLastShotMissBit = 0x1;

int64_t UnitsGameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

// Gives null for an empty path or once the scene repository is destroyed, so callers must be ready
// for a missing node.
IntrusivePtr<SceneNode> UnitsNodeFile(const std::string& path) {
  if (path.empty() || Singleton<SceneRepository>::IsDestroyed()) return nullptr;
  return SceneRepository::Instance().CreateNode(path, 0);
}

void UnitsPlay(const std::string& path) {
  if (!path.empty()) SoundPlayerRegistry::Get().play(path);
}

void RefreshInventoryScreen() { ScreenPortRegistry::Get().RefreshInventoryScreen(); }

// The floating action hint over the cell.
void ShowActionHint(CellPoint cell, const std::u16string& text) {
  BattleMapView::Instance().ShowFadingCellEffect(cell, BuildMapHintText(text), 0);
}

// The optic radius as data gives it: not finite or negative counts as 0, and it never exceeds the map.
float ClampedOpticRadius(float radius, CellPoint mapSize) {
  const float limit = static_cast<float>(std::max(mapSize.x, mapSize.y));
  // The finiteness test is needed beside the sign test: NaN < 0 is false, so NaN would slip
  // through to std::min. On a 40 by 60 map a radius of 100 comes out as 60.
  if (!std::isfinite(radius) || radius < 0.0f) return 0.0f;
  return std::min(radius, limit);
}

void ShowOpticViewZone(CellPoint target, float radius) {
  const IntrusivePtr<SceneNode> zone = UnitsNodeFile(kViewZoneFile);
  BattleMapView& view = BattleMapView::Instance();
  if (!zone || !view.GetRoot()) return;
  // The timer has to be set before Now() is read below, because the keyframe times are counted on
  // the node's own clock.
  zone->SetTimer(Core::Instance().GetGameTimer(), true, true);
  zone->SetLayer(kViewZoneLayer, true);
  zone->SetAlpha(0);
  zone->SetLifetime(kViewZoneLifeMs);
  // Radius 5 gives a factor of about 7.07 and a scale of about 424 by 212, so the zone keeps its
  // two-to-one shape at any radius.
  const float factor = std::sqrt(2.0f) * radius;
  zone->SetScale(Vector2f(kViewZoneWidth * factor, kViewZoneHeight * factor), true);
  const Vector2f point = view.CellToScreen(target, false);
  zone->SetPosition(Vector3f(point.x, point.y, kViewZoneDepth), true);
  const int64_t now = zone->Now();
  // Starting from alpha 0 the zone fades in to 0x99, which is 153 of 255, within 200 ms, and then
  // fades out until 2000 ms, the moment its lifetime ends.
  auto shown = MakeIntrusive<Keyframe>(now + kViewZoneShownMs);
  shown->SetColor(kViewZoneShown);
  zone->AddKeyframe(shown);
  auto gone = MakeIntrusive<Keyframe>(now + kViewZoneLifeMs);
  gone->SetColor(kViewZoneGone);
  zone->AddKeyframe(gone);
  view.GetRoot()->AddChild(zone);
}

// The arrow from the unit towards the last shot's origin.
void ShowDamageArrow(CellPoint cell, CellPoint origin) {
  BattleMapView& view = BattleMapView::Instance();
  if (!view.GetRoot()) return;
  auto arrow = MakeIntrusive<SceneNode>();
  VisualProperties looks(kArrowWidth, kArrowHeight, kArrowBoundWidth, kArrowBoundHeight);
  // The pivot lies at half the picture's height, 16 of 32, and 6 units from its left edge. The
  // arrow therefore turns about its left end, which stays on the unit.
  looks.anchorx = kArrowPivotX;
  looks.anchory = kArrowPivotY;
  looks.SetColor(kArrowClear);
  arrow->SetVisualProperties(looks);
  arrow->SetTextureByName(kArrowTexture);
  arrow->SetTimer(Core::Instance().GetGameTimer(), true, true);
  arrow->SetLayer(kArrowLayer, true);
  const Vector2f unit = view.CellToScreen(cell, false);
  const Vector2f from = view.CellToScreen(origin, false);
  arrow->SetPosition(Vector3f(unit.x, unit.y, 0.0f), true);
  // The angle is taken between screen points, not cells, so that it fits the projection of the
  // map. An origin 100 to the right and 100 further along y gives atan2(100, 100), about 0.785
  // radians. If both cells are the same, the angle is 0.
  arrow->SetRotation(std::atan2(from.y - unit.y, from.x - unit.x), true);
  const int64_t now = arrow->Now();
  arrow->SetLifetime(kArrowLifeMs);
  // The arrow starts clear, is opaque after 100 ms, and by 800 ms has faded and shrunk to 0.8 of
  // its size, just as its lifetime ends.
  auto shown = MakeIntrusive<Keyframe>(now + kArrowShownMs);
  shown->SetColor(kArrowOpaque);
  arrow->AddKeyframe(shown);
  auto gone = MakeIntrusive<Keyframe>(now + kArrowLifeMs);
  gone->SetColor(kArrowClear);
  gone->SetUniformScale(kArrowEndScale);
  arrow->AddKeyframe(gone);
  view.GetRoot()->AddChild(arrow);
}

void ShowEffectMessage(CellPoint cell, const UnitEffectMessage& message) {
  UnitsPlay(message.sound);
  // A message without a status node passes null on to the text builder.
  IntrusivePtr<SceneNode> status = UnitsNodeFile(message.statusNode);
  IntrusivePtr<SceneNode> node = BuildEffectTextNode(message.line1, message.line2, message.headline, status);
  BattleMapView::Instance().ShowPoppingCellEffect(cell, node, message.delay);
}

}  // namespace

// Gathers the session's view of the teams into one value. Level 1 stands in while there is no own
// player.
BattleSide BattleSession::GetBattleSide() const {
  const IntrusivePtr<Player>& own = GameClient::Instance().GetPlayer();
  return BattleSide{ownTeam, isSpectator, freeForAll, turnManager, own ? own->level : int16_t{1}};
}

// The record goes to both the unit and its visual, or to neither: without a VisualUnit the call
// fails before anything is written, so the two cannot drift apart here.
bool BattleSession::ApplyUnitRecord(int64_t unitId, const UnitEquipmentSummary& summary) {
  if (!battleRunning || !unitManager) return false;
  const IntrusivePtr<GameUnit> unit = unitManager->FindActiveUnit(unitId);
  auto* visual = unit ? dynamic_cast<VisualUnit*>(unit->GetVisual().get()) : nullptr;
  if (visual == nullptr) return false;
  unit->GetEquipment() = summary;
  visual->SetEquipment(summary);
  return true;
}

// The points are absolute values that overwrite the unit's state, not amounts to subtract. A
// hintIndex whose key is empty changes the points without showing a hint.
bool BattleSession::SetUnitActionState(int64_t unitId, int8_t movePoints, int8_t commonPoints,
                                       int8_t hintIndex) {
  const IntrusivePtr<GameUnit> unit = unitManager ? unitManager->FindActiveUnit(unitId) : nullptr;
  if (!unit) return false;
  unit->GetState().moveActionPoints = movePoints;
  unit->GetState().commonActionPoints = commonPoints;
  const std::u16string_view key = ActionHintKey(hintIndex);
  if (!key.empty() && GameClient::Instance().IsOwnPlayer(turnPlayerId)) {
    ShowActionHint(unit->GetCell(), Localize(key));
    // Holds the packet queue for 200 ms of game time, so that the hint can be seen before further
    // packets are taken.
    packetQueue.SetHoldUntil(UnitsGameNow() + kUnitsHoldMs);
  }
  if (unitId == selectedUnitId && gameScreen) gameScreen->SetCurrentUnit(unit);
  UpdateExchangeButtons(actionMode != 0);
  return true;
}

bool BattleSession::OnWeaponSwitched(int64_t unitId) {
  const IntrusivePtr<GameUnit> unit = unitManager ? unitManager->FindActiveUnit(unitId) : nullptr;
  if (!unit) return false;
  // A switch costs points only while weaponSwitchPaid is false. It is set right after, so further
  // switches are free for as long as it stays set.
  const uint16_t cost = weaponSwitchPaid ? uint16_t{0} : unit->GetActionCost(kUnitsSwitchAction);
  weaponSwitchPaid = true;
  // The cost is capped before it becomes signed. A cost of 40000 is spent as 32767; a bare cast
  // would turn it into -25536 and give points back.
  unit->SpendActionPoints(static_cast<int16_t>(std::min<uint16_t>(cost, INT16_MAX)), false);
  // The two hand slots trade item ids before GetWeapon is asked, so the weapon read next is the
  // one now in the first slot.
  if (const IntrusivePtr<Unit>& record = unit->GetUnit())
    std::swap(record->slotStuffIds[kUnitsFirstWeaponId], record->slotStuffIds[kUnitsSecondWeaponId]);
  const IntrusivePtr<Stuff> weapon = unit->GetWeapon(kUnitsFirstWeaponSlot);
  // Keeps the action item in step with the weapon in hand; 0 means that the slot gave no weapon.
  actionItemProto = weapon ? weapon->prototypeId : uint16_t{0};
  UnitsPlay(kUnitsSwitchSound);
  // A free switch shows no hint, since the hint stands for points that were spent.
  if (GameClient::Instance().IsOwnPlayer(turnPlayerId) && cost != 0)
    ShowActionHint(unit->GetCell(), Localize(u"$hierarchy.hint.action_switch_weapon"));
  if (gameScreen) gameScreen->SetCurrentUnit(unit);
  RefreshInventoryScreen();
  if (actionMode != kUnitsMarkMode) SetActionMode(0, 0);
  return true;
}

bool BattleSession::OnOpticUsed(int64_t unitId, uint16_t opticProtoId, CellPoint target) {
  const IntrusivePtr<GameUnit> unit = unitManager ? unitManager->FindActiveUnit(unitId) : nullptr;
  StuffOptic optic;
  // This temporary optic exists to look up the prototype and the use cost from the id alone. No
  // item in a container is touched. ProtoAs gives null if the prototype is not of the optic kind.
  optic.SetPrototype(opticProtoId);
  const OpticProto* proto = ProtoAs<OpticProto>(optic.GetPrototypePtr(), kUnitsOpticKind);
  if (!unit || proto == nullptr) return false;
  BattleMapView& view = BattleMapView::Instance();
  const Vector2f point = view.CellToScreen(target, false);
  // The view is moved by the opposite of the target's screen point: a cell at (300, 150) needs an
  // offset of (-300, -150) to reach the middle.
  view.CenterOnCell(Vector2f(-point.x, -point.y), true);
  const CellPoint mapSize = GetMapSize();
  const float radius = ClampedOpticRadius(proto->GetViewRadius(&unit->GetStats()), mapSize);
  ShowOpticViewZone(target, radius);
  // A spectator sees the camera move and the zone, but spends no points and adds nothing to the
  // fog.
  if (isSpectator) return true;
  // Points are spent for own units alone; the view zone and the fog below are updated for units of
  // other relations too.
  if (unit->GetRelation() == kUnitsOwnRelation) {
    unit->SpendActionPoints(optic.GetUseCost(&unit->GetStats()), false);
    if (unitId == selectedUnitId && gameScreen) gameScreen->SetCurrentUnit(unit);
  }
  // Rounds to the nearest whole cell with halves going up: 4.4 becomes 4 and 4.5 becomes 5.
  const auto cells = static_cast<int16_t>(
      std::min(std::floor(radius + 0.5f), static_cast<float>(std::max(mapSize.x, mapSize.y))));
  // The unit's cell is stored as it is now, so a later move of the unit does not shift this zone.
  opticViewZones.push_back(ViewZone{unit->GetCell(), target, cells});
  opticJustUsed = true;
  RebuildFog(false);
  return true;
}

// Uses up one piece of an item. It returns false if the unit is not in the own team, but true if
// the item is not in the container, in which case nothing changes.
bool BattleSession::OnUnitStuffChanged(int64_t unitId, int64_t itemId) {
  GameClient& client = GameClient::Instance();
  const int32_t index = client.FindTeamUnit(unitId);
  if (index < 0) return false;
  const IntrusivePtr<GameContainer> container = client.GetUnitContainer(index);
  const IntrusivePtr<Stuff> item = container ? container->FindById(itemId) : nullptr;
  if (!item) return true;
  --item->count;
  if (item->HasDurability()) item->Wear(1);
  // The local pointer keeps the item alive after its removal from the container, which the cost
  // lookup below relies on.
  if (item->IsSpent()) container->RemoveById(itemId);
  const IntrusivePtr<GameUnit> unit = unitManager ? unitManager->FindActiveUnit(unitId) : nullptr;
  if (unit) {
    unit->SpendActionPoints(item->GetUseCost(&unit->GetStats()), false);
    if (gameScreen) gameScreen->SetCurrentUnit(unit);
    RefreshInventoryScreen();
  }
  return true;
}

// Registers a trap and, for the own player, takes the matching item out of a unit's container.
// Item and trap share one id, which is how the item is found.
bool BattleSession::OnTrapPlaced(int64_t playerId, int16_t team, uint16_t trapProtoId, int64_t trapId,
                                 int16_t value) {
  if (!trapManager) return false;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<GameUnit> selected = unitManager ? unitManager->FindActiveUnit(selectedUnitId) : nullptr;
  // The containers are searched only while a unit is selected, because the screen refresh needs
  // one to show. The search ends at the first container that holds the id.
  if (selected && client.IsOwnPlayer(playerId)) {
    for (int32_t index = 0; index < 3; ++index) {
      const IntrusivePtr<GameContainer> container = client.GetUnitContainer(index);
      if (!container || !container->FindById(trapId)) continue;
      container->RemoveById(trapId);
      if (gameScreen) gameScreen->SetCurrentUnit(selected);
      RefreshInventoryScreen();
      break;
    }
  }
  const IntrusivePtr<PlayerItem> owner = turnManager ? turnManager->FindPlayer(playerId) : nullptr;
  // The sound tells the placer's team and nobody else that a trap was laid.
  if (owner && owner->team == ownTeam) UnitsPlay(kUnitsTrapSound);
  // A trap already known under this id is removed first, so a repeated event replaces it and does
  // not leave two entries.
  trapManager->RemoveTrap(trapId);
  // The new trap starts on the off-map cell (-1, -1), as the event carries no position.
  auto trap = MakeIntrusive<GameTrap>(trapProtoId, trapId, CellPoint(-1, -1), team);
  trap->GetStats().skills[10] = value;
  trap->SetOwner(playerId);
  trapManager->AddTrap(trap);
  return true;
}

// The id may belong to a unit or to a map item. Units are tried first, and the call fails without
// side effects if neither is found.
bool BattleSession::OnUnitEffects(int64_t id, const UnitBattleState& state, uint32_t flags, int8_t source,
                                  int8_t armourWear) {
  const IntrusivePtr<GameUnit> unit = unitManager ? unitManager->FindActiveUnit(id) : nullptr;
  const IntrusivePtr<Map> map = visualMap ? visualMap->GetMap() : nullptr;
  const IntrusivePtr<MapItem> item = !unit && map ? map->FindItem(id) : nullptr;
  if (!unit && !item) return false;
  // Runs once the target is known, so an event with an unknown id leaves a pending action alone.
  ClearPendingAction();

  UnitEffectInput input;
  const CellPoint cell = unit ? unit->GetCell() : item->GetCell();
  input.onMap = map && map->IsValidCell(cell);
  if (unit) {
    // The old state has to be copied here, before it is overwritten further down; the plan needs
    // both to tell what was lost. A map item has only its hit points to compare.
    input.before = unit->GetState();
  } else {
    input.before.hitPoints = item->GetHitPoints();
    input.mapItem = true;
  }
  input.after = state;
  input.flags = flags;
  input.source = source;
  input.armourWear = armourWear;
  input.lastShotMissed = (lastShot.flags & kLastShotMissBit) != 0;
  // IsInsideCell guards the AtCell read. A shot from outside the matrix counts as coming from an
  // unseen place.
  input.lastShotOriginSeen = visibilityMatrix && visibilityMatrix->IsInsideCell(lastShot.from) &&
                             visibilityMatrix->AtCell(lastShot.from) != 0;
  const UnitEffectPlan plan = PlanUnitEffects(input);

  BattleMapView& view = BattleMapView::Instance();
  if (plan.lossOnMap) {
    packetQueue.SetHoldUntil(UnitsGameNow() + kUnitsHoldMs);
    view.PlaceOnCell(cell, UnitsNodeFile(kDamageFile), 0, kDamageLayer);
    if (plan.arrow) ShowDamageArrow(cell, lastShot.from);
  }
  for (const UnitEffectMessage& message : plan.messages) ShowEffectMessage(cell, message);
  if (plan.teleport && unit) {
    if (auto* visual = dynamic_cast<VisualUnit*>(unit->GetVisual().get())) visual->SetTeleportPending(true);
  }
  for (const std::string& shield : plan.shields)
    view.PlaceOnCell(cell, UnitsNodeFile(shield), 0, kShieldLayer);

  if (!unit) {
    item->PlayHitFlash();
  } else {
    // The difference is clamped before narrowing: -40000 is applied as -32768, while a bare cast
    // would turn it into a gain of 25536. The hit points end at the reported value in any case,
    // because the whole state is stored two steps below.
    unit->ChangeHitPoints(static_cast<int16_t>(std::clamp(plan.dHp, INT16_MIN, INT16_MAX)));
    if (plan.wearArmour) WearArmour(*unit, armourWear);
    unit->GetState() = state;
    // Dead units are removed after the new state is stored, since the old one would still show
    // them alive. The local pointer keeps this unit valid for the calls that follow.
    if (state.hitPoints <= 0) RemoveDeadUnits();
    if (id == selectedUnitId) {
      if (gameScreen) gameScreen->SetCurrentUnit(unit);
      RefreshInventoryScreen();
    }
    OnTutorialEquip(unit);
    // Sends the points through the usual path so that the selected unit's display and the exchange
    // buttons are refreshed as well.
    SetUnitActionState(id, state.moveActionPoints, state.commonActionPoints, -1);
  }
  // With the pointer resting on the changed cell, the hover is run again so that what it shows is
  // not out of date. The onMap test keeps an off-map hoverCell from matching an off-map target.
  if (input.onMap && hoverCell == cell) OnCellHover(hoverCell, true);
  return true;
}

// Armour without durability does not wear. Once the armour is spent it leaves the container and
// its slot is set to 0 in the unit's record, so that the slot does not keep the id of an item that
// is gone.
void BattleSession::WearArmour(GameUnit& unit, int8_t wear) {
  const IntrusivePtr<Stuff> armour = unit.GetArmor();
  const IntrusivePtr<GameContainer>& container = unit.GetContainer();
  if (!armour || !container || !armour->HasDurability()) return;
  armour->Wear(wear);
  if (!armour->IsSpent()) return;
  container->RemoveById(armour->id);
  if (const IntrusivePtr<Unit>& record = unit.GetUnit()) record->slotStuffIds[kUnitsArmourSlot] = 0;
}

}  // namespace qlx
