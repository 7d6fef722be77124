#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/testpeer/LobbyScenario.h"

namespace qlx {
class StatManager;
}  // namespace qlx

namespace qlx::testpeer {

// The lobby of "Alpha1" at level 3 (8 skill points, 2 perk points) with the abilities backskill 1 and
// dropunitstats 1. Units 0 and 1 have spent every point (melee 4, shotgun 4, perks 1 and 2); unit 2 has
// pistol 2, melee 4 and perk 12, so 2 skill points and 1 perk point are left. Each unit record (110) the
// client sends is checked (slot 0..2, player id 0) and answered by a 110 of that unit with the skills and
// perks as sent.
class PerksScenario : public LobbyScenario {
 public:
  static constexpr int16_t kPerksLevel = 3;

  explicit PerksScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~PerksScenario() override;

  static LobbyKnobs PerksKnobs();
  // The skills and perks of the slot's unit in the scenario's 105.
  static void PerksUnitStats(size_t slot, StatManager& stats);

 private:
  void OnUnitStats(PeerExchange& exchange);
};

}  // namespace qlx::testpeer
