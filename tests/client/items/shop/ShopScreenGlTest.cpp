#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/UnitFaceManagerFactory.h"
#include "client/items/shop/ShopScreen.h"
#include "client/net/GameClient.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopGroup.h"
#include "game/model/ShopGroupItem.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"
#include "game/model/Unit.h"
#include "game/model/UnitFaceComposer.h"
#include "game/model/UnitOutfit.h"
#include "tests/client/items/ItemScreenGlFixture.h"
#include "tests/client/items/shop/ShopScreenFixture.h"

namespace qlx::test::shop_screen_gl_test {
namespace {

using shop_screen_fixture::Group;

using Shop = ::qlx::ShopScreen;

constexpr int64_t kHairGroupKey = 2'000'005;  // the tile of hair group 5
constexpr uint16_t kBandedHat = 830;
constexpr int32_t kLooksPage = 1;
constexpr int32_t kHairCategory = 0;
constexpr int32_t kHatCategory = 1;

// A scene box, exclusive ends.
struct Box {
  int32_t x0, y0, x1, y1;
  bool Holds(int32_t x, int32_t y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The three unit portraits (x 365..595, y -445..-355) with a rim around them.
constexpr Box kPortraits = {360, -460, 600, -350};
// The first portrait's head: the figure (x 386..414, from y -431) with its hat and hair.
constexpr Box kFirstHead = {385, -433, 415, -408};
constexpr uint32_t kRedHair = 0xC82828u;
constexpr uint32_t kBoots = 0x281E19u;
constexpr uint32_t kDummySkin = 0xC7A58Bu;  // as a tile that is not selected dims it
constexpr uint32_t kHatBand = 0xEBEBEBu;
constexpr uint32_t kHatBrim = 0x5A3C1Eu;

// The shop on the real scene graph with the sample face elements drawn by the battle's figure composer:
// the first unit wears the sample body and the red short hair; the looks page offers hair group 5 and
// the banded hat.
class ShopScreenGl : public ItemScreenGlFixture {
 protected:
  void SetUp() override {
    ItemScreenGlFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    UnitFaceComposerRegistry::Set(std::make_shared<UnitFaceManagerFactory>());
    UnitOutfit& outfit = GameClient::Instance().GetTeamUnit(0)->outfit;
    outfit.permanentElements[0] = 5001;
    outfit.permanentElements[6] = 5021;
    auto looks = MakeIntrusive<ShopPart>();
    looks->root = Group(u"Looks", 10, {}, {Group(u"Hair", 11, {620}), Group(u"Hats", 12, {kBandedHat})});
    auto hair = MakeIntrusive<ShopGroupItem>();
    hair->groupId = 5;
    hair->price = 30;
    looks->groupItems = {hair};
    auto hat = MakeIntrusive<ShopItem>();
    hat->id = kBandedHat;
    hat->price = 40;
    looks->items = {hat};
    auto stuff = MakeIntrusive<ShopPart>();
    stuff->root = Group(u"Stuff", 0, {});
    auto abilities = MakeIntrusive<ShopPart>();
    abilities->root = Group(u"Abilities", 20, {});
    auto assortment = MakeIntrusive<ShopAssortment>();
    assortment->parts = {stuff, looks, abilities};
    GameClient::Instance().SetShopAssortment(assortment);
  }
  void TearDown() override {
    UnitFaceComposerRegistry::Set(nullptr);
    GameClient::Instance().SetShopAssortment(nullptr);
    ItemScreenGlFixture::TearDown();
  }

  // Selects the face tile of the key as a click does: the grid selects, the refresh tries it on.
  static void TryOn(const IntrusivePtr<Shop>& shop, int64_t key) {
    const IntrusivePtr<GUIGrid> grid = shop->GetGrid(kLooksPage);
    ASSERT_TRUE(grid);
    for (int32_t i = 0; i < grid->GetItemCount(); ++i) {
      if (grid->GetItem(i)->GetValue() != key) continue;
      grid->Select(i);
      shop->Refresh();
      return;
    }
    FAIL() << "no tile " << key;
  }
  // Pixels of the portraits that differ from the earlier frame: inside the head box and outside it.
  struct Changed {
    int32_t inHead = 0;
    int32_t elsewhere = 0;
  };
  Changed ChangedSince(const CapturedFrame& earlier) const {
    Changed changed;
    for (int32_t y = kPortraits.y0; y < kPortraits.y1; ++y) {
      for (int32_t x = kPortraits.x0; x < kPortraits.x1; ++x) {
        const Rgb now = At(x, y);
        const Rgb then = earlier.At(earlier.width / 2 + x, earlier.height / 2 + y);
        if (now.r == then.r && now.g == then.g && now.b == then.b) continue;
        ++(kFirstHead.Holds(x, y) ? changed.inHead : changed.elsewhere);
      }
    }
    return changed;
  }
};

TEST_F(ShopScreenGl, TheFirstPortraitHoldsTheWholeFigureWithTheTriedHat) {
  // The first portrait (x 365..435, y -445..-355) against the empty third one 160 pixels to the right; the
  // portraits stand 10 pixels apart.
  constexpr PixelBox kFirst = {365, -445, 70, 90};
  auto shop = MakeIntrusive<Shop>();
  ASSERT_TRUE(shop->IsLoaded());
  GUIManager::Instance().PushScreen(shop, 0, true);
  shop->SelectPage(kLooksPage);
  shop->SelectCategory(kHatCategory);
  ASSERT_NO_FATAL_FAILURE(TryOn(shop, kBandedHat));
  Draw("shop_portrait_hat");
  // The selected portrait's marker stands 5 pixels out of it: the ring beyond it.
  EXPECT_EQ(0, CountRingDifferences({kFirst.x - 5, kFirst.y - 5, kFirst.w + 10, kFirst.h + 10}, 160, 3));
  // The hat on top and the boots at the bottom both show inside.
  EXPECT_GT(Count(kFirst.x, kFirst.y, kFirst.w, kFirst.h, kHatBand), 12);
  EXPECT_GT(Count(kFirst.x, kFirst.y, kFirst.w, kFirst.h, kBoots), 20);
}

TEST_F(ShopScreenGl, ALooksTileShowsItsElementOnTheDummyHead) {
  // The first tile of the looks grid spans x -616..-486, y -325..-247; the element's frame stands 13 above
  // its middle, so the head lies in x -560..-542, y -310..-293.
  constexpr PixelBox kTile = {-616, -325, 130, 78};
  constexpr PixelBox kHead = {-560, -310, 18, 17};
  struct Case {
    const char* name;
    int32_t category;
    std::vector<std::pair<uint32_t, int32_t>> colours;  // the element's colours and how many pixels at least
  };
  const Case cases[] = {{"hair", kHairCategory, {{kRedHair, 60}}},
                        {"hat", kHatCategory, {{kHatBand, 12}, {kHatBrim, 25}}}};
  auto shop = MakeIntrusive<Shop>();
  ASSERT_TRUE(shop->IsLoaded());
  GUIManager::Instance().PushScreen(shop, 0, true);
  shop->SelectPage(kLooksPage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shop->SelectCategory(c.category);
    Draw(c.category == kHairCategory ? "shop_tile_hair" : "shop_tile_hat");
    // The dummy's face shows, and every pixel of the element lies on the head inside the tile.
    EXPECT_GT(Count(kHead.x, kHead.y, kHead.w, kHead.h, kDummySkin), 20);
    for (const auto& [colour, least] : c.colours) {
      const int32_t onHead = Count(kHead.x, kHead.y, kHead.w, kHead.h, colour);
      EXPECT_GE(onHead, least) << std::hex << colour;
      EXPECT_EQ(onHead, Count(kTile.x, kTile.y, kTile.w, kTile.h, colour)) << std::hex << colour;
    }
  }
}

TEST_F(ShopScreenGl, ATriedOnHairAndHatChangeOnlyTheFirstFiguresHead) {
  auto shop = MakeIntrusive<Shop>();
  ASSERT_TRUE(shop->IsLoaded());
  GUIManager::Instance().PushScreen(shop, 0, true);
  shop->SelectPage(kLooksPage);
  shop->SelectCategory(kHairCategory);
  Draw("shop_tryon_own");
  const CapturedFrame own = frame;
  // Group 5 in the worn colour: red hair to the ears instead of the short one.
  ASSERT_NO_FATAL_FAILURE(TryOn(shop, kHairGroupKey));
  ASSERT_EQ(620, (*shop->GetTriedOn(0))[6]);
  Draw("shop_tryon_hair");
  const Changed hair = ChangedSince(own);
  EXPECT_GT(hair.inHead, 20);
  EXPECT_EQ(0, hair.elsewhere);
  const CapturedFrame withHair = frame;
  shop->SelectCategory(kHatCategory);
  ASSERT_NO_FATAL_FAILURE(TryOn(shop, kBandedHat));
  ASSERT_EQ(kBandedHat, (*shop->GetTriedOn(0))[8]);
  Draw("shop_tryon_hat");
  const Changed hat = ChangedSince(withHair);
  EXPECT_GT(hat.inHead, 40);
  EXPECT_EQ(0, hat.elsewhere);
}

}  // namespace
}  // namespace qlx::test::shop_screen_gl_test
