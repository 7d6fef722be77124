#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/base/Vector2.h"
#include "tools/testpeer/FrameBuilder.h"

namespace qlx::testpeer {

class BattleScenario;
class PeerExchange;
struct Roster;

// The knob "units", on the roster of the knob "panels" (its first unit O1, the other player's first unit
// E1): 1500 ms apart, the outfit of E1 with armour 10001 (506); the own trap 7001 of prototype 60201 (524)
// and then its place (6, 6) (511); O1's points with the door hint (507); a hit on O1 from 80 to 60 hit
// points (508, flags 0x2, source 4); O1's look through the binoculars at (12, 12) (521); two uses of O1's
// medikit (522); and last a hit that leaves E1 without hit points (508). The client's 519 is answered by a
// 519 of its unit.
inline constexpr int64_t kUnitsStepMs = 1500;
inline constexpr uint16_t kUnitsArmourProto = 10001;
inline constexpr uint16_t kUnitsTrapProto = 60201;
inline constexpr int64_t kUnitsTrapId = 7001;
inline constexpr CellPoint kUnitsTrapCell{6, 6};
inline constexpr int8_t kUnitsMovePoints = 1;
inline constexpr int8_t kUnitsCommonPoints = 1;
inline constexpr int8_t kUnitsDoorHint = 1;
inline constexpr int16_t kUnitsHitPoints = 60;
inline constexpr uint32_t kUnitsHitFlags = 0x2;
inline constexpr int8_t kUnitsHitSource = 4;
inline constexpr uint16_t kUnitsOpticProto = 30001;
inline constexpr CellPoint kUnitsOpticTarget{12, 12};

// 506: the unit's summary with no weapons and the armour without modifications.
Bytes UnitsOutfitBody(int64_t unitId, uint16_t armourProto);
// 524: owner, team, prototype, trap id, value.
Bytes UnitsTrapBody(int64_t playerId, int16_t team, uint16_t protoId, int64_t trapId, int16_t value);
// 511 of one trap (kind 3) of the team at the cell.
Bytes UnitsTrapPlaceBody(int64_t trapId, int8_t team, CellPoint cell);
// 507: move and common points and the action hint.
Bytes UnitsPointsBody(int64_t unitId, int8_t movePoints, int8_t commonPoints, int8_t hint);
// 508: the unit's new state (no battle value, shock, poison or blindness), flags, source and wear.
Bytes UnitsEffectsBody(int64_t unitId, int16_t hitPoints, int8_t movePoints, int8_t commonPoints,
                       uint32_t flags, int8_t source, int8_t wear);
// 521: the unit, the optic's prototype and the target.
Bytes UnitsOpticBody(int64_t unitId, uint16_t opticProto, CellPoint target);
// 522: the unit and the item.
Bytes UnitsItemUsedBody(int64_t unitId, int64_t itemId);

class UnitsKnob {
 public:
  static std::shared_ptr<UnitsKnob> Install(BattleScenario& scenario);

  // Pushes the knob's packets for the roster (already through ApplyPanelsRoster), the first after
  // delayMs + kUnitsStepMs.
  void Schedule(const Roster& roster, PeerExchange& exchange, int64_t delayMs);

 private:
  UnitsKnob() = default;
  void OnSwitchWeapon(BattleScenario& scenario, PeerExchange& exchange);
};

}  // namespace qlx::testpeer
