/*
 * Sets up a battle around one unit's weapon slots and backpack. The constructor encodes every body
 * once from a fixed roster; one handler after the first turn pushes the starting state, and two
 * cues push the later changes when they are triggered. The handlers own copies of their bytes and
 * keep no state, so firing a cue again sends the same body again.
 */
#include "tools/testpeer/InventoryScenario.h"

#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/RoundTripVariant.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kInventoryPlacesId = 511;
constexpr uint16_t kInventoryUpdateId = 518;
constexpr uint16_t kInventoryTurnId = 512;
constexpr uint16_t kInventoryRifleProto = 50001;
constexpr uint16_t kInventoryPistolProto = 58001;
constexpr uint16_t kInventorySilencerProto = 50030;
constexpr uint16_t kInventoryAmmoProto = 49000;
constexpr int16_t kInventorySkill = 50;

IntrusivePtr<Stuff> InventoryPeerItem(int64_t id, uint16_t proto, int16_t count, int16_t durability) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(proto);
  stuff->id = id;
  stuff->count = count;
  stuff->durability = durability;
  return stuff;
}

}  // namespace

Roster InventoryScenario::InventoryRoster() {
  Roster roster = Roster::Default();
  const int64_t owner = roster.players.front().id;
  // This unit is alive but has no move points and a single common point, unlike the dead one
  // below, which has no hit points.
  Roster::Unit weak{7702, owner, "Birch", 0};
  weak.movePoints = 0;
  weak.commonPoints = 1;
  Roster::Unit dead{7703, owner, "Cedar", 0};
  dead.hitPoints = 0;
  // Inserting behind the first unit keeps that unit at the front, where the constructor looks for
  // the one whose inventory it sends. The default roster must therefore hold at least one unit and
  // one player.
  roster.units.insert(roster.units.begin() + 1, {weak, dead});
  // Skilled enough for every item of the backpack.
  for (Roster::Unit& unit : roster.units) {
    // Units of the other player keep their default skill.
    if (unit.owner == owner) unit.skill = kInventorySkill;
  }
  return roster;
}

Bytes InventoryScenario::InventoryBody(int64_t unitId, int64_t slot2Id, bool withSilencer) {
  GameContainer backpack(unitId, kBackpackCapacity);
  // The rifle is an item of the container as well as a slot entry: the slots written below carry
  // only ids, and the item records come from the backpack.
  backpack.Add(InventoryPeerItem(kRifleId, kInventoryRifleProto, 1, 150));
  backpack.Add(InventoryPeerItem(kPistolId, kInventoryPistolProto, 1, 120));
  // Leaving the silencer out does not renumber the rest, since each item has a fixed id. The
  // backpack holds five items with it and four without, out of 12 places.
  if (withSilencer) backpack.Add(InventoryPeerItem(kSilencerId, kInventorySilencerProto, 1, 0));
  backpack.Add(InventoryPeerItem(kAmmoAId, kInventoryAmmoProto, 30, 0));
  backpack.Add(InventoryPeerItem(kAmmoBId, kInventoryAmmoProto, 40, 0));
  WireWriter writer;
  // After the unit come three ids: a zero, the rifle for slot 1, then the caller's id for slot 2,
  // where the first body passes 0 and the update passes the pistol.
  writer.I64(unitId).I64(0).I64(kRifleId).I64(slot2Id);
  WriteGameContainer(writer, backpack);
  return writer.Get();
}

InventoryScenario::InventoryScenario(uint16_t authPort, uint16_t gamePort)
    : BattleScenario(authPort, gamePort) {
  const Roster roster = InventoryRoster();
  SetRoster(roster);
  const int64_t unitId = roster.units.front().id;
  // The second player receives the turn on the cue; at() throws if the roster has fewer than two
  // players.
  const int64_t otherPlayer = roster.players.at(1).id;
  const Bytes places = UnitPlacesBody(roster);
  const Bytes first = InventoryBody(unitId, 0, true);
  // Differs from the first body in two ways: the pistol's id stands in slot 2 and the silencer is
  // missing.
  const Bytes update = InventoryBody(unitId, kPistolId, false);
  AddAfterFirstTurn([places, first](PeerExchange& exchange) {
    // The places go first, so the units are positioned before the inventory of one of them
    // arrives.
    exchange.Push(kInventoryPlacesId, places);
    exchange.Push(kInventoryUpdateId, first);
  });
  AddCue(kUpdateCue, [update](PeerExchange& exchange) { exchange.Push(kInventoryUpdateId, update); });
  const Bytes turn = TurnBody(otherPlayer);
  AddCue(kTurnChangeCue, [turn](PeerExchange& exchange) { exchange.Push(kInventoryTurnId, turn); });
}

}  // namespace qlx::testpeer
