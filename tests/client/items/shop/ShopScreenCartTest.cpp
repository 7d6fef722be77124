/*
 * Drives the opened shop screen as a player does, by selecting tiles and pressing buttons, and
 * checks the cart, the information panel, the popups and the unit previews. The fixture extends
 * the common shop fixture with its own offers, texts and fake preview faces before a test opens
 * the screen. A test usually goes through OpenOn, SelectTile and Press, in that order, because the
 * buttons act on the selected tile of the current page. Results are read from the cart, the
 * component captions and the calls the faces recorded; popups need idle frames before they are
 * gone.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/items/shop/ShopScreen.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/StatManager.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"
#include "tests/client/items/shop/ShopScreenFixture.h"

namespace qlx::test::shop_screen_cart_test {
namespace {

using namespace shop_screen_fixture;  // NOLINT

constexpr uint16_t kHeavyGun = 56001;   // level 8, skill 50
constexpr uint16_t kEnergyGun = 56501;  // level 10, skill 60
// Offered with a price but without a prototype, and left out of the group's id list, so the grid
// builds no tile for it.
constexpr uint16_t kMissingAbility = 99;
constexpr uint16_t kClanOutAbility = 30;
constexpr uint16_t kLevelTenAbility = 33;
constexpr size_t kHairLayer = 6;
constexpr size_t kHatLayer = 8;
// A day in the 100-nanosecond units of a file time: 24 x 3600 x 10'000'000.
constexpr int64_t kDay = 864'000'000'000;
// The present that the hat tests set on the clock; expiry times are given relative to it.
const uint64_t kNow = MakeFileTime(2026, 12, 16, 12, 0, 0);

// What the shop asks of its unit previews: the layers of each created face and its poses.
class RecordingShopFaces : public UnitFaceComposerFactory {
 public:
  // A face that draws nothing and reports its poses to the factory that made it. It holds a plain
  // reference, so the factory has to outlive its faces.
  class Face : public UnitFaceComposer {
   public:
    explicit Face(RecordingShopFaces& owner) : owner_(owner) {}
    void SetTint(int32_t) override {}
    void SetFace(const UnitEquipmentSummary&) override {}
    void SetOutputNode(const IntrusivePtr<SceneNode>&) override {}
    void Update(int32_t) override {}
    void SetPose(int32_t direction, int32_t state) override { owner_.poses.push_back({direction, state}); }

   private:
    RecordingShopFaces& owner_;
  };
  IntrusivePtr<UnitFaceComposer> Create(const UnitOutfit::LayerIds& layers, uint8_t) override {
    // Logged at creation, so the last entry is the look most recently built for a preview.
    created.push_back(layers);
    return MakeIntrusive<Face>(*this);
  }
  std::vector<UnitOutfit::LayerIds> created;
  std::vector<std::array<int32_t, 2>> poses;
};

// The shop fixture with the try-on face elements: hair groups 5 (620 colour 1, 621 colour 2) and 9 (630,
// 631), hats 810 (remover), 840, 850, 860 (permanent), 1300 in layer 13; offered are the hair groups 5
// and 9, colour 2, the hats 850 and group 13. The stuff part offers the level-8 heavy gun and the level-10
// energy gun beside the rifle; the ability part also the clan-out, level-10 and a prototype-less ability.
// Unit 0 has skills of 50, the others none.
class ShopScreenCartFixture : public ShopScreenFixture {
 protected:
  void SetUp() override {
    // The base must come first, since the lines below alter the assortment and the client units it
    // leaves behind.
    ShopScreenFixture::SetUp();
    UnitFaceRepository::Instance().SetOutfitFolderForTest("tests/client/items/shop/fixtures/tryon/");
    // Registered before any shop opens, so the previews take their faces from the recorder.
    UnitFaceComposerRegistry::Set(faces);
    // The format marks are filled by the screen: the InCart text becomes the number of units and
    // their total price, as in "3 for 520".
    texts.emplace(
        std::map<std::u16string, std::u16string>{{u"Screen.Shop.InCart", u"%d for %d"},
                                                 {u"Screen.Shop.cannotuse", u"no"},
                                                 {u"Screen.Inventory.ErrorRequired", u"needs:"},
                                                 {u"Screen.Inventory.ErrorRequiredLevel", u" level %d"},
                                                 {u"Screen.Shop.ErrorNotEnoughtMoney", u"money"},
                                                 {u"Screen.Shop.ErrorLowLevel", u"novice"},
                                                 {u"Screen.Shop.ErrorRequiredClanOut", u"clan out"},
                                                 {u"Screen.Shop.ErrorRequiredLevel", u"level %d"},
                                                 {u"Screen.Shop.OutfitReplaceWarning", u"%s over %s?"},
                                                 {u"faceelement.id840", u"old hat"},
                                                 {u"faceelement.id850", u"new hat"}});
    GameClient& client = GameClient::Instance();
    // Enough for the heavy gun's skill of 50 but not for the energy gun's 60.
    client.GetTeamUnit(0)->stats->skills.fill(50);
    // The order of these ids is the order of the tiles that Keys reports later.
    assortment->GetPart(0)->root->groups[1]->groups[0]->itemIds = {kRifle, kHeavyGun, kEnergyGun};
    assortment->GetPart(0)->items.push_back(Offer(kHeavyGun, 30, 0));
    assortment->GetPart(0)->items.push_back(Offer(kEnergyGun, 20, 0));
    auto facePart = MakeIntrusive<ShopPart>();
    facePart->root =
        Group(u"Looks", 10, {}, {Group(u"Hair", 11, {620, 630}), Group(u"Hats", 12, {850, 1300})});
    // These are offered by group, not by element id: their tiles have the key 2'000'000 plus the
    // group id, so group 5 is 2'000'005.
    for (const int32_t group : {5, 9, 13}) {
      auto item = MakeIntrusive<ShopGroupItem>();
      item->groupId = group;
      item->price = 30;
      facePart->groupItems.push_back(item);
    }
    auto colour = MakeIntrusive<ShopColorItem>();
    colour->colorId = 2;
    colour->price = 5;
    facePart->colorItems = {colour};
    facePart->items = {Offer(850, 40, 0)};
    assortment->parts[1] = facePart;
    assortment->GetPart(2)->root->groups[0]->itemIds = {1, 2, kClanOutAbility, kLevelTenAbility};
    assortment->GetPart(2)->items = {Offer(1, 400, 3), Offer(2, 50, 0), Offer(kClanOutAbility, 5, 0),
                                     Offer(kLevelTenAbility, 5, 0), Offer(kMissingAbility, 5, 0)};
  }
  void TearDown() override {
    // Texts and recorder are withdrawn before the base cleans up, so neither reaches the next
    // test.
    texts.reset();
    UnitFaceComposerRegistry::Set(nullptr);
    ShopScreenFixture::TearDown();
  }

  // Opens the shop on a part's category (and subcategory).
  IntrusivePtr<Shop> OpenOn(int32_t page, int32_t category, int32_t subcategory = -1) {
    // The order counts: a category is remembered for the current page, and a subcategory for the
    // current category.
    auto shop = Open();
    shop->SelectPage(page);
    shop->SelectCategory(category);
    if (subcategory >= 0) shop->SelectSubcategory(subcategory);
    return shop;
  }
  // Selects the tile of the key as a click does: the grid selects, the release refreshes.
  static void SelectTile(const IntrusivePtr<Shop>& shop, int32_t part, int64_t key) {
    const IntrusivePtr<GUIGrid> grid = shop->GetGrid(part);
    for (int32_t i = 0; i < grid->GetItemCount(); ++i) {
      if (grid->GetItem(i)->GetValue() != key) continue;
      grid->Select(i);
      // Refresh can rebuild the tiles, so the loop is left right after it.
      shop->Refresh();
      return;
    }
    ADD_FAILURE() << "no tile " << key;
  }
  // A tile the assortment did not build, selected.
  static void SelectForeignTile(const IntrusivePtr<Shop>& shop, int32_t part, int64_t key) {
    // No Refresh here, unlike SelectTile: it would rebuild the grid from the assortment and drop
    // the tile before the test could use it.
    const IntrusivePtr<GUIGrid> grid = shop->GetGrid(part);
    auto tile = MakeIntrusive<GUIGridItem>(MakeIntrusive<SceneNode>(), u"", key);
    tile->SetEnabled(true);
    grid->AddItem(tile);
    grid->Select(grid->GetItemCount() - 1);
  }
  static void Press(const IntrusivePtr<GUIScreen>& screen, const std::string& name,
                    int32_t event = kEventClick) {
    const IntrusivePtr<GUIComponent> component = screen->GetComponent(name);
    // Ends just this helper; the calling test goes on with the failure recorded.
    ASSERT_TRUE(component) << name;
    if (event == kEventClick) {
      component->FireClick(true);
    } else if (GUIComponent::Handler handler = component->GetHandler(event)) {
      // Events other than a click go straight to the component's handler; with none set the press
      // has no effect.
      handler(component, 0, 0);
    }
  }
  static IntrusivePtr<PopupScreen> TopPopup() {
    // Null when the screen on top is not a popup, so callers assert before using it.
    return IntrusivePtr<PopupScreen>(dynamic_cast<PopupScreen*>(GUIManager::Instance().GetTopScreen().get()));
  }
  static std::string Caption(const IntrusivePtr<GUIScreen>& screen, const std::string& name) {
    return WideToUtf8(screen->GetComponent(name)->GetCaption());
  }
  // Frames until every popup has closed (at most frames of them).
  bool RunUntilPopupsClosed(int32_t frames = 200) {
    // Closing takes frames, so the script runs until the list holds no popup or the frames run
    // out.
    for (int32_t i = 0; i < frames && PopupCount() > 0; ++i) script->Idle();
    return PopupCount() == 0;
  }
  static int32_t PopupCount() {
    int32_t count = 0;
    for (const auto& screen : GUIManager::Instance().GetScreenList())
      if (dynamic_cast<PopupScreen*>(screen.get())) ++count;
    return count;
  }

  std::shared_ptr<RecordingShopFaces> faces = std::make_shared<RecordingShopFaces>();
  // Optional so that the replacement texts can start in SetUp and end in TearDown, not with the
  // fixture object.
  std::optional<ScopedTokenLocalizer> texts;
};

using ShopScreenCart = ShopScreenCartFixture;
using ShopScreenInfoPanel = ShopScreenCartFixture;
using ShopScreenTryOn = ShopScreenCartFixture;

TEST_F(ShopScreenCart, AddAndDeleteButtonsChangeTheSelectedItem) {
  auto shop = OpenOn(0, 1, 0);
  SelectTile(shop, 0, kRifle);
  Press(shop, "addbutton");
  // Holding the button adds a unit just as a click does.
  Press(shop, "addbutton", kEventMouseLeftHold);
  SelectTile(shop, 0, kEnergyGun);
  Press(shop, "addbutton");
  // The cart is asked with ids as signed 16-bit numbers; kEnergyGun 56501, for example, becomes
  // -9035.
  EXPECT_EQ(2, shop->GetCart()->Count(0, static_cast<int16_t>(kRifle), 0));
  EXPECT_EQ(1, shop->GetCart()->Count(0, static_cast<int16_t>(kEnergyGun), 0));
  // Two rifles of 250 and one energy gun of 20: 2 x 250 + 20 = 520. Deleting one rifle leaves 270.
  EXPECT_EQ("3 for 520", Caption(shop, "incart"));
  SelectTile(shop, 0, kRifle);
  Press(shop, "delbutton");
  EXPECT_EQ(1, shop->GetCart()->Count(0, static_cast<int16_t>(kRifle), 0));
  EXPECT_EQ("2 for 270", Caption(shop, "incart"));

  shop->SelectPage(2);
  shop->SelectCategory(0);
  SelectTile(shop, 2, 2);
  Press(shop, "addbutton");
  EXPECT_EQ(1, shop->GetCart()->Count(2, 2, 0));
  // Count and total span the parts: 270 from the stuff page plus 50 for the ability.
  EXPECT_EQ("3 for 320", Caption(shop, "incart"));
  EXPECT_EQ(0, PopupCount());
}

TEST_F(ShopScreenCart, HoldingAddStopsAtTheFirstRefusalWithOnePopup) {
  auto shop = OpenOn(0, 1, 0);
  SelectTile(shop, 0, kRifle);
  // 600 money: two rifles of 250 fit, the third does not.
  for (int32_t i = 0; i < 5; ++i) Press(shop, "addbutton", kEventMouseLeftHold);
  EXPECT_EQ(2, shop->GetCart()->Count(0, static_cast<int16_t>(kRifle), 0));
  // The third hold is refused at 500 + 250 = 750 against 600; the two after it must not open
  // further popups.
  EXPECT_EQ(1, PopupCount());
  const IntrusivePtr<PopupScreen> popup = TopPopup();
  ASSERT_TRUE(popup);
  EXPECT_EQ("infoscreen", popup->GetName());
  EXPECT_EQ("money", Caption(popup, "messagetext"));
}

TEST_F(ShopScreenCart, RefusalsSpeakOnceAndLeaveTheCart) {
  struct Case {
    std::string name;
    int32_t page;
    int32_t category;
    int64_t key;
    int16_t level;
    int16_t clanId;
    std::string message;
  };
  // The clan case uses level 12 so that no level rule interferes. The 10 in the last message is
  // the required level put into the text "level %d".
  const std::vector<Case> cases = {
      {"novice, nobody may use it", 0, 1, kHeavyGun, 5, 0, "novice"},
      {"clan-out ability in a clan", 2, 0, kClanOutAbility, 12, 4, "clan out"},
      {"level-10 ability at level 5", 2, 0, kLevelTenAbility, 5, 0, "level 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->level = c.level;
    player->clanId = c.clanId;
    auto shop = OpenOn(c.page, c.category, c.page == 0 ? 0 : -1);
    SelectTile(shop, c.page, c.key);
    Press(shop, "addbutton");
    EXPECT_EQ(0, shop->GetCart()->Count(c.page, 0, 0));
    EXPECT_EQ(1, PopupCount());
    const IntrusivePtr<PopupScreen> popup = TopPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(c.message, Caption(popup, "messagetext"));
    // Removes popup and shop together, so the next case counts its popups from zero.
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(ShopScreenCart, KeysWithoutAnEntryOrPrototypeChangeNothing) {
  auto shop = OpenOn(0, 1, 0);
  SelectForeignTile(shop, 0, 12345);
  // The key names no offer: the screen refreshes (the foreign tile is gone) and answers true.
  EXPECT_TRUE(shop->ChangeCart(true));
  EXPECT_EQ((std::vector<int64_t>{kRifle, kHeavyGun, kEnergyGun}), Keys(shop->GetGrid(0)));
  EXPECT_EQ(0, shop->GetCart()->Count(0, 0, 0));

  shop->SelectPage(2);
  shop->SelectCategory(0);
  SelectForeignTile(shop, 2, kMissingAbility);
  // The offer exists but the prototype does not, which refuses without a text and therefore
  // without a popup.
  EXPECT_FALSE(shop->ChangeCart(true));
  EXPECT_EQ(0, shop->GetCart()->Count(2, 0, 0));
  EXPECT_EQ(0, PopupCount());
  // Nothing selected: nothing to change.
  shop->GetGrid(2)->Select(-1);
  EXPECT_FALSE(shop->ChangeCart(true));
}

TEST_F(ShopScreenCart, AFullCountRefusesSilently) {
  constexpr uint16_t kUnlimitedAbility = 8;  // no maximum, no level
  // 65535 units at price 1 cost far more than the 600 of the other tests, so money must not be
  // what refuses here.
  player->statistics[9] = 2'000'000'000;
  assortment->GetPart(2)->root->groups[0]->itemIds.push_back(kUnlimitedAbility);
  assortment->GetPart(2)->items.push_back(Offer(kUnlimitedAbility, 1, 0));
  auto shop = OpenOn(2, 0);
  // One below the largest 16-bit count: the first add reaches 65535, and the second is refused
  // because one more would wrap to 0.
  shop->GetCart()->abilityCounts[kUnlimitedAbility] = 65534;
  SelectTile(shop, 2, kUnlimitedAbility);
  EXPECT_TRUE(shop->ChangeCart(true));
  EXPECT_FALSE(shop->ChangeCart(true));
  EXPECT_EQ(65535, shop->GetCart()->Count(2, kUnlimitedAbility, 0));
  EXPECT_EQ(0, PopupCount());
}

TEST_F(ShopScreenCart, GroupAndColourTilesChooseAndTakeBackTheLook) {
  GameClient::Instance().GetTeamUnit(0)->outfit.permanentElements[kHairLayer] = 631;  // red, group 9
  auto shop = OpenOn(1, 0);
  shop->GetCart()->currentOutfits[0][kHairLayer] = 631;
  SelectTile(shop, 1, 2'000'005);
  Press(shop, "addbutton");
  // Group 5 in the worn colour.
  EXPECT_EQ(621, shop->GetCart()->newOutfits[0][kHairLayer]);
  Press(shop, "delbutton");
  EXPECT_EQ(0, shop->GetCart()->newOutfits[0][kHairLayer]);
  // A layer beyond the outfit: no try-on, and the cart refuses it.
  shop->SelectCategory(1);
  SelectTile(shop, 1, 2'000'013);
  // True although the cart stays as it was. The try-on also keeps the 621 chosen earlier, as
  // checked below.
  EXPECT_TRUE(shop->ChangeCart(true));
  EXPECT_EQ(ShopCart::Outfits{}, shop->GetCart()->newOutfits);
  UnitOutfit::LayerIds tried{};
  tried[kHairLayer] = 621;
  EXPECT_EQ(tried, *shop->GetTriedOn(0));
  EXPECT_EQ(0, PopupCount());
}

TEST_F(ShopScreenCart, ReplacingATimedHatAsksFirstAndAddsOnYes) {
  clock->SetFileTime(kNow, 0);
  UnitOutfit& outfit = GameClient::Instance().GetTeamUnit(0)->outfit;
  // The worn hat 840 is temporary with 30 days left, the case in which adding 850 asks for
  // confirmation.
  outfit.temporaryElements[kHatLayer] = 840;
  outfit.expiryTimes[kHatLayer] = static_cast<int64_t>(kNow) + 30 * kDay;
  auto shop = OpenOn(1, 1);
  SelectTile(shop, 1, 850);
  Press(shop, "addbutton");
  const IntrusivePtr<PopupScreen> popup = TopPopup();
  ASSERT_TRUE(popup);
  EXPECT_EQ("confirmscreen", popup->GetName());
  EXPECT_EQ("new hat over old hat?", Caption(popup, "messagetext"));
  // Nothing is added while the question is open.
  EXPECT_EQ(0, shop->GetCart()->Count(1, 850, 0));
  Press(popup, "yesbutton");
  ASSERT_TRUE(RunUntilPopupsClosed());
  EXPECT_EQ(1, shop->GetCart()->Count(1, 850, 0));

  // A hat lasting 9000 more days counts as none: added at once.
  Press(shop, "delbutton");
  // The remaining time decides: 30 days made the screen ask, 9000 do not.
  outfit.expiryTimes[kHatLayer] = static_cast<int64_t>(kNow) + 9000 * kDay;
  Press(shop, "addbutton");
  EXPECT_EQ(1, shop->GetCart()->Count(1, 850, 0));
  EXPECT_EQ(0, PopupCount());
}

TEST_F(ShopScreenCart, WarningConfirmedAfterTheShopClosedDoesNothing) {
  clock->SetFileTime(kNow, 0);
  UnitOutfit& outfit = GameClient::Instance().GetTeamUnit(0)->outfit;
  outfit.temporaryElements[kHatLayer] = 840;
  outfit.expiryTimes[kHatLayer] = static_cast<int64_t>(kNow) - kDay;  // expired ones count
  auto shop = OpenOn(1, 1);
  SelectTile(shop, 1, 850);
  Press(shop, "addbutton");
  const IntrusivePtr<PopupScreen> popup = TopPopup();
  ASSERT_TRUE(popup);
  // The shop goes while its question is still open. The test's own pointer keeps the object alive,
  // so its cart can be read afterwards.
  GUIManager::Instance().PopScreen(shop);
  Press(popup, "yesbutton");
  ASSERT_TRUE(RunUntilPopupsClosed());
  EXPECT_EQ(0, shop->GetCart()->Count(1, 850, 0));
}

TEST_F(ShopScreenInfoPanel, CartCountAndCheckOutFollowTheCart) {
  auto shop = OpenOn(0, 1, 0);
  // With an empty cart the count is hidden and check-out is disabled; one added unit changes both.
  EXPECT_FALSE(shop->GetComponent("incart")->IsVisible());
  EXPECT_FALSE(shop->GetComponent("checkoutbutton")->IsEnabled());
  SelectTile(shop, 0, kRifle);
  EXPECT_FALSE(shop->GetComponent("delbutton")->IsVisible());
  Press(shop, "addbutton");
  EXPECT_TRUE(shop->GetComponent("incart")->IsVisible());
  EXPECT_TRUE(shop->GetComponent("checkoutbutton")->IsEnabled());
  EXPECT_TRUE(shop->GetComponent("delbutton")->IsVisible());
  // The delete button belongs to the tile in the cart.
  SelectTile(shop, 0, kEnergyGun);
  EXPECT_FALSE(shop->GetComponent("delbutton")->IsVisible());
}

// A unit that may not use the item says why in its status's hint; a unit that may has none.
TEST_F(ShopScreenInfoPanel, StuffTileShowsWhichUnitMayUseIt) {
  struct Case {
    uint16_t item;
    int16_t level;
    bool admin;
    bool addEnabled;
    // Wanted captions of the three units' status labels, in unit order.
    std::array<std::string, 3> lines;
    std::string firstHint;  // unit 0's status hint holds this; empty: no hint
  };
  // The caption a unit gets when it may use the item, compared together with its markup.
  const std::string tick = "#{!0xFF22FF22}#{btn_ok}";
  // Unit 0 meets the heavy gun's skill of 50, so at level 5 just the level is missing and its hint
  // names level 8. For the energy gun 60 exceeds 5 + 20 = 25, which disables adding unless the
  // player is an administrator.
  const std::vector<Case> cases = {
      {kRifle, 12, false, true, {tick, "no", "no"}, ""},
      {kHeavyGun, 12, false, true, {tick, "no", "no"}, ""},
      // Level 8 is within reach of level 5 + 20, but no unit may use it yet.
      {kHeavyGun, 5, false, true, {"no", "no", "no"}, "needs: level 8"},
      // Skill 60 lies beyond level 5 + 20.
      {kEnergyGun, 5, false, false, {"no", "no", "no"}, "needs:"},
      {kEnergyGun, 5, true, true, {"no", "no", "no"}, "needs:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    player->level = c.level;
    player->flags = c.admin ? 0x80 : 0;
    auto shop = OpenOn(0, 1, 0);
    SelectTile(shop, 0, c.item);
    EXPECT_EQ(c.addEnabled, shop->GetComponent("addbutton")->IsEnabled());
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(c.lines[k], Caption(shop, "stuffstatus" + std::to_string(k + 1))) << k;
      const std::string hint =
          WideToUtf8(shop->GetComponent("stuffstatus" + std::to_string(k + 1))->GetHint());
      // Ties caption and hint together: a tick has no hint, and any other status must have one.
      EXPECT_EQ(c.lines[k] == tick, hint.empty()) << k << ": " << hint;
    }
    const std::string firstHint = WideToUtf8(shop->GetComponent("stuffstatus1")->GetHint());
    // An empty text is found in any string, so the find below could not prove that there is no
    // hint; this compares exactly.
    if (c.firstHint.empty()) {
      EXPECT_EQ(firstHint, "");
    }
    EXPECT_NE(firstHint.find(c.firstHint), std::string::npos) << firstHint;
    // The preview holds the weapon even where no unit may use it.
    EXPECT_EQ(c.item, shop->GetPreviewWeapon(0));
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(ShopScreenTryOn, TilesTryOnRotateAndRefreshShowsTheOwnOutfit) {
  GameClient::Instance().GetTeamUnit(0)->outfit.permanentElements[kHairLayer] = 631;  // red, group 9
  auto shop = OpenOn(1, 0);
  // Opening the shop may already have created faces; clearing leaves those made from the selection
  // on.
  faces->created.clear();
  SelectTile(shop, 1, 2'000'005);
  EXPECT_EQ(621, (*shop->GetTriedOn(0))[kHairLayer]);
  EXPECT_TRUE(shop->GetComponent("addbutton")->IsEnabled());
  ASSERT_FALSE(faces->created.empty());
  EXPECT_EQ(621, faces->created.back()[kHairLayer]);
  SelectTile(shop, 1, 2'000'009);
  EXPECT_EQ(631, (*shop->GetTriedOn(0))[kHairLayer]);
  // Group 9 in the worn colour is the 631 already worn, so there is nothing to add.
  EXPECT_FALSE(shop->GetComponent("addbutton")->IsEnabled());

  faces->poses.clear();
  Press(shop, "rotaterightbtn");
  Press(shop, "rotateleftbtn");
  Press(shop, "rotateleftbtn");
  // Directions run from 0 to 7 and wrap: the right turn ends at 0, the first left turn goes to 7
  // and the next to 6. Three presses give three poses, so one preview turns at a time.
  EXPECT_EQ((std::vector<std::array<int32_t, 2>>{{0, 0}, {7, 0}, {6, 0}}), faces->poses);
  EXPECT_EQ(6, shop->GetPreviewDirection(0));

  shop->SelectPage(0);
  shop->SelectCategory(1);
  shop->SelectSubcategory(0);
  SelectTile(shop, 0, kRifle);
  EXPECT_EQ(kRifle, shop->GetPreviewWeapon(0));
  Press(shop, "refreshfacebutton");
  // The refresh button drops the tried-on layers and the weapon; the newest face is built from the
  // unit's own outfit and shows 631 again.
  EXPECT_EQ(UnitOutfit::LayerIds{}, *shop->GetTriedOn(0));
  EXPECT_EQ(0, shop->GetPreviewWeapon(0));
  EXPECT_EQ(631, faces->created.back()[kHairLayer]);
}

}  // namespace
}  // namespace qlx::test::shop_screen_cart_test
