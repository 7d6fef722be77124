#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qlx::testpeer {

// Who fights in the test peer's battle: the players with their places, the units with their state, and the
// map the battle is generated on.
struct Roster {
  struct Player {
    int64_t id = 0;
    std::string nick;
    int8_t team = 0;
    int8_t colour = 0;
    int8_t status = 0;  // connection status; 3 is a spectator
    int16_t level = 1;
    int32_t money = 0;
    std::array<int64_t, 3> unitIds{};
    uint16_t flags = 0;  // the player record's flag word
    int16_t clanId = 0;  // of the player record in the battle start
  };
  struct Unit {
    int64_t id = 0;
    int64_t owner = 0;
    std::string name;
    int64_t weapon = 0;  // the item id in weapon slot 1; 0: none
    int16_t x = -1;      // the cell the unit starts on; -1: the map's choice
    int16_t y = -1;
    int16_t hitPoints = 100;
    int8_t movePoints = 3;
    int8_t commonPoints = 5;
    // The sample's level rewards (10 hit points for each level from 2) give a unit its maximum: level 11 has
    // room for 100.
    int16_t level = 11;
    int64_t weapon2 = 0;  // the item id in weapon slot 2; 0: none
    int16_t skill = 0;    // every skill of the unit's record
  };

  std::vector<Player> players;
  std::vector<Unit> units;
  uint16_t settingId = 1;
  int32_t seed = 12345;
  uint16_t flags = 0x00C0;
  int32_t gameType = 1;  // 0: the tutorial game

  // Player 77 "Alpha1" of team 1 against player 88 "Enemy9" of team 2, each with its first unit, on
  // setting 1 with seed 12345. Unit 7701 holds the rifle 9001 with every skill at 20, as the rifle asks.
  static Roster Default();
  // The player of that id; null when none.
  const Player* FindPlayer(int64_t id) const;
};

}  // namespace qlx::testpeer
