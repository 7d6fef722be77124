/*
 * Feeds the shop and market handlers with prepared message bodies and checks what the client
 * keeps, which screens are called and what is posted to the player. Times arrive on the server's
 * clock and must be stored on the local one. Own lots are tied to the items in storage, so a test
 * that expects them fills the storage first; the model then learns of them through ModelHooks.
 * Market news is compared with the page before it, which makes the order of messages part of what
 * is tested. The last test checks that the fixture files on disk still equal the bodies used here.
 */
#include "client/net/handlers/ShopCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/net/CommandHandlers.h"
#include "client/net/PrizeNotifyQueue.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/MarketFilter.h"
#include "game/model/MarketItem.h"
#include "game/model/MarketPage.h"
#include "game/model/ModelHooks.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopBonus.h"
#include "game/model/ShopBonusManager.h"
#include "game/model/ShopPart.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"
#include "tests/client/net/handlers/EconomyFixture.h"
#include "tests/client/net/handlers/EconomyFixtureFiles.h"
#include "tests/client/net/handlers/EconomyFixtures.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

using namespace economy;

// The tests use this class under the alias ShopCommands, which becomes the suite name in gtest.
class ShopCommandsTest : public EconomyFixture {
 protected:
  static IntrusivePtr<Stuff> Item(int64_t id, uint16_t protoId, int16_t count) {
    auto stuff = MakeIntrusive<Stuff>();
    stuff->SetPrototype(protoId);
    stuff->id = id;
    stuff->count = count;
    return stuff;
  }
  // Storage of the medkits 42, 43 and 44 (stacks of 5), two each.
  void FillStorage() {
    auto storage = MakeIntrusive<GameContainer>(kOwnId, 100);
    for (const int64_t id : {42, 43, 44}) storage->Add(Item(id, 20001, 2));
    Client().SetStorage(storage);
  }
  // Gives {-1} for a missing page and 0 for a lot without an item, so neither can be mistaken for
  // an empty page or a real id.
  static std::vector<int64_t> LotIds(const IntrusivePtr<MarketPage>& page) {
    std::vector<int64_t> ids;
    if (!page) return {-1};
    for (const auto& lot : page->listings) ids.push_back(lot->stuff ? lot->stuff->id : 0);
    return ids;
  }
};

using ShopCommands = ShopCommandsTest;

// The handler puts a new object in place, so pointers tell whether the old assortment was kept.
// Contents would not do for the last message: it is the first body again with one byte more.
TEST_F(ShopCommands, AssortmentIsStoredAndAFailedReadKeepsTheOld) {
  EXPECT_TRUE(HandleShopAssortment(Message(111, kAssortment)));
  const IntrusivePtr<ShopAssortment> first = Client().GetShopAssortment();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text, u"Sale");
  ASSERT_TRUE(first->GetPart(2));

  EXPECT_FALSE(HandleShopAssortment(Message(111, ShopHead(0x01, 0x00))));
  EXPECT_EQ(Client().GetShopAssortment(), first);

  // The end check follows storing.
  EXPECT_FALSE(HandleShopAssortment(Message(111, Leftover(kAssortment))));
  EXPECT_NE(Client().GetShopAssortment(), first);
  EXPECT_TRUE(log->HasLine(":---->>>  Stream has unprocessed data: 1"));
}

// With the shop closed the handler switches to its screen; with it open it only refreshes the
// bonuses. Amounts are signed, so -7 is stored as it comes.
TEST_F(ShopCommands, ShopOpenedStoresTheMoneyAndRefreshesOrSwitches) {
  EXPECT_TRUE(HandleShopOpened(Message(112, kShopOpened)));
  EXPECT_EQ(player->statistics[9], 1500);
  EXPECT_EQ(player->statistics[10], -7);
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"SwitchToShopScreen"}));

  screens->calls.clear();
  Open("ShopScreen");
  // Two 32-bit amounts, low byte first: 1 and 2.
  EXPECT_TRUE(HandleShopOpened(Message(112, {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00})));
  EXPECT_EQ(player->GetMoney(1), 1);
  EXPECT_EQ(player->GetMoney(2), 2);
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"RefreshShopBonuses"}));

  screens->calls.clear();
  // The body would set 1500 again. Money staying at 1 shows that the end check comes before
  // storing here, unlike in the assortment.
  EXPECT_FALSE(HandleShopOpened(Message(112, Leftover(kShopOpened))));
  EXPECT_EQ(player->GetMoney(1), 1);
  EXPECT_TRUE(screens->calls.empty());
}

