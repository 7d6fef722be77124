/*
 * Drives the check-out screen over a small shop that records the calls it receives, and checks the
 * list, the money, the buttons and the drawn outfit row. Most tests push the shop first and fill
 * its cart, then open the check-out, which reads that cart and sends purchases back through the
 * shop. Client, prototypes and face repository are singletons, so the fixtures load them before a
 * test and clear the player and assortment after it. The last part runs on a real scene graph and
 * counts pixels around the first row of the list.
 */
#include "client/items/CheckOutScreen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/items/CheckOutRowTexts.h"
#include "client/items/CheckOutShop.h"
#include "client/net/GameClient.h"
#include "client/net/ShopAddresses.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopCart.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"
#include "game/model/Unit.h"
#include "game/model/UnitFaceComposer.h"
#include "game/model/UnitFaceRepository.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/support/Display.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/gui/GuiGlFixture.h"
#include "tests/support/scene/SwatchFaces.h"

namespace qlx::test::check_out_screen_test {
namespace {

using CheckOut = ::qlx::CheckOutScreen;

// Price texts begin with this tag. The row price and the cost caption end in "#{ec}", but the
// count line does not.
constexpr const char* kGradient = "#{!0xFFFFFF00!0xFFFFFF00!0xFFFFFFFF!0xFFFFFFFF}";
constexpr uint16_t kTicket = 101;   // 10 in the shop
constexpr uint16_t kRifle = 50001;  // 250 in the shop
constexpr uint16_t kHair = 610;     // a hair element, 15 in the shop for 7 days
constexpr uint16_t kAbility = 1;    // 400 in the shop

// Widens byte by byte, so it is right for ASCII text only, which is all the expected captions
// hold.
std::u16string U(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The stand-in shop screen: its cart and factors, and the calls it receives in order.
class StandInShop : public TestScreen, public CheckOutShop {
 public:
  // The smallest screen that loads: one root with a mesh node. The result is kept in a field
  // because a constructor cannot report failure; the tests check it before they push the shop.
  StandInShop() {
    loaded = LoadText(
        "<screen><name>ShopScreen</name><rootcomponent><name>root</name>"
        "<event><name>create</name><node><mesh width=\"10\" height=\"10\"/></node></event>"
        "</rootcomponent></screen>");
    // The check-out finds its shop by this name, so without it the screen would behave as if no
    // shop were open.
    SetName(kScreenName);
  }
  // Hands out the same cart object the tests hold, so a removal made on the check-out shows up in
  // shop->cart.
  IntrusivePtr<ShopCart> GetCart() const override { return cart; }
  std::array<float, 3> GetDiscountFactors() const override { return factors; }
  void Purchase(bool send) override { calls.push_back(send ? "Purchase(true)" : "Purchase(false)"); }
  void Refresh() override { calls.push_back("Refresh"); }
  // Records the press before the page is asked for, so the call is listed even when the shop lock
  // stops the page from opening.
  void OnRechargeButton() override {
    calls.push_back("OnRechargeButton");
    CheckOut::OpenShopPage(GameClient::Instance().GetShopAddresses().charge);
  }

  IntrusivePtr<ShopCart> cart = MakeIntrusive<ShopCart>(11, 12, 13);
  // Factors of 1 leave prices as listed, so expected costs are plain sums such as 3 x 10 + 250 =
  // 280.
  std::array<float, 3> factors{1.0f, 1.0f, 1.0f};
  std::vector<std::string> calls;
  bool loaded = false;
};

// Days of 0 is the default for goods without a term; a cart entry takes its term from this field.
IntrusivePtr<ShopItem> Priced(uint16_t id, int32_t price, int16_t days = 0) {
  auto item = MakeIntrusive<ShopItem>();
  item->id = id;
  item->price = price;
  item->days = days;
  return item;
}

class CheckOutScreen : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    UnitFaceRepository::Instance().SetOutfitFolderForTest("tests/game/model/fixtures/outfit/shop/");
    auto assortment = MakeIntrusive<ShopAssortment>();
    auto items = MakeIntrusive<ShopPart>();
    items->items = {Priced(kTicket, 10), Priced(kRifle, 250)};
    auto faces = MakeIntrusive<ShopPart>();
    faces->items = {Priced(kHair, 15, 7)};
    auto abilities = MakeIntrusive<ShopPart>();
    abilities->items = {Priced(kAbility, 400)};
    // The order matters: entries report part 0 for items, 1 for faces and 2 for abilities, the
    // same positions as here.
    assortment->parts = {items, faces, abilities};
    GameClient& client = GameClient::Instance();
    client.SetShopAssortment(assortment);
    player = MakeIntrusive<Player>(0, "Alpha1");
    player->level = 12;
    // The client and the fixture share this player, so later changes to its money or flags reach
    // the screen.
    client.SetPlayer(player);
  }
  void TearDown() override {
    // The singletons outlive the test, so the assortment and player are taken out before the base
    // fixture shuts down.
    GameClient& client = GameClient::Instance();
    client.SetShopAssortment(nullptr);
    client.ResetPlayerState();
    PopupFixture::TearDown();
  }

