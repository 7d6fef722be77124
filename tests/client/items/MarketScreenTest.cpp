/*
 * Drives the real market screen through its widgets and static button handlers and checks
 * captions, visibility, selection and the chat commands it sends. The fixture fills the GameClient
 * singleton with a player, a storage and market pages; a test opens the screen, selects a listing
 * or presses a button, and then reads the widgets or the lines caught by an outgoing observer. New
 * client data shows up after Refresh or one of the Build calls, so tests call these after changing
 * it. The current page and the search filter are static and outlive a screen, which is why the
 * fixture resets them around each test.
 */
#include "client/items/MarketScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/items/MarketRules.h"
#include "client/items/MarketTexts.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/scene/node/KeyframeNode.h"
#include "game/model/GameContainer.h"
#include "game/model/MarketFilter.h"
#include "game/model/MarketItem.h"
#include "game/model/MarketPage.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/MemoryFileOf.h"

namespace qlx::test::market_screen_test {
namespace {

constexpr int32_t kCtrl = 0x1D;
constexpr int32_t kShift = 0x2A;
constexpr int32_t kTab = 15;
// Prototype numbers from the data that SetUp loads. For the sort order the rifle is kind 1 and the
// medkit kind 2; the ticket is what the sale check asks for.
constexpr uint16_t kRifle = 50001;
constexpr uint16_t kMedkit = 20001;
constexpr uint16_t kTicket = 102;
constexpr int64_t kHour = 36'000'000'000;

// The text of every chat line the game client was handed.
class MarketSays : public OutgoingObserver {
 public:
  void OnSend(Server server, const DataGram& message) override {
    // Other servers, other message ids and empty bodies are skipped, so a test may count the
    // recorded lines without seeing unrelated traffic.
    if (server != Server::kGame || message.id != 204 || message.BodySize() <= 0) return;
    const IntrusivePtr<MemoryFile> body = FileOf(message.body->GetData(), size_t(message.BodySize()));
    // The body holds a key before the text. The key is read only to get past it, and only the text
    // is kept.
    std::string key;
    std::u16string text;
    *body >> key >> text;
    lines.push_back(text);
  }
  std::vector<std::u16string> lines;
};

IntrusivePtr<Stuff> Item(int64_t id, uint16_t proto, int8_t modification = 0) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(proto);
  stuff->id = id;
  stuff->modifications.SetSlot(0, modification);
  return stuff;
}

// Builds a listing around a fresh item, so the id given here is the value the grids and the chat
// commands use. The bid is set afterwards because the constructor arguments do not include it.
IntrusivePtr<MarketItem> Listing(int64_t id, uint16_t proto, int32_t price, bool auction = false,
                                 int32_t bid = 0) {
  auto listing = MakeIntrusive<MarketItem>(0, 0, Item(id, proto), price, std::u16string(), auction);
  listing->bid = bid;
  return listing;
}

IntrusivePtr<MarketPage> Page(std::vector<IntrusivePtr<MarketItem>> listings, int32_t found = -1) {
  auto page = MakeIntrusive<MarketPage>(MakeIntrusive<MarketFilter>());
  // A negative count means as many as were passed in. The size has to be taken before the next
  // line moves the listings away. A larger count lets one listing stand for a search with several
  // pages.
  page->found = found < 0 ? static_cast<int32_t>(listings.size()) : found;
  page->listings = std::move(listings);
  return page;
}

// Returns the grid's item values from first to last, so one comparison checks both which listings
// are shown and their order.
std::vector<int64_t> Keys(const IntrusivePtr<GUIGrid>& grid) {
  std::vector<int64_t> keys;
  for (int32_t i = 0; i < grid->GetItemCount(); ++i) keys.push_back(grid->GetItem(i)->GetValue());
  return keys;
}

// Holds the world the tests share: a level 12 player with 5000 money, and a storage with a ticket
// (11), a modified rifle (12) and a medkit (13). Tests change these objects directly, since the
// client was given the same ones.
class MarketScreenFixture : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // The screen's static state may hold the page or filter of an earlier test, so it is cleared
    // before the first screen opens and again in TearDown.
    MarketScreen::ResetStateForTest();
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    says = std::make_shared<MarketSays>();
    OutgoingObserver::Set(says);
    GameClient& client = GameClient::Instance();
    player = MakeIntrusive<Player>(0, "Alpha1");
    player->level = 12;
    // Slot 9 is the money the listing checks compare with the price; a later test lowers it to 99
    // to get the no-money error.
    player->statistics[9] = 5000;
    client.SetPlayer(player);
    storage = MakeIntrusive<GameContainer>(5001, 10);
    storage->Add(Item(11, kTicket));
    storage->Add(Item(12, kRifle, 3));
    storage->Add(Item(13, kMedkit));
    client.SetStorage(storage);
  }
  void TearDown() override {
    // The observer goes first, so nothing sent during the clean-up is recorded. The client is a
    // singleton, so whatever is not cleared here would leak into the next test.
    OutgoingObserver::Set(nullptr);
    GameClient& client = GameClient::Instance();
    client.SetMarketPage(nullptr);
    client.SetMarketNews(nullptr);
    client.SetOwnMarketLots(nullptr);
    client.SetMarketItemIds({});
    client.ResetPlayerState();
    MarketScreen::ResetStateForTest();
    PopupFixture::TearDown();
  }

  // Pushes a new screen and runs the script once, so the screen has had a frame before a test
  // looks at its widgets.
  IntrusivePtr<MarketScreen> Open() {
    auto market = MakeIntrusive<MarketScreen>();
    EXPECT_TRUE(market->IsLoaded());
    GUIManager::Instance().PushScreen(market, 0, true);
    script->Idle();
    return market;
  }
  static int64_t Now() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }
  // Moves the last chat time far into the past so that the next command is not held back for
  // following too soon. Tests call it again before each command they expect to see sent.
  static void AllowChat() { GameClient::Instance().SetLastChatTime(-1000000); }
  static IntrusivePtr<GUIComponent> In(const IntrusivePtr<MarketScreen>& market, const std::string& name) {
    return market->GetRoot()->FindComponent(name, true);
  }
  // The result is empty when the named object is absent or is not an edit box, so tests that
  // depend on the box assert it first.
  static IntrusivePtr<GUIEditBox> Box(const IntrusivePtr<MarketScreen>& market, const std::string& name) {
    return IntrusivePtr<GUIEditBox>(dynamic_cast<GUIEditBox*>(market->FindBaseObject(name, nullptr).get()));
  }
  static IntrusivePtr<PopupScreen> TopPopup() {
    return IntrusivePtr<PopupScreen>(dynamic_cast<PopupScreen*>(GUIManager::Instance().GetTopScreen().get()));
  }
  // Selects by listing id, because positions shift with the sort order, and then fires the change
  // event so the screen rebuilds the panel for the selection. An unknown id leaves the selection
  // as it was but still fires the event.
  static void SelectKey(const IntrusivePtr<GUIGrid>& grid, int64_t key) {
    for (int32_t i = 0; i < grid->GetItemCount(); ++i) {
      if (grid->GetItem(i)->GetValue() == key) grid->Select(i);
    }
    grid->FireChange();
  }
  // A buyer listing won an hour ago.
  static IntrusivePtr<MarketItem> Won(int64_t id, int32_t price, int32_t paid) {
    IntrusivePtr<MarketItem> listing = Listing(id, kRifle, price);
    listing->wonTime = static_cast<int64_t>(GetFileTimeNow(true)) - kHour;
    // The amount already paid decides how the listing is treated: at the full price it is covered
    // and can be collected, below it the rest has to be paid.
    listing->ownOffer = paid;
    return listing;
  }
  bool LogHas(const std::string& text) const {
    for (const auto& line : log->lines) {
      if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::shared_ptr<MarketSays> says;
  IntrusivePtr<Player> player;
  IntrusivePtr<GameContainer> storage;
};

// Gives the suite its name in the test report. From here on the plain name means this fixture, so
// the tests below write qlx::MarketScreen for the real screen, while the fixture above could still
// use the short name.
class MarketScreen : public MarketScreenFixture {};

TEST_F(MarketScreen, FirstOpeningSearchesWithTheLevelBoundAndKeepsItAfterwards) {
  AllowChat();
  Open();
  // Level 12 gives the bound 15, the third number of the line.
  EXPECT_EQ(says->lines, (std::vector<std::u16string>{u"/market show 65535 0 15 1 15 0 0"}));
  EXPECT_EQ(qlx::MarketScreen::MarketSearchFilter().levelMax, 15);
  // A highest level of 30 stands for a choice by the player. At level 49 a fresh bound would be
  // 50, so reading 30 after the second opening proves that the bound was not applied again.
  qlx::MarketScreen::MarketSearchFilter().levelMax = 30;
  player->level = 49;
  GameClient::Instance().SetMarketPage(Page({}));
  Open();
  EXPECT_EQ(qlx::MarketScreen::MarketSearchFilter().levelMax, 30);
  EXPECT_EQ(says->lines.size(), 1u);
}

TEST_F(MarketScreen, RefreshKeepsTheSelectedListingAtItsNewPosition) {
  GameClient& client = GameClient::Instance();
  client.SetMarketPage(Page({Listing(21, kRifle, 300), Listing(22, kMedkit, 200), Listing(23, kRifle, 100)}));
  const IntrusivePtr<qlx::MarketScreen> market = Open();
  const IntrusivePtr<GUIGrid>& grid = market->GetBuyGrid();
  // Mode 2: the medkit (kind 2) before the weapons (kind 1), then by prototype and id.
  EXPECT_EQ(Keys(grid), (std::vector<int64_t>{22, 21, 23}));
  // Listing 21 is at index 1 now. The next page adds medkit 20, which sorts ahead of it, so the
  // same listing must be found again by its id at index 2.
  SelectKey(grid, 21);
  client.SetMarketPage(Page({Listing(21, kRifle, 300), Listing(22, kMedkit, 200), Listing(23, kRifle, 100),
                             Listing(20, kMedkit, 50)}));
  market->Refresh();
  EXPECT_EQ(Keys(grid), (std::vector<int64_t>{20, 22, 21, 23}));
  EXPECT_EQ(grid->GetSelectedIndex(), 2);
  // Gone: nothing is selected and the listing panel is hidden.
  client.SetMarketPage(Page({Listing(22, kMedkit, 200)}));
  market->Refresh();
  EXPECT_EQ(grid->GetSelectedIndex(), -1);
  EXPECT_FALSE(In(market, "infopanel")->IsVisible());
}

// The third tab exists only while the client holds purchase listings. Asking for its page while it
// is hidden lands on page 0, and when the listings vanish while it is open, Refresh moves back to
// page 0 as well.
TEST_F(MarketScreen, PurchaseTabFollowsTheBuyerListings) {
  GameClient& client = GameClient::Instance();
  client.SetMarketPage(Page({}));
  const IntrusivePtr<qlx::MarketScreen> market = Open();
  EXPECT_FALSE(In(market, "tab3")->IsVisible());
  market->SelectPage(2);
  EXPECT_EQ(qlx::MarketScreen::GetCurrentPage(), 0);

  client.SetMarketNews(Page({Won(31, 500, 100)}));
  market->Refresh();
  EXPECT_TRUE(In(market, "tab3")->IsVisible());
  // The tab appears with an effect; this makes sure that the effect's node was found.
  EXPECT_FALSE(LogHas("no node /-object/effect/gui/sheetappears.xml"));
  market->SelectPage(2);
  EXPECT_EQ(qlx::MarketScreen::GetCurrentPage(), 2);
  EXPECT_TRUE(In(market, "page3")->IsVisible());
  // The tab of the open page is disabled, so it cannot be pressed again.
  EXPECT_FALSE(In(market, "tab3")->IsEnabled());

  client.SetMarketNews(Page({}));
  market->Refresh();
  EXPECT_FALSE(In(market, "tab3")->IsVisible());
  EXPECT_EQ(qlx::MarketScreen::GetCurrentPage(), 0);
  EXPECT_TRUE(In(market, "page1")->IsVisible());
  EXPECT_FALSE(In(market, "page3")->IsVisible());
}

// With no visible tab there is nowhere to go, so both a page request and a refresh must keep page
// 1 instead of falling back to 0.
TEST_F(MarketScreen, AllTabsHiddenKeepsThePage) {
  GameClient::Instance().SetMarketPage(Page({}));
  const IntrusivePtr<qlx::MarketScreen> market = Open();
  market->SelectPage(1);
  for (const char* tab : {"tab1", "tab2", "tab3"}) In(market, tab)->SetVisible(false);
  market->SelectPage(0);
  EXPECT_EQ(qlx::MarketScreen::GetCurrentPage(), 1);
  market->Refresh();
  EXPECT_EQ(qlx::MarketScreen::GetCurrentPage(), 1);
}

TEST_F(MarketScreen, CtrlTabWrapsOverHiddenTabs) {
  GameClient::Instance().SetMarketPage(Page({}));
  const IntrusivePtr<qlx::MarketScreen> market = Open();
  // One frame holds the keys and the next releases them. Without the release, the following call
  // would look like the same keys still held down.
  const auto press = [&](std::vector<int32_t> keys) {
    script->Run({Frame(600, 500).Hold(keys), Frame(600, 500)});
    return qlx::MarketScreen::GetCurrentPage();
  };
  // The purchase tab is hidden: backwards from the buy page lands on the sell page.
  EXPECT_EQ(press({kCtrl, kShift, kTab}), 1);
  EXPECT_EQ(press({kCtrl, kTab}), 0);
  // A won listing shows the third tab, so going backwards from page 0 now reaches page 2 instead
  // of skipping to page 1. Tab without Ctrl changes nothing.
  GameClient::Instance().SetMarketNews(Page({Won(31, 500, 100)}));
  market->Refresh();
  EXPECT_EQ(press({kCtrl, kShift, kTab}), 2);
  EXPECT_EQ(press({kCtrl, kTab}), 0);
  EXPECT_EQ(press({kTab}), 0);
}

// The listing object is shared with the client, so setting its won time below takes effect at
// once, without a refresh. The clock only moves forward, so the sampled times must ascend.
TEST_F(MarketScreen, PurchaseTabBlinksInOddSecondsOffThePurchasePage) {
  GameClient& client = GameClient::Instance();
  client.SetMarketPage(Page({}));
  IntrusivePtr<MarketItem> running = Listing(31, kRifle, 500, true, 600);
  client.SetMarketNews(Page({running}));
  const IntrusivePtr<qlx::MarketScreen> market = Open();
  const IntrusivePtr<KeyframeNode> tab = In(market, "tab3")->GetNode();
  ASSERT_TRUE(tab);
  // A flash hangs an extra child under the tab's node, so a growing child count is the sign of a
  // blink.
  const auto children = [&] { return tab->GetChildren() ? tab->GetChildren()->nodes.size() : 0u; };
  const auto flashesAt = [&](int64_t ms) {
    const size_t before = children();
    const int64_t now = Now();
    // The difference is cast to an unsigned type, so a time already passed must be skipped; it
    // would otherwise become an enormous step.
    if (ms > now) clock->Advance(static_cast<uint64_t>(ms - now));
    Core::Instance().GetSystemTimer()->Update();
    script->Idle();
    return children() > before;
  };
  // An even second well ahead of the start.
  const int64_t base = (Now() / 2000 + 2) * 2000;
  EXPECT_FALSE(flashesAt(base + 1100));  // no won listing
  running->wonTime = 5;
  EXPECT_TRUE(flashesAt(base + 1200));
  // Second 1 is odd, but only 700 milliseconds have passed since the flash at 1200. The flash at
  // 3000 works because 1800 have passed and the second is odd again.
  EXPECT_FALSE(flashesAt(base + 1900));  // within a second of the last
  EXPECT_FALSE(flashesAt(base + 2500));  // an even second
  EXPECT_TRUE(flashesAt(base + 3000));
  market->SelectPage(2);
  EXPECT_FALSE(flashesAt(base + 5500));  // on the purchase page
}

// Of the four stored items the medkit (13) is left out by its type and rifle 14 because its id is
// among those already on the market. The ticket and the other rifle remain, with nothing selected.
TEST_F(MarketScreen, StorageGridShowsOnlyArtefactsNotOnTheMarket) {
  GameClient& client = GameClient::Instance();
  client.SetMarketPage(Page({}));
  storage->Add(Item(14, kRifle, 5));
  client.SetMarketItemIds({14});
  const IntrusivePtr<qlx::MarketScreen> market = Open();
  market->SelectPage(1);
  EXPECT_EQ(Keys(market->GetStorageGrid()), (std::vector<int64_t>{11, 12}));
  EXPECT_EQ(market->GetStorageGrid()->GetSelectedIndex(), -1);
}

TEST_F(MarketScreen, PriceTextsAndMarks) {
  EXPECT_EQ(MarketTwoLinePrice(500, 0, 0xFF888888u), u"500#{ec}");
  EXPECT_EQ(MarketTwoLinePrice(500, 700, 0xFF888888u),
            u"#[@1]#[*2]700#{ec}\n#[@0]#[*2]#{!0xFF888888}500#{ec}");
  EXPECT_EQ(MarketTwoLinePrice(500, 700, 0xFF999999u),
            u"#[@1]#[*2]700#{ec}\n#[@0]#[*2]#{!0xFF999999}500#{ec}");
  EXPECT_EQ(MarketBuyCellPrice(*Listing(1, kRifle, 500, true, 700)), u"700#{ec}");
  EXPECT_EQ(MarketBuyCellPrice(*Listing(1, kRifle, 500, true)), u"500#{ec}");
  // A won purchase reads paid / due, where the due amount is the bid if there is one: 600 / 700 is
  // still short and gets the warning mark, 500 / 500 is covered, green and marked as done. Before
  // the deal an auction shows the bid above the dimmed price, and a plain listing shows its price
  // without a mark.
  const struct {
    int32_t price, bid, paid;
    bool won, auction;
    std::u16string text;
    std::string mark;
  } rows[] = {
      {500, 0, 500, true, false, u"#{!0xFF00FF00}500 / 500#{ec}", "btn_ok"},
      {500, 700, 600, true, true, u"600 / 700#{ec}", "warning"},
      {500, 700, 0, false, true, u"#[@1]#[*2]700#{ec}\n#[@0]#[*2]#{!0xFF888888}500#{ec}", "auction"},
      {500, 0, 0, false, false, u"500#{ec}", ""},
  };
  for (const auto& row : rows) {
    IntrusivePtr<MarketItem> listing = Listing(1, kRifle, row.price, row.auction, row.bid);
    listing->ownOffer = row.paid;
    // Any time above 0 counts as won, so the small value 5 is enough.
    listing->wonTime = row.won ? 5 : 0;
    EXPECT_EQ(MarketPurchasePrice(*listing), row.text) << row.mark;
    EXPECT_EQ(MarketPurchaseMark(*listing), row.mark) << row.mark;
  }
}

TEST_F(MarketScreen, OwnListingInfoLinesAndServerPasswords) {
  const int64_t now = 10000 * kHour;
  IntrusivePtr<MarketItem> listing = Listing(1, kRifle, 900, true, 1200);
  // The password begins with markup that the text renderer would interpret and is very long. The
  // info text must not carry that markup through.
  listing->password = u"#{:www|x}key" + std::u16string(2000, u'k');
  // One tick less than an hour is left of the 168, so the expiry line is dropped. Ten hours after
  // placing, the same listing shows 158.
  listing->placed = now - 167 * kHour - 1;
  const std::u16string text = MarketOwnListingInfo(*listing, now, 168 * kHour);
  EXPECT_EQ(text.find(u"#{:www"), std::u16string::npos);
  EXPECT_NE(text.find(u"$hierarchy.market.offered_price#{^250}#{!0xFFFFFF00}1200#{ec}#[@1]\n"),
            std::u16string::npos);
  EXPECT_NE(text.find(u"$hierarchy.market.sell_auction\n"), std::u16string::npos);
  EXPECT_EQ(text.find(u"$hierarchy.market.expire"), std::u16string::npos);  // under one hour
  EXPECT_NE(text.find(u"#[@1]$hierarchy.market.awaiting"), std::u16string::npos);
  listing->placed = now - 10 * kHour;
  EXPECT_NE(MarketOwnListingInfo(*listing, now, 168 * kHour)
                .find(u"$hierarchy.market.expire#{^250}#{!0xFFFFFF00}158\n"),
            std::u16string::npos);
}

TEST_F(MarketScreen, FilterCaptionsAndTheSearchButton) {
  GameClient::Instance().SetMarketPage(Page({}));
  MarketFilter& filter = qlx::MarketScreen::MarketSearchFilter();
  filter.useModification = true;
  // 200 does not fit into an int8_t and becomes -56, outside the range of modifications. The
  // caption must then fall back to the bare label instead of looking up a name.
  filter.modification = static_cast<int8_t>(200);
  const IntrusivePtr<qlx::MarketScreen> market = Open();
  EXPECT_EQ(In(market, "filter_mod")->GetCaption(), u"$hierarchy.market.filter_mod");
  EXPECT_EQ(In(market, "filter_level")->GetCaption(), u"$hierarchy.market.filter_level0 - 15");
  EXPECT_EQ(In(market, "type3")->GetCaption(), u"#{checkbox2}#{<4}#{s_shotgun}");
  filter.modification = 3;
  // Lowest and highest level are now both 15, and the caption shows one number instead of a range.
  filter.levelMin = 15;
  market->BuildFilterPanel();
  EXPECT_EQ(In(market, "filter_level")->GetCaption(), u"$hierarchy.market.filter_level15");
  EXPECT_EQ(In(market, "filter_mod")->GetCaption(), u"#{!0xFFFFFF00}$hierarchy.stuff.modification_accurate");
  // None of the twelve type bits is set, so the search button is disabled and the type's box
  // changes from checkbox2 to checkbox.
  filter.kind = 0xF000;
  market->BuildFilterPanel();
  EXPECT_FALSE(In(market, "searchbutton")->IsEnabled());
  EXPECT_EQ(In(market, "type3")->GetCaption(), u"#{checkbox}#{<-12}#{s_shotgun}");
}

// Selecting an auction fills the box with the least acceptable bid: 500 without bids gives 600, a
// bid of 700 gives 800. A listing that is no auction shows the buy button in place of the offer
// panel.
TEST_F(MarketScreen, ListingPanelOfferAndBuy) {
  GameClient& client = GameClient::Instance();
  client.SetMarketPage(
      Page({Listing(41, kRifle, 500, true), Listing(42, kRifle, 500, true, 700), Listing(43, kMedkit, 300)}));
  const IntrusivePtr<qlx::MarketScreen> market = Open();
  SelectKey(market->GetBuyGrid(), 41);
  EXPECT_TRUE(In(market, "infopanel")->IsVisible());
  EXPECT_EQ(Box(market, "offerprice")->GetText(false, false), u"600");
  EXPECT_TRUE(In(market, "offerbutton")->IsEnabled());
  Box(market, "offerprice")->SetText(u"599");
  // With false the typed text stays in the box and only the buttons are judged again; 599 is one
  // short of the least bid.
  market->BuildItemInfo(false);
  EXPECT_FALSE(In(market, "offerbutton")->IsEnabled());
  SelectKey(market->GetBuyGrid(), 42);
  EXPECT_EQ(Box(market, "offerprice")->GetText(false, false), u"800");
  AllowChat();
  qlx::MarketScreen::OnOfferButton(In(market, "offerbutton"), 0, 0);
  SelectKey(market->GetBuyGrid(), 43);
  EXPECT_TRUE(In(market, "buybutton")->IsVisible());
  EXPECT_FALSE(In(market, "offerpanel")->IsVisible());
  AllowChat();
  qlx::MarketScreen::OnBuyButton(In(market, "buybutton"), 0, 0);
  EXPECT_EQ(says->lines, (std::vector<std::u16string>{u"/market offer 42 800", u"/market buy 43"}));
  // Too little money: the error instead of the buttons.
  player->statistics[9] = 99;
  market->BuildItemInfo(true);
  EXPECT_TRUE(In(market, "buyerror")->IsVisible());
  EXPECT_EQ(In(market, "buyerror")->GetCaption(), u"$hierarchy.market.err_nomoney");
  EXPECT_FALSE(In(market, "buybutton")->IsVisible());
}

// Typing fires the boxes' change events, which find their screen: the bid button and the search button
// follow the text at once.
TEST_F(MarketScreen, TypedBidsAndSearchPasswordsUpdateTheirButtons) {
  GameClient::Instance().SetMarketPage(Page({Listing(41, kRifle, 500, true)}));
  const IntrusivePtr<qlx::MarketScreen> market = Open();
  SelectKey(market->GetBuyGrid(), 41);
  const IntrusivePtr<GUIEditBox> bid = Box(market, "offerprice");
  ASSERT_TRUE(bid);
  bid->SetText(u"");
  market->BuildItemInfo(false);
  ASSERT_FALSE(In(market, "offerbutton")->IsEnabled());
  // Typed characters go to the focused box, so the focus must be set before any are queued.
  bid->SetFocus(true);
  // The box grows from 6 to 60 to 600, and the button is enabled only at the last step.
  const struct {
    char16_t typed;
    bool enabled;  // the least bid is 600
  } bids[] = {{u'6', false}, {u'0', false}, {u'0', true}};
  for (const auto& step : bids) {
    input->typed.push_back(step.typed);
    script->Idle();
    EXPECT_EQ(In(market, "offerbutton")->IsEnabled(), step.enabled) << WideToUtf8(bid->GetText(false, false));
  }
  EXPECT_EQ(bid->GetText(false, false), u"600");

  const auto tabs = DynamicPointerCast<GUITab>(market->FindBaseObject("filtertab", nullptr));
  ASSERT_TRUE(tabs);
  // The second filter tab switches to the password search. Its button starts disabled because the
  // password is still empty, although all types are set.
  tabs->Select(1);
  market->BuildFilterPanel();
  ASSERT_FALSE(In(market, "searchbutton")->IsEnabled());
  const IntrusivePtr<GUIEditBox> password = Box(market, "filterpassw");
  ASSERT_TRUE(password);
  password->SetFocus(true);
  input->typed.push_back(u'k');
  script->Idle();
  EXPECT_EQ(password->GetText(false, false), u"k");
  EXPECT_TRUE(In(market, "searchbutton")->IsEnabled());
}

// A sale runs in two steps: the query checks the input and opens either a question or an error
// popup, and only Yes on the question sends the command. The popups need frames to open and close,
// hence the idle calls between the steps.
TEST_F(MarketScreen, SaleChecksQuestionAndPasswords) {
  GameClient::Instance().SetMarketPage(Page({}));
  const IntrusivePtr<qlx::MarketScreen> market = Open();
  market->SelectPage(1);
  SelectKey(market->GetStorageGrid(), 12);
  EXPECT_TRUE(In(market, "sellpanel")->IsVisible());
  Box(market, "sellprice")->SetText(u"150");
  qlx::MarketScreen::OnSellQuery(In(market, "sellbutton"), 0, 0);
  IntrusivePtr<PopupScreen> question = TopPopup();
  ASSERT_TRUE(question);
  EXPECT_EQ(question->GetLayoutPath(), "/-gui/confirmscreen.xml");
  script->Idle();
  AllowChat();
  PopupScreen::OnYes(question->GetYesButton(), 0, 0);
  script->Idle(20);
  // The line ends in a blank because the password comes last and is empty here.
  EXPECT_EQ(says->lines.back(), u"/market put 12 150 0 ");

  // A password with a blank: the error popup, nothing sent, the password never logged.
  const size_t sent = says->lines.size();
  // The password box is hidden until its toggle is pressed.
  qlx::MarketScreen::OnPasswordToggle(In(market, "sellpassw")->FindComponent("value", true), 0, 0);
  EXPECT_TRUE(Box(market, "sellpassword")->IsVisible());
  Box(market, "sellpassword")->SetText(u"a b");
  qlx::MarketScreen::OnSellQuery(In(market, "sellbutton"), 0, 0);
  const IntrusivePtr<PopupScreen> error = TopPopup();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetLayoutPath(), "/-gui/infoscreen.xml");
  EXPECT_NE(error->GetMessageText()->GetCaption().find(u"$hierarchy.market.sellerror_password"),
            std::u16string::npos);
  EXPECT_EQ(says->lines.size(), sent);
  EXPECT_FALSE(LogHas("a b"));
  script->Idle();
  PopupScreen::OnNo(error->GetNoButton(), 0, 0);
  script->Idle(20);

  // No ticket and a bad price: both texts in one popup.
  storage->RemoveById(11);
  Box(market, "sellpassword")->SetText(u"");
  Box(market, "sellprice")->SetText(u"99");
  qlx::MarketScreen::OnSellQuery(In(market, "sellbutton"), 0, 0);
  const std::u16string both = TopPopup()->GetMessageText()->GetCaption();
  EXPECT_NE(both.find(u"$hierarchy.market.sellerror_ticket$hierarchy.market.sellerror_cost"),
            std::u16string::npos)
      << both.size();
  EXPECT_EQ(says->lines.size(), sent);
}