// All three messages are prizes by form, but only the first is queued. The one without a prize
// still returns true, while the leftover byte returns false. The item id has eight different
// bytes, so a wrong width or byte order would show.
TEST_F(ShopCommands, APrizeIsQueuedUnlessItsSourceIsMinusOne) {
  EXPECT_TRUE(HandlePrizeNotify(Message(114, kPrize)));
  EXPECT_TRUE(HandlePrizeNotify(Message(114, kNoPrize)));
  EXPECT_FALSE(HandlePrizeNotify(Message(114, Leftover(kPrize))));
  ASSERT_EQ(PrizeNotifyQueue::Instance().Size(), 1u);
  const IntrusivePtr<PrizeNotify> prize = PrizeNotifyQueue::Instance().Pop();
  EXPECT_EQ(prize->source, 5);
  EXPECT_EQ(prize->money, 1500);
  EXPECT_EQ(prize->stuffId, 0x0102030405060708);
}

// The address waits in the client while the question is shown, and nothing is opened yet. The
// close callback opens it and empties the stored address. The access part of the address must not
// reach the log.
TEST_F(ShopCommands, GiveMoneyWithATargetAsksFirstAndClosingOpensThePage) {
  FakeOpener opener(std::filesystem::path(std::getenv("TMPDIR")));
  EXPECT_TRUE(HandleGiveMoneyRequest(Message(115, StringBody(kGiveMoneyUrl))));
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"ShowInfoPopup($hierarchy.msg.givemoney_url, 1)"}));
  EXPECT_EQ(battle->calls, (std::vector<std::string>{"CloseOverlayScreens"}));
  EXPECT_EQ(Client().GetGiveMoneyPageUrl(), kGiveMoneyUrl);
  EXPECT_FALSE(opener.Opened());

  ASSERT_NE(screens->infoClosed, nullptr);
  screens->infoClosed(nullptr);
  EXPECT_EQ(opener.WaitForOpener(), "1\n[" + kGiveMoneyUrl + "]\n");
  EXPECT_TRUE(Client().GetGiveMoneyPageUrl().empty());
  EXPECT_FALSE(log->HasLineWith("access=k"));
}

// The name in the question comes from the address, so it is limited before it is shown: 300
// letters are cut to 64, and the colour markup in front of red is removed.
TEST_F(ShopCommands, GiveMoneyPopupNamesTheTargetCutAndStripped) {
  TextLocalizerRegistry::Set(std::make_shared<TokenLocalizer>(
      std::map<std::u16string, std::u16string>{{u"msg.givemoney_url", u"Give %s money?"}}));
  const struct {
    std::string target;
    std::string shown;
  } cases[] = {
      {"nick1", "Give nick1 money?"},
      {std::string(300, 'n'), "Give " + std::string(64, 'n') + " money?"},
      {"#{!0xFF0000}red", "Give red money?"},
  };
  for (const auto& c : cases) {
    screens->calls.clear();
    const std::string url = "https://pay.test/give?&target=" + c.target + "&access=k";
    EXPECT_TRUE(HandleGiveMoneyRequest(Message(115, StringBody(url))));
    EXPECT_EQ(screens->calls, (std::vector<std::string>{"ShowInfoPopup(" + c.shown + ", 1)"})) << c.target;
  }
}

