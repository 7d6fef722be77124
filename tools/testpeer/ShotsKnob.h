#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/base/Vector2.h"
#include "tools/testpeer/FrameBuilder.h"

namespace qlx::testpeer {

class BattleScenario;
class MovesKnob;
class PeerExchange;
struct Roster;

// The knob "shots": the battle runs on setting 4 with the own first unit at (4, 4) and the other side's
// first unit at (8, 4), in reach of the own unit's rifle. A shot (520) of the own unit at the other unit's
// cell is answered by the shot (510: rifle, a hit of kShotsDamage, from the shooter's cell) and the target's
// new state (508: its hit points less the damage, no points, no ailments; a normal hit whose source is the
// shot weapon's type). Other shots are check failures without an answer. With the moves knob the shooter
// walks: its cell is the one the moves knob gave it.
inline constexpr CellPoint kShotsStartCell{4, 4};
inline constexpr CellPoint kShotsEnemyCell{8, 4};
inline constexpr uint16_t kShotsSettingId = 4;
inline constexpr int16_t kShotsDamage = 100;
inline constexpr uint32_t kShotsNormalHit = 0x2;  // the 508 effect flag of a normal hit

// Setting 4, the first player's first unit at the start cell, the other players' first unit at the enemy
// cell and their other units where the map puts them.
void ApplyShotsRoster(Roster& roster);
// The 510 body: actor, from, to, weapon prototype, no modifications, flags, killer 0, the damage, no round.
Bytes ShotsShotBody(int64_t actorId, CellPoint from, CellPoint to, uint16_t protoId, uint16_t flags,
                    int16_t damage);
// The 508 body: the unit, its 18-byte state with the hit points and nothing else, the effect flags, the
// damage source (the weapon type that hit, -1 none) and no armour wear.
Bytes ShotsUnitEffectsBody(int64_t unitId, int16_t hitPoints, uint32_t flags, int8_t source);
// The weapon type of an item prototype; -1 for none or a prototype that is no weapon.
int8_t ShotsWeaponType(uint16_t protoId);

// Follows one battle of the knob: the shooter and its target; answers the shots.
class ShotsKnob {
 public:
  // Registers the knob's request handler on the scenario.
  static std::shared_ptr<ShotsKnob> Install(BattleScenario& scenario);

  // The battle starts with the roster (already through ApplyShotsRoster).
  void Start(const Roster& roster);
  // The shooter is the moves knob's unit and shoots from the cell that knob last gave it.
  void FollowMoves(std::shared_ptr<const MovesKnob> moves) { moves_ = std::move(moves); }

 private:
  explicit ShotsKnob(BattleScenario& scenario) : scenario_(scenario) {}
  void OnShoot(PeerExchange& exchange);

  BattleScenario& scenario_;
  std::shared_ptr<const MovesKnob> moves_;
  bool started_ = false;
  int64_t unitId_ = 0;
  int64_t targetId_ = 0;
  int16_t targetHitPoints_ = 0;
};

}  // namespace qlx::testpeer