  IntrusivePtr<StandInShop> PushShop() {
    auto shop = MakeIntrusive<StandInShop>();
    EXPECT_TRUE(shop->loaded);
    GUIManager::Instance().PushScreen(shop, 0, true);
    script->Idle();
    EXPECT_EQ(shop.get(), GUIManager::Instance().FindScreen(CheckOutShop::kScreenName).get());
    return shop;
  }
  // Pushes a new check-out over whatever is on the stack. Cart and money have to be set before
  // this call, as the tests read captions and button states right after it.
  IntrusivePtr<CheckOut> Open() {
    auto screen = MakeIntrusive<CheckOut>();
    EXPECT_TRUE(screen->IsLoaded());
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Idle();
    return screen;
  }
  // Slot 9 is the balance the screen shows as "cashvalue" and compares with the cost.
  void SetMoney(int32_t money) { player->statistics[9] = money; }
  static bool Enabled(const IntrusivePtr<CheckOut>& screen, const std::string& name) {
    return screen->GetComponent(name)->IsEnabled();
  }
  void Click(const IntrusivePtr<CheckOut>& screen, const std::string& name) {
    screen->GetComponent(name)->FireClick(true);
    script->Idle();
  }
  // Closing can take several idle steps. The limit of 100 makes a screen that stays open fail the
  // caller's check instead of hanging the test.
  void RunUntilGone() {
    for (int32_t i = 0; i < 100 && GUIManager::Instance().FindScreen(CheckOut::kName); ++i) script->Idle();
  }
  // Does by hand what a click on a row needs: the list gets its selection, then the screen's
  // handler gets the same row.
  static void SelectRow(const IntrusivePtr<CheckOut>& screen, int32_t row) {
    screen->GetCartList()->Select(row);
    CheckOut::OnCheckOutListClick(screen->GetCartList(), row);
  }

