/*
 * Tests the shop screen through its public methods and component clicks, checking the requests it
 * sends, the tiles and tabs it shows, and the view it remembers. Most tests open the screen with
 * the fixture's Open, change the cart, the assortment or the client's data, and then call Refresh,
 * RefreshBonuses or RebuildPage, since such changes are not made through the screen itself. Within
 * this namespace ShopScreen is an alias of the fixture, and the screen class is reached as Shop.
 * The purchase tests compare whole message bodies byte by byte, so a change in the cart's layout
 * shows up there first.
 */
#include "client/items/shop/ShopScreen.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tests/client/items/shop/ShopScreenFixture.h"
#include "tools/testpeer/PeerServer.h"

namespace qlx::test::shop_screen_test {
namespace {

using namespace shop_screen_fixture;  // NOLINT

using ShopScreen = ShopScreenFixture;
using ShopScreenPurchase = ShopScreenFixture;
using ShopScreenWebPages = ShopScreenFixture;

TEST_F(ShopScreenPurchase, LeavingThroughCloseActivitiesSendsTheEmptyCartAndTheArea) {
  // CloseActivities reaches the open shop through the registered port, so the port has to be in
  // place before the call.
  ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
  Open();
  EXPECT_TRUE(ScreenPortRegistry::Get().IsShopOrStorageOpen());
  // Drops whatever opening the screen has sent, so that the comparison covers leaving alone.
  recorder->sent.clear();
  GameClient::Instance().CloseActivities(0);
  // The cart message has no body at all here, which the recorder prints as the bare id. The order
  // counts too: 113 goes before 201.
  EXPECT_EQ((std::vector<std::string>{"113:", "201: FF FF"}), recorder->sent);
}

TEST_F(ShopScreenPurchase, ExitButtonLeavesWithoutBuying) {
  auto shop = Open();
  recorder->sent.clear();
  shop->GetComponent("exitbutton")->FireClick(true);
  EXPECT_EQ((std::vector<std::string>{"113:", "201: FF FF"}), recorder->sent);
}

// The recorder sits in front of the connection, so it sees the messages even though no connection
// is open. The sent text therefore proves the attempt, and the unchanged cart proves that the
// failure was noticed.
TEST_F(ShopScreenPurchase, PurchaseOnAClosedConnectionSendsTheCartButKeepsIt) {
  auto shop = Open();
  IntrusivePtr<ShopCart> cart = shop->GetCart();
  ASSERT_TRUE(cart);
  ASSERT_TRUE(cart->Add(0, kRifle, 0));
  ASSERT_TRUE(cart->Add(0, kRifle, 0));
  ASSERT_TRUE(cart->Add(0, kAmmunition, 0));
  ASSERT_TRUE(cart->Add(2, 2, 0));
  recorder->sent.clear();
  shop->Purchase(true);
  // The body starts with the number of stuff entries (2), then id and count pairs in ascending id
  // order: 49000 once, 50001 twice. One ability entry follows, id 2 once. The three unit ids take
  // eight bytes each, 7001 being 0x1B59 and written 59 1B.
  std::string body =
      "113: 02 00 68 BF 01 00 51 C3 02 00 01 00 02 00 01 00"
      " 59 1B 00 00 00 00 00 00 5A 1B 00 00 00 00 00 00 5B 1B 00 00 00 00 00 00";
  // The outfit block is 39 two-byte slots, 13 for each of the three units, which makes 78 bytes.
  // No face item was added, so all are zero.
  for (int32_t i = 0; i < 78; ++i) body += " 00";
  EXPECT_EQ((std::vector<std::string>{body, "201: FF FF"}), recorder->sent);
  // Nothing went out: no favourite is stamped and the cart stays.
  EXPECT_TRUE(UserConfig::Instance().GetShopFavourites().GetEntries().empty());
  // Compares pointers: the very same cart object must still be in use, not an equal one.
  EXPECT_EQ(cart, shop->GetCart());
  // The id is passed as a signed 16-bit value, where 50001 becomes -15535; the cart must still
  // find both rifles.
  EXPECT_EQ(2, cart->Count(0, static_cast<int16_t>(kRifle), 0));
}

// On a connection entered at the peer: rifle x2, ammunition x1, ability 2 x1 and the hat 850 (layer 8)
// for unit 0.
TEST_F(ShopScreenPurchase, BuyingSendsTheCartThenStampsAndEmptiesIt) {
  // Replaces the outfit folder chosen in SetUp, as the hat 850 comes from this one. It has to
  // happen before the hat goes into the cart.
  UnitFaceRepository::Instance().SetOutfitFolderForTest("tests/client/items/shop/fixtures/tryon/");
  const uint64_t now = MakeFileTime(2026, 12, 16, 12, 0, 0);
  testpeer::PeerServer peer;
  GameClient& client = GameClient::Instance();
  ASSERT_TRUE(client.Connect("127.0.0.1", peer.AddListener("game")));
  // The state is set by hand, so the test needs no login exchange with the peer.
  client.SetState(GameClient::kEntered);
  auto shop = Open();
  const IntrusivePtr<ShopCart> cart = shop->GetCart();
  ASSERT_TRUE(cart->Add(0, kRifle, 0));
  ASSERT_TRUE(cart->Add(0, kRifle, 0));
  ASSERT_TRUE(cart->Add(0, kAmmunition, 0));
  ASSERT_TRUE(cart->Add(2, 2, 0));
  ASSERT_TRUE(cart->Add(1, 850, 0));
  // The clock is set just before the purchase, so the favourites get exactly this time as their
  // stamp.
  clock->SetFileTime(now, 0);
  shop->Purchase(true);
  // Idling between the short waits lets the client side go on working while the peer listens.
  // Message 201 is the last of the two, so once it has arrived the cart message is in the journal
  // as well. The limit of 600 rounds keeps a failure from hanging the test.
  for (int32_t i = 0; i < 600 && !peer.WaitFor(201, 50); ++i) script->Idle();
  std::vector<std::string> sent;
  // The peer's journal may hold other traffic of the connection, so just the two messages of the
  // purchase are compared.
  for (const auto& entry : peer.Journal())
    if (entry.id == 113 || entry.id == 201) sent.push_back(entry.IdText() + ": " + entry.bodyHex);
  std::string body =
      "113: 02 00 68 BF 01 00 51 C3 02 00 01 00 02 00 01 00"
      " 59 1B 00 00 00 00 00 00 5A 1B 00 00 00 00 00 00 5B 1B 00 00 00 00 00 00";
  // The outfit slots again number 39: 8 empty ones for layers 0 to 7 of unit 0, then the hat in
  // layer 8 (850 is 0x0352, written 52 03), then 30 empty ones. 8 + 1 + 30 = 39.
  for (int32_t i = 0; i < 8; ++i) body += " 00 00";
  body += " 52 03";
  for (int32_t i = 0; i < 30; ++i) body += " 00 00";
  EXPECT_EQ((std::vector<std::string>{body, "201: FF FF"}), sent);
  const auto stamped = static_cast<int64_t>(now);
  // Stuff alone is stamped, once for each id: two rifles give one entry, and the ability and the
  // hat give none.
  EXPECT_EQ((std::map<uint16_t, int64_t>{{kAmmunition, stamped}, {kRifle, stamped}}),
            UserConfig::Instance().GetShopFavourites().GetEntries());
  // The old cart is still held by the local pointer, so its address cannot be reused and the
  // inequality proves that a new object was made.
  EXPECT_NE(cart, shop->GetCart());
  EXPECT_EQ(0, shop->GetCart()->Count(0, 0, 0));
  EXPECT_EQ(0, shop->GetCart()->Count(2, 0, 0));
  EXPECT_EQ(ShopCart::Outfits{}, shop->GetCart()->newOutfits);
  // The new cart must already carry the unit ids, as they are part of the next cart message.
  EXPECT_EQ((std::array<int64_t, 3>{7001, 7002, 7003}), shop->GetCart()->unitIds);
}

TEST_F(ShopScreenWebPages, HonourTheLockAndEncodeTheNick) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "shop_opener";
  std::filesystem::create_directories(folder);
  FakeOpener opener(folder);
  // Fills in the addresses that the next line reads; the check on the charge address keeps the
  // later comparisons from passing on an empty text.
  GameClient::Instance().BuildShopUrl();
  const ShopAddresses addresses = GameClient::Instance().GetShopAddresses();
  ASSERT_FALSE(addresses.charge.empty());
  auto shop = Open();
  // With this flag set the button must bring up a popup and leave the opener alone.
  player->flags = 0x1000;
  shop->GetComponent("rechargebutton")->FireClick(true);
  ASSERT_NE(nullptr, dynamic_cast<PopupScreen*>(GUIManager::Instance().GetTopScreen().get()));
  // The popup has to go before the next click, so that the second half starts with the shop on top
  // again.
  GUIManager::Instance().PopScreen(GUIManager::Instance().GetTopScreen());
  script->Idle();
  EXPECT_FALSE(opener.Opened());

