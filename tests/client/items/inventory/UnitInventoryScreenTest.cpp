/*
 * Drives the unit inventory screen through its handlers, key frames and server messages, and
 * checks what it displays, which calls it makes on the battle and what reaches the game client. A
 * slot move first changes only the model's working slots; the client's unit takes them over at the
 * commit, which closing the screen or SendInventory performs. Prototypes, team and battle have to
 * be in place before a screen opens, since it builds its display from them. The client, the port
 * registries and part of the screen's state outlive a screen, so UnitInventoryScreenFixture resets
 * them after each test. The GL tests draw the same screen and count pixels of given colours in
 * boxes.
 */
#include "client/items/inventory/UnitInventoryScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientScreenPort.h"
#include "client/battle/UnitFaceManagerFactory.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/handlers/BattleItemCommands.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitFaceComposer.h"
#include "game/model/UnitOutfit.h"
#include "tests/client/items/ItemScreenGlFixture.h"
#include "tests/client/items/ItemTeam.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace qlx::test::unit_inventory_screen_test {
namespace {

using Inventory = ::qlx::UnitInventoryScreen;

constexpr int64_t kOwnPlayerId = 5001;
constexpr int64_t kOtherPlayerId = 6001;
constexpr int32_t kKeyI = 23;
constexpr uint16_t kRifleProto = 50001;
constexpr uint16_t kPistolProto = 58001;
constexpr uint16_t kAmmoProto = 49000;
constexpr uint16_t kMedikitProto = 20001;
// Item IDs, not prototypes: unit slots, held items and grid values are compared with these.
constexpr int64_t kRifle = 1;
constexpr int64_t kPistol = 2;
constexpr int64_t kAmmo = 3;

// Builds a battle unit that differs only in ID, hit points and action points; 0 hit points makes
// it a fallen one. Skills of 50 let the unit keep the rifle in its slot, and the parameter of 30
// matches the limit in the weight caption "7/30".
IntrusivePtr<GameUnit> InventoryBattleUnit(int64_t id, int16_t hitPoints, int8_t points) {
  auto unit = MakeIntrusive<GameUnit>();
  unit->SetUnit(MakeIntrusive<Unit>(id, kOwnPlayerId));
  unit->GetState().hitPoints = hitPoints;
  unit->GetState().commonActionPoints = points;
  unit->GetStats().skills.fill(50);
  unit->GetStats().parameters[0] = 30.0f;
  return unit;
}

// The battle fake with the unit 0 slots the game client holds at each input lock and unit display.
class SlotWatchingBattle : public FakeBattle {
 public:
  // The base class records the call first, so each "slots" entry in the list belongs to the call
  // just before it.
  void LockInput(int32_t ms) override {
    FakeBattle::LockInput(ms);
    calls.push_back(Slots());
  }
  void SetCurrentUnit(const IntrusivePtr<GameUnit>& unit) override {
    FakeBattle::SetCurrentUnit(unit);
    calls.push_back(Slots());
  }