TEST_F(ShopCommands, GiveMoneyWithoutATargetOpensAtOnceAndRefusesOtherSchemes) {
  FakeOpener opener(std::filesystem::path(std::getenv("TMPDIR")));
  // This address does name a target, but after the access part, and the handler then treats it
  // like one without a target: no question, no stored address, opened at once.
  const std::string direct = "https://pay.test/give?&access=k&target=nick1";
  EXPECT_TRUE(HandleGiveMoneyRequest(Message(115, StringBody(direct))));
  EXPECT_EQ(opener.WaitForOpener(), "1\n[" + direct + "]\n");
  EXPECT_TRUE(screens->calls.empty());
  EXPECT_TRUE(Client().GetGiveMoneyPageUrl().empty());

  // A leftover byte applies nothing.
  opener.Forget();
  EXPECT_FALSE(HandleGiveMoneyRequest(Message(115, Leftover(StringBody(kGiveMoneyUrl)))));
  EXPECT_FALSE(HandleGiveMoneyRequest(Message(115, Leftover(StringBody(direct)))));
  // The third address has an allowed scheme and is refused for its space. Each refusal writes one
  // log line that leaves out the access part.
  for (const std::string url :
       {"file:///etc/passwd&target=a&access=k", "javascript:alert(1)&target=a&access=k",
        "https://pay.test/a b&target=a&access=k"}) {
    log->lines.clear();
    EXPECT_FALSE(HandleGiveMoneyRequest(Message(115, StringBody(url)))) << url;
    EXPECT_EQ(log->CountLines("HandleGiveMoneyRequest: address refused"), 1u) << url;
    EXPECT_FALSE(log->HasLineWith("access=k"));
  }
  EXPECT_TRUE(screens->calls.empty());
  EXPECT_TRUE(Client().GetGiveMoneyPageUrl().empty());
  EXPECT_FALSE(opener.Opened());
}

// The first end time is moved back by kServerAhead. The second is 0 and stays 0, as moving it
// would turn it into a real date. A list is also replaced while the shop is closed, only without a
// refresh.
TEST_F(ShopCommands, BonusEndTimesMoveToTheLocalClockAndRefreshAnOpenShop) {
  EXPECT_TRUE(HandleShopBonuses(Message(125, kBonuses)));
  const auto& bonuses = Client().GetShopBonuses()->bonuses;
  ASSERT_EQ(bonuses.size(), 2u);
  EXPECT_EQ(bonuses[0]->expiry, kLocalNow - kServerAhead);
  EXPECT_EQ(bonuses[1]->expiry, 0);
  EXPECT_TRUE(screens->calls.empty());

  Open("ShopScreen");
  EXPECT_FALSE(HandleShopBonuses(Message(125, Leftover(kBonuses))));
  EXPECT_TRUE(screens->calls.empty());
  // A count of 0 is a valid list: it empties the bonuses and refreshes the open shop.
  EXPECT_TRUE(HandleShopBonuses(Message(125, {0x00, 0x00})));
  EXPECT_TRUE(Client().GetShopBonuses()->bonuses.empty());
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"RefreshShopBonuses"}));
}

