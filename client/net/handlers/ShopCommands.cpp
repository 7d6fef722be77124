/*
 * Takes in the shop, market, prize and give-money commands and passes their content on to the
 * client state, the screens and the chat. RegisterShopCommands binds the numbers to handlers,
 * which read the body into local objects, check the read and the end of the message, and only then
 * apply the result; the assortment alone is stored ahead of the end check. Screens are called
 * after the data is stored, so that a refresh finds the new state in GameClient. The end times of
 * bonuses and the times of own lots and market news are moved to the local clock before they are
 * stored.
 */
#include "client/net/handlers/ShopCommands.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "client/net/BattlePort.h"
#include "client/net/CommandHandlers.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/PrizeNotifyQueue.h"
#include "client/net/ScreenPort.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/handlers/HandlerEnd.h"
#include "client/net/handlers/HandlerSupport.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/system/RunProgram.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/GameContainer.h"
#include "game/model/MarketFilter.h"
#include "game/model/MarketItem.h"
#include "game/model/MarketPage.h"
#include "game/model/Player.h"
#include "game/model/PrizeNotify.h"
#include "game/model/ServerTime.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopBonus.h"
#include "game/model/ShopBonusManager.h"
#include "game/model/Stuff.h"
#include "platform/SecureWipe.h"

