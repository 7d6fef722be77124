/*
 * Tests the storage screen at two levels: its model, captions and handlers against fake ports, and
 * its drawn pixels through a GL fixture. The tests call the screen's static handlers with a grid
 * or component, as the GUI would, then read the working slots, the held item, the grid cells and
 * the recorded port calls. The containers are shared with the client, so a test that changes one
 * directly calls Rebuild before it looks at the screen again. Filter and art item outlive a single
 * screen object, which is why both fixtures reset the static state before and after a test.
 */
#include "client/items/storage/UnitStorageScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientScreenPort.h"
#include "client/battle/UnitFaceManagerFactory.h"
#include "client/net/GameClient.h"
#include "client/net/PrizeNotifyQueue.h"
#include "client/settings/UserConfig.h"
#include "engine/core/base/Vector3f.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/Player.h"
#include "game/model/PrizeNotify.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitFaceComposer.h"
#include "game/model/UnitOutfit.h"
#include "tests/client/items/ItemScreenGlFixture.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace qlx::test::unit_storage_screen_test {
namespace {

using Storage = ::qlx::UnitStorageScreen;

constexpr uint16_t kRifle = 50001;
constexpr uint16_t kArmour = 10001;
constexpr uint16_t kPistol = 58001;
constexpr uint16_t kMedikit = 20001;
constexpr int32_t kKeyI = 23;
constexpr int64_t kArmourId = 5;
constexpr int64_t kPistolId = 6;
constexpr int64_t kArtRifleId = 8;

// Sets just prototype, id and count, enough for the tests that look at the model. The drawing
// tests use WholeItem instead.
IntrusivePtr<Stuff> Item(int64_t id, uint16_t proto) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(proto);
  stuff->id = id;
  stuff->count = 1;
  return stuff;
}

// Gives the stuff ids in cell order, which is what the screen shows and not always what the
// container holds: a filter or a held item leaves cells out. A null grid gives an empty list.
std::vector<int64_t> Cells(const IntrusivePtr<GUIGrid>& grid) {
  std::vector<int64_t> ids;
  for (int32_t i = 0; grid && i < grid->GetItemCount(); ++i) ids.push_back(grid->GetItem(i)->GetValue());
  return ids;
}