// A lot is kept only if its item lies in storage, and it then points at the storage's own object
// instead of a copy. The ids of the kept lots feed IsOnMarket, which the stacking and the hint
// below depend on.
TEST_F(ShopCommands, OwnLotsKeepOnlyStorageItemsWhichTheModelThenSeesOnTheMarket) {
  FillStorage();
  Open("UnitStorageScreen");
  Open("MarketScreen");
  EXPECT_TRUE(HandleMarketOwnItems(Message(126, kOwnLots)));
  const IntrusivePtr<MarketPage> lots = Client().GetOwnMarketLots();
  EXPECT_EQ(LotIds(lots), (std::vector<int64_t>{42}));
  EXPECT_EQ(lots->listings[0]->stuff, Client().GetStorage()->FindById(42));
  EXPECT_EQ(lots->listings[0]->placed, kLocalNow - kServerAhead);
  EXPECT_EQ(lots->listings[0]->bid, 150);
  EXPECT_EQ(Client().GetMarketItemIds(), (std::set<int64_t>{42}));
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"RebuildStorage", "RefreshMarket"}));

  ModelHooks& hooks = ModelHooksRegistry::Get();
  EXPECT_TRUE(hooks.IsOnMarket(42));
  EXPECT_FALSE(hooks.IsOnMarket(99));
  EXPECT_FALSE(hooks.IsOnMarket(0));
  GameContainer& storage = *Client().GetStorage();
  std::set<int64_t> removed;
  // Stacks hold up to 5. Item 42 is on the market and is left out, so 44 is poured into 43: 2 + 2
  // = 4, and 44 is reported as removed. Without the market check 42 would take part as well.
  EXPECT_TRUE(storage.CollectStacks(20001, &removed));
  EXPECT_EQ(removed, (std::set<int64_t>{44}));
  EXPECT_EQ(storage.FindById(42)->count, 2);
  EXPECT_EQ(storage.FindById(43)->count, 4);
  const std::u16string hint =
      BuildStuffHint(*storage.FindById(42), nullptr, nullptr, 0, nullptr, true, false);
  // The line must close the hint of the item on the market and be missing from that of 43, which
  // has the same prototype.
  const std::u16string failLine = u"\n$hierarchy.hint.action_fail";
  ASSERT_GE(hint.size(), failLine.size());
  EXPECT_EQ(hint.substr(hint.size() - failLine.size()), failLine);
  const std::u16string other =
      BuildStuffHint(*storage.FindById(43), nullptr, nullptr, 0, nullptr, true, false);
  EXPECT_EQ(other.find(u"action_fail"), std::u16string::npos);
}

TEST_F(ShopCommands, OwnLotsWithLeftoverBytesChangeNothing) {
  FillStorage();
  // Applied, the message would turn this set into 42, so finding 43 afterwards shows that the ids
  // were left alone.
  Client().SetMarketItemIds({43});
  EXPECT_FALSE(HandleMarketOwnItems(Message(126, Leftover(kOwnLots))));
  EXPECT_FALSE(Client().GetOwnMarketLots());
  EXPECT_EQ(Client().GetMarketItemIds(), (std::set<int64_t>{43}));
  EXPECT_FALSE(HandleMarketOwnItems(WithoutBody(126)));
  EXPECT_TRUE(screens->calls.empty());
}

// Each field is first filled through its handler or setter, and the ASSERTs make sure that the
// fill worked; otherwise the checks after the reset would pass on state that was empty from the
// start. Storage is filled first because own lots are dropped without it.
TEST_F(ShopCommands, ResetPlayerStateEmptiesTheShopMarketAndTopState) {
  EXPECT_EQ(Client().GetMarketFirstRow(), 1);
  EXPECT_EQ(Client().GetMarketLastRow(), 100);
  FillStorage();
  ASSERT_TRUE(HandleShopAssortment(Message(111, kAssortment)));
  ASSERT_TRUE(HandleShopBonuses(Message(125, kBonuses)));
  ASSERT_TRUE(HandleMarketOwnItems(Message(126, kOwnLots)));
  ASSERT_TRUE(HandleMarketInfo(Message(127, MarketNews(2, 90))));
  ASSERT_TRUE(HandleMarketPage(Message(128, MarketPageBody(3))));
  Client().SetGiveMoneyPageUrl("https://pay.test/?access=k");
  Client().SetPlayerTopTime(5);
  Client().SetClanTopTime(6);
  Client().SetOwnRank(2, 7);
  Client().ResetPlayerState();
  EXPECT_FALSE(Client().GetShopAssortment());
  EXPECT_TRUE(Client().GetShopBonuses()->bonuses.empty());
  EXPECT_FALSE(Client().GetOwnMarketLots());
  EXPECT_FALSE(Client().GetMarketNews());
  EXPECT_FALSE(Client().GetMarketPage());
  EXPECT_TRUE(Client().GetMarketItemIds().empty());
  EXPECT_FALSE(ModelHooksRegistry::Get().IsOnMarket(42));
  // The shown rows go back to their start, a full first page.
  EXPECT_EQ(Client().GetMarketFirstRow(), 1);
  EXPECT_EQ(Client().GetMarketLastRow(), 100);
  EXPECT_TRUE(Client().GetGiveMoneyPageUrl().empty());
  EXPECT_FALSE(Client().GetPlayerTop());
  EXPECT_EQ(Client().GetPlayerTopTime(), 0);
  EXPECT_EQ(Client().GetClanTopTime(), 0);
  EXPECT_EQ(Client().GetOwnRank(2), 0);
  for (int32_t i = 0; i < GameClient::kRankingCount; ++i) EXPECT_FALSE(Client().GetPlayerRanking(i));
}

