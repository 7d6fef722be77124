/*
 * Prepares a battle in which a chest is opened for the first unit straight after the first turn.
 * The setup encodes all three bodies up front from the roster and the chest constants, and the
 * queued handler only pushes the finished bytes.
 */
#include "tools/testpeer/ExchangeVariant.h"

#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/Roster.h"
#include "tools/testpeer/RoundTripVariant.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kExchangeMapObjectsId = 511;
constexpr uint16_t kExchangeOpenId = 517;
constexpr uint8_t kExchangeContainerKind = 2;
constexpr uint16_t kExchangeRifleProto = 50001;
constexpr int16_t kExchangeRifleDurability = 150;
constexpr int64_t kExchangeFirstRifle = 9101;

}  // namespace

Bytes ExchangeOpenBody(int64_t unitId) {
  GameContainer chest(kExchangeChestId, kExchangeChestCapacity);
  // Gives the rifles the ids 9101, 9102 and 9103; with a capacity of 5, two places stay free.
  for (int64_t id = kExchangeFirstRifle; id < kExchangeFirstRifle + 3; ++id) {
    auto rifle = MakeIntrusive<Stuff>();
    rifle->SetPrototype(kExchangeRifleProto);
    rifle->id = id;
    rifle->count = 1;
    rifle->durability = kExchangeRifleDurability;
    chest.Add(rifle);
  }
  WireWriter writer;
  writer.I64(unitId).I64(kExchangeChestId);
  WriteGameContainer(writer, chest);
  return writer.Get();
}

Bytes ExchangeChestBody() {
  WireWriter writer;
  writer.I16(1).U8(kExchangeContainerKind).U8(static_cast<uint8_t>(kExchangeChestOpen));
  writer.I16(kExchangeChestCell.x).I16(kExchangeChestCell.y).I64(kExchangeChestId);
  return writer.Get();
}

BattleScenario::Setup ExchangeVariant() {
  return [](BattleScenario& scenario) {
    Roster roster = Roster::Default();
    roster.settingId = kExchangeSettingId;
    scenario.SetRoster(roster);
    const Bytes places = UnitPlacesBody(roster);
    const Bytes chest = ExchangeChestBody();
    // A roster without units yields an empty body, which the handler below takes as the sign to
    // push no 517.
    const Bytes open = roster.units.empty() ? Bytes() : ExchangeOpenBody(roster.units.front().id);
    // The chest's state goes out before the 517 that refers to the same chest id.
    scenario.AddAfterFirstTurn([places, chest, open](PeerExchange& exchange) {
      exchange.Push(kExchangeMapObjectsId, places);
      exchange.Push(kExchangeMapObjectsId, chest);
      if (!open.empty()) exchange.Push(kExchangeOpenId, open);
    });
  };
}

}  // namespace qlx::testpeer
