#pragma once

#include <cstdint>

#include "tools/testpeer/BattleScenario.h"

namespace qlx::testpeer {

// The battle of the inventory screen. The own team: 7701 alive with 5 common points, 7702 alive with 1,
// 7703 dead (0 hit points); the own turn comes first. Right after it the units' places (511) and a battle
// 518 for 7701: the rifle 9001 in weapon slot 1 and, in a backpack of 12 places, a pistol 9201, the
// rifle's silencer 9202 and two partial ammunition stacks 9203 (30) and 9204 (40). The cue
// "inventory-update" pushes a 518 for 7701 with the rifle and the pistol in the weapon slots and the
// silencer gone; "turn-change" hands the turn to the other player (512). The client's 518s land in the
// journal.
class InventoryScenario : public BattleScenario {
 public:
  static constexpr char kUpdateCue[] = "inventory-update";
  static constexpr char kTurnChangeCue[] = "turn-change";
  static constexpr int64_t kRifleId = 9001;
  static constexpr int64_t kPistolId = 9201;
  static constexpr int64_t kSilencerId = 9202;
  static constexpr int64_t kAmmoAId = 9203;
  static constexpr int64_t kAmmoBId = 9204;
  static constexpr int16_t kBackpackCapacity = 12;

  explicit InventoryScenario(uint16_t authPort = 0, uint16_t gamePort = 0);

  // The body of a battle 518 for the unit: its slot ids and backpack, with or without the silencer.
  static Bytes InventoryBody(int64_t unitId, int64_t slot2Id, bool withSilencer);
  // The scenario's roster: the default one with the three own units above.
  static Roster InventoryRoster();
};

}  // namespace qlx::testpeer
