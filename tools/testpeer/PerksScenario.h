#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/testpeer/FrameBuilder.h"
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

  // The administrator knob: the own player gets flag 0x80; "/whois Bravo2" is answered by
  // ForeignCardBody; a unit record (110) of player 78 is checked like the own ones and not answered (the
  // server tells that player, not the administrator).
  static constexpr int64_t kForeignPlayerId = 78;
  void UseAdminKnob();
  // The card (107) of "Bravo2" (id 78, level 3 with the experience that level starts at): unit 0 has melee 4,
  // shotgun 3 and perks 1 and 2, so 1 skill point is left; units 1 and 2 have spent nothing.
  static Bytes ForeignCardBody();
  static void ForeignUnitStats(size_t slot, StatManager& stats);

 private:
  void OnUnitStats(PeerExchange& exchange);
  void OnAdminChat(PeerExchange& exchange);

  bool admin_ = false;
};

}  // namespace qlx::testpeer
