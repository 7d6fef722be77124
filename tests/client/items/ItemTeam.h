#pragma once

#include <cstdint>

#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"

namespace qlx::test {

// One piece of the prototype at full durability.
inline IntrusivePtr<Stuff> WholeItem(int64_t id, uint16_t proto) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(proto);
  stuff->id = id;
  stuff->count = 1;
  stuff->durability = 100;
  return stuff;
}

// Gives the game client the player "Alpha1" of level 12 (id playerId) with the units 7001..7003 of skills 50
// (their owner unitOwner), each with an empty 12-place backpack; answers the player.
inline IntrusivePtr<Player> SetItemTeam(int64_t playerId, int64_t unitOwner) {
  GameClient& client = GameClient::Instance();
  auto player = MakeIntrusive<Player>(0, "Alpha1");
  player->id = playerId;
  player->level = 12;
  player->unitIds = {7001, 7002, 7003};
  client.SetPlayer(player);
  for (int32_t i = 0; i < 3; ++i) {
    auto unit = MakeIntrusive<Unit>(7001 + i, unitOwner);
    unit->stats->skills.fill(50);
    client.SetTeamUnit(i, unit);
    client.SetUnitContainer(i, MakeIntrusive<GameContainer>(7001 + i, 12));
  }
  return player;
}

}  // namespace qlx::test