// Three listings cover the states of the pay button: 51 is won and fully paid, 52 is won with 600
// still to pay, and 53 is an auction still running, which has no button.
TEST_F(MarketScreen, PayPanelButtonAndWebShop) {
  GameClient& client = GameClient::Instance();
  client.SetMarketPage(Page({}));
  client.SetMarketNews(Page({Won(51, 500, 500), Won(52, 700, 100), Listing(53, kRifle, 400, true, 450)}));
  client.BuildShopUrl();
  const IntrusivePtr<qlx::MarketScreen> market = Open();
  market->SelectPage(2);
  // Covered first, then the later deal.
  EXPECT_EQ(Keys(market->GetPayGrid())[0], 51);
  const IntrusivePtr<GUIComponent> pay = In(market, "paybutton");
  SelectKey(market->GetPayGrid(), 51);
  EXPECT_TRUE(In(market, "buypanel")->IsVisible());
  EXPECT_EQ(pay->GetCaption(), u"$hierarchy.market.buy_takestuff");
  EXPECT_TRUE(pay->IsVisible());
  EXPECT_TRUE(pay->IsEnabled());
  // Fills the storage with medkits until nothing more fits. Item 51 cannot be taken then, while
  // the button for 52 stays enabled because it leads to paying, not to taking.
  for (int64_t id = 60; storage->HasRoomFor(1); ++id) storage->Add(Item(id, kMedkit));
  market->BuildPayPanel();
  EXPECT_FALSE(pay->IsEnabled());
  SelectKey(market->GetPayGrid(), 53);
  EXPECT_FALSE(pay->IsVisible());
  SelectKey(market->GetPayGrid(), 52);
  EXPECT_EQ(pay->GetCaption(), u"$hierarchy.Screen.Shop.Recharge");
  EXPECT_TRUE(pay->IsEnabled());

  // Shop locked: the popup, nothing opened.
  player->flags = 0x1000;
  qlx::MarketScreen::OnPayButton(pay, 0, 0);
  EXPECT_EQ(TopPopup()->GetMessageText()->GetCaption(), u"$hierarchy.Screen.Main.ShopLocked");
  script->Idle();
  PopupScreen::OnNo(TopPopup()->GetNoButton(), 0, 0);
  script->Idle(20);
  player->flags = 0;

  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "market-opener";
  std::filesystem::create_directories(folder);
  // The opener must be in place before the button is pressed, since it catches the address that
  // would otherwise be opened.
  FakeOpener opener(folder);
  qlx::MarketScreen::OnPayButton(pay, 0, 0);
  const std::string opened = opener.WaitForOpener();
  // The listing id is written in hexadecimal: 52 is 0x34.
  EXPECT_NE(opened.find("&marketid=34]"), std::string::npos) << opened;
  EXPECT_FALSE(LogHas("marketid"));
  EXPECT_FALSE(pay->IsEnabled());

  SelectKey(market->GetPayGrid(), 51);
  AllowChat();
  qlx::MarketScreen::OnPayButton(pay, 0, 0);
  EXPECT_EQ(says->lines.back(), u"/market pay 51");
}