 private:
  // Reads the slots from the game client and not from the screen's working copy, so an entry tells
  // whether the commit had already happened at that moment.
  static std::string Slots() {
    const IntrusivePtr<Unit> unit = GameClient::Instance().GetTeamUnit(0);
    const auto& slots = unit->slotStuffIds;
    return "slots " + std::to_string(slots[0]) + " " + std::to_string(slots[1]) + " " +
           std::to_string(slots[2]);
  }
};

// A battle on the own turn: unit 0 alive with 5 points carries the rifle (slot 1), a pistol and
// ammunition in a 12-place backpack; unit 1 alive with 1 point, unit 2 dead; both carry nothing.
class UnitInventoryScreenFixture : public PopupFixture {
 protected:
  // Units 7001, 7002 and 7003 are the battle side of team units 0, 1 and 2. The prototypes are
  // loaded before the items that refer to them are made, and the battle is registered only once
  // its units are complete.
  void SetUp() override {
    PopupFixture::SetUp();
    Inventory::ResetStateForTest();
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    screens = FakeScreens::Install(false);
    battle = std::make_shared<SlotWatchingBattle>();
    battle->running = true;
    battle->turnOwner = kOwnPlayerId;
    battle->selectedUnitId = 7001;
    battle->units = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{
        InventoryBattleUnit(7001, 40, 5), InventoryBattleUnit(7002, 40, 1), InventoryBattleUnit(7003, 0, 5)});
    BattlePortRegistry::Set(battle);
    GameClient& client = GameClient::Instance();
    SetItemTeam(kOwnPlayerId, kOwnPlayerId)->statistics[0] = 900;
    // This is the client's own container, not a copy: a test that changes its capacity or contents
    // changes what the next opened screen reads. SetUnitContainer puts another one in its place,
    // and this pointer then keeps the old one.
    backpack = client.GetUnitContainer(0);
    backpack->Add(WholeItem(kRifle, kRifleProto));
    backpack->Add(WholeItem(kPistol, kPistolProto));
    backpack->Add(WholeItem(kAmmo, kAmmoProto));
    client.GetTeamUnit(0)->slotStuffIds = {0, kRifle, 0};
  }
  // Screens go first, with a frame to finish closing, because closing commits to the client and
  // calls the battle. Only then are the player state and the two ports taken away.
  void TearDown() override {
    GUIManager::Instance().PopAllScreens();
    script->Idle();
    GameClient::Instance().ResetPlayerState();
    BattlePortRegistry::Set(nullptr);
    ScreenPortRegistry::Set(nullptr);
    Inventory::ResetStateForTest();
    PopupFixture::TearDown();
  }

  IntrusivePtr<Inventory> Open(int32_t unit = 0) {
    auto screen = MakeIntrusive<Inventory>(unit);
    EXPECT_TRUE(screen->IsLoaded());
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Idle();
    return screen;
  }

  // The battle's calls without the item icons' questions.
  std::vector<std::string> BattleCalls() const {
    std::vector<std::string> acting;
    for (const std::string& call : battle->calls) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      if (call.rfind("IsMarkedInBattle", 0) != 0) acting.push_back(call);
    }
    return acting;
  }

  RecordingSoundPlayer sounds;
  std::shared_ptr<FakeScreens> screens;
  std::shared_ptr<SlotWatchingBattle> battle;
  IntrusivePtr<GameContainer> backpack;
};

using UnitInventoryScreen = UnitInventoryScreenFixture;

// Closing takes a key that was down, came up and went down again. A key held at opening counts as
// the first press, so down, up, down closes the screen, while up, down without an earlier press
// leaves it open.
TEST_F(UnitInventoryScreen, TheInventoryKeyThatOpenedTheScreenDoesNotCloseIt) {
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
    if (row.heldAtOpening) input->held.insert(kKeyI);
    auto screen = MakeIntrusive<Inventory>(0);
    GUIManager::Instance().PushScreen(screen, 0, true);
    // The test gives up its own reference, so the screen manager decides how long the screen lives
    // while the frames run.
    screen = nullptr;
    for (bool down : row.keyFrames) {
      Frame frame(-600, -450);
      if (down) frame.Hold({kKeyI});
      script->Run(frame);
    }
    input->held.clear();
    // The closing animation ends within its 200 ms.
    script->Idle(20);
    EXPECT_EQ(row.closes, Inventory::FindOpen() == nullptr);
    // Rows that expect the screen to stay open leave it on the stack; it has to go before the next
    // row opens another.
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(UnitInventoryScreen, ADeadUnitShowsTheGraveAndCannotBeSelected) {
  auto screen = Open();
  // Face nodes count units from 0, while component names count from 1: unit 2 is "icon3" and
  // "name3".
  const IntrusivePtr<SceneNode>& grave = screen->GetFaceNode(2);
  ASSERT_TRUE(grave);
  // In the middle of the 64 × 64 portrait and smaller than it: the grave stays inside its frame.
  EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), *grave->GetPosition());
  ASSERT_TRUE(grave->GetVisualProperties());
  EXPECT_LT(grave->GetVisualProperties()->width, 64.0f);
  EXPECT_LT(grave->GetVisualProperties()->height, 64.0f);
  EXPECT_EQ(screen->GetComponent("icon3")->GetNode().get(), grave->GetParentNode());
  EXPECT_FALSE(screen->GetComponent("icon1")->IsEnabled());  // the shown unit
  EXPECT_TRUE(screen->GetComponent("icon2")->IsEnabled());
  EXPECT_FALSE(screen->GetComponent("icon3")->IsEnabled());
  // The next unit skips the dead one: 0 → 1 → 0.
  Inventory::OnNextUnitButton(screen->GetComponent("nextunitbutton"), 0, 0);
  EXPECT_EQ(1, screen->GetUnitIndex());
  Inventory::OnNextUnitButton(screen->GetComponent("nextunitbutton"), 0, 0);
  EXPECT_EQ(0, screen->GetUnitIndex());
}