// Each message is compared with the news stored before it. A bid number that went from 2 to 3 is
// posted and the same one again is not. Once the paid-in sum reaches the price of 100, the sale
// text is posted instead, also once.
TEST_F(ShopCommands, MarketNewsPostsABidOnceAndASaleWhenPaidInReachesThePrice) {
  // Three hours and five minutes to take a won auction lot; the lot was won an hour ago (local clock).
  GameSettings::Instance().market_duration_auction_buying = 185 * 600'000'000LL;
  Open("MarketScreen");
  EXPECT_TRUE(HandleMarketInfo(Message(127, MarketNews(2, 90))));
  const IntrusivePtr<MarketPage> news = Client().GetMarketNews();
  ASSERT_EQ(LotIds(news), (std::vector<int64_t>{17}));
  EXPECT_EQ(news->listings[0]->wonTime, kLocalNow - kServerAhead);
  const std::string name = WideToUtf8(news->listings[0]->GetStuffName());
  ASSERT_FALSE(name.empty());
  // 185 minutes to take the lot less the 60 since it was won leave 125, shown as 2 hours and 5
  // minutes. The price of 100 and the bid number 2 come last.
  EXPECT_EQ(Posted(), (std::vector<std::string>{"$sd $hierarchy.market.infomsg2|2|5|" + name + "|100|2"}));
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"RefreshMarket"}));

  EXPECT_TRUE(HandleMarketInfo(Message(127, MarketNews(3, 90))));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"$sd $hierarchy.market.infomsg2|2|5|" + name + "|100|3"}));
  EXPECT_TRUE(HandleMarketInfo(Message(127, MarketNews(3, 90))));
  EXPECT_TRUE(Posted().empty());

  EXPECT_TRUE(HandleMarketInfo(Message(127, MarketNews(3, 100))));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"$sd $hierarchy.market.infomsg3|2|5|" + name}));
  EXPECT_TRUE(HandleMarketInfo(Message(127, MarketNews(3, 100))));
  EXPECT_TRUE(Posted().empty());

  // Past the time the minutes stop at 0.
  clock->SetFileTime(static_cast<uint64_t>(kLocalNow + 400 * 600'000'000LL), 0);
  // Forgetting the stored page makes the bid count as new again. By now 185 - 60 - 400 is below
  // zero, so both hours and minutes show 0.
  Client().SetMarketNews(nullptr);
  EXPECT_TRUE(HandleMarketInfo(Message(127, MarketNews(3, 90))));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"$sd $hierarchy.market.infomsg2|0|0|" + name + "|100|3"}));
}

TEST_F(ShopCommands, MarketNewsWithLeftoverBytesPostsNothingAndKeepsThePage) {
  EXPECT_TRUE(HandleMarketInfo(Message(127, MarketNews(2, 90))));
  // Posted() empties what it returns, so the check below sees only messages of the faulty body.
  Posted();
  const IntrusivePtr<MarketPage> kept = Client().GetMarketNews();
  EXPECT_FALSE(HandleMarketInfo(Message(127, Leftover(MarketNews(3, 90)))));
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(Client().GetMarketNews(), kept);
  EXPECT_FALSE(HandleMarketInfo(WithoutBody(127)));
}