TEST_F(MarketScreen, DebugPaymentTakesOneTo99999) {
  GameClient& client = GameClient::Instance();
  // This player flag is what makes the screen report debug mode, and it is set before the screen
  // opens.
  player->flags = 0x80;
  client.SetMarketPage(Page({}));
  client.SetMarketNews(Page({Won(51, 500, 100)}));
  const IntrusivePtr<qlx::MarketScreen> market = Open();
  ASSERT_TRUE(market->IsDebug());
  market->SelectPage(2);
  SelectKey(market->GetPayGrid(), 51);
  EXPECT_TRUE(In(market, "debugpanel")->IsVisible());
  const IntrusivePtr<GUIEditBox> amount = Box(market, "debugamount");
  // 0 and 100000 lie just outside the accepted amounts, 1 and 99999 just inside. The box is
  // emptied only after a command was sent, so a refused amount stays there to be corrected.
  const struct {
    std::u16string typed;
    bool sent;
  } cases[] = {{u"0", false}, {u"100000", false}, {u"1", true}, {u"99999", true}};
  for (const auto& c : cases) {
    const size_t before = says->lines.size();
    amount->SetText(c.typed);
    AllowChat();
    qlx::MarketScreen::OnDebugPayButton(In(market, "debugpaybutton"), 0, 0);
    EXPECT_EQ(says->lines.size() - before, c.sent ? 1u : 0u) << std::string(c.typed.begin(), c.typed.end());
    EXPECT_EQ(amount->GetText(false, false).empty(), c.sent);
  }
  EXPECT_EQ(says->lines.back(), u"/market debugpay 51 99999");
}

