/*
 * Sets up a battle for testing the unit panels and serves its clan bonus exchange.
 * ApplyPanelsRoster and ApplyPanelsLobby prepare two own units and their backpacks, and they share
 * item ids, so both are needed for the first unit's second weapon to be found among its items.
 * Start then pushes the unit's points and the clan bonuses, and the client's first bonus request
 * is answered with flags and a status for the second player. That answer is given once per Start,
 * and an optional callback can add further pushes to it.
 */
#include "tools/testpeer/PanelsKnob.h"

#include <algorithm>

#include "game/model/ClanFeatures.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/Roster.h"
#include "tools/testpeer/UnitsKnob.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kPanelsPointsId = 507;
constexpr int8_t kPanelsNoHint = -1;
constexpr uint16_t kPanelsClanBonusId = 527;
constexpr uint16_t kPanelsPlayerFlagsId = 503;
constexpr uint16_t kPanelsPlayerStatusId = 504;
constexpr uint8_t kPanelsNoBonusUsed = 0xFF;
constexpr uint16_t kPanelsPistolProto = 58001;
constexpr uint16_t kPanelsAmmoProto = 49000;
constexpr uint16_t kPanelsMedikitProto = 20001;
constexpr uint16_t kPanelsTrapProto = 60201;
constexpr uint16_t kPanelsBinocularProto = 30001;
constexpr int16_t kPanelsRounds = 12;
constexpr int64_t kPanelsFirstAmmoId = 9011;
constexpr int16_t kPanelsPistolDurability = 150;

IntrusivePtr<Stuff> PanelsItem(int64_t id, uint16_t protoId, int16_t count, int16_t durability = 0) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(protoId);
  stuff->id = id;
  stuff->count = count;
  stuff->durability = durability;
  return stuff;
}

}  // namespace

void ApplyPanelsRoster(Roster& roster) {
  if (roster.players.empty()) return;
  Roster::Player& own = roster.players.front();
  own.clanId = kPanelsClanId;
  bool first = true;
  for (Roster::Unit& unit : roster.units) {
    // Only the first own unit gets the cell, points and pistol; every other unit stays as the
    // roster has it.
    if (unit.owner != own.id || !first) continue;
    unit.x = kPanelsFirstCell.x;
    unit.y = kPanelsFirstCell.y;
    unit.hitPoints = kPanelsHitPoints;
    unit.commonPoints = kPanelsCommonPoints;
    unit.movePoints = kPanelsMovePoints;
    unit.weapon2 = kPanelsPistolId;
    first = false;
  }
  // Keeps the second unit from being added twice when the roster already holds its id, for
  // instance after an earlier call.
  const bool known = std::any_of(roster.units.begin(), roster.units.end(),
                                 [](const Roster::Unit& unit) { return unit.id == kPanelsSecondUnitId; });
  if (known) return;
  // Fields not set here keep the defaults of Roster::Unit.
  Roster::Unit second{kPanelsSecondUnitId, own.id, "Birch", 0};
  second.x = kPanelsSecondCell.x;
  second.y = kPanelsSecondCell.y;
  roster.units.push_back(second);
}

void ApplyPanelsLobby(LobbyScenario::LobbyKnobs& knobs) {
  knobs.clanId = kPanelsClanId;
  // The slot is the unit's position, 0 for the first and 1 for the second; further slots get
  // nothing from this knob.
  knobs.unitItems = [](size_t slot, GameContainer& backpack) {
    if (slot == 0) {
      backpack.Add(PanelsItem(kPanelsPistolId, kPanelsPistolProto, 1, kPanelsPistolDurability));
      // Three separate stacks with ids 9011, 9012 and 9013 of 12 rounds each, 36 in all.
      for (int64_t stack = 0; stack < 3; ++stack)
        backpack.Add(PanelsItem(kPanelsFirstAmmoId + stack, kPanelsAmmoProto, kPanelsRounds));
      backpack.Add(PanelsItem(kPanelsMedikitId, kPanelsMedikitProto, 2));
      backpack.Add(PanelsItem(kPanelsTrapId, kPanelsTrapProto, 1));
      backpack.Add(PanelsItem(kPanelsBinocularId, kPanelsBinocularProto, 1));
    } else if (slot == 1) {
      backpack.Add(PanelsItem(kPanelsSecondItemId, kPanelsAmmoProto, kPanelsRounds));
    }
  };
}