TEST_F(ShopCommands, MarketPageNumbersItsRowsAndPushesOrRefreshesTheScreen) {
  // Pages have 100 rows and this one has index 2, so its 37 lots are rows 201 to 237.
  EXPECT_TRUE(HandleMarketPage(Message(128, MarketPageBody(37))));
  EXPECT_EQ(Client().GetMarketPage()->listings.size(), 37u);
  EXPECT_EQ(Client().GetMarketFirstRow(), 201);
  EXPECT_EQ(Client().GetMarketLastRow(), 237);
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"PushMarketScreen"}));

  screens->calls.clear();
  Open("MarketScreen");
  // An empty page gets rows 0 and 0, not a range such as 401 to 400.
  EXPECT_TRUE(HandleMarketPage(Message(128, MarketPageBody(0, 4))));
  EXPECT_EQ(Client().GetMarketFirstRow(), 0);
  EXPECT_EQ(Client().GetMarketLastRow(), 0);
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"RefreshMarket"}));
}

// Lot changes work on the stored page itself, so the pointer taken here sees them. A replaced lot
// moves to the end: 100, 101, 102 becomes 100, 102, 101. Removing it shortens the last row from 3
// to 2.
TEST_F(ShopCommands, MarketPageReplacesWithoutAppendingAndRemoves) {
  ASSERT_TRUE(HandleMarketPage(Message(128, MarketPageBody(3, 0))));
  const IntrusivePtr<MarketPage> page = Client().GetMarketPage();
  // Makes the old lot differ from the sent one, so that a price of 500 proves the lot was replaced
  // and not just moved.
  page->listings[1]->price = 1;
  EXPECT_TRUE(HandleMarketPage(Message(128, kMarketOneLot)));
  EXPECT_EQ(LotIds(page), (std::vector<int64_t>{100, 102, 101}));
  EXPECT_EQ(page->listings[2]->price, 500);
  EXPECT_EQ(Client().GetMarketLastRow(), 3);

  EXPECT_TRUE(HandleMarketPage(Message(128, kMarketRemoved)));
  EXPECT_EQ(LotIds(page), (std::vector<int64_t>{100, 102}));
  EXPECT_TRUE(HandleMarketPage(Message(128, kMarketOneLot)));
  EXPECT_EQ(LotIds(page), (std::vector<int64_t>{100, 102})) << "an absent lot is not appended";
  EXPECT_EQ(Client().GetMarketFirstRow(), 1);
  EXPECT_EQ(Client().GetMarketLastRow(), 2);

  // An unknown prototype drops the message.
  EXPECT_FALSE(HandleMarketPage(Message(128, kMarketUnknownLot)));
  EXPECT_EQ(Client().GetMarketPage(), page);
  EXPECT_EQ(LotIds(page), (std::vector<int64_t>{100, 102}));
}

// A change to a lot needs a page to change. Without one the message is still accepted and creates
// no page, and the rows preset to 5 and 6 are set to 0. The last two bodies consist of the first
// byte alone and are accepted in the same way.
TEST_F(ShopCommands, LotChangesBeforeAnyPageGiveRowsZero) {
  for (const Bytes& body : {kMarketOneLot, kMarketRemoved, Bytes{0x02}, Bytes{0xF9}}) {
    screens->calls.clear();
    Client().SetMarketRows(5, 6);
    EXPECT_TRUE(HandleMarketPage(Message(128, body)));
    EXPECT_FALSE(Client().GetMarketPage());
    EXPECT_EQ(Client().GetMarketFirstRow(), 0);
    EXPECT_EQ(Client().GetMarketLastRow(), 0);
    EXPECT_EQ(screens->calls, (std::vector<std::string>{"PushMarketScreen"}));
  }
}

TEST_F(ShopCommands, PageIndexAtTheEndOfTheRangeKeepsTheRowsIn32Bits) {
  Bytes body = MarketPageBody(2);
  // Page 0x7FFFFFFF.
  const size_t page = 1 + kPageCounts.size() + kMarketFilter.size() - 4;
  body[page] = 0xFF;
  body[page + 1] = 0xFF;
  body[page + 2] = 0xFF;
  body[page + 3] = 0x7F;
  EXPECT_TRUE(HandleMarketPage(Message(128, body)));
  EXPECT_EQ(Client().GetMarketFirstRow(), 2147483647);
  EXPECT_EQ(Client().GetMarketLastRow(), 2147483647);
}