// The filter is given a password and a modification but not the flags that use them, as a server
// page would be. The final line therefore has modification 0 and no password.
TEST_F(MarketScreen, NavigationStepsThenApplies) {
  GameClient& client = GameClient::Instance();
  IntrusivePtr<MarketPage> page = Page({Listing(21, kRifle, 300)}, 250);
  page->filter->levelMax = 50;
  page->filter->password = u"secret";
  page->filter->modification = 20;
  client.SetMarketPage(page);
  client.SetMarketRows(1, 100);
  const IntrusivePtr<qlx::MarketScreen> market = Open();
  EXPECT_EQ(market->GetPageCount(), 3);
  EXPECT_EQ(In(market, "searchpage")->GetCaption(), u"1 / 3");
  EXPECT_FALSE(In(market, "navprev")->IsEnabled());
  EXPECT_EQ(In(market, "searchresult")->GetCaption(), u"$hierarchy.market.found");
  // Three presses make only two steps, because the third would leave the pages. The caption counts
  // from 1 and the command from 0, so 3 / 3 is sent as page 2.
  qlx::MarketScreen::OnNavApply(In(market, "navnext"), 0, 0);
  qlx::MarketScreen::OnNavApply(In(market, "navnext"), 0, 0);
  qlx::MarketScreen::OnNavApply(In(market, "navnext"), 0, 0);
  EXPECT_EQ(In(market, "searchpage")->GetCaption(), u"3 / 3");
  EXPECT_FALSE(In(market, "navnext")->IsEnabled());
  EXPECT_TRUE(In(market, "navprev")->IsEnabled());
  EXPECT_TRUE(In(market, "navapply")->IsVisible());
  // Stepping changes the wanted page on the screen alone. A command goes out only with the apply
  // button, which is visible while a step is pending.
  EXPECT_TRUE(says->lines.empty());
  AllowChat();
  qlx::MarketScreen::OnNavApply(In(market, "navapply"), 0, 0);
  EXPECT_FALSE(In(market, "navapply")->IsVisible());
  EXPECT_EQ(says->lines, (std::vector<std::u16string>{u"/market show 65535 0 50 1 15 0 2"}));
}