// A signed-in player of level 12 whose unit 0 wears armour and a pistol and carries a modified rifle;
// units 1 and 2 carry nothing; the storage holds a rifle and a medikit. The help was seen.
class UnitStorageScreenFixture : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    Storage::ResetStateForTest();
    // The prototypes are loaded before the first Item call names one of them.
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    screens = FakeScreens::Install(false);
    battle = FakeBattle::Install(false);
    GameClient& client = GameClient::Instance();
    player = MakeIntrusive<Player>(0, "Alpha1");
    player->level = 12;
    player->unitIds = {7001, 7002, 7003};
    client.SetPlayer(player);
    for (int32_t i = 0; i < 3; ++i) {
      auto unit = MakeIntrusive<Unit>(7001 + i, 0);
      // Skills of 50 let unit 0 keep its pistol and carry a weight of 22; the tests on
      // requirements and overload build on this value.
      unit->stats->skills.fill(50);
      client.SetTeamUnit(i, unit);
      client.SetUnitContainer(i, MakeIntrusive<GameContainer>(7001 + i, 12));
    }
    // This is the client's own container and not a copy, so items added through the member reach
    // the screen at its next rebuild.
    inventory = client.GetUnitContainer(0);
    inventory->Add(Item(kArmourId, kArmour));
    inventory->Add(Item(kPistolId, kPistol));
    auto art = Item(kArtRifleId, kRifle);
    art->modifications.SetSlot(0, 4);
    inventory->Add(art);
    // The slots are armour, first weapon, second weapon, with 0 for an empty one. They refer to
    // items by id, and the worn items stay in the container: the inventory grid still lists 5, 6
    // and 8.
    client.GetTeamUnit(0)->slotStuffIds = {kArmourId, kPistolId, 0};
    storage = MakeIntrusive<GameContainer>(77, 8);
    storage->Add(Item(1, kRifle));
    storage->Add(Item(7, kMedikit));
    client.SetStorage(storage);
    // Marks the help as seen. Otherwise the first frame would put the help on top of the screen
    // and hold back what the tests wait for.
    UserConfig::Instance().GetSettings().screenDescriptions[1] = true;
  }
  void TearDown() override {
    // The screens are closed first and get one more frame while player, storage and ports still
    // exist. Only then is the state below them taken away.
    GUIManager::Instance().PopAllScreens();
    script->Idle();
    GameClient::Instance().ResetPlayerState();
    GameClient::Instance().SetMarketItemIds({});
    PrizeNotifyQueue::Instance().Clear();
    BattlePortRegistry::Set(nullptr);
    ScreenPortRegistry::Set(nullptr);
    GameSettings::Instance().gambleenabled = false;
    Storage::ResetStateForTest();
    PopupFixture::TearDown();
  }

  // The one idle frame lets the screen do its opening work, such as help, rewards or the trade
  // check, before a test looks at it.
  IntrusivePtr<Storage> Open() {
    auto screen = MakeIntrusive<Storage>(0);
    EXPECT_TRUE(screen->IsLoaded());
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Idle();
    return screen;
  }
  int32_t CallsOf(const std::string& call) const {
    return static_cast<int32_t>(std::count(screens->calls.begin(), screens->calls.end(), call));
  }
  int32_t CallsStartingWith(const std::string& prefix) const {
    // The fake port records calls as text with their arguments, so a prefix finds a call whatever
    // its later arguments are. Searching with rfind from position 0 matches at the start alone.
    return static_cast<int32_t>(
        std::count_if(screens->calls.begin(), screens->calls.end(),
                      [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
  }

  RecordingSoundPlayer sounds;
  std::shared_ptr<FakeScreens> screens;
  std::shared_ptr<FakeBattle> battle;
  IntrusivePtr<Player> player;
  IntrusivePtr<GameContainer> inventory;
  IntrusivePtr<GameContainer> storage;
};

using UnitStorageScreen = UnitStorageScreenFixture;

// The open screen must first see the key down and then up; only the next press closes it. In the
// row with frames down, up, down the third frame closes, while up, down does not, since the only
// press there has no earlier one before it.
TEST_F(UnitStorageScreen, TheInventoryKeyThatOpenedTheScreenDoesNotCloseIt) {
  struct Row {
    const char* name;
    bool heldAtOpening;
    std::vector<bool> keyFrames;  // KEY_I per frame
    bool closes;
  };
  const std::vector<Row> rows = {
      {"held at opening and kept held", true, {true, true, true}, false},
      {"held, released", true, {true, false, false}, false},
      {"held, released, pressed again", true, {true, false, true}, true},
      {"up at opening, a first press only arms", false, {false, true}, false},
      {"up at opening, press, release, press", false, {true, false, true}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    input->held.clear();
    // The key has to be down before the push, because the case is about a key already held when
    // the screen appears.
    if (row.heldAtOpening) input->held.insert(kKeyI);
    auto screen = MakeIntrusive<Storage>(0);
    GUIManager::Instance().PushScreen(screen, 0, true);
    for (bool down : row.keyFrames) {
      Frame frame(-600, -450);
      if (down) frame.Hold({kKeyI});
      script->Run(frame);
    }
    input->held.clear();
    // The closing animation ends within its 200 ms.
    script->Idle(20);
    EXPECT_EQ(row.closes, Storage::FindOpen() == nullptr);
    // Rows that expect no closing leave their screen open; without this it would still be found by
    // FindOpen in the next row.
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(UnitStorageScreen, SwitchSoundOnlyOnAChangeOfUnit) {
  auto screen = Open();
  EXPECT_EQ(0, screen->GetUnitIndex());
  EXPECT_TRUE(sounds.played.empty());
  // Choosing the current unit succeeds without a sound. An index outside 0 to 2 is refused and
  // leaves the selection as it was.
  EXPECT_TRUE(screen->SelectUnit(0));
  EXPECT_TRUE(sounds.played.empty());
  EXPECT_FALSE(screen->SelectUnit(3));
  EXPECT_FALSE(screen->SelectUnit(-1));
  EXPECT_EQ(0, screen->GetUnitIndex());
  Storage::OnNextUnitButton(screen->GetComponent("nextunitbutton"), 0, 0);
  EXPECT_EQ(1, screen->GetUnitIndex());
  EXPECT_EQ((std::vector<std::string>{"/sound/switchweapon.ogg"}), sounds.played);
  // Switching sends nothing.
  EXPECT_EQ(0, CallsOf("UpdatePlayerCard"));
}

TEST_F(UnitStorageScreen, TheMoveAllButtonShowsTheOneWayItMoves) {
  auto screen = Open();
  const IntrusivePtr<GUIComponent> button = screen->GetComponent("moveright");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->GetCaption(), u">>") << "the backpack into the storage, never back";
  EXPECT_EQ(button->GetHint(), u"$hierarchy.Screen.Inventory.moveallhint");
}

TEST_F(UnitStorageScreen, MarketMarkerWinsAndTheLuckMarkerNeedsTheSecondPage) {
  GameClient& client = GameClient::Instance();
  // The armour is both worn and on the market, so it could carry either marker. Its 4 against the
  // pistol's 1 shows that the market marker takes precedence over the worn one.
  client.SetMarketItemIds({kArmourId});
  Storage::ResetStateForTest();
  struct Row {
    const char* name;
    bool secondPage;
    std::vector<int32_t> markers;
  };
  const std::vector<Row> rows = {
      {"without the second page", false, {4, 1, -1}},
      {"with the second page", true, {4, 1, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GUIManager::Instance().PopAllScreens();
    script->Idle();
    client.GetAccount().flags = 0x02;
    GameSettings::Instance().gambleenabled = true;
    if (row.secondPage) {
      // The lobby screen below is the only difference between the two rows; account flag and
      // setting are the same in both.
      auto lobby = Push(kStack);
      lobby->SetName("LocationScreen");
    }
    // The art item is marked through the art slot's quick move on page 1.
    auto screen = Open();
    ASSERT_EQ(row.secondPage, screen->IsSecondPageAllowed());
    EXPECT_EQ(row.secondPage, screen->GetComponent("pagebutton2")->IsVisible());
    screen->ShowPage(1);
    // Cell 2 of the inventory grid is the modified rifle, id 8. The move is made in both rows and
    // the art item is set in both, so the missing marker 3 in the first row comes from the page
    // not being allowed, not from a missing art item.
    screen->MoveItem(0, 2);
    ASSERT_EQ(kArtRifleId, Storage::GetArtItemId());
    screen->ShowPage(0);
    EXPECT_EQ((std::vector<int64_t>{5, 6, 8}), Cells(screen->GetGrid(0)));
    EXPECT_EQ(row.markers, screen->GetMarkers(0));
  }
}

TEST_F(UnitStorageScreen, AnEquippedItemWhoseRequirementsFailLeavesItsSlot) {
  auto screen = Open();
  EXPECT_EQ((std::array<int64_t, 3>{kArmourId, kPistolId, 0}), screen->GetModel().GetWorkingSlots());
  GameClient::Instance().GetTeamUnit(0)->stats->skills.fill(0);
  // Selecting the same unit again runs the requirement check anew. With all skills at 0 the pistol
  // leaves its slot, while the armour stays.
  EXPECT_TRUE(screen->SelectUnit(0));
  EXPECT_EQ((std::array<int64_t, 3>{kArmourId, 0, 0}), screen->GetModel().GetWorkingSlots());
  EXPECT_EQ(1, CallsStartingWith("ShowInfoPopup($hierarchy.Screen.Inventory.ErrorRequired"));
  // The placeholder picture comes back once the weapon slot is empty.
  EXPECT_TRUE(screen->GetComponent("weaponslot1icon")->IsVisible());
  // A screen that is not on the stack shows no popup.
  auto hidden = MakeIntrusive<Storage>(0);
  // The shorter prefix counts info popups of any text. It stays at 1 although the unit's skills
  // are still 0 when the second screen is built.
  EXPECT_EQ(1, CallsStartingWith("ShowInfoPopup("));
}

TEST_F(UnitStorageScreen, HelpOnceThenOneRewardPerFrame) {
  UserConfig::Instance().GetSettings().screenDescriptions[1] = false;
  PrizeNotifyQueue::Instance().Push(MakeIntrusive<PrizeNotify>(0, 2, 1));
  // Help and reward are both due at opening. The help comes first and its flag is set as soon as
  // it shows, so it cannot appear a second time.
  screens->rewardWaiting = true;
  auto screen = MakeIntrusive<Storage>(0);
  GUIManager::Instance().PushScreen(screen, 0, true);
  script->Idle();
  EXPECT_EQ("HintScreen", GUIManager::Instance().GetTopScreen()->GetName());
  EXPECT_TRUE(UserConfig::Instance().GetSettings().screenDescriptions[1]);
  EXPECT_EQ(0, CallsOf("ShowNextReward"));
  // Under the help nothing more happens; once it is gone, one reward a frame.
  GUIManager::Instance().PopScreen(GUIManager::Instance().GetTopScreen());
  script->Idle();
  EXPECT_EQ(1, CallsOf("ShowNextReward"));
  script->Idle();
  EXPECT_EQ(2, CallsOf("ShowNextReward"));
  // No second help.
  EXPECT_EQ("UnitStorageScreen", GUIManager::Instance().GetTopScreen()->GetName());
}

TEST_F(UnitStorageScreen, OpeningDeclinesAShownTradeInvitation) {
  screens->tradeRequestShown = true;
  auto screen = Open();
  EXPECT_EQ(1, CallsOf("CancelShownTradeRequest"));
}

TEST_F(UnitStorageScreen, PressAndReleaseOnOneCellKeepsTheItemHeld) {
  auto screen = Open();
  // A press and release on one cell counts as a click: the rifle, id 1, stays in hand and its cell
  // vanishes from the grid. The later press on inventory cell 1 inserts it there, turning 5, 6, 8
  // into 5, 1, 6, 8.
  Storage::OnGridPressed(screen->GetGrid(1), 0);
  Storage::OnGridReleased(screen->GetGrid(1), 0);
  EXPECT_EQ(1, screen->GetModel().GetHeld() ? screen->GetModel().GetHeld()->id : 0);
  EXPECT_NE(nullptr, screen->GetDragIcon());
  EXPECT_EQ((std::vector<int64_t>{7}), Cells(screen->GetGrid(1)));
  // The next press puts it down; its release on the same cell does nothing more.
  Storage::OnGridPressed(screen->GetGrid(0), 1);
  Storage::OnGridReleased(screen->GetGrid(0), 1);
  EXPECT_EQ(nullptr, screen->GetModel().GetHeld());
  EXPECT_EQ(nullptr, screen->GetDragIcon());
  EXPECT_EQ((std::vector<int64_t>{5, 1, 6, 8}), Cells(screen->GetGrid(0)));
  // A drag from the storage onto the first weapon slot equips; the pistol is held in the rifle's cell.
  storage->Add(Item(11, kRifle));
  screen->Rebuild();
  // The storage now shows 7 and 11, so cell 1 is the new rifle. Released on another target than it
  // was pressed on, it is put down at once.
  Storage::OnGridPressed(screen->GetGrid(1), 1);
  Storage::OnSlotReleased(screen->GetComponent("weaponslot1"), 0, 0);
  EXPECT_EQ((std::array<int64_t, 3>{kArmourId, 11, 0}), screen->GetModel().GetWorkingSlots());
  EXPECT_EQ(kPistolId, screen->GetModel().GetHeld()->id);
  // The inventory holds 5, 1, 8 and the new 11. The pistol in hand has taken the rifle's place in
  // the storage and no longer counts here.
  EXPECT_EQ(u"4/12", screen->GetComponent("inventorycountvalue")->GetCaption());
}

TEST_F(UnitStorageScreen, WeightCaptionAndOverload) {
  auto screen = Open();
  // Skills of 50 carry 22; armour 6, pistol 2 and rifle 5 weigh 13.
  EXPECT_EQ(22, screen->GetWeightLimit());
  EXPECT_EQ(u"13/22", screen->GetComponent("inventoryweightvalue")->GetCaption());
  EXPECT_FALSE(screen->IsOverloadedShown());
  EXPECT_EQ(u"", screen->GetComponent("status")->GetCaption());
  EXPECT_EQ(u"3/12", screen->GetComponent("inventorycountvalue")->GetCaption());
  EXPECT_EQ(u"2/8", screen->GetComponent("storagecountvalue")->GetCaption());
  // Two more armours weigh 25: overloaded, highlighted once.
  inventory->Add(Item(31, kArmour));
  inventory->Add(Item(32, kArmour));
  screen->Rebuild();
  const IntrusivePtr<GUIComponent> weight = screen->GetComponent("inventoryweightvalue");
  EXPECT_EQ(u"25/22", weight->GetCaption());
  EXPECT_TRUE(screen->IsOverloadedShown());
  EXPECT_EQ(u"$hierarchy.Screen.Inventory.Overloaded\n\n", screen->GetComponent("status")->GetCaption());
  EXPECT_EQ("highlight", weight->GetLastRunEvent());
  EXPECT_EQ(u"$hierarchy.hint.overweighthint", weight->GetHint());
  EXPECT_EQ(u"5/12", screen->GetComponent("inventorycountvalue")->GetCaption());
  // Taking one armour of 6 away leaves 25 - 6 = 19, which is within 22, so the highlight and its
  // hint go again.
  inventory->RemoveById(31);
  screen->Rebuild();
  EXPECT_EQ("unhighlight", weight->GetLastRunEvent());
  EXPECT_EQ(u"", weight->GetHint());
}

TEST_F(UnitStorageScreen, FilterTitleNamesTheCategory) {
  auto screen = Open();
  EXPECT_EQ(u"$hierarchy.Screen.Main.storage", screen->GetComponent("storagetitle")->GetCaption());
  // Category 3 leaves just the medikit in the storage grid. The button of the chosen category is
  // disabled, which marks it and keeps it from being chosen twice.
  Storage::OnKindButton(screen->GetComponent("kindbtn3"), 0, 0);
  EXPECT_EQ(3, Storage::GetStorageFilter());
  EXPECT_EQ(u"$hierarchy.Screen.Main.storage: #{!0xFF00FF00}$hierarchy.Screen.Inventory.category3",
            screen->GetComponent("storagetitle")->GetCaption());
  EXPECT_EQ((std::vector<int64_t>{7}), Cells(screen->GetGrid(1)));
  EXPECT_FALSE(screen->GetComponent("kindbtn3")->IsEnabled());
  EXPECT_TRUE(screen->GetComponent("kindbtn0")->IsEnabled());
  // The inventory grid is never filtered.
  EXPECT_EQ((std::vector<int64_t>{5, 6, 8}), Cells(screen->GetGrid(0)));
}

TEST_F(UnitStorageScreen, UnderAFilterAFullStorageSwapsWithTheItemTheCellShows) {
  // With the rifle and the medikit inside, a capacity of 2 makes the storage full, so a further
  // item can enter only by a swap.
  storage->capacity = 2;
  inventory->Add(Item(9, kMedikit));
  auto screen = Open();
  Storage::OnKindButton(screen->GetComponent("kindbtn3"), 0, 0);
  ASSERT_EQ((std::vector<int64_t>{7}), Cells(screen->GetGrid(1)));
  // The carried medikit dragged onto the stored medikit; the rifle before it is hidden.
  Storage::OnGridPressed(screen->GetGrid(0), 3);
  // Cell 0 of the filtered grid is the medikit, id 7, but in the container it stands at index 1.
  // The swap has to translate the cell: using 0 as the index would take the hidden rifle out.
  // Afterwards the storage holds 1 and 9, and 7 is at the end of the inventory.
  Storage::OnGridReleased(screen->GetGrid(1), 0);
  EXPECT_EQ(nullptr, screen->GetModel().GetHeld());
  EXPECT_EQ(1, storage->GetAt(0)->id);
  EXPECT_EQ(9, storage->GetAt(1)->id);
  EXPECT_EQ((std::vector<int64_t>{5, 6, 8, 7}), Cells(screen->GetGrid(0)));
  EXPECT_EQ((std::vector<int64_t>{9}), Cells(screen->GetGrid(1)));
}

TEST_F(UnitStorageScreen, ANewPlayerRecordWithoutTheHeldItemEndsTheHold) {
  auto screen = Open();
  Storage::OnGridPressed(screen->GetGrid(1), 0);
  ASSERT_NE(nullptr, screen->GetDragIcon());
  // A value other than 0 is set first, so that the 0 read after the rebind shows that ending the
  // hold cleared it.
  InputResumeTime::Set(123456);
  // The new records: the storage no longer holds the rifle.
  auto fresh = MakeIntrusive<GameContainer>(77, 8);
  fresh->Add(Item(7, kMedikit));
  GameClient::Instance().SetStorage(fresh);
  // The held rifle belongs to the old container. After the rebind it is in no container of the
  // player, so the hold must end without putting it down anywhere.
  ClientScreenPort().RebindStorageScreen();
  EXPECT_EQ(nullptr, screen->GetModel().GetHeld());
  EXPECT_EQ(nullptr, screen->GetDragIcon());
  EXPECT_EQ(0u, InputResumeTime::Get());
  EXPECT_EQ((std::vector<int64_t>{7}), Cells(screen->GetGrid(1)));
  // The next press picks anew; nothing was put down.
  Storage::OnGridPressed(screen->GetGrid(1), 0);
  EXPECT_EQ(7, screen->GetModel().GetHeld()->id);
  EXPECT_EQ(3, inventory->GetCount());
  // The medikit is in hand and still counted: picking an item up leaves it in its container, and
  // only the grid hides it.
  EXPECT_EQ(1, fresh->GetCount());
}

// The storage screen drawn: a medikit (a white case with a red cross) in the storage and one in unit 0's
// inventory.
class UnitStorageScreenGl : public ItemScreenGlFixture {
 protected:
  void SetUp() override {
    ItemScreenGlFixture::SetUp();
    // GoogleTest goes on with this body after the base SetUp has skipped or failed, so the rest
    // must be left out by hand; it relies on what the base prepares.
    if (IsSkipped() || HasFatalFailure()) return;
    Storage::ResetStateForTest();
    battle = FakeBattle::Install(false);
    UserConfig::Instance().GetSettings().screenDescriptions[1] = true;
    GameClient& client = GameClient::Instance();
    client.GetStorage()->Add(WholeItem(1, kMedikit));
    client.GetUnitContainer(0)->Add(WholeItem(2, kMedikit));
  }
  void TearDown() override {
    ItemScreenGlFixture::TearDown();
    Storage::ResetStateForTest();
  }

  // The w × h box centred on the component's place in the window.
  static PixelBox BoxAround(const IntrusivePtr<GUIComponent>& component, float w, float h) {
    // A missing component gives a box around the origin instead of a call on null.
    const Vector3f at = component ? component->GetWorldPosition() : Vector3f();
    // The world position is the centre, so half the size leads to the corner. A centre at 100 with
    // a height of 73 gives 63.5, which lround takes to 64.
    return {static_cast<int32_t>(std::lround(at.x - w / 2.0f)),
            static_cast<int32_t>(std::lround(at.y - h / 2.0f)), static_cast<int32_t>(w),
            static_cast<int32_t>(h)};
  }

  std::shared_ptr<FakeBattle> battle;
};

TEST_F(UnitStorageScreenGl, BothGridsShowTheirItemPictures) {
  constexpr uint32_t kCross = 0xC81E1Eu;
  auto screen = MakeIntrusive<Storage>(0);
  ASSERT_TRUE(screen->IsLoaded());
  GUIManager::Instance().PushScreen(screen, 0, true);
  Draw("storage_grid_pictures");
  // The layout sizes both grids from the window: each stands in the middle of its panel.
  for (int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    const IntrusivePtr<GUIGrid> grid = screen->GetGrid(kind);
    const PixelBox box = BoxAround(screen->GetComponent(kind == 0 ? "inventory" : "storage"),
                                   grid->GetWidth(), grid->GetHeight());
    // Keeps the second count below meaningful: without at least 65 pixels under the first row it
    // would find no cross simply because it looked at nothing.
    ASSERT_GE(box.h, 130);
    // The first cell shows the red cross, the rows below it none.
    EXPECT_GT(Count(box.x, box.y, 130, 65, kCross), 60);
    EXPECT_EQ(Count(box.x, box.y + 65, box.w, box.h - 65, kCross), 0);
  }
}

TEST_F(UnitStorageScreenGl, SlotFramesKeepTheirPicturesWhileAnItemIsHeldAndAfter) {
  constexpr uint32_t kNormal = 0x556070u;
  constexpr uint32_t kRefused = 0x883333u;
  auto screen = MakeIntrusive<Storage>(0);
  ASSERT_TRUE(screen->IsLoaded());
  GUIManager::Instance().PushScreen(screen, 0, true);
  // The 4-pixel rims of the armour frame (108 × 108) and of the weapon frames (138 × 73) around their
  // placeholders.
  const std::array<PixelBox, 3> kFrames = {BoxAround(screen->GetComponent("armorframe"), 108, 108),
                                           BoxAround(screen->GetComponent("weaponframe1"), 138, 73),
                                           BoxAround(screen->GetComponent("weaponframe2"), 138, 73)};
  const auto rims = [&](uint32_t rgb) { return CountEach(kFrames, rgb); };
  Draw("storage_frames_open");
  // A 4-pixel rim of the armour frame has 108 × 108 - 100 × 100 = 1664 pixels, that of a weapon
  // frame 138 × 73 - 130 × 65 = 1624. More than 1000 therefore means that most of the rim is drawn
  // at its full size.
  for (const int32_t count : rims(kNormal)) EXPECT_GT(count, 1000);
  // The medikit fits no slot: every frame turns red and keeps its size.
  Storage::OnGridPressed(screen->GetGrid(1), 0);
  ASSERT_NE(nullptr, screen->GetModel().GetHeld());
  Draw("storage_frames_held");
  for (const int32_t count : rims(kRefused)) EXPECT_GT(count, 1000);
  // No pixel of the usual colour may be left, so a red frame drawn beside or smaller than the
  // normal one would be noticed.
  for (const int32_t count : rims(kNormal)) EXPECT_EQ(count, 0);
  screen->ReturnHeldItem();
  ASSERT_EQ(nullptr, screen->GetModel().GetHeld());
  Draw("storage_frames_returned");
  for (const int32_t count : rims(kNormal)) EXPECT_GT(count, 1000);
}

TEST_F(UnitStorageScreenGl, TheFirstUnitIconShowsTheUnitsFigure) {
  constexpr uint32_t kBody = 0x506E46u;  // the torso
  constexpr uint32_t kHair = 0xC82828u;
  constexpr uint32_t kVest = 0x5A6E32u;
  constexpr uint32_t kBoots = 0x281E19u;
  struct Case {
    const char* name;
    int64_t armour;  // the stuff id in the armour slot, 0 for none
    uint32_t torso;  // the colour the torso shows
  };
  // The vest draws a collar on the layer that holds what a hat or a collar replaces: the worn hair stays.
  const Case cases[] = {{"plain", 0, kBody}, {"in the vest", 3, kVest}};
  // The composer is registered before the first screen is built and removed at the end, since the
  // registry outlives this test.
  UnitFaceComposerRegistry::Set(std::make_shared<UnitFaceManagerFactory>());
  // The vest lies in the inventory in both cases; only the id in slot 0 decides whether the figure
  // wears it.
  GameClient::Instance().GetUnitContainer(0)->Add(WholeItem(3, kArmour));
  const IntrusivePtr<Unit> unit = GameClient::Instance().GetTeamUnit(0);
  unit->outfit.permanentElements[0] = 5001;
  unit->outfit.permanentElements[6] = 5021;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unit->slotStuffIds[0] = c.armour;
    // Each case opens a new screen, so the figure is made from the slot set just before.
    auto screen = MakeIntrusive<Storage>(0);
    ASSERT_TRUE(screen->IsLoaded());
    GUIManager::Instance().PushScreen(screen, 0, true);
    Draw(c.armour == 0 ? "storage_unit_figure" : "storage_unit_figure_vest");
    // The whole figure stands in the first unit icon (64 × 64; around it the screen looks as around the
    // empty third icon, 140 pixels to the right; the icons stand 6 apart), the others show none.
    const PixelBox icon = BoxAround(screen->GetComponent("icon1"), 64, 64);
    EXPECT_GT(Count(icon.x, icon.y, 64, 64, c.torso), 100);
    EXPECT_GT(Count(icon.x, icon.y, 64, 64, kHair), 20);
    EXPECT_GT(Count(icon.x, icon.y, 64, 64, kBoots), 20);
    // The selected icon's marker stands 3 pixels out of it: the ring beyond it.
    EXPECT_EQ(0, CountRingDifferences({icon.x - 3, icon.y - 3, 70, 70}, 140, 2));
    // The area starts 70 pixels to the right and is 144 wide, so it covers the second icon at 70
    // to 134 and the third at 140 to 204.
    EXPECT_EQ(Count(icon.x + 70, icon.y - 20, 144, 84, kBody), 0);
    PopScreens();
  }
  UnitFaceComposerRegistry::Set(nullptr);
}

}  // namespace
}  // namespace qlx::test::unit_storage_screen_test
