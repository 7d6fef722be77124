/*
 * Plays the server's side of a fixed shooting exchange between one own unit and one enemy.
 * ApplyShotsRoster puts the two on set cells, Start finds them again by those cells, and OnShoot
 * checks each request and answers with the shot and the target's new hit points. Start therefore
 * needs a roster with the units already on those cells, and until it has found both, every shot is
 * reported instead of answered.
 */
#include "tools/testpeer/ShotsKnob.h"

#include <algorithm>
#include <string>

#include "game/model/Stuff.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/MovesKnob.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/Roster.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kShotsShootId = 520;
constexpr uint16_t kShotsShotId = 510;
constexpr uint16_t kShotsUnitEffectsId = 508;
constexpr size_t kShotsModificationSlots = 3;

std::string ShotsCellText(CellPoint cell) {
  return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

}  // namespace

void ApplyShotsRoster(Roster& roster) {
  roster.settingId = kShotsSettingId;
  if (roster.players.empty()) return;
  // The first player in the roster counts as the own side; units of all other owners count as
  // enemies.
  const int64_t own = roster.players.front().id;
  bool ownPlaced = false;
  bool enemyPlaced = false;
  for (Roster::Unit& unit : roster.units) {
    // Only the first unit of each side is moved. The rest keep their cells, so two units are never
    // sent to the same place here.
    if (unit.owner == own && !ownPlaced) {
      unit.x = kShotsStartCell.x;
      unit.y = kShotsStartCell.y;
      ownPlaced = true;
    } else if (unit.owner != own && !enemyPlaced) {
      unit.x = kShotsEnemyCell.x;
      unit.y = kShotsEnemyCell.y;
      enemyPlaced = true;
    }
  }
}

Bytes ShotsShotBody(int64_t actorId, CellPoint from, CellPoint to, uint16_t protoId, uint16_t flags,
                    int16_t damage) {
  WireWriter body;
  body.I64(actorId).I16(from.x).I16(from.y).I16(to.x).I16(to.y).U16(protoId);
  // Each modification slot is written as a zero byte, so the length of the body depends on this
  // constant.
  for (size_t i = 0; i < kShotsModificationSlots; ++i) body.U8(0);
  body.U16(flags).U8(0).I16(damage).I64(0);
  return body.Get();
}

Bytes ShotsUnitEffectsBody(int64_t unitId, int16_t hitPoints, uint32_t flags, int8_t source) {
  WireWriter body;
  body.I64(unitId).I16(hitPoints).F32(0.0f).U8(0).U8(0).F32(0.0f).I16(0).F32(0.0f);
  body.U32(flags).U8(static_cast<uint8_t>(source)).U8(0);
  return body.Get();
}

int8_t ShotsWeaponType(uint16_t protoId) {
  // The item is made only to look up its prototype's weapon type and is released on return.
  auto weapon = MakeIntrusive<Stuff>();
  weapon->SetPrototype(protoId);
  return static_cast<int8_t>(weapon->GetWeaponType());
}

std::shared_ptr<ShotsKnob> ShotsKnob::Install(BattleScenario& scenario) {
  std::shared_ptr<ShotsKnob> knob(new ShotsKnob(scenario));
  // The handler holds its own reference, so the knob lives on even if the caller drops the
  // returned pointer.
  scenario.OnRequest(kShotsShootId, [knob](PeerExchange& exchange) { knob->OnShoot(exchange); });
  return knob;
}

void ShotsKnob::Start(const Roster& roster) {
  // Cleared first, so that a roster without players leaves shots refused, even after an earlier
  // successful start.
  started_ = false;
  if (roster.players.empty()) return;
  const int64_t own = roster.players.front().id;
  unitId_ = 0;
  targetId_ = 0;
  for (const Roster::Unit& unit : roster.units) {
    const CellPoint cell(unit.x, unit.y);
    // An id of 0 stands for not found yet, which makes the first match win.
    if (unit.owner == own && unitId_ == 0 && cell == kShotsStartCell) unitId_ = unit.id;
    if (unit.owner != own && targetId_ == 0 && cell == kShotsEnemyCell) {
      targetId_ = unit.id;
      targetHitPoints_ = unit.hitPoints;
    }
  }
  started_ = unitId_ != 0 && targetId_ != 0;
}

void ShotsKnob::OnShoot(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  const int64_t unitId = in.I64();
  // The cell arrives as unsigned 16-bit values; the casts bring back negative coordinates, for
  // example 0xFFFF as -1.
  const CellPoint to{static_cast<int16_t>(in.U16()), static_cast<int16_t>(in.U16())};
  const uint16_t protoId = in.U16();
  in.U8();  // the aimed-shot flag
  if (in.Failed() || in.Left() != 0) {
    scenario_.Report("520: body of the wrong size");
    return;
  }
  if (!started_ || unitId != unitId_ || to != kShotsEnemyCell || targetHitPoints_ <= 0) {
    scenario_.Report("520.shot: unit " + std::to_string(unitId) + " at " + ShotsCellText(to) +
                     "; expected unit " + std::to_string(unitId_) + " at the living target on " +
                     ShotsCellText(kShotsEnemyCell));
    return;
  }
  // The result stops at 0 when the damage exceeds what is left. The check above then refuses any
  // further shot at this target, since it asks for more than 0 hit points.
  targetHitPoints_ = static_cast<int16_t>(std::max(0, targetHitPoints_ - kShotsDamage));
  // With a moves knob attached the shooter may have left its start cell, so its current cell is
  // asked for.
  const CellPoint from = moves_ ? moves_->UnitCell() : kShotsStartCell;
  // The shot goes out before its effect. It carries the full damage, even when the target had
  // fewer hit points left.
  exchange.Push(kShotsShotId, ShotsShotBody(unitId_, from, to, protoId, 0, kShotsDamage));
  exchange.Push(kShotsUnitEffectsId,
                ShotsUnitEffectsBody(targetId_, targetHitPoints_, kShotsNormalHit, ShotsWeaponType(protoId)));
}

}  // namespace qlx::testpeer