  player->flags = 0;
  opener.Forget();
  shop->GetComponent("rechargebutton")->FireClick(true);
  EXPECT_EQ("1\n[" + addresses.charge + "]\n", opener.WaitForOpener());

  opener.Forget();
  // The nick changes after the shop was opened, so the link must be built at the click. The space
  // becomes %20 and the ampersand %26; a bare ampersand would end the login parameter early.
  player->nick = "a b&c";
  shop->GetComponent("refinfo")->FireClick(true);
  EXPECT_EQ("1\n[https://example.invalid/guide/referrer/?login=a%20b%26c]\n", opener.WaitForOpener());
  // Neither the charge address nor the login parameter may end up in the log.
  EXPECT_EQ(0u, log->CountLinesWith(addresses.charge));
  EXPECT_EQ(0u, log->CountLinesWith("login="));
}

TEST_F(ShopScreenPurchase, CheckOutButtonOpensTheReviewOfThisCart) {
  auto shop = Open();
  ASSERT_TRUE(shop->GetCart()->Add(0, kRifle, 0));
  // The rifle went straight into the cart, past the add button, so the screen has to be told to
  // catch up before the click.
  shop->Refresh();
  shop->GetComponent("checkoutbutton")->FireClick(true);
  script->Idle();
  auto* review = dynamic_cast<CheckOutScreen*>(GUIManager::Instance().GetTopScreen().get());
  ASSERT_NE(nullptr, review);
  // The review works on the same cart object, so changes made there are changes to the shop's
  // cart.
  EXPECT_EQ(shop->GetCart(), review->GetCart());
}

TEST_F(ShopScreen, RegistersTheHandlersOfItsComponents) {
  auto shop = Open();
  struct Case {
    std::string name;
    int32_t event;
    GUIComponent::Handler handler;
  };
  // Numbered components are sampled at the two ends of their range. The add and delete buttons
  // share one handler between click and hold, and the free cash button borrows the handler of the
  // check-out screen.
  const std::vector<Case> cases = {
      {"exitbutton", kEventClick, &Shop::OnExitButton},
      {"addbutton", kEventClick, &Shop::OnAddButton},
      {"addbutton", kEventMouseLeftHold, &Shop::OnAddButton},
      {"delbutton", kEventClick, &Shop::OnDelButton},
      {"delbutton", kEventMouseLeftHold, &Shop::OnDelButton},
      {"rechargebutton", kEventClick, &Shop::OnRechargeButton},
      {"freecashbutton", kEventClick, &::qlx::CheckOutScreen::OnFreeCashButton},
      {"rotateleftbtn", kEventClick, &Shop::OnRotateButton},
      {"rotaterightbtn", kEventClick, &Shop::OnRotateButton},
      {"checkoutbutton", kEventClick, &Shop::OnCheckOutButton},
      {"refinfo", kEventClick, &Shop::OnReferralButton},
      {"refreshfacebutton", kEventClick, &Shop::OnRefreshFaceButton},
      {"icon1", kEventClick, &Shop::OnUnitIcon},
      {"icon3", kEventClick, &Shop::OnUnitIcon},
      {"pagetab0", kEventClick, &Shop::OnPageTab},
      {"pagetab3", kEventClick, &Shop::OnPageTab},
      {"categorytab0", kEventClick, &Shop::OnCategoryTab},
      {"categorytab19", kEventClick, &Shop::OnCategoryTab},
      {"subcategorybutton0", kEventClick, &Shop::OnSubcategoryButton},
      {"subcategorybutton14", kEventClick, &Shop::OnSubcategoryButton},
  };
  for (const Case& c : cases) {
    const IntrusivePtr<GUIComponent> component = shop->GetRoot()->FindComponent(c.name, true);
    ASSERT_TRUE(component) << c.name;
    EXPECT_EQ(c.handler, component->GetHandler(c.event)) << c.name;
  }
  // One past the end must not exist: tabs run from 0 to 19 and subcategory buttons from 0 to 14.
  // RebuildPage relies on the same limits.
  EXPECT_FALSE(shop->GetRoot()->FindComponent("categorytab20", true));
  EXPECT_FALSE(shop->GetRoot()->FindComponent("subcategorybutton15", true));
  for (int32_t part = 0; part < 3; ++part) {
    const IntrusivePtr<GUIGrid> grid = shop->GetGrid(part);
    ASSERT_TRUE(grid);
    EXPECT_EQ(&Shop::OnGridReleased, grid->GetHandler(kEventMouseLeftReleased));
    EXPECT_EQ(&Shop::OnGridDoubleClick, grid->GetHandler(kEventDoubleClick));
    EXPECT_EQ(&Shop::OnGridRightClick, grid->GetHandler(kEventRightClick));
    EXPECT_EQ(5, grid->GetColumnCount());
  }
  EXPECT_EQ(8, shop->GetGrid(0)->GetRowCount());
  EXPECT_EQ(7, shop->GetGrid(1)->GetRowCount());
}

TEST_F(ShopScreen, FirstOpeningShowsTheHotPage) {
  auto shop = Open();
  // Pages 0 to 2 show the parts of the assortment and page 3 is the hot page.
  EXPECT_EQ(3, ShopRememberedView::Instance().page);
  // The tab of the current page is the disabled one, which is how the tests recognise it.
  EXPECT_FALSE(shop->GetComponent("pagetab3")->IsEnabled());
  EXPECT_TRUE(shop->GetComponent("pagetab0")->IsEnabled());
  EXPECT_TRUE(shop->GetComponent("message")->IsVisible());
  // The markup of the text is gone, the link with it.
  EXPECT_EQ(std::u16string::npos, shop->GetComponent("message")->GetCaption().find(u"#{"));
  // Hot offers in the stuff part (the rifle, mark 5) and the ability part (ability 1, mark 3).
  EXPECT_TRUE(shop->GetComponent("categorytab0")->IsVisible());
  // No face offer in the fixture carries a mark, so the middle tab stays hidden while its
  // neighbours keep their places.
  EXPECT_FALSE(shop->GetComponent("categorytab1")->IsVisible());
  EXPECT_TRUE(shop->GetComponent("categorytab2")->IsVisible());
  EXPECT_EQ((std::vector<int64_t>{kRifle}), Keys(shop->GetGrid(0)));
  EXPECT_EQ(u"600#{ec}", shop->GetComponent("cashvalue")->GetCaption());
  // Counted by prototype id, not by the ids of the single objects: the two stored rifles give 2.
  EXPECT_EQ(2u, shop->GetOwnedCounts().at(kRifle));
}

TEST_F(ShopScreen, TilesComeInMarkBucketsWithTheirKeys) {
  auto shop = Open();
  shop->SelectPage(0);
  // Category 0 holds the favourites, so the weapons are 1, and their subcategory 0 is the rifles.
  shop->SelectCategory(1);
  shop->SelectSubcategory(0);
  EXPECT_EQ((std::vector<int64_t>{kRifle}), Keys(shop->GetGrid(0)));
  // The list is deliberately out of order. The marks sort it into rifle (5), silencer (2) and
  // ammunition (0), and 12345 is dropped because no offer exists for it.
  assortment->GetPart(0)->root->groups[1]->groups[0]->itemIds = {kAmmunition, kRifle, kSilencer, 12345};
  shop->Refresh();
  EXPECT_EQ((std::vector<int64_t>{kRifle, kSilencer, kAmmunition}), Keys(shop->GetGrid(0)));
  EXPECT_TRUE(shop->GetGridFrame(0)->IsVisible());
  EXPECT_FALSE(shop->GetGridFrame(2)->IsVisible());

  shop->SelectPage(1);
  // Group 5 has a price; group 9 has none. No colour is priced.
  EXPECT_EQ((std::vector<int64_t>{2'000'005}), Keys(shop->GetGrid(1)));
  auto colour = MakeIntrusive<ShopColorItem>();
  colour->colorId = 2;
  colour->price = 5;
  colour->mark = 4;
  auto plain = MakeIntrusive<ShopColorItem>();
  plain->colorId = 1;
  plain->price = 5;
  assortment->GetPart(1)->colorItems = {plain, colour};
  shop->Refresh();
  // Keys tell the kinds apart: 1,000,000 plus the colour id, or 2,000,000 plus the hair group id.
  // Colour 2 leads through its mark of 4; among the unmarked tiles the hair group comes before
  // colour 1.
  EXPECT_EQ((std::vector<int64_t>{1'000'002, 2'000'005, 1'000'001}), Keys(shop->GetGrid(1)));
}

TEST_F(ShopScreen, RefreshKeepsTheSelectionOnlyWhileTheViewStays) {
  auto shop = Open();
  shop->SelectPage(0);
  shop->SelectCategory(1);
  // Three tiles are needed so that index 1 exists and a selection there differs from the first
  // tile.
  assortment->GetPart(0)->root->groups[1]->groups[0]->itemIds = {kRifle, kAmmunition, kSilencer};
  shop->Refresh();
  const IntrusivePtr<GUIGrid> grid = shop->GetGrid(0);
  grid->Select(1);
  shop->Refresh();
  EXPECT_EQ(1, grid->GetSelectedIndex());
  // Another subcategory shows other items, so the old index would point at the wrong tile;
  // selection and scrolling both start afresh.
  shop->SelectSubcategory(1);
  EXPECT_EQ(-1, grid->GetSelectedIndex());
  EXPECT_EQ(0, grid->GetScrollOffset());
  EXPECT_EQ((std::vector<int64_t>{kSilencer}), Keys(grid));
}

TEST_F(ShopScreen, SwitchingUnitsPlaysOnlyOnAChange) {
  RecordingSoundPlayer sounds;
  auto shop = Open();
  EXPECT_TRUE(sounds.played.empty());
  shop->SelectUnit(1);
  shop->SelectUnit(1);
  shop->SelectUnit(2);
  shop->SelectUnit(7);
  // Four calls give two sounds: the repeated 1 changes nothing, and 7 is outside the three units
  // and is ignored, which leaves unit 2 selected.
  EXPECT_EQ((std::vector<std::string>{"/sound/switchweapon.ogg", "/sound/switchweapon.ogg"}), sounds.played);
  EXPECT_EQ(2, shop->GetSelectedUnit());
  // The marker sits over the third icon, two steps nearer: the layout places the icon 80 pixels from the
  // right edge and 112 below the top edge of the 1024 × 768 window, at (432, -272, -1).
  const Vector3f marker = shop->GetComponent("unitselector")->GetPosition();
  // The origin is the centre of the window: 1024 / 2 - 80 = 432, 112 - 768 / 2 = -272, and the
  // depth is -1 + 2 = 1.
  EXPECT_FLOAT_EQ(432.0f, marker.x);
  EXPECT_FLOAT_EQ(-272.0f, marker.y);
  EXPECT_FLOAT_EQ(1.0f, marker.z);
}

TEST_F(ShopScreen, RefreshBonusesReadsDiscountsUnlocksAndFreeSlots) {
  ScopedTokenLocalizer texts(
      std::map<std::u16string, std::u16string>{{u"Screen.Shop.discount", u"Discount %d"}});
  auto shop = Open();
  // Without any bonuses the factor is 1, the full price.
  EXPECT_FLOAT_EQ(1.0f, shop->GetDiscountFactor(0));
  EXPECT_EQ(8, shop->GetFreeStorageSlots());
  auto bonuses = MakeIntrusive<ShopBonusManager>();
  // Kinds 0 to 2 are discounts in percent for the part of that number; kinds 4 and 6 unlock an id
  // in parts 0 and 2. The entries with expiry 1 have run out and must leave no trace, so part 0
  // gets 25 percent off, a factor of 0.75, and not 50.
  bonuses->bonuses = {Bonus(0, 50, 1),          Bonus(0, 25, kFarFuture),
                      Bonus(2, 10, kFarFuture), Bonus(4, kSilencer, kFarFuture),
                      Bonus(6, 2, kFarFuture),  Bonus(5, 630, 1)};
  GameClient::Instance().SetShopBonuses(bonuses);
  auto extra = MakeIntrusive<Stuff>();
  extra->id = 3;
  extra->SetPrototype(kAmmunition);
  GameClient::Instance().GetStorage()->Add(extra);
  shop->RefreshBonuses();
  EXPECT_FLOAT_EQ(0.75f, shop->GetDiscountFactor(0));
  EXPECT_FLOAT_EQ(1.0f, shop->GetDiscountFactor(1));
  EXPECT_FLOAT_EQ(0.9f, shop->GetDiscountFactor(2));
  EXPECT_EQ(kFarFuture, shop->GetDiscountEnd(0));
  // An end of 0 stands for no running discount.
  EXPECT_EQ(0, shop->GetDiscountEnd(1));
  EXPECT_EQ((std::set<uint16_t>{kSilencer}), shop->GetUnlockedIds()[0]);
  EXPECT_TRUE(shop->GetUnlockedIds()[1].empty());
  EXPECT_EQ((std::set<uint16_t>{2}), shop->GetUnlockedIds()[2]);
  // Three of the ten places are now taken.
  EXPECT_EQ(7, shop->GetFreeStorageSlots());
  // The discount line follows with the next page build; the hot page shows the stuff part.
  EXPECT_FALSE(shop->GetComponent("discountinfo")->IsVisible());
  shop->RebuildPage();
  EXPECT_TRUE(shop->GetComponent("discountinfo")->IsVisible());
  EXPECT_EQ(u"Discount 25", shop->GetComponent("discountinfo")->GetCaption());
}

TEST_F(ShopScreen, FavouritesListExactlyTheRecentIds) {
  UserConfig::Instance().GetShopFavourites().Add(kSilencer);
  UserConfig::Instance().GetShopFavourites().Add(kRifle);
  auto shop = Open();
  shop->SelectPage(0);
  shop->SelectCategory(0);
  // The favourites group of the assortment itself is rewritten: the ammunition that SetUp put
  // there must be gone, not merely hidden in the grid.
  EXPECT_EQ((std::vector<uint16_t>{kRifle, kSilencer}), assortment->GetPart(0)->root->groups[0]->itemIds);
  EXPECT_EQ((std::vector<int64_t>{kRifle, kSilencer}), Keys(shop->GetGrid(0)));
}

TEST_F(ShopScreen, ReopeningKeepsThePageAndCategory) {
  auto first = Open();
  first->SelectPage(2);
  GUIManager::Instance().PopScreen(first);
  script->Idle();
  auto second = Open();
  // The view lives in a singleton and not in the screen, so it outlasts the popped shop and the
  // second one opens on page 2.
  EXPECT_EQ(2, ShopRememberedView::Instance().page);
  EXPECT_FALSE(second->GetComponent("pagetab2")->IsEnabled());
  EXPECT_EQ((std::vector<int64_t>{1, 2}), Keys(second->GetGrid(2)));
}

TEST_F(ShopScreen, OpensOnThinOrMissingAssortments) {
  struct Case {
    std::string name;
    IntrusivePtr<ShopAssortment> assortment;
  };
  auto onePart = MakeIntrusive<ShopAssortment>();
  // The other two parts stay null, so pages 1 and 2 have nothing to show.
  onePart->parts[0] = assortment->GetPart(0);
  const std::vector<Case> cases = {{"no assortment", nullptr}, {"one part", onePart}};
  for (const Case& c : cases) {
    // Without this the second case would open on the page where the first one stopped instead of
    // starting as a first opening.
    ShopRememberedView::Instance().Reset();
    GameClient::Instance().SetShopAssortment(c.assortment);
    auto shop = Open();
    // Goes through all four pages, the hot one included, since each of them must cope with the
    // absent parts.
    for (int32_t page = 0; page < 4; ++page) shop->SelectPage(page);
    EXPECT_FALSE(shop->GetGridFrame(1)->IsVisible()) << c.name;
    EXPECT_FALSE(shop->GetGridFrame(2)->IsVisible()) << c.name;
    EXPECT_EQ(u"$hierarchy.Screen.Shop.hintcategory00", shop->GetComponent("pagetab1")->GetHint()) << c.name;
    GUIManager::Instance().PopScreen(shop);
    script->Idle();
  }
}

TEST_F(ShopScreen, OversizedTreeShowsTwentyTabsAndFifteenButtons) {
  std::vector<IntrusivePtr<ShopGroup>> children;
  // The tree exceeds both limits: 18 subcategories against 15 buttons, and 1 + 24 = 25 categories
  // against 20 tabs.
  for (int i = 0; i < 18; ++i) children.push_back(Group(u"Child", 1, {kRifle}));
  std::vector<IntrusivePtr<ShopGroup>> categories = {Group(u"Big", 1, {}, children)};
  for (int i = 1; i < 25; ++i) categories.push_back(Group(u"Category", 2, {kAmmunition}));
  assortment->GetPart(0)->root->groups = categories;
  // Makes the shop open on the stuff page, so that its first build already meets the large tree.
  ShopRememberedView::Instance().page = 0;
  auto shop = Open();
  EXPECT_TRUE(shop->GetComponent("categorytab19")->IsVisible());
  EXPECT_TRUE(shop->GetComponent("subcategorybutton14")->IsVisible());
  // The counts are taken after the opening alone, where each warning must appear once and name the
  // full size of the tree.
  EXPECT_EQ(1, WarningsWith("ShopScreen::RebuildPage: too many categories: 25"));
  EXPECT_EQ(1, WarningsWith("ShopScreen::RebuildPage: too many subcategories: 18"));
  // The last visible tab must still work: index 19 is one of the plain categories, which hold only
  // ammunition.
  shop->SelectCategory(19);
  EXPECT_FALSE(shop->GetComponent("categorytab19")->IsEnabled());
  EXPECT_EQ((std::vector<int64_t>{kAmmunition}), Keys(shop->GetGrid(0)));
}

}  // namespace
}  // namespace qlx::test::shop_screen_test
