#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class CommandHandlers;
class DataGram;
class GUIScreen;

// Adds the handlers of the shop and market commands to the table.
void RegisterShopCommands(CommandHandlers& table);

// 111: the shop's assortment.
bool HandleShopAssortment(const IntrusivePtr<DataGram>& message);
// 112: the own money as the shop opens; refreshes an open shop or switches to it.
bool HandleShopOpened(const IntrusivePtr<DataGram>& message);
// 114: a prize for the reward popup, queued unless its source is -1.
bool HandlePrizeNotify(const IntrusivePtr<DataGram>& message);
// 115: the page for giving money to a player: asked about first when it names the player, else opened.
bool HandleGiveMoneyRequest(const IntrusivePtr<DataGram>& message);
// 125: the shop bonuses, their end times on the local clock.
bool HandleShopBonuses(const IntrusivePtr<DataGram>& message);
// 126: the own lots on the market, of the items the storage holds.
bool HandleMarketOwnItems(const IntrusivePtr<DataGram>& message);
// 127: news about the own lots: bids and sales are posted in the chat.
bool HandleMarketInfo(const IntrusivePtr<DataGram>& message);
// 128: a market page (kind 0), one lot replaced (1) or removed (-1).
bool HandleMarketPage(const IntrusivePtr<DataGram>& message);

// The close callback of the give-money popup: opens the page once and wipes it.
void OpenGiveMoneyPage(const IntrusivePtr<GUIScreen>& popup);

}  // namespace qlx