  IntrusivePtr<Player> player;
};

TEST_F(CheckOutScreen, RowTexts) {
  struct Case {
    int32_t count;
    int32_t unitPrice;
    std::string price;
    std::string countMark;
    std::string countLine;
  };
  const std::string g = kGradient;
  // A count of 1 gives neither a mark nor a count line. The last case gives 65535 x 40000 =
  // 2621400000, more than a signed 32-bit number can hold, so the product must be formed in a
  // wider type.
  const std::vector<Case> cases = {
      {3, 10, g + "30#{ec}", "x3", "3 x " + g + "10"},
      {1, 10, g + "10#{ec}", "", ""},
      {2, 0, g + "0#{ec}", "x2", "2 x " + g + "0"},
      {65535, 40000, g + "2621400000#{ec}", "x65535", "65535 x " + g + "40000"},
  };
  for (const auto& c : cases) {
    const CheckOutRowTexts texts = BuildCheckOutRowTexts(c.count, c.unitPrice);
    EXPECT_EQ(U(c.price), texts.price) << c.count;
    EXPECT_EQ(U(c.countMark), texts.countMark) << c.count;
    EXPECT_EQ(U(c.countLine), texts.countLine) << c.count;
  }
}

TEST_F(CheckOutScreen, EntriesOnlyForWhatTheRepositoriesKnow) {
  auto shop = PushShop();
  shop->cart->stuffCounts = {{kTicket, 3}};
  ASSERT_TRUE(shop->cart->Add(1, kHair, 1));
  // Written straight into the outfit of unit 2, past Add, to get an element into the cart that the
  // repository does not know.
  shop->cart->newOutfits[2][0] = 4242;  // unknown element
  shop->cart->abilityCounts = {{kAbility, 1}, {999, 1}};
  auto screen = Open();
  const std::vector<CartEntry>& entries = screen->GetEntries();
  ASSERT_EQ(3u, entries.size());
  // Each row is part, unit slot, id, count, term and unit price. The hair comes from slot 1 and
  // takes its 7 days from the shop; the other two have slot 0 and term 0.
  const std::vector<std::array<int32_t, 6>> expected = {
      {0, 0, kTicket, 3, 0, 10}, {1, 1, kHair, 1, 7, 15}, {2, 0, kAbility, 1, 0, 400}};
  for (size_t i = 0; i < entries.size(); ++i) {
    const CartEntry& e = entries[i];
    EXPECT_EQ(expected[i], (std::array<int32_t, 6>{e.part, e.unitSlot, e.id, e.count, e.term, e.unitPrice}))
        << i;
  }
  EXPECT_EQ(3, screen->GetCartList()->GetItemCount());
  // Each unknown id is logged once and gets no row. Five things in the cart thus make three rows.
  EXPECT_EQ(1u, log->CountLinesWith("CheckOutScreen::BuildCartList: unknown face element 4242"));
  EXPECT_EQ(1u, log->CountLinesWith("CheckOutScreen::BuildCartList: unknown ability 999"));

  // The row after the skipped ones removes its own entry.
  SelectRow(screen, 2);
  Click(screen, "removebutton");
  // Row 2 is the known ability. Its count drops from 1 to nothing and its key goes with it, while
  // the skipped 999 stays in the cart.
  EXPECT_EQ((ShopCart::Counts{{999, 1}}), shop->cart->abilityCounts);
  EXPECT_EQ((ShopCart::Counts{{kTicket, 3}}), shop->cart->stuffCounts);
  EXPECT_EQ(2, screen->GetCartList()->GetItemCount());
}

TEST_F(CheckOutScreen, BuyNeedsACartAndTheMoney) {
  struct Case {
    std::string name;
    ShopCart::Counts items;
    int32_t money;
    bool buy;
  };
  // Three tickets at 10 and a rifle at 250 cost 280.
  const std::vector<Case> cases = {
      {"money equals cost", {{kTicket, 3}, {kRifle, 1}}, 280, true},
      {"one less", {{kTicket, 3}, {kRifle, 1}}, 279, false},
      {"more", {{kTicket, 3}}, 1000, true},
      {"empty cart at cost 0", {}, 0, false},
  };
  // One shop serves all cases; its items are replaced each time, and a new check-out is opened to
  // read them.
  auto shop = PushShop();
  for (const auto& c : cases) {
    shop->cart->stuffCounts = c.items;
    SetMoney(c.money);
    auto screen = Open();
    // Money equal to the cost is enough, and 279 against 280 is not. With an empty cart 0 would
    // cover 0, so the button also needs something in the cart.
    EXPECT_EQ(c.buy, Enabled(screen, "buybutton")) << c.name;
    EXPECT_FALSE(Enabled(screen, "removebutton")) << c.name;
    EXPECT_EQ(U(std::to_string(c.money) + "#{ec}"), screen->GetComponent("cashvalue")->GetCaption())
        << c.name;
    GUIManager::Instance().PopScreen(screen);
    script->Idle();
  }
}

TEST_F(CheckOutScreen, RemoveIsEnabledByASelectionAndKeepsItOnTheList) {
  auto shop = PushShop();
  shop->cart->stuffCounts = {{kTicket, 3}, {kRifle, 1}};
  SetMoney(5000);
  auto screen = Open();
  EXPECT_EQ(U("280#{ec}"), screen->GetComponent("costvalue")->GetCaption());
  EXPECT_FALSE(Enabled(screen, "removebutton"));
  SelectRow(screen, 0);
  EXPECT_TRUE(Enabled(screen, "removebutton"));
  // One ticket less: the row stays selected.
  Click(screen, "removebutton");
  EXPECT_EQ((ShopCart::Counts{{kTicket, 2}, {kRifle, 1}}), shop->cart->stuffCounts);
  // Two tickets remain, so the row survives the rebuild with its index, and the cost falls by one
  // ticket from 280 to 270.
  EXPECT_EQ(0, screen->GetCartList()->GetSelectedIndex());
  EXPECT_EQ(U("270#{ec}"), screen->GetComponent("costvalue")->GetCaption());
  // The last unit of the last row: the selection moves to the new last row.
  SelectRow(screen, 1);
  Click(screen, "removebutton");
  // The rifle's count was 1, so its entry is erased rather than kept at 0. Index 1 no longer
  // exists and the selection falls back to 0, which keeps the remove button enabled.
  EXPECT_EQ((ShopCart::Counts{{kTicket, 2}}), shop->cart->stuffCounts);
  EXPECT_EQ(1, screen->GetCartList()->GetItemCount());
  EXPECT_EQ(0, screen->GetCartList()->GetSelectedIndex());
  EXPECT_TRUE(Enabled(screen, "removebutton"));
}

TEST_F(CheckOutScreen, BuyAndCloseGoThroughTheShop) {
  struct Case {
    std::string button;
    std::vector<std::string> calls;
  };
  // Each button leads to exactly one call: buying does not also refresh, and closing does not
  // purchase.
  const std::vector<Case> cases = {{"buybutton", {"Purchase(true)"}}, {"closebutton", {"Refresh"}}};
  for (const auto& c : cases) {
    // A new shop for each case starts with an empty call list. It is popped at the end so that the
    // next lookup by name finds the next shop.
    auto shop = PushShop();
    shop->cart->stuffCounts = {{kTicket, 1}};
    SetMoney(5000);
    auto screen = Open();
    Click(screen, c.button);
    RunUntilGone();
    EXPECT_FALSE(GUIManager::Instance().FindScreen(CheckOut::kName)) << c.button;
    EXPECT_EQ(c.calls, shop->calls) << c.button;
    GUIManager::Instance().PopScreen(shop);
    script->Idle();
  }
}

TEST_F(CheckOutScreen, WithoutAShopTheButtonsOnlyClose) {
  SetMoney(5000);
  for (const std::string button : {"buybutton", "closebutton"}) {
    auto screen = Open();
    EXPECT_EQ(nullptr, screen->GetCart());
    EXPECT_EQ(0, screen->GetCartList()->GetItemCount());
    EXPECT_EQ(U("0#{ec}"), screen->GetComponent("costvalue")->GetCaption());
    EXPECT_FALSE(Enabled(screen, "buybutton"));
    EXPECT_FALSE(Enabled(screen, "removebutton"));
    // With no cart and no selection this has to return without touching anything.
    screen->RemoveSelected();
    // The buy button is disabled here, so its handler is called directly. The close button goes
    // through the same handler, passed as the component.
    CheckOut::OnBuyButton(screen->GetComponent(button), 0, 0);
    RunUntilGone();
    EXPECT_FALSE(GUIManager::Instance().FindScreen(CheckOut::kName)) << button;
  }
}

TEST_F(CheckOutScreen, ShopPagesOnlyWithoutTheShopLock) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "checkout_opener";
  std::filesystem::create_directories(folder);
  FakeOpener opener(folder);
  // The addresses are built first and then copied, as the cases below compare against them.
  GameClient::Instance().BuildShopUrl();
  const ShopAddresses addresses = GameClient::Instance().GetShopAddresses();
  // An empty address would be taken for the locked case further down, where "" means that nothing
  // opens.
  ASSERT_FALSE(addresses.charge.empty());
  struct Case {
    std::string button;
    uint16_t flags;
    std::string opened;  // "" when the lock popup shows instead
  };
  // Bit 0x1000 is the lock. The value 0x0FFF sets all bits below it and still opens the page,
  // which shows that none of those lock the shop.
  const std::vector<Case> cases = {{"freecashbutton", 0x1000, ""},
                                   {"rechargebutton", 0x1000, ""},
                                   {"freecashbutton", 0x0FFF, addresses.freeCash},
                                   {"rechargebutton", 0, addresses.charge}};
  auto shop = PushShop();
  for (const auto& c : cases) {
    player->flags = c.flags;
    // Clears the record of the previous case, so that Opened speaks of this press alone.
    opener.Forget();
    auto screen = Open();
    Click(screen, c.button);
    if (c.opened.empty()) {
      auto* popup = dynamic_cast<PopupScreen*>(GUIManager::Instance().GetTopScreen().get());
      ASSERT_NE(nullptr, popup) << c.button;
      // The popup lies over the check-out and has to go first; the check-out itself is popped at
      // the end of the loop.
      GUIManager::Instance().PopScreen(GUIManager::Instance().GetTopScreen());
      script->Idle();
      EXPECT_FALSE(opener.Opened()) << c.button;
    } else {
      EXPECT_EQ("1\n[" + c.opened + "]\n", opener.WaitForOpener()) << c.button;
    }
    GUIManager::Instance().PopScreen(screen);
    script->Idle();
  }
  // The recharge button goes through the shop in both of its cases, locked or not. The free cash
  // button never calls the shop.
  EXPECT_EQ((std::vector<std::string>{"OnRechargeButton", "OnRechargeButton"}), shop->calls);
  // The page addresses must not end up in the log.
  EXPECT_EQ(0u, log->CountLinesWith(addresses.charge));
  EXPECT_EQ(0u, log->CountLinesWith(addresses.freeCash));
}

