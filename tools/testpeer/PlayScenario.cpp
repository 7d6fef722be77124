#include "tools/testpeer/PlayScenario.h"

#include "game/model/Experience.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/UnitOutfit.h"
#include "tools/testpeer/BattleStartBody.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/Roster.h"
#include "tools/testpeer/ShopScenario.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kPlayShopOpenId = 112;
constexpr uint16_t kPlayPurchaseId = 113;
constexpr uint16_t kPlayAreaId = 201;
constexpr uint16_t kPlayPlayerDataId = 105;
constexpr uint8_t kPlayActivatedAccount = 3;  // bit 1: the shop opens
// Strong enough for the rifle and a new armour on one unit (two weight points a level from level 2).
constexpr int16_t kPlayPlayerLevel = 8;
constexpr int16_t kPlayOpponentLevel = 5;  // as the location's player list shows "Bravo2"
// Every skill of the first unit, in the lobby's record and the battle's alike: its rifle (50001, in weapon
// slot 1) asks for 20, and a unit short of it would see the rifle leave its slot.
constexpr int16_t kPlayUnitSkill = 20;

}  // namespace

PlayScenario::PlayScenario(uint16_t authPort, uint16_t gamePort) : BattleScenario(authPort, gamePort) {
  Roster roster = Roster::Default();
  roster.players.at(0).level = kPlayPlayerLevel;
  roster.players.at(1).nick = kOpponentNick;
  roster.players.at(1).level = kPlayOpponentLevel;
  roster.units.at(0).skill = kPlayUnitSkill;
  SetRoster(roster);
  LobbyKnobs lobby;
  lobby.playerLevel = kPlayPlayerLevel;
  // The experience the level starts at, so that the battle's result raises no level.
  const GameSettings& settings = GameSettings::Instance();
  lobby.experience = ExperienceForLevel(kPlayPlayerLevel, settings.e_base, settings.e_factor);
  lobby.accountFlags = kPlayActivatedAccount;
  lobby.unitRounds = true;
  lobby.unitStats = [](size_t slot, StatManager& stats) {
    if (slot == 0) stats.skills.fill(kPlayUnitSkill);
  };
  // The squad wears its battle team's hair in the lobby too: the same figure in both.
  lobby.unitOutfit = [](size_t, UnitOutfit& outfit) { DressFirstTeamHair(outfit); };
  SetKnobs(lobby);
  BattleKnobs battle;
  battle.room = true;
  battle.moves = true;
  battle.routes = true;
  battle.shots = true;
  battle.lastTurn = true;
  battle.turnGapMs = kTurnGapMs;
  battle.turnTimeMs = kLongTurnMs;
  SetKnobs(battle);
  OnRequest(kPlayShopOpenId, [](PeerExchange& exchange) {
    ShopScenario::AnswerOpenShop(exchange, false, SignInScenario::kServerTime);
  });
  OnRequest(kPlayAreaId, [this](PeerExchange& exchange) {
    exchange.Reply(kPlayAreaId, AreaEntryBody(GetLobbyKnobs().area));
  });
  OnRequest(kPlayPurchaseId, [this](PeerExchange& exchange) { OnPurchase(exchange); });
}

PlayScenario::~PlayScenario() { StopPeer(); }

void PlayScenario::OnPurchase(PeerExchange& exchange) {
  const Bytes body = exchange.BodyBytes();
  // Leaving the shop without buying sends an empty request.
  if (body.empty()) return;
  WireReader in(body);
  const uint16_t kinds = in.U16();
  std::vector<std::pair<uint16_t, uint16_t>> items;
  for (uint16_t i = 0; i < kinds && !in.Failed(); ++i) {
    const uint16_t proto = in.U16();
    const uint16_t pieces = in.U16();
    items.emplace_back(proto, pieces);
  }
  if (in.Failed()) {
    Fail("113: the cart's items are cut short");
    return;
  }
  bought_.insert(bought_.end(), items.begin(), items.end());
  LobbyKnobs knobs = GetLobbyKnobs();
  knobs.storageItems = [bought = bought_](GameContainer& storage) {
    int64_t id = kFirstBoughtId;
    for (const auto& [proto, pieces] : bought) {
      for (uint16_t piece = 0; piece < pieces && storage.HasRoomFor(1); ++piece) {
        auto stuff = MakeIntrusive<Stuff>();
        stuff->SetPrototype(proto);
        stuff->id = id++;
        storage.Add(stuff);
      }
    }
  };
  SetKnobs(knobs);
  exchange.Push(kPlayPlayerDataId, PlayerDataBody(knobs));
}

}  // namespace qlx::testpeer
