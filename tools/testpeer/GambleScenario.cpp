/*
 * Plays the server side of improving a rifle by money or by coin. The constructor hooks chat and
 * purchase requests, and three counters (raises, coins left, money) carry the state from one
 * request to the next. Each accepted gamble changes the counters and pushes records built from
 * them, while a purchase resends the whole player data from the same counters. The body builders
 * are static and take that state as arguments, so they can also be called without a running
 * scenario.
 */
#include "tools/testpeer/GambleScenario.h"

#include <string>

#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/ShopScenario.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kGambleChatId = 204;
constexpr uint16_t kGamblePurchaseId = 113;
constexpr uint16_t kGamblePlayerDataId = 105;
constexpr uint16_t kGambleAssortmentId = 111;
constexpr uint16_t kGambleStuffId = 212;
constexpr uint16_t kGambleMoneyId = 108;
constexpr int8_t kGambleReread = 0;
constexpr int8_t kGambleRemove = -1;
constexpr char kGambleCommand[] = "/gambleart ";
constexpr int16_t kGambleSkill = 50;
constexpr int16_t kGambleBackpack = 12;
constexpr int16_t kGambleStorage = 20;

struct GambleUnitFixture {
  int64_t id;
  const char* name;
};

// The array order is the unit slot order: the player data takes ids, units and backpacks by this
// index.
constexpr GambleUnitFixture kGambleUnits[] = {{7701, "Ash"}, {7702, "Birch"}, {7703, "Cedar"}};

IntrusivePtr<Stuff> GambleItem(int64_t id, uint16_t protoId, int16_t count, int16_t durability) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(protoId);
  stuff->id = id;
  stuff->count = count;
  stuff->durability = durability;
  return stuff;
}

// The rifle of rank 3 (modification 13 in slot 0) and one more rank per raise (modification 1 in the
// slots after it).
IntrusivePtr<Stuff> GambleRifle(int32_t raised) {
  IntrusivePtr<Stuff> rifle = GambleItem(GambleScenario::kArtRifle, 50001, 1, 150);
  // Each raise adds a modification of rank 1 of its own: "durable" (1), then "accurate" (3).
  constexpr int8_t kRaisedModifications[3] = {13, 1, 3};
  rifle->modifications.SetSlot(0, kRaisedModifications[0]);
  // Slot 0 keeps 13. With raised 1 the slots hold 13, 1; with 2 they hold 13, 1, 3; higher values
  // change nothing more, as there are only three slots here.
  for (int32_t slot = 1; slot <= raised && slot < 3; ++slot)
    rifle->modifications.SetSlot(slot, kRaisedModifications[slot]);
  return rifle;
}

// Shared by the constructor and the body builders, so that the lobby's knobs and the later 105 and
// 108 agree on level, flags and abilities.
LobbyScenario::LobbyKnobs GambleKnobs() {
  LobbyScenario::LobbyKnobs knobs;
  knobs.playerLevel = 12;  // as the storage lobby's player data, so no level-up shows
  knobs.accountFlags = 3;
  knobs.unarmedUnits = true;
  knobs.money = GambleScenario::kGambleMoney;
  knobs.abilities = {{0, 2}};
  return knobs;
}

}  // namespace

GambleScenario::GambleScenario(uint16_t authPort, uint16_t gamePort) : StorageScenario(authPort, gamePort) {
  SetKnobs(GambleKnobs());
  // Uses the starting values, not the counters: no raise, two coins, the full money and nothing
  // bought.
  AddAfterLobby([](PeerExchange& exchange) {
    exchange.Push(kGamblePlayerDataId, GamblePlayerDataBody(0, 2, kGambleMoney, false));
    exchange.Push(kGambleAssortmentId, ShopScenario::AssortmentBody());
  });
  OnRequest(kGambleChatId, [this](PeerExchange& exchange) { OnGambleChat(exchange); });
  OnRequest(kGamblePurchaseId, [this](PeerExchange& exchange) { OnPurchase(exchange); });
}

// The request handlers capture this, so the peer is stopped here, before the counters and the base
// class are destroyed.
GambleScenario::~GambleScenario() { StopPeer(); }