TEST_F(MarketScreen, PagesAtTheLimitsShowStoppedAtTheLimits) {
  struct Case {
    int32_t page;
    std::u16string caption;
    bool prev;
    bool next;
  };
  // The caption shows the page plus one, which must stop at the largest int instead of wrapping;
  // the lowest int simply becomes -2147483647. Only the button that leads back towards the real
  // pages is enabled.
  const Case cases[] = {
      {INT32_MAX, u"2147483647 / 3", true, false},
      {INT32_MAX - 1, u"2147483647 / 3", true, false},
      {INT32_MIN, u"-2147483647 / 3", false, true},
  };
  GameClient& client = GameClient::Instance();
  client.SetMarketRows(1, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    IntrusivePtr<MarketPage> page = Page({Listing(21, kRifle, 300)}, 250);
    page->filter->page = c.page;
    client.SetMarketPage(page);
    const IntrusivePtr<qlx::MarketScreen> market = Open();
    EXPECT_EQ(In(market, "searchpage")->GetCaption(), c.caption);
    EXPECT_EQ(In(market, "navprev")->IsEnabled(), c.prev);
    EXPECT_EQ(In(market, "navnext")->IsEnabled(), c.next);
    // A step out of the pages goes nowhere.
    qlx::MarketScreen::OnNavApply(In(market, c.next ? "navprev" : "navnext"), 0, 0);
    EXPECT_EQ(page->filter->page, c.page);
    // The screen is removed so that the next row opens on its own page and not on top of this one.
    GUIManager::Instance().PopScreen(market);
  }
}

