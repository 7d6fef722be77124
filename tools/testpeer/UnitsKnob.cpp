/*
 * Writes the bodies of the unit packets and plays them as a timed sequence. Install registers the
 * answer to a weapon switch and returns the knob; Schedule picks one unit of each side from the
 * roster and queues the packets at growing delays. The body functions keep no state and write
 * fields in wire order, so a changed field shifts everything after it.
 */
#include "tools/testpeer/UnitsKnob.h"

#include <string>

#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/PanelsKnob.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/Roster.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kUnitsOutfitId = 506;
constexpr uint16_t kUnitsPointsId = 507;
constexpr uint16_t kUnitsEffectsId = 508;
constexpr uint16_t kUnitsObjectsId = 511;
constexpr uint16_t kUnitsSwitchWeaponId = 519;
constexpr uint16_t kUnitsOpticId = 521;
constexpr uint16_t kUnitsItemUsedId = 522;
constexpr uint16_t kUnitsTrapPlacedId = 524;
constexpr uint8_t kUnitsTrapKind = 3;

}  // namespace

Bytes UnitsOutfitBody(int64_t unitId, uint16_t armourProto) {
  WireWriter body;
  body.I64(unitId).U16(0).U16(0).U16(armourProto);
  // The three extra bytes belong to the armour: with prototype 0 the body ends after the three
  // 16-bit values.
  if (armourProto != 0) body.U8(0).U8(0).U8(0);
  return body.Get();
}

Bytes UnitsTrapBody(int64_t playerId, int16_t team, uint16_t protoId, int64_t trapId, int16_t value) {
  WireWriter body;
  body.I64(playerId).I16(team).U16(protoId).I64(trapId).I16(value);
  return body.Get();
}

Bytes UnitsTrapPlaceBody(int64_t trapId, int8_t team, CellPoint cell) {
  WireWriter body;
  body.I16(1).U8(kUnitsTrapKind).U8(0).I16(cell.x).I16(cell.y).I64(trapId);
  // The cast keeps the bit pattern, so a team of -1 goes out as 0xFF.
  body.U8(static_cast<uint8_t>(team)).F32(0.0f).U8(0).U8(0).U8(0);
  return body.Get();
}

Bytes UnitsPointsBody(int64_t unitId, int8_t movePoints, int8_t commonPoints, int8_t hint) {
  WireWriter body;
  body.I64(unitId)
      .U8(static_cast<uint8_t>(movePoints))
      .U8(static_cast<uint8_t>(commonPoints))
      .U8(static_cast<uint8_t>(hint));
  return body.Get();
}

Bytes UnitsEffectsBody(int64_t unitId, int16_t hitPoints, int8_t movePoints, int8_t commonPoints,
                       uint32_t flags, int8_t source, int8_t wear) {
  WireWriter body;
  // The parameters are not adjacent on the wire: a zero float stands between the hit points and
  // the move points, and three more zero values come before the flags.
  body.I64(unitId).I16(hitPoints).F32(0.0f);
  body.U8(static_cast<uint8_t>(movePoints)).U8(static_cast<uint8_t>(commonPoints));
  body.F32(0.0f).I16(0).F32(0.0f);
  body.U32(flags).U8(static_cast<uint8_t>(source)).U8(static_cast<uint8_t>(wear));
  return body.Get();
}

Bytes UnitsOpticBody(int64_t unitId, uint16_t opticProto, CellPoint target) {
  WireWriter body;
  body.I64(unitId).U16(opticProto).I16(target.x).I16(target.y);
  return body.Get();
}

Bytes UnitsItemUsedBody(int64_t unitId, int64_t itemId) {
  WireWriter body;
  body.I64(unitId).I64(itemId);
  return body.Get();
}

std::shared_ptr<UnitsKnob> UnitsKnob::Install(BattleScenario& scenario) {
  // The constructor is private, so std::make_shared cannot be used here.
  std::shared_ptr<UnitsKnob> knob(new UnitsKnob());
  BattleScenario* owner = &scenario;
  // The handler's shared_ptr copy keeps the knob alive even if the caller drops the returned one.
  // The scenario is held by plain pointer and must outlive the handler.
  scenario.OnRequest(kUnitsSwitchWeaponId,
                     [knob, owner](PeerExchange& exchange) { knob->OnSwitchWeapon(*owner, exchange); });
  return knob;
}

void UnitsKnob::Schedule(const Roster& roster, PeerExchange& exchange, int64_t delayMs) {
  // The own player is expected first and the opponent second; with fewer players, or a side
  // without units, nothing is pushed.
  if (roster.players.size() < 2) return;
  const Roster::Player& own = roster.players[0];
  const Roster::Unit* first = nullptr;
  const Roster::Unit* enemy = nullptr;
  for (const Roster::Unit& unit : roster.units) {
    // The null test keeps the first match in roster order, so later units of the same owner are
    // passed over.
    if (unit.owner == own.id && first == nullptr) first = &unit;
    if (unit.owner == roster.players[1].id && enemy == nullptr) enemy = &unit;
  }
  if (first == nullptr || enemy == nullptr) return;
  int64_t at = delayMs;
  // Advances the clock before returning it. With delayMs 0 the pushes fall at 1500, 3000 twice,
  // 4500, 6000, 7500, 9000, 10500 and 12000 ms.
  const auto next = [&]() { return at += kUnitsStepMs; };
  exchange.PushAfter(next(), kUnitsOutfitId, UnitsOutfitBody(enemy->id, kUnitsArmourProto));
  exchange.PushAfter(next(), kUnitsTrapPlacedId,
                     UnitsTrapBody(own.id, own.team, kUnitsTrapProto, kUnitsTrapId, 0));
  // Uses at instead of next(), so the trap's place shares the delay of the trap's own packet and
  // is queued after it.
  exchange.PushAfter(at, kUnitsObjectsId, UnitsTrapPlaceBody(kUnitsTrapId, own.team, kUnitsTrapCell));
  exchange.PushAfter(next(), kUnitsPointsId,
                     UnitsPointsBody(first->id, kUnitsMovePoints, kUnitsCommonPoints, kUnitsDoorHint));
  exchange.PushAfter(next(), kUnitsEffectsId,
                     UnitsEffectsBody(first->id, kUnitsHitPoints, kUnitsMovePoints, kUnitsCommonPoints,
                                      kUnitsHitFlags, kUnitsHitSource, 0));
  exchange.PushAfter(next(), kUnitsOpticId, UnitsOpticBody(first->id, kUnitsOpticProto, kUnitsOpticTarget));
  exchange.PushAfter(next(), kUnitsItemUsedId, UnitsItemUsedBody(first->id, kPanelsMedikitId));
  exchange.PushAfter(next(), kUnitsItemUsedId, UnitsItemUsedBody(first->id, kPanelsMedikitId));
  // Only the hit points drop to 0; the move and common points are repeated from the roster.
  exchange.PushAfter(next(), kUnitsEffectsId,
                     UnitsEffectsBody(enemy->id, 0, enemy->movePoints, enemy->commonPoints, kUnitsHitFlags,
                                      kUnitsHitSource, 0));
}

void UnitsKnob::OnSwitchWeapon(BattleScenario& scenario, PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  const int64_t unitId = in.I64();
  // The body must be exactly one unit id: both a short body and surplus bytes are reported and get
  // no reply.
  if (in.Failed() || in.Left() != 0) {
    scenario.Report("519: body of the wrong size");
    return;
  }
  WireWriter body;
  body.I64(unitId);
  exchange.Reply(kUnitsSwitchWeaponId, body.Get());
}

}  // namespace qlx::testpeer