// Every shorter prefix of every body: nothing applied, no screen called.
TEST_F(ShopCommands, BadInputCutShortAppliesNothing) {
  // Own lots need their items in storage; with an empty one they would be dropped anyway and the
  // check on them below would prove nothing.
  FillStorage();
  const struct {
    int16_t id;
    CommandHandler handler;
    Bytes body;
  } cases[] = {
      {111, &HandleShopAssortment, kAssortment},   {112, &HandleShopOpened, kShopOpened},
      {114, &HandlePrizeNotify, kPrize},           {115, &HandleGiveMoneyRequest, StringBody(kGiveMoneyUrl)},
      {125, &HandleShopBonuses, kBonuses},         {126, &HandleMarketOwnItems, kOwnLots},
      {127, &HandleMarketInfo, MarketNews(2, 90)}, {128, &HandleMarketPage, MarketPageBody(2)},
      {128, &HandleMarketPage, kMarketOneLot},     {128, &HandleMarketPage, kMarketRemoved},
  };
  for (const auto& c : cases) {
    // The whole body is left out, since it would be applied. Length 0 is an empty body, which is a
    // different case from the message without a body after the loop.
    for (size_t length = 0; length < c.body.size(); ++length) {
      const Bytes cut(c.body.begin(), c.body.begin() + static_cast<std::ptrdiff_t>(length));
      EXPECT_FALSE(c.handler(Message(c.id, cut))) << c.id << " " << length;
    }
    EXPECT_FALSE(c.handler(WithoutBody(c.id))) << c.id;
  }
  // Checked once after all cases, as no cut may have left a trace that a later one could hide.
  EXPECT_TRUE(screens->calls.empty());
  EXPECT_FALSE(Client().GetShopAssortment());
  EXPECT_TRUE(Client().GetShopBonuses()->bonuses.empty());
  EXPECT_FALSE(Client().GetOwnMarketLots());
  EXPECT_FALSE(Client().GetMarketNews());
  EXPECT_FALSE(Client().GetMarketPage());
  EXPECT_TRUE(PrizeNotifyQueue::Instance().Empty());
  EXPECT_TRUE(Client().GetGiveMoneyPageUrl().empty());
  EXPECT_EQ(player->GetMoney(1), 0);
}

TEST_F(ShopCommands, HugeCountsReadNoFurtherThanTheBody) {
  // The count of 65535 has nothing behind it, or only the bytes of one listing. The handlers must
  // stop at the end of the body and keep no partial page.
  for (const Bytes& body : {Bytes{0xFF, 0xFF}, Joined({{0xFF, 0xFF}, kOwnListing})}) {
    EXPECT_FALSE(HandleMarketOwnItems(Message(126, body)));
    EXPECT_FALSE(HandleMarketInfo(Message(127, body)));
  }
  EXPECT_FALSE(HandleShopBonuses(Message(125, {0xFF, 0xFF})));
  EXPECT_FALSE(HandleMarketPage(Message(128, Joined({{0x00}, kPageCounts, kMarketFilter, {0xFF, 0xFF}}))));
  EXPECT_FALSE(Client().GetOwnMarketLots());
  EXPECT_FALSE(Client().GetMarketPage());
}

}  // namespace
}  // namespace qlx::test

namespace qlx::test {
namespace {

// The fixture files the fuzz corpus takes are the bodies the handler tests use.
TEST(ShopCommandsFixtures, FilesHoldTheBodiesOfTheTests) {
  // The number of files catches one that the list does not know. The comparison below catches a
  // changed file, and a missing one too, as it reads as empty.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(economy::kFixtureFolder)) {
    if (entry.path().extension() == ".bin") ++files;
  }
  const std::vector<economy::FixtureFile> fixtures = economy::FixtureFiles();
  EXPECT_EQ(files, fixtures.size());
  for (const economy::FixtureFile& fixture : fixtures) {
    std::ifstream in(std::string(economy::kFixtureFolder) + "/" + fixture.name, std::ios::binary);
    // Opened as binary, since a text mode could change line-end bytes. The extra parentheses
    // around the first iterator keep the line from being read as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, fixture.body) << fixture.name;
  }
}

}  // namespace
}  // namespace qlx::test