TEST_F(MarketScreen, HostileListingsDrawSafely) {
  GameClient& client = GameClient::Instance();
  // An unknown prototype number with a negative price and bid. It still gets a cell, but sorts
  // behind the rifle because it has no kind.
  IntrusivePtr<MarketItem> unknown = Listing(71, 65000, -5, true, -9);
  IntrusivePtr<MarketItem> bare = MakeIntrusive<MarketItem>();
  IntrusivePtr<MarketPage> page = Page({unknown, bare, Listing(72, kRifle, -100)}, 65535);
  client.SetMarketPage(page);
  IntrusivePtr<MarketItem> own = Listing(73, kRifle, 500);
  own->password = u"#{:www|evil}" + std::u16string(2000, u'x');
  // An unexpected listing state: the panel still opens for it, but the remove button stays
  // disabled.
  own->state = 7;
  client.SetOwnMarketLots(Page({own}));
  const IntrusivePtr<qlx::MarketScreen> market = Open();
  // The listing without stuff gets no cell, while the other two do.
  EXPECT_EQ(Keys(market->GetBuyGrid()), (std::vector<int64_t>{72, 71}));
  SelectKey(market->GetBuyGrid(), 71);
  market->SelectPage(1);
  SelectKey(market->GetSellGrid(), 73);
  EXPECT_TRUE(In(market, "sellremovepanel")->IsVisible());
  EXPECT_FALSE(In(market, "sellremovebutton")->IsEnabled());
  EXPECT_EQ(In(market, "selliteminfo")->GetCaption().find(u"#{:www"), std::u16string::npos);
}

}  // namespace
}  // namespace qlx::test::market_screen_test
