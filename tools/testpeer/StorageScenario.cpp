/*
 * Adds a stocked storage, three units with backpacks and a market listing to the lobby. The
 * constructor sets the lobby's knobs and registers a hook that pushes the player data and then the
 * listings. Both bodies come from static functions over fixed fixtures, so they can also be built
 * without a running peer.
 */
#include "tools/testpeer/StorageScenario.h"

#include <string>

#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kStoragePlayerDataId = 105;
constexpr uint16_t kStorageListingsId = 126;
constexpr int16_t kStorageSkill = 50;
constexpr int32_t kStorageFullBackpack = 12;

struct StorageUnitFixture {
  int64_t id;
  const char* name;
};

constexpr StorageUnitFixture kStorageUnits[] = {{7701, "Ash"}, {7702, "Birch"}, {7703, "Cedar"}};

IntrusivePtr<Stuff> StorageItem(int64_t id, uint16_t protoId, int16_t count, int16_t durability) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(protoId);
  stuff->id = id;
  stuff->count = count;
  stuff->durability = durability;
  return stuff;
}

// Used by the constructor and by StoragePlayerDataBody, so that the lobby and the pushed player
// data agree on level, area and money.
LobbyScenario::LobbyKnobs StorageKnobs() {
  LobbyScenario::LobbyKnobs knobs;
  knobs.playerLevel = 12;
  knobs.accountFlags = 3;
  knobs.unarmedUnits = true;
  return knobs;
}

}  // namespace

StorageScenario::StorageScenario(uint16_t authPort, uint16_t gamePort) : LobbyScenario(authPort, gamePort) {
  SetKnobs(StorageKnobs());
  // The player data goes first because the listing refers to an item of the storage it brings.
  AddAfterLobby([](PeerExchange& exchange) {
    exchange.Push(kStoragePlayerDataId, StoragePlayerDataBody());
    exchange.Push(kStorageListingsId, StorageListingsBody());
  });
}

// Stops the handlers while the derived object is still whole; the base destructor would do it only
// after this part is gone.
StorageScenario::~StorageScenario() { StopPeer(); }

Bytes StorageScenario::StoragePlayerDataBody() {
  const LobbyKnobs knobs = StorageKnobs();
  Player player;
  player.id = kPlayerId;
  player.nick = kPlayerNick;
  player.level = knobs.playerLevel;
  player.area = knobs.area;
  player.statistics[9] = knobs.money;
  player.times = {};
  for (size_t slot = 0; slot < 3; ++slot) player.unitIds[slot] = kStorageUnits[slot].id;
  ApplyPlayerKnobs(player, knobs);

  GameContainer storage(kPlayerId, kStorageCapacity);
  storage.Add(StorageItem(kRifle, 50001, 1, 150));
  // Two stacks of one prototype with 40 and 30 pieces, 70 in all, under separate ids.
  storage.Add(StorageItem(9202, 49000, 40, 0));
  storage.Add(StorageItem(9203, 49000, 30, 0));
  storage.Add(StorageItem(9204, 50030, 1, 0));
  storage.Add(StorageItem(9205, 10001, 1, 80));
  storage.Add(StorageItem(9206, 20001, 1, 0));
  // Matches the rifle 9201 in prototype, count and durability; only the id and the modification in
  // slot 0 tell them apart.
  IntrusivePtr<Stuff> modified = StorageItem(9207, 50001, 1, 150);
  modified->modifications.SetSlot(0, 3);
  storage.Add(modified);
  storage.Add(StorageItem(kMarketMedikit, 20001, 2, 0));

  WireWriter writer;
  writer.U8(0xFF);
  WritePlayer(writer, player);
  WriteGameContainer(writer, storage);
  // The three units are written before the first backpack, and both loops follow the order of
  // kStorageUnits.
  for (const StorageUnitFixture& fixture : kStorageUnits) {
    Unit unit(fixture.id, kPlayerId);
    unit.name = fixture.name;
    unit.stats->skills.fill(kStorageSkill);
    if (fixture.id == kStorageUnits[0].id) DressSampleUnit(unit.outfit);
    WriteUnit(writer, unit);
  }
  for (size_t slot = 0; slot < 3; ++slot) {
    GameContainer backpack(kStorageUnits[slot].id, kBackpackCapacity);
    if (slot == 0) backpack.Add(StorageItem(kPistol, 58001, 1, 100));
    if (slot == 2) {
      // Ids 9301 to 9312: twelve items fill this backpack to its capacity. Keep
      // kStorageFullBackpack equal to kBackpackCapacity, or it is no longer exactly full.
      for (int32_t i = 0; i < kStorageFullBackpack; ++i) backpack.Add(StorageItem(9301 + i, 20001, 1, 0));
    }
    WriteGameContainer(writer, backpack);
  }
  return writer.Get();
}

Bytes StorageScenario::StorageListingsBody() {
  WireWriter out;
  out.U16(1);
  out.I64(kMarketMedikit).I32(90).U8(0).WStr(u"").I64(0).U8(0);
  return out.Get();
}

}  // namespace qlx::testpeer