// The check-out screen on the real scene graph over the stand-in shop, with swatch faces: team units Ash
// (red), Birch (green) and Cedar (blue).
class CheckOutScreenGl : public GuiGlFixture {
 protected:
  static constexpr uint32_t kRed = 0xFFE02020u;
  static constexpr uint32_t kGreen = 0xFF20E020u;
  static constexpr uint32_t kBlue = 0xFF2020E0u;

  void SetUp() override {
    QLX_REQUIRE_DISPLAY();
    GuiGlWindow window;
    window.mouse = Vector2f(1000.0f, 740.0f);
    // Leaves SetUp at once if the window could not be started, since the rest relies on it.
    ASSERT_NO_FATAL_FAILURE(StartGui(window));
    UnitFaceRepository::Instance().SetOutfitFolderForTest("tests/game/model/fixtures/outfit/shop/");
    auto assortment = MakeIntrusive<ShopAssortment>();
    auto faceShop = MakeIntrusive<ShopPart>();
    faceShop->items = {Priced(kHair, 15, 7)};
    // Only faces are on sale, but the empty parts around them keep the faces at position 1.
    assortment->parts = {MakeIntrusive<ShopPart>(), faceShop, MakeIntrusive<ShopPart>()};
    GameClient& client = GameClient::Instance();
    client.SetShopAssortment(assortment);
    faces = std::make_shared<SwatchFaces>();
    // Maps an element id to the flat colour its face is drawn in, so a face can be recognised by
    // counting pixels.
    faces->colours = {{100, kRed}, {200, kGreen}, {300, kBlue}};
    UnitFaceComposerRegistry::Set(faces);
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->level = 12;
    client.SetPlayer(player);
    const char* names[3] = {"Ash", "Birch", "Cedar"};
    for (int32_t i = 0; i < 3; ++i) {
      auto unit = MakeIntrusive<Unit>(7701 + i, 0);
      unit->name = names[i];
      // Gives 100, 200 and 300, the ids coloured above, so Ash is red, Birch green and Cedar blue.
      unit->outfit.permanentElements[0] = static_cast<uint16_t>(100 * (i + 1));
      client.SetTeamUnit(i, unit);
    }
  }

