/*
 * Sets up the shared world of the shop screen tests: a player, units, a storage and an assortment
 * handed to the GameClient singleton, and a recorder that turns outgoing requests into text. SetUp
 * must run before Open, because the screen takes its data from those global objects. The
 * assortment pointer kept here is the one given to the client, so a test can edit the tree in
 * place and call Refresh to see the effect. TearDown clears the globals again, since they outlive
 * each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientScreenPort.h"
#include "client/items/CheckOutScreen.h"
#include "client/items/shop/ShopRememberedView.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "client/net/ScreenPort.h"
#include "client/net/ShopAddresses.h"
#include "client/settings/UserConfig.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/ReferenceSize.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopBonus.h"
#include "game/model/ShopBonusManager.h"
#include "game/model/ShopCart.h"
#include "game/model/ShopColorItem.h"
#include "game/model/ShopGroup.h"
#include "game/model/ShopGroupItem.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitFaceRepository.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::shop_screen_fixture {

using Shop = ::qlx::ShopScreen;

// These ids exceed 32767 and so need the unsigned type. In recorded bodies they stand low byte
// first: 50001 is 0xC351 and appears as "51 C3", 49000 is 0xBF68 and appears as "68 BF".
inline constexpr uint16_t kRifle = 50001;
inline constexpr uint16_t kAmmunition = 49000;
inline constexpr uint16_t kSilencer = 50030;

// "<id>: <body hex>" of each request that reaches the game client's send.
class ShopSendRecorder : public OutgoingObserver {
 public:
  // A request without a body and one with an empty body give the same text, such as "113:". Each
  // byte adds a space and two digits, high half first, so 0x5A becomes " 5A" and no space trails.
  void OnSend(Server, const DataGram& message) override {
    std::string text = std::to_string(message.id) + ":";
    if (message.body) {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      const uint8_t* data = message.body->GetData();
      for (int32_t i = 0; i < message.body->GetSize(); ++i) {
        text += ' ';
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 0xF];
      }
    }
    sent.push_back(text);
  }
  std::vector<std::string> sent;
};

// Leaf groups carry item ids and inner groups carry child groups; the default leaves a group
// without children.
inline IntrusivePtr<ShopGroup> Group(const std::u16string& name, int32_t category, std::vector<uint16_t> ids,
                                     std::vector<IntrusivePtr<ShopGroup>> groups = {}) {
  auto group = MakeIntrusive<ShopGroup>();
  group->name = name;
  group->category = category;
  group->itemIds = std::move(ids);
  group->groups = std::move(groups);
  return group;
}

inline IntrusivePtr<ShopItem> Offer(uint16_t id, int32_t price, int32_t mark) {
  auto item = MakeIntrusive<ShopItem>();
  item->id = id;
  item->price = price;
  item->mark = mark;
  return item;
}

inline IntrusivePtr<ShopBonus> Bonus(int32_t kind, uint16_t value, int64_t expiry) {
  auto bonus = MakeIntrusive<ShopBonus>();
  bonus->kind = kind;
  bonus->value = value;
  bonus->expiry = expiry;
  return bonus;
}

// Signed like ShopBonus::expiry. Tests pair it with an expiry of 1, which has long passed, to get
// one running and one expired bonus.
inline const int64_t kFarFuture = static_cast<int64_t>(MakeFileTime(3000, 1, 1, 0, 0, 0));

// The sample prototypes and face elements, a level-12 player with three units, a storage of capacity 10
// holding two rifles, and an assortment built in code: stuff with favourites, weapons (rifles and
// upgrades) and ammunition; faces; abilities.
class ShopScreenFixture : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    ReferenceSize::Set(1024.0f, 768.0f);
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    PrototypeRepository::Instance().LoadAbilities("data/prototype/-ability.xml");
    UnitFaceRepository::Instance().SetOutfitFolderForTest("tests/game/model/fixtures/outfit/shop/");
    GameClient& client = GameClient::Instance();
    player = MakeIntrusive<Player>(0, "Alpha1");
    player->level = 12;
    // The two amounts add up to the 600 that the cash caption must show.
    player->statistics[9] = 500;
    player->statistics[10] = 100;
    client.SetPlayer(player);
    for (int32_t k = 0; k < 3; ++k) client.SetTeamUnit(k, MakeIntrusive<Unit>(7001 + k, 5001));
    auto storage = MakeIntrusive<GameContainer>(5001, 10);
    // The rifles share a prototype but need ids of their own. They leave 8 of the 10 places free.
    for (int64_t id : {1, 2}) {
      auto rifle = MakeIntrusive<Stuff>();
      rifle->id = id;
      rifle->SetPrototype(kRifle);
      storage->Add(rifle);
    }
    client.SetStorage(storage);
    auto stuff = MakeIntrusive<ShopPart>();
    stuff->root =
        Group(u"Stuff", 0, {},
              {Group(u"Favourites", 99, {kAmmunition}),
               Group(u"Weapons", 1, {}, {Group(u"Rifles", 1, {kRifle}), Group(u"Upgrades", 3, {kSilencer})}),
               Group(u"Ammunition", 2, {kAmmunition})});
    // The marks 5, 2 and 0 decide the tile order, highest first, and of these three only the rifle
    // reaches the hot page.
    stuff->items = {Offer(kRifle, 250, 5), Offer(kAmmunition, 10, 0), Offer(kSilencer, 40, 2)};
    auto faces = MakeIntrusive<ShopPart>();
    // Hair is sold by group: 620 belongs to the priced group 5, while the group of 630 has no
    // price, so the page gets a single tile.
    faces->root = Group(u"Looks", 10, {}, {Group(u"Hair", 11, {620, 630})});
    auto groupItem = MakeIntrusive<ShopGroupItem>();
    groupItem->groupId = 5;
    groupItem->price = 30;
    faces->groupItems = {groupItem};
    auto abilities = MakeIntrusive<ShopPart>();
    abilities->root = Group(u"Abilities", 20, {}, {Group(u"All", 20, {1, 2})});
    abilities->items = {Offer(1, 400, 3), Offer(2, 50, 0)};
    assortment = MakeIntrusive<ShopAssortment>();
    assortment->text = u"Welcome #{:www|x}";
    assortment->parts = {stuff, faces, abilities};
    client.SetShopAssortment(assortment);
    recorder = std::make_shared<ShopSendRecorder>();
    OutgoingObserver::Set(recorder);
  }
  void TearDown() override {
    // The observer goes first, so that nothing the cleanup sends is recorded. The port is cleared
    // for the tests that register one.
    OutgoingObserver::Set(nullptr);
    ScreenPortRegistry::Set(nullptr);
    GameClient& client = GameClient::Instance();
    client.SetShopAssortment(nullptr);
    client.SetShopBonuses(nullptr);
    client.ResetPlayerState();
    ReferenceSize::ResetForTest();
    PopupFixture::TearDown();
  }

  IntrusivePtr<Shop> Open() {
    auto shop = MakeIntrusive<Shop>();
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(shop->IsLoaded());
    GUIManager::Instance().PushScreen(shop, 0, true);
    script->Idle();
    return shop;
  }
  // The tile keys in grid order, so that one comparison covers both which tiles are shown and how
  // they are sorted.
  static std::vector<int64_t> Keys(const IntrusivePtr<GUIGrid>& grid) {
    std::vector<int64_t> keys;
    for (int32_t i = 0; i < grid->GetItemCount(); ++i) keys.push_back(grid->GetItem(i)->GetValue());
    return keys;
  }

  IntrusivePtr<Player> player;
  // Shared with the client until a test installs another assortment.
  IntrusivePtr<ShopAssortment> assortment;
  std::shared_ptr<ShopSendRecorder> recorder;
};

}  // namespace qlx::test::shop_screen_fixture
