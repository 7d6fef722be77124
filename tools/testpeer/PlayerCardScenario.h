#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx {
class Player;
class StatManager;
}  // namespace qlx

namespace qlx::testpeer {

// The lobby of "Alpha1" (level 10, leader of clan 45, account flags 0x03, flag word 0x0010, ability 8 at 1)
// whose chat lines "/whois <nick>" the game server answers with player cards (107): "Bravo2" (id 78,
// level 5 as the list says, with the experience that level starts at, no clan, 20 won of 60, flag word
// 0x8010, units "Rex", "Kit" and "Max", online, may be given money, country 5); "Carol3" first sends Bravo2's
// card and then at once Carol3's (offline, flag word 0x8000); "Alpha1" sends the own record. "/claninfo 45"
// is held, as a slow server would, until the cue "/testpeer claninfo" pushes clan 45's information (123);
// any other clan is a failure. Any other chat line is only recorded.
class PlayerCardScenario : public LobbyScenario {
 public:
  static constexpr char kWhoisPrefix[] = "/whois ";
  static constexpr char kClanInfoCue[] = "claninfo";

  explicit PlayerCardScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~PlayerCardScenario() override;

  // The tail of a card after the units.
  struct CardTail {
    uint8_t locationStatus = 0;
    std::u16string combatName;
    uint8_t attackStatus = 0;
    uint8_t moneyFlags = 0;
    uint8_t country = 0;
  };

  // A 107: the player, three units each with an empty equipment summary, then the tail; unitStats (when
  // set) fills the skills and perks of the unit in each slot.
  static Bytes PlayerCardBody(const Player& player, const std::array<std::string, 3>& unitNames,
                              const CardTail& tail,
                              const std::function<void(size_t slot, StatManager& stats)>& unitStats = {});
  static Bytes BravoCardBody();
  static Bytes CarolCardBody();
  static Bytes OwnCardBody();

 private:
  void OnCardChat(PeerExchange& exchange);

  bool clanInfoAsked_ = false;
};

}  // namespace qlx::testpeer