Bytes GambleScenario::GamblePlayerDataBody(int32_t raised, int32_t coins, int32_t money, bool bought) {
  LobbyKnobs knobs = GambleKnobs();
  // The money passed in replaces the starting amount before the knobs are copied to the player, so
  // a resend after a gamble shows what is left.
  knobs.money = money;
  Player player;
  player.id = kPlayerId;
  player.nick = kPlayerNick;
  player.level = knobs.playerLevel;
  player.area = knobs.area;
  player.statistics[9] = knobs.money;
  player.times = {};
  for (size_t slot = 0; slot < 3; ++slot) player.unitIds[slot] = kGambleUnits[slot].id;
  ApplyPlayerKnobs(player, knobs);
  for (const auto& [kind, value] : knobs.abilities) player.abilities.Add(kind, value);

  GameContainer storage(kPlayerId, kGambleStorage);
  storage.Add(GambleRifle(raised));
  // The first coin is the last to go: with one coin left the storage holds 9401 only, which
  // matches the order in which OnGambleChat removes them.
  if (coins > 0) storage.Add(GambleItem(kFirstCoin, 202, 1, 0));
  if (coins > 1) storage.Add(GambleItem(kSecondCoin, 202, 1, 0));
  storage.Add(GambleItem(9206, 20001, 1, 0));
  if (bought) storage.Add(GambleItem(kBoughtSniper, 52001, 1, 100));

  WireWriter writer;
  writer.U8(0xFF);
  WritePlayer(writer, player);
  WriteGameContainer(writer, storage);
  // All three units are written before the first backpack; the backpacks follow in a loop of their
  // own, in the same slot order.
  for (const GambleUnitFixture& fixture : kGambleUnits) {
    Unit unit(fixture.id, kPlayerId);
    unit.name = fixture.name;
    unit.stats->skills.fill(kGambleSkill);
    if (fixture.id == kGambleUnits[0].id) DressSampleUnit(unit.outfit);
    WriteUnit(writer, unit);
  }
  for (size_t slot = 0; slot < 3; ++slot) {
    GameContainer backpack(kGambleUnits[slot].id, kGambleBackpack);
    // Only slot 0 has an item, yet an empty container is still written for each of the other
    // slots, keeping one backpack per unit.
    if (slot == 0) backpack.Add(GambleItem(kPistol, 58001, 1, 100));
    WriteGameContainer(writer, backpack);
  }
  return writer.Get();
}

Bytes GambleScenario::RaisedRifleBody(int32_t raised) {
  WireWriter out;
  out.I64(kArtRifle).U8(static_cast<uint8_t>(kGambleReread));
  WriteStuff(out, *GambleRifle(raised));
  return out.Get();
}

Bytes GambleScenario::RemovedItemBody(int64_t id) {
  WireWriter out;
  // The cast puts -1 on the wire as the byte 0xFF. No item record follows, unlike in
  // RaisedRifleBody.
  out.I64(id).U8(static_cast<uint8_t>(kGambleRemove));
  return out.Get();
}

Bytes GambleScenario::GambleMoneyBody(int32_t money) {
  WireWriter out;
  out.U8(GambleKnobs().accountFlags).I32(money).I32(0).I32(0).I32(0).I16(0).U8(0).U8(0).I64(0);
  return out.Get();
}

int32_t GambleScenario::GamblePrice(int32_t raised) {
  int32_t cost = 0;
  float improve = 0.0f;
  float keep = 0.0f;
  float worsen = 0.0f;
  // The odds come back through the reference arguments along with the cost; only the cost is used.
  // Asking the item itself keeps the price equal to what the game model computes for the same
  // rifle.
  GambleRifle(raised)->GetGambleOdds(cost, improve, keep, worsen);
  return cost;
}

void GambleScenario::OnGambleChat(PeerExchange& exchange) {
  // The inherited chat handling runs first for every line; what follows only adds the gamble
  // command.
  OnChat(exchange);
  const std::optional<std::string> chat = ChatLine(exchange);
  if (!chat) return;
  const std::string& line = *chat;
  const std::string prefix = kGambleCommand;
  // Other chat lines are no failure and simply end here.
  if (line.rfind(prefix, 0) != 0) return;
  // The whole line must match, so only "/gambleart 9207 0" and "/gambleart 9207 1" pass; another
  // item, another mode or trailing text is a failure and leaves the counters alone.
  const std::string expected = prefix + std::to_string(kArtRifle) + " ";
  if (line != expected + "0" && line != expected + "1") {
    Fail("204.gambleart: unexpected \"" + line + "\"");
    return;
  }
  const bool byCoin = line.back() == '1';
  // The price is taken before raised_ goes up, because the player pays for the rifle as it was
  // when gambling. Swapping the two lines would charge the price of the next rank.
  if (!byCoin) money_ -= GamblePrice(raised_);
  ++raised_;
  exchange.Push(kGambleStuffId, RaisedRifleBody(raised_));
  // Sent in both modes; after a gamble by coin it repeats the unchanged amount.
  exchange.Push(kGambleMoneyId, GambleMoneyBody(money_));
  if (byCoin && coins_ > 0) {
    // The first coin gamble removes 9402 and the second 9401. The id has to be chosen before
    // coins_ is lowered.
    exchange.Push(kGambleStuffId, RemovedItemBody(coins_ == 2 ? kSecondCoin : kFirstCoin));
    --coins_;
  }
}

void GambleScenario::OnPurchase(PeerExchange& exchange) {
  // Built from the current counters, so earlier raises and spent coins survive this full resend of
  // the storage.
  exchange.Push(kGamblePlayerDataId, GamblePlayerDataBody(raised_, coins_, money_, true));
}

}  // namespace qlx::testpeer
