#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "client/net/CommandHandlers.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/GameHeaderLess.h"
#include "client/net/chat/MessageList.h"
#include "engine/core/files/MemoryFile.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/GameContainer.h"
#include "game/model/GameParamsHeaderList.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/Unit.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"

namespace qlx::fuzz {

// The server commands fuzzed through their real handlers. The first input byte picks one by its index
// (modulo the count), so a new handler group appends its ids at the end and the seeds keep theirs.
inline constexpr int16_t kFuzzedCommandIds[] = {
    104, 105, 106, 107, 108, 110, 129, 201, 202, 203, 204, 205, 207, 208, 210, 211, 212, 402, 403, 505, 501,
    502, 503, 504, 506, 507, 508, 510, 511, 512, 513, 517, 518, 519, 521, 522, 523, 524, 525, 526, 527, 111,
    112, 114, 115, 117, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 302, 303, 307, 308, 309, 310};

// The battle commands; they run with the battle running.
inline bool IsFuzzedBattleCommand(int16_t id) { return id > 500 && id < 528 && id != 505; }

// The fake ports, registered once.
struct HandlerFuzzPorts {
  std::shared_ptr<test::FakeScreens> screens = test::FakeScreens::Install(false);
  std::shared_ptr<test::FakeBattle> battle = test::FakeBattle::Install(false);
};

inline HandlerFuzzPorts& FuzzPorts() {
  static HandlerFuzzPorts ports;
  return ports;
}

// The signed-in player "Fuzz1" with a storage, three units and their containers, and a lobby with one game.
inline void ResetHandlerFuzzState() {
  GameClient& client = GameClient::Instance();
  client.ResetPlayerState();
  auto player = MakeIntrusive<Player>(0, "Fuzz1");
  player->id = 5001;
  player->unitIds = {7001, 7002, 7003};
  client.SetPlayer(player);
  client.SetStorage(MakeIntrusive<GameContainer>(5001, 100));
  for (int32_t i = 0; i < GameClient::kTeamSize; ++i) {
    client.SetTeamUnit(i, MakeIntrusive<Unit>(7001 + i, 5001));
    client.SetUnitContainer(i, MakeIntrusive<GameContainer>(7001 + i, 20));
  }
  MessageList::Instance().Clear();
  HandlerFuzzPorts& ports = FuzzPorts();
  ports.screens->calls.clear();
  ports.screens->queuedRequests.clear();
  ports.battle->calls.clear();
  // The battle: the own player against player 88, the own first unit and the enemy's 8801.
  ports.battle->running = false;
  ports.battle->usedClanBonus = -1;
  ports.battle->dangerZoneDepth = 1;
  ports.battle->selectedUnitId = 7001;
  GameTurnManager::PlayerList players;
  for (const int64_t id : {int64_t{5001}, int64_t{88}}) {
    auto record = MakeIntrusive<Player>(0, id == 5001 ? "Fuzz1" : "Enemy9");
    record->id = id;
    players.push_back(MakeIntrusive<PlayerItem>(record));
  }
  ports.battle->turnManager = MakeIntrusive<GameTurnManager>(players);
  GameUnitManager::UnitList units;
  for (const int64_t id : {int64_t{7001}, int64_t{8801}}) {
    auto unit = MakeIntrusive<GameUnit>();
    unit->SetUnit(MakeIntrusive<Unit>(id, id == 7001 ? 5001 : 88));
    unit->GetState().hitPoints = 100;
    unit->GetState().commonActionPoints = 5;
    units.push_back(unit);
  }
  ports.battle->units = MakeIntrusive<GameUnitManager>(units);
  ports.screens->lobbyGames = MakeIntrusive<GameParamsHeaderList>();
  auto game = MakeIntrusive<GameParamsHeader>();
  game->id = 7001;
  game->title = "Bravo2";
  game->text = u"duel";
  ports.screens->lobbyGames->headers.push_back(game);
}

// Runs the picked command's handler on the rest of the input; false when a handler broke a rule it keeps
// whatever the body: a player data body it refused leaves the own player as it was, and the lobby's game
// set stays in the lobby's order with one header per place.
inline bool CheckHandlerInput(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  const int16_t id = kFuzzedCommandIds[data[0] % std::size(kFuzzedCommandIds)];
  ResetHandlerFuzzState();
  FuzzPorts().battle->running = IsFuzzedBattleCommand(id);
  const IntrusivePtr<Player> player = GameClient::Instance().GetPlayer();
  auto payload = MakeIntrusive<MemoryFile>();
  payload->Write(&id, 2);
  if (size > 1) payload->Write(data + 1, static_cast<int32_t>(size - 1));
  const CommandHandler handler = CommandHandlers::Instance().Find(id);
  if (handler == nullptr) return false;
  const bool applied = handler(DataGram::FromNetDatagram(payload));
  if (id == 105 && !applied && (GameClient::Instance().GetPlayer() != player || player->nick != "Fuzz1"))
    return false;
  const auto& headers = FuzzPorts().screens->lobbyGames->headers;
  return std::adjacent_find(headers.begin(), headers.end(), [](const auto& a, const auto& b) {
           return !GameHeaderLess(*a, *b);
         }) == headers.end();
}

}  // namespace qlx::fuzz
