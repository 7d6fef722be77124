/*
 * Builds and sends the requests of a trade between players, from the invitation through items,
 * money and consent to cancelling. The functions keep no trade state: each call makes one message
 * and returns the client's answer. Only the invitation can be refused before a message is built.
 */
#include "client/net/requests/TradeRequests.h"

#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "engine/core/files/ByteStream.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/Stuff.h"

namespace qlx {

namespace {

constexpr int16_t kTradeInvite = 301;
constexpr int16_t kTradeCancel = 305;
constexpr int16_t kTradePut = 306;
constexpr int16_t kTradeMoney = 307;
constexpr int16_t kTradeAgree = 308;
constexpr int16_t kTradeDisagree = 309;
constexpr int16_t kTradeOffer = 310;

IntrusivePtr<DataGram> NewTradeRequest(int16_t id) {
  auto message = MakeIntrusive<DataGram>(id);
  message->Body();
  return message;
}

bool SendTradeRequest(const IntrusivePtr<DataGram>& message) { return GameClient::Instance().Send(message); }

}  // namespace

bool SendTradeInvite(const std::string& nick) {
  GameClient& client = GameClient::Instance();
  // Refuses an invitation to the player's own nick. The null test comes first, so without a player
  // record this comparison is skipped and the busy test decides.
  if (client.GetPlayer() && client.GetPlayer()->nick == nick) return false;
  if (client.IsBusy()) return false;
  IntrusivePtr<DataGram> message = NewTradeRequest(kTradeInvite);
  message->Body() << nick;
  return SendTradeRequest(message);
}

bool SendTradeCancel() { return SendTradeRequest(NewTradeRequest(kTradeCancel)); }

bool SendTradePut(int64_t itemId) {
  IntrusivePtr<DataGram> message = NewTradeRequest(kTradePut);
  message->Body() << itemId;
  return SendTradeRequest(message);
}

bool SendTradeMoney(int64_t sum) {
  IntrusivePtr<DataGram> message = NewTradeRequest(kTradeMoney);
  message->Body() << sum;
  return SendTradeRequest(message);
}

bool SendTradeAgree(bool agree, int64_t check) {
  // Agreeing and disagreeing differ in the message id alone, 308 or 309; the body holds the same
  // check value.
  IntrusivePtr<DataGram> message = NewTradeRequest(agree ? kTradeAgree : kTradeDisagree);
  message->Body() << check;
  return SendTradeRequest(message);
}

bool SendTradeOffer(const GameContainer& offer) {
  IntrusivePtr<DataGram> message = NewTradeRequest(kTradeOffer);
  MemoryFile& body = message->Body();
  // The count is written ahead of the ids as 16 bits: three items give a 3 followed by their three
  // ids, in the container's order.
  body << static_cast<uint16_t>(offer.GetCount());
  for (const IntrusivePtr<Stuff>& stuff : offer.GetItems()) body << stuff->id;
  return SendTradeRequest(message);
}

}  // namespace qlx