TEST_F(UnitInventoryScreen, AUnitOutsideTheBattleLeavesItsSlotEmptyAndLabelled) {
  // Team unit 2 still exists in the game client; only its battle unit 7003 is missing. That is
  // what separates an empty slot from a grave, which needs a battle unit with no hit points.
  battle->units = MakeIntrusive<GameUnitManager>(
      GameUnitManager::UnitList{InventoryBattleUnit(7001, 40, 5), InventoryBattleUnit(7002, 40, 1)});
  auto screen = Open();
  // No face and no grave at the third slot, which says it is empty.
  EXPECT_FALSE(screen->GetFaceNode(2));
  EXPECT_EQ(screen->GetComponent("name3")->GetCaption(), Localize(u"$hierarchy.Screen.Inventory.emptyslot"));
  EXPECT_FALSE(screen->GetComponent("icon3")->IsEnabled());
  EXPECT_TRUE(screen->GetComponent("icon2")->IsEnabled());
}

TEST_F(UnitInventoryScreen, StatusAndButtonsFollowEditability) {
  struct Row {
    const char* name;
    int64_t turnOwner;
    int64_t exchangeUnit;
    int32_t unit;
    bool editable;
    std::u16string status;
  };
  // Unit 1 has a single action point, too few to edit, so it is view-only even on its own turn.
  // The exchange unit is locked without a status text, so an empty status alone doesn't mean that
  // the unit can be edited.
  const std::vector<Row> rows = {
      {"own unit with points", kOwnPlayerId, 0, 0, true, u""},
      {"own unit with 1 point", kOwnPlayerId, 0, 1, false, u"$hierarchy.Screen.Inventory.ViewOnly2"},
      {"another player's turn", kOtherPlayerId, 0, 0, false, u"$hierarchy.Screen.Inventory.ViewOnly1"},
      {"the exchange unit", kOwnPlayerId, 7001, 0, false, u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    battle->turnOwner = row.turnOwner;
    battle->exchangeUnitId = row.exchangeUnit;
    auto screen = Open(row.unit);
    EXPECT_EQ(row.editable, screen->IsEditable());
    EXPECT_EQ(row.status, screen->GetComponent("status")->GetCaption());
    // The sort button, the slots and the backpack frame follow the same flag, so a view-only unit
    // can't be rearranged through any of the three.
    EXPECT_EQ(row.editable, screen->GetComponent("sortbutton")->IsEnabled());
    EXPECT_EQ(row.editable, screen->GetComponent("weaponslot1")->IsEnabled());
    EXPECT_EQ(row.editable, screen->GetComponent("invframe")->IsEnabled());
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(UnitInventoryScreen, ShowingAUnitSelectsItInTheBattle) {
  battle->calls.clear();
  auto screen = Open();
  EXPECT_EQ((std::vector<std::string>{"SelectUnit(7001, false)"}), BattleCalls());
  // A dead unit is not selected.
  battle->calls.clear();
  // Showing a fallen unit succeeds when asked for directly, although its portrait is disabled and
  // the next button skips it. Only the selection in the battle is left out.
  EXPECT_TRUE(screen->SelectUnit(2));
  EXPECT_TRUE(BattleCalls().empty());
}

TEST_F(UnitInventoryScreen, CountTurnsOrangeAtCapacity) {
  struct Row {
    const char* name;
    int16_t capacity;
    std::u16string caption;
    uint32_t color;
  };
  // The colour changes once the count reaches the capacity: 3 of 12 stays white, 3 of 3 is orange.
  // A capacity of 0 gets no special treatment and counts as full.
  const std::vector<Row> rows = {
      {"room left", 12, u"3/12", 0xFFFFFFFF},
      {"full", 3, u"3/3", 0xFFFF7711},
      {"capacity 0", 0, u"3/0", 0xFFFF7711},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    backpack->capacity = row.capacity;
    auto screen = Open();
    const IntrusivePtr<GUIComponent> count = screen->GetComponent("countvalue");
    EXPECT_EQ(row.caption, count->GetCaption());
    EXPECT_EQ(row.color, count->GetCaptionStyle().color);
    // Three items: the rifle shown in its slot too.
    EXPECT_EQ(3, screen->GetGrid()->GetItemCount());
    EXPECT_EQ(u"7/30", screen->GetComponent("weightvalue")->GetCaption());
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(UnitInventoryScreen, DropButtonOnlyWhileAnItemIsHeldOnAnEditableUnit) {
  auto screen = Open();
  const IntrusivePtr<GUIComponent> drop = screen->GetComponent("dropbutton");
  EXPECT_FALSE(drop->IsEnabled());
  // Grid positions follow the order in which SetUp filled the backpack: 0 is the rifle, 1 the
  // pistol, 2 the ammunition.
  Inventory::OnGridPressed(screen->GetGrid(), 0);  // the rifle
  ASSERT_TRUE(screen->GetModel().GetHeld());
  EXPECT_EQ(kRifle, screen->GetModel().GetHeld()->id);
  EXPECT_TRUE(drop->IsEnabled());
  EXPECT_TRUE(screen->GetDragIcon());
  // Put down at the end of the grid.
  Inventory::OnGridReleased(screen->GetGrid(), 5);
  EXPECT_FALSE(screen->GetModel().GetHeld());
  EXPECT_FALSE(drop->IsEnabled());
  EXPECT_FALSE(screen->GetDragIcon());

  // A view-only unit never enables it, even with an item shown on the mouse.
  EXPECT_TRUE(screen->SelectUnit(1));
  EXPECT_FALSE(screen->IsEditable());
  // Sets the held item directly, bypassing the pick that a view-only unit wouldn't allow, so the
  // button's own check of editability is what gets tested.
  screen->SetHeldItem(WholeItem(9, kPistolProto));
  EXPECT_FALSE(drop->IsEnabled());
}

TEST_F(UnitInventoryScreen, ClosingLocksInputCommitsThenShowsTheSelectedUnit) {
  auto screen = Open();
  // Drag the rifle from slot 1 to slot 2.
  Inventory::OnSlotPressed(screen->GetComponent("weaponslot1"), 0, 0);
  Inventory::OnSlotReleased(screen->GetComponent("weaponslot2"), 0, 0);
  // The move is visible in the working slots at once, while the game client still has the rifle in
  // slot 1, as the calls recorded below show.
  EXPECT_EQ((std::array<int64_t, 3>{0, 0, kRifle}), screen->GetModel().GetWorkingSlots());
  // Removes the SelectUnit call made at opening, so the list holds only what closing does.
  battle->calls.clear();
  GUIManager::Instance().PopScreen(screen);
  screen = nullptr;
  script->Idle(3);
  // The commit lies between the two recorded slot states: input is locked while the client still
  // has 0 1 0, and the unit is shown again with 0 0 1. Showing it before the commit would display
  // the old weapon slot.
  EXPECT_EQ((std::vector<std::string>{"LockInput(500)", "slots 0 1 0", "SetCurrentUnit(7001)", "slots 0 0 1",
                                      "SetActionMode(0, 0)"}),
            BattleCalls());
}

TEST_F(UnitInventoryScreen, ClosingAfterTheBattleEndedTouchesNoBattle) {
  auto screen = Open();
  Inventory::OnSlotPressed(screen->GetComponent("weaponslot1"), 0, 0);
  Inventory::OnSlotReleased(screen->GetComponent("weaponslot2"), 0, 0);
  // The battle ends while a move is still uncommitted. Closing must then skip the input lock, the
  // unit display and the action mode that a running battle would get.
  battle->running = false;
  battle->calls.clear();
  GUIManager::Instance().PopScreen(screen);
  screen = nullptr;
  script->Idle(3);
  EXPECT_TRUE(BattleCalls().empty());
}

TEST_F(UnitInventoryScreen, AHeldItemGoneAfterARefreshEndsTheHold) {
  auto screen = Open();
  Inventory::OnGridPressed(screen->GetGrid(), 1);  // the pistol
  ASSERT_TRUE(screen->GetModel().GetHeld());
  // The server's arrangement without the pistol.
  GameClient& client = GameClient::Instance();
  auto container = MakeIntrusive<GameContainer>(7001, 12);
  container->Add(WholeItem(kRifle, kRifleProto));
  container->Add(WholeItem(kAmmo, kAmmoProto));
  client.SetUnitContainer(0, container);
  // Selecting the unit already shown rebuilds the model from the client's new container. The held
  // pistol isn't in it, so the hold is dropped and not put back, which would bring back an item
  // the unit no longer has.
  EXPECT_TRUE(screen->SelectUnit(screen->GetUnitIndex()));
  EXPECT_FALSE(screen->GetModel().GetHeld());
  EXPECT_FALSE(screen->GetDragIcon());
  EXPECT_FALSE(screen->GetComponent("dropbutton")->IsEnabled());
  EXPECT_EQ(2, screen->GetGrid()->GetItemCount());
}

TEST_F(UnitInventoryScreen, OutsideABattleThePortraitTakesTheVeryItemHeld) {
  battle->running = false;
  // Both medikits carry ID 9, so a lookup by ID could move the wrong one. The checks below compare
  // pointers to tell them apart.
  const IntrusivePtr<Stuff> firstMedikit = WholeItem(9, kMedikitProto);
  backpack->Add(firstMedikit);
  backpack->Add(WholeItem(9, kMedikitProto));
  auto screen = Open();
  // The backpack now holds rifle, pistol, ammunition and the two medikits at positions 0 to 4.
  Inventory::OnGridPressed(screen->GetGrid(), 4);  // the second medikit
  const IntrusivePtr<Stuff> held = screen->GetModel().GetHeld();
  ASSERT_TRUE(held);
  // With an item held, a click on another unit's portrait hands the item over and doesn't switch
  // units, so the shown index stays 0. The transfer reaches both client containers at once,
  // without waiting for the screen to close.
  Inventory::OnUnitIconClick(screen->GetComponent("icon2"), 0, 0);
  EXPECT_EQ(0, screen->GetUnitIndex());
  EXPECT_FALSE(screen->GetModel().GetHeld());
  const IntrusivePtr<GameContainer> other = GameClient::Instance().GetUnitContainer(1);
  ASSERT_EQ(1, other->GetCount());
  EXPECT_EQ(held, other->GetAt(0));
  ASSERT_EQ(4, backpack->GetCount());
  // Of the five items four remain, and position 3 is still the first medikit, so it was the second
  // that left.
  EXPECT_EQ(firstMedikit, backpack->GetAt(3));
  const IntrusivePtr<GameContainer>& working = screen->GetModel().GetWorking();
  EXPECT_EQ(4, working->GetCount());
  EXPECT_FALSE(working->Contains(held.get()));
}

TEST_F(UnitInventoryScreen, TheScreenPortRefreshesTheShownUnit) {
  // Replaces the recording fake from SetUp with the real port, so the calls below reach the open
  // screen.
  ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
  auto screen = Open();
  EXPECT_TRUE(screen->SelectUnit(1));
  auto container = MakeIntrusive<GameContainer>(7002, 12);
  container->Add(WholeItem(21, kPistolProto));
  GameClient::Instance().SetUnitContainer(1, container);
  ScreenPortRegistry::Get().RefreshInventoryScreen();
  EXPECT_EQ(1, screen->GetUnitIndex());
  ASSERT_EQ(1, screen->GetGrid()->GetItemCount());
  EXPECT_EQ(21, screen->GetGrid()->GetItem(0)->GetValue());
  // Changes the container in place without telling the screen; the second item appears only
  // because SelectInventoryUnit builds the grid again.
  container->Add(WholeItem(22, kAmmoProto));
  ScreenPortRegistry::Get().SelectInventoryUnit();
  EXPECT_EQ(2, screen->GetGrid()->GetItemCount());
  // No switch sound for the same unit.
  EXPECT_EQ(1, std::count(sounds.played.begin(), sounds.played.end(), "/sound/switchweapon.ogg"));
}

// A battle 518: the unit, slots 0, 1 (the rifle), 0 and its container 7001 of capacity 12 holding the
// rifle alone (count 1, durability 100, no upgrades, no modifications).
std::vector<uint8_t> InventoryUpdateBody(uint8_t unitLow) {
  std::vector<uint8_t> body = {unitLow, 0x1B, 0,    0,    0,    0,   0, 0,  // unit 0x1Bxx
                               0,       0,    0,    0,    0,    0,   0, 0,  // no armour
                               0x01,    0,    0,    0,    0,    0,   0, 0,  // the rifle
                               0,       0,    0,    0,    0,    0,   0, 0,  // no second weapon
                               0x59,    0x1B, 0,    0,    0,    0,   0, 0,  // container 7001
                               0x0C,    0x00, 0x01, 0x00,                   // capacity 12, one item
                               0x01,    0,    0,    0,    0,    0,   0, 0,  // id 1
                               0x51,    0xC3, 0x01, 0x00, 0x64, 0x00};
  // Fills the rest of the item record with zeros: 8 bytes of ID, 6 of prototype, count and
  // durability, and these 13 make 27, and the body 71 in all.
  body.resize(body.size() + 13, 0);
  return body;
}

TEST_F(UnitInventoryScreen, TheServersArrangementReselectsAndAnUnknownUnitChangesNothing) {
  ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
  auto screen = Open();
  ASSERT_EQ(3, screen->GetGrid()->GetItemCount());
  // Unit 0x1B99 = 7065 is no team unit.
  EXPECT_FALSE(InventoryUpdate(MakeIntrusive<DataGram>(int16_t{518}, FileOf(InventoryUpdateBody(0x99)))));
  EXPECT_TRUE(log->HasLine("InventoryUpdate: unknown own unit ID: 7065"));
  EXPECT_EQ(3, screen->GetGrid()->GetItemCount());
  EXPECT_TRUE(InventoryUpdate(MakeIntrusive<DataGram>(int16_t{518}, FileOf(InventoryUpdateBody(0x59)))));
  ASSERT_EQ(1, screen->GetGrid()->GetItemCount());
  EXPECT_EQ(kRifle, screen->GetGrid()->GetItem(0)->GetValue());
  // The update refills the screen that is already open; it neither closes it nor puts a new one in
  // its place.
  EXPECT_EQ(screen.get(), Inventory::FindOpen());
}

TEST_F(UnitInventoryScreen, BadSelectionsKeepTheShownUnit) {
  auto screen = Open();
  // The team's units are 0 to 2, so 3 and -1 are the nearest indices outside the range on either
  // side.
  EXPECT_FALSE(screen->SelectUnit(3));
  EXPECT_FALSE(screen->SelectUnit(-1));
  // An index in range isn't enough: without a container the switch is refused and logged before
  // anything of the shown unit changes.
  GameClient::Instance().SetUnitContainer(1, nullptr);
  EXPECT_FALSE(screen->SelectUnit(1));
  EXPECT_TRUE(log->HasLine("Inventory: invalid unit or unitcontainer"));
  EXPECT_EQ(0, screen->GetUnitIndex());
  EXPECT_EQ(3, screen->GetGrid()->GetItemCount());
  // A portrait of another tag is refused.
  const IntrusivePtr<GUIComponent> icon = screen->GetComponent("icon2");
  // The click handler takes the unit from the component's tag, so a wrong tag must be caught there
  // and not used as an index.
  icon->SetTag(7);
  Inventory::OnUnitIconClick(icon, 0, 0);
  EXPECT_EQ(0, screen->GetUnitIndex());
  EXPECT_TRUE(log->HasLine("UnitInventoryScreen: refused portrait tag 7"));
}

TEST_F(UnitInventoryScreen, SlotsNamingItemsOfAnotherUnitAreCleared) {
  // IDs 901 and 902 are in no container of this unit, so neither slot can be resolved to an item
  // in its backpack.
  GameClient::Instance().GetTeamUnit(0)->slotStuffIds = {0, 901, 902};
  auto screen = Open();
  // The rebuild shows none of them and the commit clears them.
  EXPECT_EQ(3, screen->GetGrid()->GetItemCount());
  // Commits directly while the screen stays open. Clearing the two slots takes nothing out of the
  // backpack, which keeps its three items.
  EXPECT_TRUE(screen->SendInventory());
  EXPECT_EQ((std::array<int64_t, 3>{0, 0, 0}), GameClient::Instance().GetTeamUnit(0)->slotStuffIds);
  EXPECT_EQ(3, backpack->GetCount());
}

// The battle inventory drawn on the own turn: unit 0, alive with 5 points, carries a medikit (a white case
// with a red cross) in its backpack.
class UnitInventoryScreenGl : public ItemScreenGlFixture {
 protected:
  void SetUp() override {
    ItemScreenGlFixture::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it is checked
    // here before the rest relies on what the base prepares.
    if (IsSkipped() || HasFatalFailure()) return;
    Inventory::ResetStateForTest();
    battle = std::make_shared<FakeBattle>();
    battle->running = true;
    battle->turnOwner = kPlayerId;
    battle->selectedUnitId = 7001;
    battle->units =
        MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{InventoryBattleUnit(7001, 40, 5)});
    BattlePortRegistry::Set(battle);
    GameClient::Instance().GetUnitContainer(0)->Add(WholeItem(2, kMedikitProto));
  }
  // GoogleTest calls this even when SetUp skipped or failed, so it touches nothing that only a
  // complete SetUp would have made.
  void TearDown() override {
    ItemScreenGlFixture::TearDown();
    Inventory::ResetStateForTest();
  }

  // Kept as a member so that a test can replace the units before it opens its screen.
  std::shared_ptr<FakeBattle> battle;
};

TEST_F(UnitInventoryScreenGl, TheBackpackShowsItsItemPictures) {
  constexpr uint32_t kCross = 0xC81E1Eu;
  auto screen = MakeIntrusive<Inventory>(0);
  ASSERT_TRUE(screen->IsLoaded());
  GUIManager::Instance().PushScreen(screen, 0, true);
  Draw("inventory_backpack_pictures");
  // The backpack's panel spans x -20..240, y -235..155: its first cell shows the red cross, no other does.
  EXPECT_GT(Count(-20, -235, 130, 65, kCross), 60);
  EXPECT_EQ(Count(-20, -170, 260, 325, kCross), 0);
}

TEST_F(UnitInventoryScreenGl, SlotFramesKeepTheirPicturesWhileAnItemIsHeld) {
  constexpr uint32_t kNormal = 0x556070u;
  constexpr uint32_t kTakes = 0x33CC55u;
  // The armour frame (x -244..-136, y -164..-56) and the weapon frames (x -259..-121, y -27..46 and 63..136).
  constexpr std::array<PixelBox, 3> kFrames = {
      {{-244, -164, 108, 108}, {-259, -27, 138, 73}, {-259, 63, 138, 73}}};
  auto screen = MakeIntrusive<Inventory>(0);
  ASSERT_TRUE(screen->IsLoaded());
  GUIManager::Instance().PushScreen(screen, 0, true);
  const auto counts = [&](uint32_t rgb) { return CountEach(kFrames, rgb); };
  // A held medikit fits no slot: the frames keep their normal look.
  screen->SetHeldItem(WholeItem(2, kMedikitProto));
  Draw("inventory_frames_medikit");
  for (const int32_t count : counts(kNormal)) EXPECT_GT(count, 1000);
  // A held rifle lights both weapon places; the armour frame stays as it was.
  screen->SetHeldItem(WholeItem(9, kRifleProto));
  Draw("inventory_frames_rifle");
  const std::array<int32_t, 3> lit = counts(kTakes);
  EXPECT_EQ(lit[0], 0);
  EXPECT_GT(lit[1], 1000);
  EXPECT_GT(lit[2], 1000);
  // The armour frame is checked for both colours: no highlight alone would also hold if the frame
  // had vanished.
  EXPECT_GT(counts(kNormal)[0], 1000);
}

TEST_F(UnitInventoryScreenGl, TheMarkerRimsTheShownUnitsPortraitOnly) {
  constexpr uint32_t kMarker = 0x33CC55u;
  // The portraits are 64 × 64 at x -292, -222 and -152, y -272..-208; the two columns on either side of each
  // belong to no portrait.
  constexpr std::array<int32_t, 3> kLeft = {-292, -222, -152};
  // The second unit must be in the battle for its portrait to be occupied; the third stays out and
  // must not get a rim in either pass.
  battle->units = MakeIntrusive<GameUnitManager>(
      GameUnitManager::UnitList{InventoryBattleUnit(7001, 40, 5), InventoryBattleUnit(7002, 40, 5)});
  auto screen = MakeIntrusive<Inventory>(0);
  ASSERT_TRUE(screen->IsLoaded());
  GUIManager::Instance().PushScreen(screen, 0, true);
  for (const int32_t shown : {0, 1}) {
    SCOPED_TRACE(shown);
    // Unit 0 is shown by opening the screen, so only the second pass has to switch.
    if (shown != 0) {
      ASSERT_TRUE(screen->SelectUnit(shown));
    }
    Draw(shown == 0 ? "inventory_marker_first" : "inventory_marker_second");
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t left = kLeft[static_cast<size_t>(i)];
      // Two columns of 40 rows on both sides make 2 × 40 × 2 = 160, so the marker must fill both
      // strips completely. Portraits lie 6 apart (-228 to -222), which keeps the strips of
      // neighbours from overlapping.
      const int32_t rim = Count(left - 2, -260, 2, 40, kMarker) + Count(left + 64, -260, 2, 40, kMarker);
      if (i == shown) {
        EXPECT_EQ(rim, 160) << "portrait " << i;
      } else {
        EXPECT_EQ(rim, 0) << "portrait " << i;
      }
    }
  }
}

TEST_F(UnitInventoryScreenGl, LivingUnitsPortraitsShowTheirFiguresAndTheFallenOneNone) {
  constexpr uint32_t kBody = 0x506E46u;  // the torso
  constexpr uint32_t kHair = 0xC82828u;
  // The composer sits in a global registry and has to be there before the screen is built and
  // drawn, as the portraits get their figures from it.
  UnitFaceComposerRegistry::Set(std::make_shared<UnitFaceManagerFactory>());
  // Every unit wears the figure's body and hair; units 0 and 1 are alive in the battle, unit 2 has fallen.
  for (int32_t i = 0; i < 3; ++i) {
    UnitOutfit& outfit = GameClient::Instance().GetTeamUnit(i)->outfit;
    outfit.permanentElements[0] = 5001;
    outfit.permanentElements[6] = 5021;
  }
  battle->units = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{
      InventoryBattleUnit(7001, 40, 5), InventoryBattleUnit(7002, 40, 5), InventoryBattleUnit(7003, 0, 5)});
  auto screen = MakeIntrusive<Inventory>(0);
  ASSERT_TRUE(screen->IsLoaded());
  GUIManager::Instance().PushScreen(screen, 0, true);
  Draw("inventory_unit_figures");
  // Taken out again before the checks, which only count pixels of the picture already drawn; left
  // in place, it would carry over into later tests.
  UnitFaceComposerRegistry::Set(nullptr);
  // The portraits span x -292..-228, -222..-158 and -152..-88, y -272..-208; a figure's head rises above.
  EXPECT_GT(Count(-292, -292, 64, 84, kBody), 100);
  EXPECT_GT(Count(-292, -292, 64, 84, kHair), 20);
  EXPECT_GT(Count(-222, -292, 64, 84, kBody), 100);
  EXPECT_GT(Count(-222, -292, 64, 84, kHair), 20);
  EXPECT_EQ(Count(-152, -292, 64, 84, kBody), 0);
}

}  // namespace
}  // namespace qlx::test::unit_inventory_screen_test
