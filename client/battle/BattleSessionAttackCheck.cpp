/*
 * Works out the attack line of the cursor hint for a unit aiming at a cell. The check picks the
 * weapon, tests cost, ammunition and distance, then damage, then the line of fire, and the first
 * test that fails ends it. A refusal sets the cursor and returns its localized reason, while a
 * shot that passes returns the damage text and draws the shot zones and the cost label. It changes
 * only what the screen shows: no points or ammunition are spent here.
 */
#include <cmath>
#include <string>

#include "client/battle/AttackCheckRules.h"
#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "client/battle/VisualMap.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/Map.h"
#include "game/battle/MapLineOfFire.h"
#include "game/model/GameContainer.h"
#include "game/model/PlayerItem.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StuffProto.h"
#include "game/model/StuffWeapon.h"

namespace qlx {

namespace {

constexpr int32_t kAttackWeaponKind = 1;
constexpr int32_t kAttackActiveSlot = 1;
constexpr int32_t kAttackRefusedCursor = 19;
constexpr int32_t kAttackConcentration = 7;
constexpr int32_t kAttackExplosiveLimit = 1;
constexpr float kAttackRange = 1000.0f;

// The b_concentration level of the actor owner's battle record while that bonus is pending; else 0.
int32_t AttackConcentrationLevel(const BattleSession& session, const GameUnit& actor) {
  // The same number serves as the pending bonus id and as the index into the owner's clan feature
  // pairs, so the two numberings must stay aligned. A missing turn manager or owner gives level 0,
  // and a negative stored level is raised to 0.
  if (session.pendingClanBonus != kAttackConcentration || !session.turnManager) return 0;
  const IntrusivePtr<PlayerItem> owner = session.turnManager->FindPlayer(actor.GetOwnerId());
  if (!owner) return 0;
  return std::max<int32_t>(0, owner->clanFeatures.pairs[kAttackConcentration].level);
}

}  // namespace

std::u16string BattleSession::CheckAttack(const IntrusivePtr<GameUnit>& actor, CellPoint cell) {
  if (!actor || !gameScreen) return {};
  const CellPoint from = actor->GetCell();
  const float dx = static_cast<float>(cell.x - from.x);
  const float dy = static_cast<float>(cell.y - from.y);
  // Straight-line distance in cells: from (2, 3) to (5, 7) the differences are 3 and 4, giving
  // 5.0.
  const float distance = std::sqrt(dx * dx + dy * dy);
  ShowRoutePreview(0);

  IntrusivePtr<Stuff> weapon = actor->GetWeapon(kAttackActiveSlot);
  // An action item that differs from the weapon in the active slot is judged through a temporary
  // weapon built from its prototype; the unit's own equipment is untouched. If the prototype is
  // not of the weapon kind, the weapon in hand, if there is one, stays in use.
  if (actionItemProto != 0 && (!weapon || weapon->prototypeId != actionItemProto)) {
    const IntrusivePtr<StuffProto> proto = PrototypeRepository::Instance().FindStuff(actionItemProto);
    if (proto && proto->GetKind() == kAttackWeaponKind) {
      weapon = MakeIntrusive<StuffWeapon>();
      weapon->SetPrototype(actionItemProto);
    }
  }
  if (!weapon) return {};
  const UnitStats* stats = &actor->GetStats();
  const int32_t cost = weapon->GetUseCost(stats);

  // Stays 0 without a container or matching ammunition, so the refusal test below sees an empty
  // supply.
  int32_t ammoCount = 0;
  if (const IntrusivePtr<GameContainer>& bag = actor->GetContainer()) {
    if (const IntrusivePtr<Stuff> ammo = bag->FindAmmoFor(weapon))
      bag->CountByProtoId(static_cast<int16_t>(ammo->prototypeId), ammoCount);
  }
  const float dmin = weapon->GetDistanceMin(stats);
  const float dmax = weapon->GetDistanceMax(stats);
  if (const char* refusal =
          FindAttackRefusalKey(cost, actor->GetState().commonActionPoints, weapon->GetAmmoPerShot() > 0,
                               ammoCount, distance, dmin, dmax)) {
    gameScreen->SetCursor(kAttackRefusedCursor);
    const std::string key(refusal);
    // Only the two distance refusals draw the zones, since they show the player where the weapon
    // reaches.
    if (key == "$hierarchy.Message.TargetNear" || key == "$hierarchy.Message.TargetFar")
      ShowShotZones(actor, cell, weapon, false);
    return Localize(std::u16string(key.begin(), key.end()));
  }

  int16_t low = 0;
  int16_t high = 0;
  if (!weapon->GetDamageAt(distance, -1.0f, low, high, stats)) return {};

  const IntrusivePtr<Map> map = visualMap ? visualMap->GetMap() : nullptr;
  CellPoint target = cell;
  const bool explosive = weapon->IsExplosiveWeapon();
  if (map && explosive) {
    CellPoint stop = cell;
    // A blocked explosive shot is not refused here: its target moves to the stopping cell, and the
    // later line-of-fire test and zones use that cell.
    if (!map->IsVisible(from, cell, kAttackRange, kAttackExplosiveLimit, &stop, false)) {
      ShowBlockedShotLine(from, stop);
      target = stop;
    }
  }
  if (map) {
    MapLineOfFire lineOfFire(*map);
    CellPoint blocked = target;
    if (!weapon->HasLineOfFire(from, target, lineOfFire, &blocked)) {
      gameScreen->SetCursor(kAttackRefusedCursor);
      ShowBlockedShotLine(from, blocked);
      return Localize(u"$hierarchy.Message.TargetClosed");
    }
  }

  const AttackHintFigures figures =
      BuildAttackHintFigures(low, high, explosive, AttackConcentrationLevel(*this, *actor),
                             weapon->GetAccuracyAt(distance, stats, &actor->GetState()),
                             weapon->GetDispersion(stats, &actor->GetState()));
  const std::u16string format =
      Localize(explosive ? u"$hierarchy.Message.DamageRocket" : u"$hierarchy.Message.Damage");
  const std::u16string text = FormatText(format, {figures.damageRange, figures.number});

  ShowShotZones(actor, target, weapon, false);
  ShowApCost(BattleMapView::Instance().CellToScreen(hoverCell, true), 0, cost, false);
  return text;
}

}  // namespace qlx
