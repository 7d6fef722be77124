/*
 * Rebuilds the cursor, the pointer hint and the action-cost label for the cell under the pointer.
 * UpdateCursorHint first resets the old hint, then takes one of several routes: the mark mode and
 * the clan bonus modes return early, while everything else looks at the item in hand and then at
 * what lies on the cell. That last route gathers its result in hint, hintNode, attack, cost and
 * labelCell, and the end of the method turns these into one hint and one label. The helpers supply
 * bonus text, feature levels, distances and the insight that decides how much a unit's hint tells.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/CellClickRules.h"
#include "client/battle/CursorHintRules.h"
#include "client/battle/GameScreen.h"
#include "client/battle/GatherCellFacts.h"
#include "client/battle/MarkManager.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualMark.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/ComponentGlobals.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/HintNode.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/battle/BattleSide.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapItem.h"
#include "game/battle/TrapManager.h"
#include "game/model/ClanFeatures.h"
#include "game/model/GameContainer.h"
#include "game/model/PlayerItem.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProto.h"
#include "game/model/Unit.h"

namespace qlx {

namespace {

constexpr int32_t kHintMarkMode = 5;
constexpr int32_t kHintTeleportMode = 6;
constexpr int32_t kHintVampirismMode = 7;
constexpr int32_t kHintSatelliteMode = 8;
constexpr int32_t kHintSatelliteFeature = 5;
constexpr int32_t kHintTeleportFeature = 6;
constexpr int32_t kHintVampirismFeature = 11;
constexpr uint32_t kHintBonusColour = 0x552222FFu;
// On the scale of HintDistance this lies between a diagonal neighbour, about 1.41 away, and a cell
// two steps off at 2.0.
constexpr float kHintVampirismReach = 1.6f;
constexpr int32_t kHintMarkCursor = 23;
constexpr int32_t kHintDoCursor = 1;
constexpr int32_t kHintOpticIdleCursor = 4;
constexpr int32_t kHintContainerCursor = 11;
constexpr int32_t kHintSelfCursor = 12;
constexpr int32_t kHintDoorCursor = 13;
constexpr int32_t kHintBagCursor = 14;
constexpr int32_t kHintActiveSlot = 1;
constexpr int32_t kHintContainerType = 2;
constexpr int32_t kHintDoorType = 1;
constexpr int32_t kHintObjectType = 5;
constexpr int32_t kHintContainerAction = 3;
constexpr int32_t kHintDoorAction = 1;
constexpr size_t kHintViewRadius = 6;
constexpr size_t kHintInsight = 3;
constexpr int32_t kHintFullDetail = 2;
constexpr const char16_t* kHintLineBreak = u"\n#[*0]";

// The active bonus line of a clan feature: its icon and title, then its effect at the level.
std::u16string ClanBonusHintLine(const ClanFeatures& features, int32_t index) {
  std::u16string line = ClanFeatureIconMarkup(index, true) + u" " + ClanFeatureTitle(index, true);
  const std::u16string effect = features.GetEffectText(index);
  // An empty effect adds no line break, so the text that callers append does not follow a blank
  // line.
  if (!effect.empty()) line += kHintLineBreak + effect;
  return line;
}

// A stored level below zero counts as zero. The index is used as it is, so it must be a valid
// position in features.pairs.
int32_t HintFeatureLevel(const ClanFeatures& features, int32_t index) {
  return std::max<int32_t>(0, features.pairs[static_cast<size_t>(index)].level);
}

// Straight-line distance in cells: from (2,3) to (5,7) the differences are -3 and -4, which gives
// 5.0.
float HintDistance(CellPoint a, CellPoint b) {
  const float dx = static_cast<float>(a.x - b.x);
  const float dy = static_cast<float>(a.y - b.y);
  return std::sqrt(dx * dx + dy * dy);
}

// The detail of a unit hint: full for a spectator or an own unit, else the best insight among the own
// team's live units that see the cell.
int32_t UnitHintDetail(const BattleSession& session, const GameUnit* target, CellPoint cell) {
  // The target may be null; a spectator still gets full detail then, and others go on to the
  // insight of their units.
  if (session.isSpectator || (target != nullptr && target->GetRelation() == 0)) return kHintFullDetail;
  const IntrusivePtr<Map> map = session.visualMap ? session.visualMap->GetMap() : nullptr;
  if (!map || !session.unitManager) return 0;
  int32_t best = 0;
  for (const IntrusivePtr<GameUnit>& unit : session.unitManager->GetUnits()) {
    // Units of other teams, units out of play and dead units lend no insight.
    if (unit->GetTeam() != session.ownTeam || !unit->IsInPlay() || unit->GetState().hitPoints <= 0) continue;
    const float range = unit->GetStats().parameters[kHintViewRadius];
    if (!map->IsVisible(unit->GetCell(), cell, range, 1, nullptr, false)) continue;
    // The highest value wins, so units with 0, 2 and 1 that all see the cell give 2, whatever
    // their order. No observer at all leaves 0.
    best = std::max<int32_t>(best, unit->GetStats().perkEffects[kHintInsight]);
  }
  return best;
}

// The text a map item's hint node is laid out from; empty without a hint.
std::u16string MapItemHintText(const MapItem& item) {
  const std::optional<MapItem::Hint> hint = item.BuildHint();
  return hint ? hint->text : std::u16string();
}

}  // namespace

void BattleSession::UpdateCursorHint() {
  if (!gameScreen) return;
  // The reset comes before every test below, so an early return leaves a plain pointer and not the
  // hint of the cell hovered before.
  cursorHintNodeText.clear();
  gameScreen->SetScreenHint(u"", ComponentGlobals::Instance().defaultHintDelay);
  gameScreen->SetCursor(0);
  const IntrusivePtr<Map> map = visualMap ? visualMap->GetMap() : nullptr;
  if (!map || !map->IsValidCell(hoverCell)) return;
  // Mark mode changes the cursor and nothing else; it leaves before the cell facts and shot zones
  // are worked out.
  if (actionMode == kHintMarkMode) {
    gameScreen->SetCursor(kHintMarkCursor);
    return;
  }

  CellClickFacts facts;
  // The cell has to be set before GatherCellFacts runs; the steps below then read ctrl, ownTurn,
  // candidate, itemKind and opticRevealsCells from the same facts.
  facts.cell = hoverCell;
  GatherCellFacts(*this, facts);
  ShowShotZones(nullptr, hoverCell, nullptr, false);
  const IntrusivePtr<GameUnit> actor =
      unitManager && selectedUnitId != 0 ? unitManager->FindActiveUnit(selectedUnitId) : nullptr;
  const IntrusivePtr<GameUnit> target = unitManager ? unitManager->FindUnitAtCell(hoverCell) : nullptr;
  // A real distance is zero or more, so -1 tells the hint rules that the actor or the target is
  // absent.
  const float distance = actor && target ? HintDistance(actor->GetCell(), target->GetCell()) : -1.0f;
  const IntrusivePtr<PlayerItem> turnPlayer = turnManager ? turnManager->FindPlayer(turnPlayerId) : nullptr;
  AimHintTarget aimed;
  // Relation 0 counts as own and 2 as enemy. Any other relation leaves both flags false, so a
  // target can be present and yet neither.
  aimed.present = target != nullptr;
  aimed.own = target && target->GetRelation() == 0;
  aimed.enemy = target && target->GetRelation() == 2;
  aimed.isActor = target && actor && target == actor;

  // The clan bonus modes.
  if (actionMode == kHintSatelliteMode && turnPlayer) {
    const ClanFeatures& features = turnPlayer->clanFeatures;
    gameScreen->SetScreenHint(ClanBonusHintLine(features, kHintSatelliteFeature) +
                                  Localize(u"\n#[*0]$hierarchy.ClanFeatures.usemsg1"),
                              ComponentGlobals::Instance().defaultHintDelay);
    gameScreen->SetCursor(kHintDoCursor);
    // Integer division makes the square grow on every second level: level 3 gives (3+1)/2 = 2 and
    // level 4 gives 5/2 = 2 as well. For level 3 at cell (10,10) the square starts at (8,8) and is
    // 4 by 4 cells; level 0 gives an extent of zero.
    const auto half = static_cast<int16_t>((HintFeatureLevel(features, kHintSatelliteFeature) + 1) / 2);
    ShowAreaRect(
        CellPoint(static_cast<int16_t>(hoverCell.x - half), static_cast<int16_t>(hoverCell.y - half)),
        CellPoint(static_cast<int16_t>(2 * half), static_cast<int16_t>(2 * half)), kHintBonusColour);
    return;
  }
  // Without an actor or a turn player these modes fall through to the general hints below.
  if ((actionMode == kHintTeleportMode || actionMode == kHintVampirismMode) && actor && turnPlayer) {
    const ClanFeatures& features = turnPlayer->clanFeatures;
    const int32_t points = actor->GetActionPoints(0);
    std::u16string hint;
    if (actionMode == kHintTeleportMode) {
      const int32_t level = HintFeatureLevel(features, kHintTeleportFeature);
      const AimHintRow row = DecideTeleportHint(level, distance, points, aimed);
      const int32_t cost = TeleportHintCost(distance);
      hint = ClanBonusHintLine(features, kHintTeleportFeature) + kHintLineBreak + Localize(row.key);
      // The cost is written into the hint just for the row whose cursor says the action can be
      // done.
      if (row.cursor == kHintDoCursor) hint += FormatText(Localize(u"$hierarchy.hint.aprequire"), {cost});
      gameScreen->SetCursor(row.cursor);
      gameScreen->ShowActionPoints(actor, 0, cost);
      ShowViewZone(actor->GetCell(), TeleportHintReach(level, points), kHintBonusColour);
    } else {
      // One wounded unit is enough, be it the actor or the target.
      const AimHintRow row =
          DecideVampirismHint(distance, aimed, actor->IsHurt() || (target && target->IsHurt()));
      hint = ClanBonusHintLine(features, kHintVampirismFeature) + kHintLineBreak + Localize(row.key);
      gameScreen->SetCursor(row.cursor);
      ShowViewZone(actor->GetCell(), kHintVampirismReach, kHintBonusColour);
    }
    gameScreen->SetScreenHint(hint, ComponentGlobals::Instance().defaultHintDelay);
    return;
  }

  // Everything else: the mode item, then what lies on the cell.
  if (target) ShowRoutePreview(0);
  TrapManager::TrapList traps;
  TrapManager::TrapList enemyTraps;
  if (trapManager) {
    trapManager->CollectTrapsAt(traps, hoverCell, -1);
    // With ctrl held this passes the same -1 as the call above, so both lists come out alike;
    // otherwise the own team is the filter.
    trapManager->CollectTrapsAt(enemyTraps, hoverCell, facts.ctrl ? int16_t{-1} : int16_t{ownTeam});
  }
  const bool ownActor = actor && actor->GetRelation() == 0;
  // The item in hand counts only for an own selected unit, on the own turn, with a candidate
  // present. Any kind but kNone therefore implies an actor, and the item branches below use it
  // without a test.
  const ClickItemKind kind =
      ownActor && facts.ownTurn && facts.candidate.present ? facts.itemKind : ClickItemKind::kNone;
  const IntrusivePtr<MapItem> object = map->GetItemAt(hoverCell, kHintObjectType, false);
  std::u16string hint;
  std::u16string attack;
  // A result is either plain text in hint or a built node in hintNode; hintNodeText carries the
  // node's wording alongside it.
  IntrusivePtr<SceneNode> hintNode;
  std::u16string hintNodeText;
  int32_t cost = 0;
  CellPoint labelCell = hoverCell;
  // The prototype is the fallback for the cost when the unit's container yields no such item;
  // without either the cost is 0.
  const IntrusivePtr<StuffProto> modeProto =
      actionItemProto != 0 ? PrototypeRepository::Instance().FindStuff(actionItemProto) : nullptr;
  const IntrusivePtr<Stuff> modeItem =
      actor && actor->GetContainer() ? actor->GetContainer()->FindByProtoId(actionItemProto) : nullptr;

  if (kind == ClickItemKind::kMedikit) {
    cost = modeItem ? modeItem->GetUseCost(&actor->GetStats()) : (modeProto ? modeProto->ap : 0);
    const AimHintRow row = DecideMedikitHint(distance, aimed);
    gameScreen->SetCursor(row.cursor);
    // This branch reads target without a test, so DecideMedikitHint may answer cursor 18 only when
    // aimed.present is set.
    if (row.cursor == 18) {
      const int32_t heal = modeItem ? modeItem->GetHealAmount(&actor->GetStats()) : 0;
      const std::u16string name =
          target->GetUnit() ? StripAllMarkup(WidenString(target->GetUnit()->name)) : std::u16string();
      hint = FormatText(Localize(row.key), {heal, name});
    } else {
      hint = Localize(row.key);
    }
  } else if (kind == ClickItemKind::kOptic && visibilityMatrix) {
    cost = modeItem ? modeItem->GetUseCost(&actor->GetStats()) : (modeProto ? modeProto->ap : 0);
    // One fact drives all three outputs: if no cell would be revealed, the zone flag, the idle
    // cursor and the error text go together.
    ShowOpticZone(actor, hoverCell, modeItem, !facts.opticRevealsCells);
    if (!facts.opticRevealsCells) gameScreen->SetCursor(kHintOpticIdleCursor);
    hint = Localize(facts.opticRevealsCells ? u"$hierarchy.hint.useoptic" : u"$hierarchy.hint.useopticerror");
  } else if (kind == ClickItemKind::kWeapon && IsShotTarget(facts)) {
    // The weapon in the active slot sets the cost only if it is of the prototype in hand;
    // otherwise the prototype's own figure is used.
    const IntrusivePtr<Stuff> active = actor->GetWeapon(kHintActiveSlot);
    cost = active && active->prototypeId == actionItemProto ? active->GetUseCost(&actor->GetStats())
                                                            : (modeProto ? modeProto->ap : 0);
    gameScreen->SetCursor(WeaponAimCursor(actionMode));
    attack = CheckAttack(actor, hoverCell);
  }

  // Medikit and optic text ends the search here. A weapon leaves hint empty, so its attack text
  // can be attached to whatever stands on the cell.
  if (hint.empty()) {
    const std::u16string attached = attack.empty() ? std::u16string() : u"\n" + attack;
    if (target) {
      const bool details = UnitHintDetail(*this, target.get(), hoverCell) != 0;
      hintNode = target->BuildHint(attached, details);
      hintNodeText = target->BuildHintText(attached, details).text;
      // Skipped when there is attack text, which keeps the aim cursor set above.
      if (attack.empty() && target->GetRelation() == 0)
        gameScreen->SetCursor(target->GetUnitId() == selectedUnitId ? kHintSelfCursor : kHintDoCursor);
    } else if (!attack.empty() && !enemyTraps.empty()) {
      hint = attack;
    } else if (object) {
      if (const std::optional<MapItem::Hint> itemHint = object->BuildHint()) hint = itemHint->text + attached;
    } else if (!traps.empty() && attack.empty()) {
      // An entry of the filtered list goes before one of the full list.
      const IntrusivePtr<GameTrap>& first = enemyTraps.empty() ? traps.front() : enemyTraps.front();
      hint = first->BuildHint(GetBattleSide());
    }
    // Attack text shuts out containers and doors, so the cost and cursor of the shot stay.
    if (attack.empty()) {
      if (const IntrusivePtr<MapItem> container = map->GetItemAt(hoverCell, kHintContainerType, false)) {
        cost = actor ? actor->GetActionCost(kHintContainerAction) : 1;
        // A unit on the cell keeps its own hint; the container then changes just the cursor and
        // the cost.
        if (!target) {
          hintNode = container->BuildHintNode();
          hintNodeText = MapItemHintText(*container);
        }
        if (hintNode) gameScreen->SetCursor(kHintContainerCursor);
        // The selected own unit stands on a bag. With enough points the bag's hint replaces the
        // unit's; with too few, both forms of hint are dropped, and a door or mark below may still
        // supply one.
        if (container->IsBag() && target && ownActor && target == actor) {
          if (actor->GetActionPoints(0) >= cost) {
            hintNode = container->BuildHintNode();
            hintNodeText = MapItemHintText(*container);
            gameScreen->SetCursor(kHintBagCursor);
          } else {
            hint.clear();
            hintNode = nullptr;
          }
        }
      }
    }
    // Only the text is tested, so a door's node takes the place of a unit's or container's node.
    if (hint.empty() && attack.empty()) {
      if (const IntrusivePtr<MapItem> door = map->GetItemAt(hoverCell, kHintDoorType, true)) {
        hintNode = door->BuildHintNode();
        hintNodeText = MapItemHintText(*door);
        // A door is blocked if its action flag is off or if a container or a unit occupies its own
        // cell. That cell, not hoverCell, is used for both tests and for the cost label.
        const bool blocked = !door->GetActionFlag() ||
                             map->GetItemAt(door->GetCell(), kHintContainerType, false) != nullptr ||
                             (unitManager && unitManager->FindUnitAtCell(door->GetCell()) != nullptr);
        if (blocked) {
          gameScreen->SetCursor(kHintOpticIdleCursor);
        } else {
          gameScreen->SetCursor(kHintDoorCursor);
          cost = actor ? actor->GetActionCost(kHintDoorAction) : 1;
          labelCell = door->GetCell();
        }
      }
    }
    // Marks come last and speak only if nothing else on the cell did.
    if (hint.empty() && attack.empty() && !hintNode && markManager) {
      if (const IntrusivePtr<VisualMark> mark = markManager->FindShownMarkAt(hoverCell))
        hint = mark->GetHint();
    }
  }

  // Drawn after all branches, since a container or door may have replaced the cost and a door may
  // have moved the label.
  if (actor && CostLabelShown(ownActor, cost, labelCell, actor->GetCell()))
    ShowApCost(BattleMapView::Instance().CellToScreen(labelCell, true), 0, cost, false);
  // A node takes precedence over text. cursorHintNodeText stays empty for a text hint, as it was
  // cleared at the start.
  if (hintNode) {
    // On the plate of the pointer's text hints, so the map's light ground shows through no letter.
    Vector2f size;
    gameScreen->SetScreenHintNode(CreateHintFrame(hintNode, size, 0));
    cursorHintNodeText = hintNodeText;
  } else if (!hint.empty()) {
    gameScreen->SetScreenHint(hint, ComponentGlobals::Instance().defaultHintDelay);
  }
}

}  // namespace qlx
