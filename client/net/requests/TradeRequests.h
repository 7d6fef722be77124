#pragma once

#include <cstdint>
#include <string>

namespace qlx {

class GameContainer;

// Requests of a direct trade. Each answers whether the game client sent it.

// 301: invites the player; refused for the own nick (exact bytes) and while the client is busy.
bool SendTradeInvite(const std::string& nick);
// 305: ends the trade.
bool SendTradeCancel();
// 306: puts the item into the offer.
bool SendTradePut(int64_t itemId);
// 307: the money offered.
bool SendTradeMoney(int64_t sum);
// 308 to agree, 309 to disagree; check: the sum of the item ids of both sides.
bool SendTradeAgree(bool agree, int64_t check);
// 310: the item count and the ids of the offer, in list order.
bool SendTradeOffer(const GameContainer& offer);

}  // namespace qlx