Bytes PanelsClanBonusBody(int64_t playerId) {
  ClanFeatures features;
  features.pairs[kPanelsSatellite] = {2, 2};
  features.pairs[kPanelsGainAction] = {1, 1};
  WireWriter body;
  body.I64(playerId).U8(kPanelsNoBonusUsed);
  // Every pair is written in index order, the unset ones too, because no index is sent and the
  // position alone tells which bonus a pair belongs to. The maximum goes before the level.
  for (const ClanFeatures::Pair& pair : features.pairs)
    body.U8(static_cast<uint8_t>(pair.max)).U8(static_cast<uint8_t>(pair.level));
  return body.Get();
}

Bytes PanelsPlayerFlagsBody(int64_t playerId, uint8_t flags) {
  WireWriter body;
  body.I64(playerId).U8(flags);
  return body.Get();
}

Bytes PanelsPlayerStatusBody(int64_t playerId, int32_t status) {
  WireWriter body;
  body.I64(playerId).I32(status);
  return body.Get();
}

// The handler's copy of the pointer keeps the knob alive for as long as the scenario keeps the
// handler.
std::shared_ptr<PanelsKnob> PanelsKnob::Install(BattleScenario& scenario) {
  std::shared_ptr<PanelsKnob> knob(new PanelsKnob());
  scenario.OnRequest(kPanelsClanBonusId, [knob](PeerExchange& exchange) { knob->OnClanBonus(exchange); });
  return knob;
}

void PanelsKnob::Start(const Roster& roster, PeerExchange& exchange) {
  answered_ = false;
  // With fewer than two players this is 0, which makes OnClanBonus ignore requests. It is set
  // before the early return so that no id from an earlier battle remains.
  otherPlayerId_ = roster.players.size() > 1 ? roster.players[1].id : 0;
  if (roster.players.empty()) return;
  const int64_t own = roster.players.front().id;
  // The places moved the first unit from where the start put it, which costs it a move point: its points
  // again, as the knob gives them.
  for (const Roster::Unit& unit : roster.units) {
    if (unit.owner != own) continue;
    exchange.Push(kPanelsPointsId,
                  UnitsPointsBody(unit.id, unit.movePoints, unit.commonPoints, kPanelsNoHint));
    break;
  }
  exchange.Push(kPanelsClanBonusId, PanelsClanBonusBody(own));
}

// Replaces any earlier step, and an empty function turns it off. Start does not clear it, so it
// carries over to the next battle.
void PanelsKnob::SetAfterAnswer(std::function<void(PeerExchange& exchange, int64_t delayMs)> step) {
  afterAnswer_ = std::move(step);
}

void PanelsKnob::OnClanBonus(PeerExchange& exchange) {
  // The request's body is not read: its arrival alone triggers the answer, and repeats are dropped
  // until the next Start.
  if (answered_ || otherPlayerId_ == 0) return;
  answered_ = true;
  exchange.PushAfter(kPanelsAnswerDelayMs, kPanelsPlayerFlagsId,
                     PanelsPlayerFlagsBody(otherPlayerId_, kPanelsOtherFlags));
  exchange.PushAfter(kPanelsAnswerDelayMs, kPanelsPlayerStatusId,
                     PanelsPlayerStatusBody(otherPlayerId_, kPanelsOtherStatus));
  // The step runs right now, not after the delay. It is handed the delay so that it can time its
  // own pushes to go with or after the two above.
  if (afterAnswer_) afterAnswer_(exchange, kPanelsAnswerDelayMs);
}

}  // namespace qlx::testpeer