namespace qlx {

namespace {

constexpr const char* kShopScreen = "ShopScreen";
constexpr const char* kMarketScreen = "MarketScreen";
constexpr const char* kStorageScreen = "UnitStorageScreen";
// Positions in Player::statistics of the two sums that command 112 brings.
constexpr int32_t kMoneyStat = 9;
constexpr int32_t kMoney2Stat = 10;
constexpr int32_t kNoPrize = -1;
constexpr int32_t kGiveMoneyFont = 1;
// Counted in UTF-16 units and applied before the markup is stripped, so the name shown can come
// out shorter.
constexpr size_t kTargetLimit = 64;
constexpr size_t kGiveMoneyTextLimit = 1000;
constexpr std::string_view kTargetMark = "&target=";
constexpr std::string_view kAccessMark = "&access=";
// File times count in steps of 100 ns: 60 s × 10,000,000 steps = 600,000,000 for a minute.
constexpr int64_t kFileTimeMinute = 600'000'000;
constexpr int8_t kWholePage = 0;
constexpr int8_t kOneLot = 1;
constexpr int8_t kRemovedLot = -1;

IntrusivePtr<MarketPage> NewMarketPage() { return MakeIntrusive<MarketPage>(MakeIntrusive<MarketFilter>()); }

// The text between "&target=" and a later "&access="; empty when either is missing or out of order.
std::string GiveMoneyTarget(const std::string& url) {
  // For "x&target=Bob&access=1" target is 1, start is 9 and access is 12, which leaves the 3
  // characters "Bob".
  const size_t target = url.find(kTargetMark);
  const size_t access = url.find(kAccessMark);
  if (target == std::string::npos || access == std::string::npos) return std::string();
  const size_t start = target + kTargetMark.size();
  // With the marks reversed, access - start would wrap round as an unsigned number and substr
  // would return everything after the target mark.
  if (access < start) return std::string();
  return url.substr(start, access - start);
}

// "|hours|minutes" left of the lot's time to be taken.
std::u16string TimeLeftText(const MarketItem& lot) {
  const int64_t now = static_cast<int64_t>(GetFileTimeNow(true));
  const int64_t left = lot.GetDuration() + lot.wonTime - now;
  // Whole minutes only: 54,600,000,000 steps are 91 minutes and give "|1|31"; a time already past
  // is held at 0 and gives "|0|0".
  const int64_t minutes = std::max<int64_t>(0, left / kFileTimeMinute);
  return u"|" + WidenString(std::to_string(minutes / 60)) + u"|" + WidenString(std::to_string(minutes % 60));
}

// The chat line about a lot of the news page, compared with its previous state; empty for none.
std::u16string MarketNewsLine(const MarketItem& lot, const MarketItem* previous) {
  const std::u16string item = u"|" + lot.GetStuffName();
  // The newly covered price is tested first, so a lot that meets both conditions gets only this
  // line. A lot that was covered before falls through and can still report a higher bid below.
  if (lot.CoversCurrentPrice() && (previous == nullptr || !previous->CoversCurrentPrice()))
    return u"$hierarchy.market.infomsg3" + TimeLeftText(lot) + item;
  // The comparison keeps repeated news quiet: a bid going from 50 to 70 gives a line, the same 70
  // sent again gives none. A lot without a previous state counts as new.
  if (lot.wonTime != 0 && (previous == nullptr || previous->wonTime == 0 || previous->bid < lot.bid)) {
    return u"$hierarchy.market.infomsg2" + TimeLeftText(lot) + item + u"|" +
           WidenString(std::to_string(lot.GetCurrentPrice())) + u"|" + WidenString(std::to_string(lot.bid));
  }
  return std::u16string();
}

// First = page × 100 + 1, last = first + count − 1, both 0 without lots; kept in 32 bits.
void StoreMarketRows(GameClient& client) {
  const IntrusivePtr<MarketPage>& page = client.GetMarketPage();
  if (!page || page->listings.empty()) {
    client.SetMarketRows(0, 0);
    return;
  }
  // A page without a filter counts as page 0. The 64-bit index leaves room for the product below,
  // which is cut to 32 bits only at the end.
  const int64_t index = page->filter ? page->filter->page : 0;
  const auto clamp = [](int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  };
  // With 100 lots to a page, index 2 and 40 lots give the rows 201 and 240.
  const int64_t first = index * MarketPage::kListingsPerPage + 1;
  const int64_t last = first + static_cast<int64_t>(page->listings.size()) - 1;
  client.SetMarketRows(clamp(first), clamp(last));
}

}  // namespace

void RegisterShopCommands(CommandHandlers& table) {
  table.Register(111, &HandleShopAssortment);
  table.Register(112, &HandleShopOpened);
  table.Register(114, &HandlePrizeNotify);
  table.Register(115, &HandleGiveMoneyRequest);
  table.Register(125, &HandleShopBonuses);
  table.Register(126, &HandleMarketOwnItems);
  table.Register(127, &HandleMarketInfo);
  table.Register(128, &HandleMarketPage);
}

bool HandleShopAssortment(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleShopAssortment")) return false;
  // The constructor does the reading and IsValid tells whether it succeeded; on failure the
  // assortment held so far stays in place.
  auto assortment = MakeIntrusive<ShopAssortment>(StreamOf(*message));
  if (!assortment->IsValid()) {
    LogLine(LogLevel::Warning) << "HandleShopAssortment: the assortment is unreadable";
    return false;
  }
  GameClient::Instance().SetShopAssortment(assortment);
  return CheckHandlerEnd(*message);
}

bool HandleShopOpened(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleShopOpened")) return false;
  int32_t money = 0;
  int32_t money2 = 0;
  *message->body >> money >> money2;
  // Both sums are read and the end is checked before the player is touched, so a short message
  // cannot change one sum without the other.
  if (ReadFailed(*message, "HandleShopOpened") || !CheckHandlerEnd(*message)) return false;
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (!player) {
    LogLine(LogLevel::Warning) << "HandleShopOpened: no own player";
    return false;
  }
  player->statistics[kMoneyStat] = money;
  player->statistics[kMoney2Stat] = money2;
  ScreenPort& screens = ScreenPortRegistry::Get();
  // A shop that is already open is refreshed instead of being switched to again; the new sums are
  // in place by then.
  if (IsScreenOpen(kShopScreen)) {
    screens.RefreshShopBonuses();
  } else {
    screens.SwitchToShopScreen();
  }
  return true;
}

bool HandlePrizeNotify(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandlePrizeNotify")) return false;
  auto prize = MakeIntrusive<PrizeNotify>(kNoPrize, 0, 0);
  if (!prize->Read(StreamOf(*message))) {
    LogLine(LogLevel::Warning) << "HandlePrizeNotify: the prize is unreadable";
    return false;
  }
  if (!CheckHandlerEnd(*message)) return false;
  // A message with source -1 is still well formed, so the handler answers true and merely queues
  // nothing.
  if (prize->source != kNoPrize) PrizeNotifyQueue::Instance().Push(prize);
  return true;
}

bool HandleGiveMoneyRequest(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleGiveMoneyRequest")) return false;
  std::string url;
  *message->body >> url;
  // The end is checked only after a good read. The log line below is kept for an address that was
  // read in full but not accepted.
  const bool read = !ReadFailed(*message, "HandleGiveMoneyRequest") && CheckHandlerEnd(*message);
  if (!read || !IsOpenableWebAddress(url)) {
    if (read) LogLine(LogLevel::Warning) << "HandleGiveMoneyRequest: address refused";
    // The address can carry an access part, so its characters are wiped instead of being left
    // behind in freed memory.
    platform::SecureWipe(url);
    return false;
  }
  GameClient& client = GameClient::Instance();
  // Must come before the move below, after which url no longer holds a usable value.
  std::u16string target = Utf8ToWide(GiveMoneyTarget(url));
  client.SetGiveMoneyPageUrl(std::move(url));
  // With no name to ask about, the page opens at once. OpenGiveMoneyPage ignores its argument, so
  // nullptr will do.
  if (target.empty()) {
    OpenGiveMoneyPage(nullptr);
    return true;
  }
  if (target.size() > kTargetLimit) target.resize(kTargetLimit);
  // The name comes out of the address and goes into the popup text, so markup inside it is removed
  // first.
  target = StripAllMarkup(target);
  BattlePortRegistry::Get().CloseOverlayScreens();
  const std::u16string text =
      FormatText(Localize(u"$hierarchy.msg.givemoney_url"), {target}, kGiveMoneyTextLimit);
  // The address waits in GameClient until the popup calls OpenGiveMoneyPage.
  ScreenPortRegistry::Get().ShowInfoPopup(text, kGiveMoneyFont, &OpenGiveMoneyPage);
  return true;
}

void OpenGiveMoneyPage(const IntrusivePtr<GUIScreen>&) {
  GameClient& client = GameClient::Instance();
  // The address is wiped after it has been opened, so a second call ends here until command 115
  // stores a new one.
  if (client.GetGiveMoneyPageUrl().empty()) return;
  RunProgram(client.GetGiveMoneyPageUrl());
  client.WipeGiveMoneyPageUrl();
}

bool HandleShopBonuses(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleShopBonuses")) return false;
  auto bonuses = MakeIntrusive<ShopBonusManager>();
  if (!bonuses->Read(StreamOf(*message))) {
    LogLine(LogLevel::Warning) << "HandleShopBonuses: the bonuses are unreadable";
    return false;
  }
  if (!CheckHandlerEnd(*message)) return false;
  // Converted once, after the whole message is accepted and before the bonuses are shared through
  // GameClient.
  for (const IntrusivePtr<ShopBonus>& bonus : bonuses->bonuses) bonus->expiry = ToLocalTime(bonus->expiry);
  GameClient::Instance().SetShopBonuses(bonuses);
  // Unlike command 112, this one leaves a closed shop closed.
  if (IsScreenOpen(kShopScreen)) ScreenPortRegistry::Get().RefreshShopBonuses();
  return true;
}

bool HandleMarketOwnItems(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleMarketOwnItems")) return false;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<BaseFile> stream = StreamOf(*message);
  uint16_t count = 0;
  *stream >> count;
  if (ReadFailed(*message, "HandleMarketOwnItems")) return false;
  IntrusivePtr<MarketPage> page = NewMarketPage();
  std::set<int64_t> ids;
  const IntrusivePtr<GameContainer>& storage = client.GetStorage();
  for (uint16_t i = 0; i < count; ++i) {
    auto lot = MakeIntrusive<MarketItem>();
    // One unreadable lot drops the whole message, as the stream can no longer be relied on to
    // stand at the start of the next lot.
    if (!lot->ReadOwnListing(stream)) {
      LogLine(LogLevel::Warning) << "HandleMarketOwnItems: lot " << static_cast<int32_t>(i)
                                 << " is unreadable";
      return false;
    }
    // The lot is read in full before this test, so skipping it leaves the stream at the next one.
    // Without a storage every lot is skipped and an empty page is stored.
    const IntrusivePtr<Stuff> held = storage && lot->stuff ? storage->FindById(lot->stuff->id) : nullptr;
    if (!held) continue;
    // The storage's own object takes the place of the item read from the message, so page and
    // storage share one item.
    lot->stuff = held;
    lot->placed = ToLocalTime(lot->placed);
    lot->wonTime = ToLocalTime(lot->wonTime);
    lot->bidTime = ToLocalTime(lot->bidTime);
    page->listings.push_back(lot);
    ids.insert(held->id);
  }
  if (!CheckHandlerEnd(*message)) return false;
  // The page and the id set are built from the same lots and have to be replaced together.
  client.SetOwnMarketLots(page);
  client.SetMarketItemIds(std::move(ids));
  ScreenPort& screens = ScreenPortRegistry::Get();
  if (IsScreenOpen(kStorageScreen)) screens.RebuildStorage();
  if (IsScreenOpen(kMarketScreen)) screens.RefreshMarket();
  return true;
}

bool HandleMarketInfo(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleMarketInfo")) return false;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<BaseFile> stream = StreamOf(*message);
  uint16_t count = 0;
  *stream >> count;
  if (ReadFailed(*message, "HandleMarketInfo")) return false;
  IntrusivePtr<MarketPage> page = NewMarketPage();
  for (uint16_t i = 0; i < count; ++i) {
    auto lot = MakeIntrusive<MarketItem>();
    if (!lot->ReadInfo(stream)) {
      LogLine(LogLevel::Warning) << "HandleMarketInfo: lot " << static_cast<int32_t>(i) << " is unreadable";
      return false;
    }
    lot->wonTime = ToLocalTime(lot->wonTime);
    lot->bidTime = ToLocalTime(lot->bidTime);
    page->listings.push_back(lot);
  }
  if (!CheckHandlerEnd(*message)) return false;
  // The comparison must run before SetMarketNews puts the new page in place of the old one. Having
  // a loop of its own also holds the chat lines back until the whole message is accepted.
  const IntrusivePtr<MarketPage>& previousPage = client.GetMarketNews();
  for (const IntrusivePtr<MarketItem>& lot : page->listings) {
    // Without an earlier page, or for a lot without an item, there is no previous state and
    // MarketNewsLine treats the lot as new.
    const IntrusivePtr<MarketItem> previous =
        previousPage && lot->stuff ? previousPage->FindItemByStuffId(lot->stuff->id) : nullptr;
    std::u16string line = MarketNewsLine(*lot, previous.get());
    if (!line.empty()) PostSystemMessage(ChatChannelKeys[kChatActive], std::move(line));
  }
  client.SetMarketNews(page);
  if (IsScreenOpen(kMarketScreen)) ScreenPortRegistry::Get().RefreshMarket();
  return true;
}

bool HandleMarketPage(const IntrusivePtr<DataGram>& message) {
  if (!HasBody(message, "HandleMarketPage")) return false;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<BaseFile> stream = StreamOf(*message);
  int8_t kind = 0;
  *stream >> kind;
  if (ReadFailed(*message, "HandleMarketPage")) return false;
  IntrusivePtr<MarketPage> page;
  IntrusivePtr<MarketItem> lot;
  int64_t removedId = 0;
  // Only the part that belongs to the kind is read. For another kind nothing more is read; if the
  // message ends there, the held page stays as it is, but rows and screen are still updated.
  if (kind == kWholePage) {
    page = NewMarketPage();
    if (!page->Read(stream)) {
      LogLine(LogLevel::Warning) << "HandleMarketPage: the page is unreadable";
      return false;
    }
  } else if (kind == kOneLot) {
    lot = MakeIntrusive<MarketItem>();
    if (!lot->Read(stream)) {
      LogLine(LogLevel::Warning) << "HandleMarketPage: the lot is unreadable";
      return false;
    }
  } else if (kind == kRemovedLot) {
    *stream >> removedId;
    if (ReadFailed(*message, "HandleMarketPage")) return false;
  }
  if (!CheckHandlerEnd(*message)) return false;
  if (page) {
    client.SetMarketPage(page);
  } else if (const IntrusivePtr<MarketPage>& held = client.GetMarketPage()) {
    // A single lot changes the held page in place; with no page held, a replacement or removal has
    // no effect on the lots.
    if (lot) held->ReplaceListing(lot, false);
    if (kind == kRemovedLot) held->RemoveByStuffId(removedId);
  }
  // Runs for single lots too, since a removal changes the count: 40 lots at index 2 cut to 39 move
  // the last row from 240 to 239.
  StoreMarketRows(client);
  ScreenPort& screens = ScreenPortRegistry::Get();
  if (IsScreenOpen(kMarketScreen)) {
    screens.RefreshMarket();
  } else {
    screens.PushMarketScreen();
  }
  return true;
}

}  // namespace qlx
