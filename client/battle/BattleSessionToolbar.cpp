/*
 * Checks toolbar commands and turns them into either a new action mode or a request to the server.
 * Each command first gets the selected unit through ToolbarCommandUnit, which yields null outside
 * the own turn, then tests the rules for that command. Nothing here spends points or changes
 * items. A false result means the command was refused or the send call reported failure.
 */
#include <cmath>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BuildMapHintText.h"
#include "client/battle/ToolbarRules.h"
#include "client/net/GameClient.h"
#include "client/net/requests/BattleRequests.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/TrapManager.h"
#include "game/model/GameContainer.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProto.h"
#include "game/model/Unit.h"

namespace qlx {

namespace {

// Kinds are compared with the prototype's kind, whereas the grenade type is a weapon type and the
// throw bonus an index into perkEffects. Equal numbers across these groups are unrelated.
constexpr int32_t kCommandWeaponKind = 1;
constexpr int32_t kCommandMedikitKind = 2;
constexpr int32_t kCommandTrapKind = 3;
constexpr int32_t kCommandOpticKind = 5;
constexpr int32_t kCommandGrenadeType = 6;
constexpr size_t kCommandThrowBonus = 7;
constexpr int32_t kCommandHandSlot = 1;
constexpr int32_t kOpticPart = 1;
constexpr int32_t kLauncherPart = 2;
constexpr int32_t kSwordPart = 3;
constexpr int32_t kModeWeaponPart = 0;
constexpr int32_t kModeOptic = 1;
constexpr int32_t kModeThrow = 3;
constexpr int32_t kModeMedikit = 4;
// An action number handed to GetActionCost, which returns the real price for the unit. kBonusCost
// below is itself an amount of action points.
constexpr int32_t kSwitchCost = 6;
constexpr int16_t kBonusCost = 1;
constexpr float kOwnTrapSpacing = 1.7f;
constexpr int64_t kTrapTextHoldMs = 200;

int64_t CommandGameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

// The selected unit when it is still in the battle and the turn is the own player's; null otherwise.
IntrusivePtr<GameUnit> ToolbarCommandUnit(const BattleSession& session) {
  if (!session.unitManager || !GameClient::Instance().IsOwnPlayer(session.turnPlayerId)) return nullptr;
  return session.unitManager->FindActiveUnit(session.selectedUnitId);
}

}  // namespace

// A part fitted to the held weapon takes precedence over an item in the container. If the points
// don't cover the prototype's cost, the part check is skipped and the container is still tried
// with the item's own cost. The alternate flag matters for medikits alone.
bool BattleSession::UseToolbarItem(uint16_t protoId, bool alternate) {
  const IntrusivePtr<GameUnit> unit = ToolbarCommandUnit(*this);
  if (!unit || protoId == 0) return false;
  const IntrusivePtr<StuffProto> proto = PrototypeRepository::Instance().FindStuff(protoId);
  if (!proto) return false;
  const int32_t ap = unit->GetActionPoints(0);
  if (ap >= proto->ap) {
    if (const IntrusivePtr<Stuff> weapon = HeldWeapon(*unit, kCommandHandSlot)) {
      const struct {
        int32_t part;
        // Mode numbers do not follow part numbers: part 1 selects mode 1, part 3 mode 0 and part 2
        // mode 3.
        int32_t mode;
      } parts[] = {{kOpticPart, kModeOptic}, {kSwordPart, kModeWeaponPart}, {kLauncherPart, kModeThrow}};
      for (const auto& part : parts) {
        if (weapon->GetUpgradeSlot(part.part) != protoId) continue;
        SetActionMode(part.mode, protoId);
        return true;
      }
    }
  }
  const IntrusivePtr<GameContainer>& container = unit->GetContainer();
  const IntrusivePtr<Stuff> item = container ? container->FindByProtoId(protoId) : nullptr;
  // The cost is computed with the unit's stats, so it can differ from the prototype's plain value
  // tested above.
  if (!item || item->GetUseCost(&unit->GetStats()) > ap) return false;
  switch (proto->GetKind()) {
    case kCommandOpticKind:
      SetActionMode(kModeOptic, protoId);
      return true;
    case kCommandMedikitKind:
      // The alternate use picks a target later through the mode. The direct use names the unit as
      // both user and target, and is refused when it is not hurt.
      if (alternate) {
        SetActionMode(kModeMedikit, protoId);
        return true;
      }
      return unit->IsHurt() && SendUseItem(unit->GetUnitId(), item->id, unit->GetUnitId());
    case kCommandTrapKind: {
      TrapManager::TrapList traps;
      // Without a trap manager the list stays empty and the spacing rule is not applied.
      if (trapManager) trapManager->GetTraps(traps);
      const CellPoint at = unit->GetCell();
      for (const IntrusivePtr<GameTrap>& trap : traps) {
        if (!trap || trap->GetTeam() != ownTeam) continue;
        const CellPoint c = trap->GetCell();
        // Own-team traps on the same or a touching cell block planting: a diagonal neighbour is
        // about 1.41 away and refused, while two cells straight is 2.0 and allowed. Other teams'
        // traps are skipped without a message.
        if (std::hypot(float(c.x - at.x), float(c.y - at.y)) >= kOwnTrapSpacing) continue;
        BattleMapView::Instance().ShowFadingCellEffect(
            at, BuildMapHintText(Localize(u"$hierarchy.hint.action_planttrap_err")), 0);
        // Holds the packet queue for 200 ms of game time from now, the period in which the hint
        // text has just appeared.
        packetQueue.SetHoldUntil(CommandGameNow() + kTrapTextHoldMs);
        return false;
      }
      return SendPlantTrap(unit->GetUnitId(), item->id);
    }
    case kCommandWeaponKind:
      // From the container, a weapon can be used here only if it is a grenade and the unit's throw
      // perk is non-zero.
      if (item->GetWeaponType() != kCommandGrenadeType ||
          unit->GetStats().perkEffects[kCommandThrowBonus] == 0)
        return false;
      SetActionMode(kModeThrow, protoId);
      return true;
    default:
      return false;
  }
}

bool BattleSession::EnterThrowMode() {
  const IntrusivePtr<GameUnit> unit = ToolbarCommandUnit(*this);
  if (!unit) return false;
  const IntrusivePtr<Stuff> weapon = HeldWeapon(*unit, kCommandHandSlot);
  if (!weapon || !weapon->IsExplosiveWeapon()) return false;
  // Prototype 0 marks a throw with the held weapon itself; UseToolbarItem passes the id of a part
  // or item instead.
  SetActionMode(kModeThrow, 0);
  return true;
}

bool BattleSession::SwitchWeapon() {
  const IntrusivePtr<GameUnit> unit = ToolbarCommandUnit(*this);
  if (!unit || unit->GetRelation() != 0) return false;
  // Once weaponSwitchPaid is set, the points are not checked again, so a unit with none left can
  // still switch.
  if (!weaponSwitchPaid && unit->GetActionPoints(0) < unit->GetActionCost(kSwitchCost)) return false;
  const IntrusivePtr<Unit>& record = unit->GetUnit();
  // One filled slot is enough, so switching to or from an empty hand is allowed; two empty slots
  // are refused.
  if (!record || (record->slotStuffIds[1] <= 0 && record->slotStuffIds[2] <= 0)) return false;
  return SendSwitchWeapon(unit->GetUnitId());
}

bool BattleSession::UseBonus(int32_t kind) {
  // Only the two bonus actions go out; any other kind (also a negative one) is refused.
  if (kind < 0 || kind > 1) return false;
  const IntrusivePtr<GameUnit> unit = ToolbarCommandUnit(*this);
  if (!unit || unit->GetActionPoints(0) < kBonusCost) return false;
  return SendUseBonus(unit->GetUnitId(), kind);
}

}  // namespace qlx