  void TearDown() override {
    // The screens go first, while the composer that made their faces is still registered.
    PopScreens();
    UnitFaceComposerRegistry::Set(nullptr);
    GameClient& client = GameClient::Instance();
    client.SetShopAssortment(nullptr);
    client.ResetPlayerState();
    StopGui();
  }

  std::shared_ptr<SwatchFaces> faces;
};

TEST_F(CheckOutScreenGl, TheOutfitRowShowsTheUnitsNewFaceWearingTheElementOnItsBackdropAndName) {
  auto shop = MakeIntrusive<StandInShop>();
  ASSERT_TRUE(shop->loaded);
  // The cart is filled before the check-out is pushed, because the screen makes its faces from it.
  ASSERT_TRUE(shop->cart->Add(1, kHair, 1));
  GUIManager::Instance().PushScreen(shop, 0, true);
  auto screen = MakeIntrusive<CheckOut>();
  ASSERT_TRUE(screen->IsLoaded());
  GUIManager::Instance().PushScreen(screen, 0, true);

  // One preview face per team unit; only Birch's wears the hair from the cart (layer 6).
  ASSERT_EQ(faces->made.size(), 3u);
  EXPECT_EQ(faces->made[0].layers[0], 100);
  EXPECT_EQ(faces->made[0].layers[6], 0);
  EXPECT_EQ(faces->made[1].layers[0], 200);
  EXPECT_EQ(faces->made[1].layers[6], kHair);
  EXPECT_EQ(faces->made[2].layers[6], 0);
  for (int32_t slot = 0; slot < 3; ++slot) EXPECT_TRUE(screen->GetPreviewNode(slot)) << slot;

  // The first row's middle is at (-150, -184) (the frame's top -230 plus half a row), its icon 100 to the
  // left: the 64 x 32 backdrop there, Birch's face (40 x 40) 29 below, which wears the element: the
  // element's own dummy head is not drawn beside it. The lower corners of the backdrop show beside the
  // face: slate blue, unlike the row at (-200, -177), where nothing is drawn (the row's tint shades the
  // backdrop's own colour).
  Draw("checkout_outfit_row");
  ASSERT_EQ(screen->GetCartList()->GetItemCount(), 1);
  // The screen fades in: frames run until the row's colour holds from one frame to the next.
  Rgb row = frame.At(frame.width / 2 - 200, frame.height / 2 - 177);
  // If the colour never settles, the loop ends after 300 frames with the last colour read.
  for (int32_t frames = 0; frames < 300; ++frames) {
    RunGuiFrames(runner, 1, frame);
    const Rgb next = frame.At(frame.width / 2 - 200, frame.height / 2 - 177);
    if (next.r == row.r && next.g == row.g && next.b == row.b) break;
    row = next;
  }
  frame.SavePng("checkout_outfit_row");
  int32_t backdrop = 0;
  // The backdrop spans x from -282 to -218 and the face from -270 to -230. The two strips, 8 wide
  // and 14 high, start at -280 and -228, so they lie on the backdrop and clear of the face.
  for (const int32_t left : {-280, -228}) {
    for (int32_t i = 0; i < 8; ++i) {
      for (int32_t j = 0; j < 14; ++j) {
        const Rgb c = frame.At(frame.width / 2 + left + i, frame.height / 2 - 184 + j);
        // A pixel counts when its blue differs from the plain row by more than 25 and exceeds its
        // red by more than 40.
        backdrop += std::abs(c.b - row.b) > 25 && c.b > c.r + 40 ? 1 : 0;
      }
    }
  }
  // Both strips together hold 2 x 8 x 14 = 224 pixels, so nearly all of them must show the
  // backdrop.
  EXPECT_GT(backdrop, 200) << row;
  // The 32 x 32 window lies inside the 40 x 40 face and holds 1024 pixels, which leaves some room
  // for the edges.
  EXPECT_GT(Count(-266, -175, 32, 32, kGreen), 900);
  // The area covers the whole icon and its surroundings, so a face of Ash or Cedar drawn in this
  // row would show.
  EXPECT_EQ(Count(-330, -230, 160, 92, kRed), 0);
  EXPECT_EQ(Count(-330, -230, 160, 92, kBlue), 0);
  // The name, five block letters of 8 x 16 centred 66 above the face's origin: (-250, -221).
  EXPECT_GT(Count(-274, -235, 48, 20, 0xFFFFFF), 40);
}

}  // namespace
}  // namespace qlx::test::check_out_screen_test
