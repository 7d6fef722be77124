/*
 * Plays the partner's side of a trade on top of the lobby. Handlers registered in the constructor
 * answer the client's requests, and cues push proposals the client did not ask for. Two lists
 * carry the state: storage_ holds the item ids the own player has, and offer_ the ids last put up.
 * An offer only replaces offer_; a deal then takes those ids out of storage_ and sends the new
 * storage, so the offer must come before the deal.
 */
#include "tools/testpeer/TradeScenario.h"

#include <algorithm>

#include "game/model/GameContainer.h"
#include "game/model/PlayerTag.h"
#include "game/model/Stuff.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kTradeInviteId = 301;
constexpr uint16_t kTradeStartId = 302;
constexpr uint16_t kTradeContainerId = 303;
constexpr uint16_t kTradeCancelId = 305;
constexpr uint16_t kTradeDropId = 306;
constexpr uint16_t kTradeDealId = 307;
constexpr uint16_t kTradeDoneId = 308;
constexpr uint16_t kTradeRefusedId = 309;
constexpr uint16_t kTradeOfferId = 310;
constexpr uint16_t kTradeLocationId = 201;
constexpr uint16_t kTradeMedkit = 20001;

// Gives each id its own stack of one item, so a body lists as many stacks as there are ids.
IntrusivePtr<GameContainer> TradePeerContainer(int64_t owner, const std::vector<int64_t>& ids) {
  auto container = MakeIntrusive<GameContainer>(owner, TradeScenario::kCapacity);
  for (int64_t id : ids) {
    auto stuff = MakeIntrusive<Stuff>();
    stuff->SetPrototype(kTradeMedkit);
    stuff->id = id;
    stuff->count = 1;
    container->Add(stuff);
  }
  return container;
}

}  // namespace

TradeScenario::TradeScenario(uint16_t authPort, uint16_t gamePort)
    : LobbyScenario(authPort, gamePort), storage_{70001, 70002, 70003, 70004, 70005, 70006} {
  OnRequest(kTradeInviteId, [this](PeerExchange& exchange) { OnInvite(exchange); });
  OnRequest(kTradeOfferId, [this](PeerExchange& exchange) { OnOffer(exchange); });
  OnRequest(kTradeDealId, [this](PeerExchange& exchange) { OnDeal(exchange); });
  OnRequest(kTradeDropId, [this](PeerExchange& exchange) { OnPut(exchange); });
  // A refusal leaves storage_ and offer_ as they were; the last offer stays until another offer or
  // a deal replaces it.
  OnRequest(kTradeRefusedId, [](PeerExchange& exchange) { exchange.Reply(kTradeRefusedId, Bytes()); });
  OnRequest(kTradeCancelId, [this](PeerExchange& exchange) {
    exchange.Reply(kTradeLocationId, AreaEntryBody(GetLobbyKnobs().area));
  });
  AddCue("trade-ask", [](PeerExchange& exchange) {
    exchange.Push(kTradeOfferId, ProposalBody(kPartnerNick, {90003}));
    exchange.Push(kTradeDealId, Bytes());
  });
  AddCue("trade-again", [](PeerExchange& exchange) {
    exchange.Push(kTradeOfferId, ProposalBody(kPartnerNick, {90001, 90002}));
  });
  AddCue("trade-forged", [](PeerExchange& exchange) {
    // Neither push touches storage_. The first differs by the nick alone, since ProposalBody still
    // writes kPartnerId as the container's owner.
    exchange.Push(kTradeOfferId, ProposalBody("Mallory9", {90004}));
    exchange.Push(kTradeOfferId, ProposalBody(kPartnerNick, {70002}));
  });
}

// Stops the peer while storage_ and offer_ still exist: the handlers capture this, and the base
// destructor runs only after these members are gone.
TradeScenario::~TradeScenario() { StopPeer(); }

Bytes TradeScenario::StorageBody(const std::vector<int64_t>& ids) {
  WireWriter out;
  WriteGameContainer(out, *TradePeerContainer(kPlayerId, ids));
  return out.Get();
}

Bytes TradeScenario::ProposalBody(const std::string& nick, const std::vector<int64_t>& ids) {
  WireWriter out;
  PlayerTag tag;
  tag.nick = nick;
  tag.level = 5;
  WritePlayerTag(out, tag);
  out.I16(kPartnerFree);
  WriteGameContainer(out, *TradePeerContainer(kPartnerId, ids));
  return out.Get();
}

void TradeScenario::OnInvite(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  const std::string nick = in.Str();
  // A cut body or another nick is reported and gets no reply, so the trade does not start.
  if (in.Failed() || nick != kPartnerNick) {
    Fail("301: an invitation of another nick");
    return;
  }
  exchange.Reply(kTradeStartId, WireWriter().Str(kPartnerNick).Get());
  // Sends the current storage, so an invitation after a deal or a put shows what those left.
  exchange.Push(kTradeContainerId, StorageBody(storage_));
  exchange.Push(kTradeOfferId, ProposalBody(kPartnerNick, {90001, 90002}));
}

void TradeScenario::OnOffer(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  const uint16_t count = in.U16();
  std::vector<int64_t> offer;
  // Stops at the first failed read, so a count larger than the body holds does not run on.
  for (uint16_t i = 0; i < count && !in.Failed(); ++i) offer.push_back(in.I64());
  if (in.Failed()) {
    Fail("310: a cut offer");
    return;
  }
  // Assigned only after a complete read; a cut offer keeps the previous one, and a count of 0
  // empties it.
  offer_ = offer;
}

void TradeScenario::OnDeal(PeerExchange& exchange) {
  // Ids that are not in storage_ have no effect. Offering 70001 and 70004 leaves 70002, 70003,
  // 70005 and 70006, then 90001 and 90002 follow.
  for (int64_t id : offer_) storage_.erase(std::remove(storage_.begin(), storage_.end(), id), storage_.end());
  offer_.clear();
  storage_.push_back(90001);
  storage_.push_back(90002);
  exchange.Reply(kTradeDoneId, Bytes());
  exchange.Push(kTradeContainerId, StorageBody(storage_));
}

void TradeScenario::OnPut(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  const int64_t id = in.I64();
  if (in.Failed()) {
    Fail("306: a cut item id");
    return;
  }
  // Takes the item out without a reply; offer_ is not changed.
  storage_.erase(std::remove(storage_.begin(), storage_.end(), id), storage_.end());
}

}  // namespace qlx::testpeer
