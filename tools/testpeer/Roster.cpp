#include "tools/testpeer/Roster.h"

namespace qlx::testpeer {

namespace {

// The skill the first unit's rifle (prototype 50001, the lobby's item 9001) asks for; the unit has every
// skill at it.
constexpr int16_t kRifleSkill = 20;

}  // namespace

Roster Roster::Default() {
  Roster roster;
  roster.players = {
      {77, "Alpha1", 1, 0, 0, 3, 1500, {7701, 7702, 7703}},
      {88, "Enemy9", 2, 1, 0, 1, 0, {8801, 8802, 8803}},
  };
  roster.units = {
      {7701, 77, "Ash", 9001},
      {8801, 88, "Fox", 0},
  };
  roster.units.front().skill = kRifleSkill;
  return roster;
}

const Roster::Player* Roster::FindPlayer(int64_t id) const {
  for (const Player& player : players) {
    if (player.id == id) return &player;
  }
  return nullptr;
}

}  // namespace qlx::testpeer
