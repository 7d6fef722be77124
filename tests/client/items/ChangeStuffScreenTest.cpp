/*
 * Exercises the screen that moves items between a unit's backpack and a second container, either a
 * chest or another unit's backpack. Most tests call the grid handlers directly, then compare the
 * cells, the carried item, the sounds and the calls recorded by a fake battle; closing the screen
 * is what sends message 516 with both containers. A second fixture draws the same screen with
 * OpenGL and counts coloured pixels to check the unit faces. Both fixtures fill the shared game
 * client, so each resets it, together with the screen's own static state, when a test ends.
 */
#include "client/items/ChangeStuffScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/render/QlxTexture.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitFaceComposer.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/Display.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/TokenLocalizer.h"
#include "tests/support/gui/GuiGlFixture.h"
#include "tests/support/scene/SwatchFaces.h"

namespace qlx::test::change_stuff_screen_test {
namespace {

using Exchange = ::qlx::ChangeStuffScreen;

// In the message these ids appear low byte first: 7701 is 0x1E15 and is written 15 1E, 9001 is
// 0x2329 and is written 29 23.
constexpr int64_t kUnit0 = 7701;
constexpr int64_t kUnit1 = 7702;
constexpr int64_t kChest = 9001;  // the chest's map item id, the container's owner
constexpr uint16_t kMedikit = 20001;
constexpr uint16_t kArmour = 10001;

// Every 516 body the game client was handed, as hex.
class ExchangeRequests : public OutgoingObserver {
 public:
  // Messages with another id are ignored, so a test can count exchange requests without regard to
  // other traffic.
  void OnSend(Server, const DataGram& message) override {
    if (message.id != 516) return;
    std::string hex;
    for (int32_t i = 0; i < message.BodySize(); ++i) {
      // Two digits, a space and the terminator fill the four characters exactly.
      char byte[4];
      std::snprintf(byte, sizeof byte, "%02X ", message.body->GetData()[i]);
      hex += byte;
    }
    // Drops the trailing space. The check matters for a message with no body, as pop_back on an
    // empty string is undefined.
    if (!hex.empty()) hex.pop_back();
    bodies.push_back(hex);
  }
  std::vector<std::string> bodies;
};

// Each item has a count of 1, so in these tests the number of items and the sum of their counts
// agree.
IntrusivePtr<Stuff> Item(int64_t id, uint16_t proto = kMedikit) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(proto);
  stuff->id = id;
  stuff->count = 1;
  return stuff;
}

// Adds the items in the given order, which the grids then show. The capacity is not enforced here:
// BadInputIsSafe puts 500 items into a container of 5.
IntrusivePtr<GameContainer> Box(int64_t owner, int16_t capacity, const std::vector<int64_t>& ids) {
  auto container = MakeIntrusive<GameContainer>(owner, capacity);
  for (int64_t id : ids) container->Add(Item(id));
  return container;
}

// The item ids in cell order, which is how the tests see a move. A null grid gives an empty list,
// so a missing grid shows up as a failed comparison and not as a crash.
std::vector<int64_t> Cells(const IntrusivePtr<GUIGrid>& grid) {
  std::vector<int64_t> ids;
  for (int32_t i = 0; grid && i < grid->GetItemCount(); ++i) ids.push_back(grid->GetItem(i)->GetValue());
  return ids;
}

// The fixture takes the name of the screen class, so the tests refer to the screen itself as
// Exchange.
class ChangeStuffScreen : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    Exchange::ResetStateForTest();
    // Loaded before any item is made, since Item sets a prototype on each one.
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    battle = FakeBattle::Install(true);
    requests = std::make_shared<ExchangeRequests>();
    OutgoingObserver::Set(requests);
    GameClient& client = GameClient::Instance();
    player = MakeIntrusive<Player>(0, "Alpha1");
    player->level = 12;
    player->unitIds = {kUnit0, kUnit1, 0};
    // ContainerHintsOpenThenCloseOnce replaces this value with 0 to get the hint bubble.
    player->statistics[0] = 500;
    client.SetPlayer(player);
    for (int32_t i = 0; i < 2; ++i) {
      auto unit = MakeIntrusive<Unit>(i == 0 ? kUnit0 : kUnit1, 0);
      client.SetTeamUnit(i, unit);
    }
    backpack = Box(kUnit0, 10, {1, 2});
    backpack->Add(Item(3, kArmour));
    // Item 3, the armour just added to the backpack, is worn in the first slot. It stays in the
    // container as well, so it has a cell in the grid.
    client.GetTeamUnit(0)->slotStuffIds = {3, 0, 0};
    client.SetUnitContainer(0, backpack);
    client.SetUnitContainer(1, Box(kUnit1, 10, {}));
    chest = Box(kChest, 5, {11, 12, 13});
  }
  void TearDown() override {
    // The screens go first, while the observer, the client's containers and the battle are still
    // in place, because closing an exchange uses all three.
    GUIManager::Instance().PopAllScreens();
    script->Idle();
    OutgoingObserver::Set(nullptr);
    GameClient& client = GameClient::Instance();
    client.ResetPlayerState();
    BattlePortRegistry::Set(nullptr);
    Exchange::ResetStateForTest();
    PopupFixture::TearDown();
  }

  // The arguments left and right are team indices, and -1 on the right selects the chest. The
  // chest is read from the fixture's member, so a test that wants another one must replace it
  // before calling this.
  IntrusivePtr<Exchange> Open(int32_t left = 0, int32_t right = -1) {
    auto screen = MakeIntrusive<Exchange>();
    // An EXPECT, because a fatal assertion can only be used in a function that returns void.
    EXPECT_TRUE(screen->IsLoaded());
    GUIManager::Instance().PushScreen(screen, 0, true);
    screen->SetContainers(left, right, chest);
    script->Idle();
    return screen;
  }
  // Clears the caller's pointer too, so the test no longer holds the screen while the following
  // frames finish the closing.
  void Close(IntrusivePtr<Exchange>& screen) {
    GUIManager::Instance().PopScreen(screen);
    screen = nullptr;
    for (int32_t i = 0; i < 5; ++i) script->Idle();
  }
  // Calls the handler with a grid and a cell directly, so these tests do not depend on mouse
  // coordinates. Side 0 is the left grid and side 1 the right.
  static void Press(const IntrusivePtr<Exchange>& screen, int32_t side, int32_t cell) {
    Exchange::OnExchangeGridPressed(screen->GetGrid(side), cell);
  }
  static void Release(const IntrusivePtr<Exchange>& screen, int32_t side, int32_t cell) {
    Exchange::OnExchangeGridReleased(screen->GetGrid(side), cell);
  }

  RecordingSoundPlayer sounds;
  std::shared_ptr<FakeBattle> battle;
  std::shared_ptr<ExchangeRequests> requests;
  IntrusivePtr<Player> player;
  IntrusivePtr<GameContainer> backpack;
  IntrusivePtr<GameContainer> chest;
};

TEST_F(ChangeStuffScreen, AClickPicksUpAndTheNextPressPutsDown) {
  auto screen = Open();
  EXPECT_EQ((std::vector<int64_t>{1, 2, 3}), Cells(screen->GetGrid(0)));
  EXPECT_EQ((std::vector<int64_t>{11, 12, 13}), Cells(screen->GetGrid(1)));
  // Press and release on the same cell count as a click, which leaves the item on the cursor; a
  // release over the other grid would have put it down.
  Press(screen, 1, 1);
  Release(screen, 1, 1);
  EXPECT_EQ((std::vector<int64_t>{11, 13}), Cells(screen->GetGrid(1)));
  // Picking up changes only what the grid shows. The chest still owns item 12 until it is put
  // down, so an abandoned carry loses nothing.
  EXPECT_EQ((std::vector<int64_t>{11, 12, 13}), [&] {
    std::vector<int64_t> ids;
    for (const auto& item : chest->GetItems()) ids.push_back(item->id);
    return ids;
  }());
  ASSERT_NE(nullptr, screen->GetCursorNode());
  // One above the layout's layer 55: the carried item draws over the screen.
  EXPECT_EQ(56, screen->GetCursorNode()->GetLayer());
  EXPECT_EQ((std::vector<std::string>{"/sound/stuffget.ogg"}), sounds.played);
  Press(screen, 0, 0);
  Release(screen, 0, 0);
  // The item goes in at the pressed cell and pushes the others along. The press already puts it
  // down, and the release after it has no further effect.
  EXPECT_EQ((std::vector<int64_t>{12, 1, 2, 3}), Cells(screen->GetGrid(0)));
  EXPECT_EQ((std::vector<int64_t>{11, 13}), Cells(screen->GetGrid(1)));
  EXPECT_EQ(nullptr, screen->GetCursorNode());
  EXPECT_EQ((std::vector<std::string>{"/sound/stuffget.ogg", "/sound/stuffput.ogg"}), sounds.played);
}

TEST_F(ChangeStuffScreen, AnItemsHintShowsItsLocalisedName) {
  // Installed before the screen opens, so the grid items are built with these names available.
  const ScopedTokenLocalizer names(std::map<std::u16string, std::u16string>{
      {u"stuff.medkit_1", u"Field medkit"}, {u"hint.medikit", u"Heals"}});
  auto screen = Open();
  const IntrusivePtr<GUIGridItem> item = screen->GetGrid(0)->GetItem(0);
  ASSERT_NE(nullptr, item);
  const std::string hint = WideToUtf8(item->GetHint());
  EXPECT_NE(std::string::npos, hint.find("Field medkit")) << hint;
  EXPECT_EQ(std::string::npos, hint.find("$hierarchy.")) << hint;
}

TEST_F(ChangeStuffScreen, ADragMovesAtOnce) {
  auto screen = Open();
  Press(screen, 1, 0);
  // Released over the other grid, item 11 goes in at cell 1, between 1 and 2, with no second
  // press.
  Release(screen, 0, 1);
  EXPECT_EQ((std::vector<int64_t>{1, 11, 2, 3}), Cells(screen->GetGrid(0)));
  EXPECT_EQ((std::vector<int64_t>{12, 13}), Cells(screen->GetGrid(1)));
  EXPECT_FALSE(screen->GetModel().IsCarrying());
}

TEST_F(ChangeStuffScreen, ARightReleaseReturnsTheItem) {
  auto screen = Open();
  Press(screen, 0, 0);
  Release(screen, 0, 0);
  ASSERT_TRUE(screen->GetModel().IsCarrying());
  // The right button goes down in the first frame and up in the second. The item returns to its
  // old cell, not to the end of the grid.
  script->Run({Frame(-300, -300, false, true), Frame(-300, -300)});
  EXPECT_FALSE(screen->GetModel().IsCarrying());
  EXPECT_EQ((std::vector<int64_t>{1, 2, 3}), Cells(screen->GetGrid(0)));
  EXPECT_EQ(nullptr, screen->GetCursorNode());
  EXPECT_EQ((std::vector<std::string>{"/sound/stuffget.ogg", "/sound/stuffput.ogg"}), sounds.played);
}

TEST_F(ChangeStuffScreen, RightClickMovesToTheOtherSide) {
  auto screen = Open();
  Exchange::OnExchangeGridRightClick(screen->GetGrid(0), 1);
  EXPECT_EQ((std::vector<int64_t>{1, 3}), Cells(screen->GetGrid(0)));
  // Item 2 came from cell 1 and lands in cell 1 of the other side. It is never carried, so only
  // the put sound is played.
  EXPECT_EQ((std::vector<int64_t>{11, 2, 12, 13}), Cells(screen->GetGrid(1)));
  EXPECT_EQ((std::vector<std::string>{"/sound/stuffput.ogg"}), sounds.played);
}

TEST_F(ChangeStuffScreen, BindingPlacesTheIconsPictureAndMarkers) {
  auto picture = MakeIntrusive<SceneNode>();
  // The picture is looked up by the container's owner id, which for a chest is its map item id.
  battle->mapItemNodes[kChest] = picture;
  // Read from a separate screen that is never bound, because binding moves and hides the icons and
  // would spoil the layout's own position.
  const Vector3f firstPlace = [&] {
    auto probe = MakeIntrusive<Exchange>();
    return probe->GetComponent("icon1")->GetPosition();
  }();
  auto screen = Open(1, -1);
  EXPECT_EQ(firstPlace, screen->GetComponent("icon2")->GetPosition());
  EXPECT_TRUE(screen->GetComponent("icon2")->IsVisible());
  EXPECT_FALSE(screen->GetComponent("icon1")->IsVisible());
  EXPECT_FALSE(screen->GetComponent("icon3")->IsVisible());
  EXPECT_FALSE(screen->GetComponent("unitselector")->IsVisible());
  EXPECT_NE(nullptr, screen->GetContainerPicture());
  // Lowered into the icon's square.
  EXPECT_EQ(Vector3f(0.0f, 14.0f, -2.0f), *screen->GetContainerPicture()->GetPosition());
  EXPECT_NE(std::find(battle->calls.begin(), battle->calls.end(), "ClearMarkerNodes"), battle->calls.end());
  EXPECT_NE(std::find(battle->calls.begin(), battle->calls.end(), "CopyMapItemNode(9001)"),
            battle->calls.end());
  EXPECT_EQ(u"$hierarchy.Screen.ChangeStuff.container", screen->GetComponent("righticon")->GetHint());
  // The second unit's backpack is empty with room for 10, and the chest holds 3 of 5.
  EXPECT_EQ(u"0/10", screen->GetComponent("leftcountvalue")->GetCaption());
  EXPECT_EQ(u"3/5", screen->GetComponent("rightcountvalue")->GetCaption());
}

TEST_F(ChangeStuffScreen, SlotMarkersOnEquippedItems) {
  auto screen = Open();
  // Item 3 (armour) is in slot 0: its icon carries the marker, the slot's tag.
  const auto markers = [&](int32_t cell) {
    int32_t found = 0;
    const IntrusivePtr<SceneNode> icon = screen->GetGrid(0)->GetItem(cell)->GetNode();
    for (const auto& child : icon->ChildSnapshot()) {
      const auto* node = static_cast<SceneNode*>(child.get());
      // Counts only children that use the tag texture, so other decorations of the icon do not
      // disturb the result.
      found += node->GetTexture() && node->GetTexture()->GetName() == "/texture/icons/tag.png" ? 1 : 0;
    }
    return found;
  };
  EXPECT_EQ(0, markers(0));
  EXPECT_EQ(1, markers(2));
}

TEST_F(ChangeStuffScreen, OverweightFollowsTheBattleUnitsLimit) {
  // The battle unit carries 5; the backpack weighs 8 (two medikits of 1, the armour of 6).
  auto unit = MakeIntrusive<GameUnit>();
  unit->SetUnit(MakeIntrusive<Unit>(kUnit0, 0));
  // The first parameter is the carrying limit that appears after the slash in the caption. The
  // unit has to be in the battle before the screen opens.
  unit->GetStats().parameters[0] = 5.0f;
  battle->units = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{unit});
  auto screen = Open();
  const IntrusivePtr<GUIComponent> weight = screen->GetComponent("leftweightvalue");
  EXPECT_TRUE(screen->GetComponent("leftoverweight")->IsVisible());
  EXPECT_EQ("highlight", weight->GetLastRunEvent());
  EXPECT_EQ(u"$hierarchy.hint.overweighthint", weight->GetHint());
  EXPECT_EQ(u"8/5", weight->GetCaption());
  // The chest has no limit.
  EXPECT_FALSE(screen->GetComponent("rightoverweight")->IsVisible());
  // Three medikits of weight 1. Without a limit the caption has no slash part.
  EXPECT_EQ(u"3", screen->GetComponent("rightweightvalue")->GetCaption());
  // The armour leaves: the mark goes and the caption is unhighlighted.
  Exchange::OnExchangeGridRightClick(screen->GetGrid(0), 2);
  EXPECT_FALSE(screen->GetComponent("leftoverweight")->IsVisible());
  EXPECT_EQ("unhighlight", weight->GetLastRunEvent());
  EXPECT_EQ(u"", weight->GetHint());
  EXPECT_EQ(u"2/5", weight->GetCaption());
  // The armour's 6 joins the chest's 3, while the backpack falls from 8 to 2 and is within its
  // limit of 5 again.
  EXPECT_EQ(u"9", screen->GetComponent("rightweightvalue")->GetCaption());
}

TEST_F(ChangeStuffScreen, ContainerHintsOpenThenCloseOnce) {
  // Must be set before Open, since the bubble is decided when the containers are bound.
  player->statistics[0] = 0;
  auto screen = Open();
  ASSERT_NE(nullptr, screen->GetHintBubble());
  // Moving everything out of the chest swaps the bubble for the close hint.
  screen->GetComponent("moveright")->FireClick(true);
  // Moving a whole side appends its items in order after those already there, unlike a single
  // right click, which keeps the cell index.
  EXPECT_EQ((std::vector<int64_t>{1, 2, 3, 11, 12, 13}), Cells(screen->GetGrid(0)));
  EXPECT_EQ(nullptr, screen->GetHintBubble());
  // Later rebuilds show neither.
  screen->GetComponent("moveleft")->FireClick(true);
  EXPECT_EQ(nullptr, screen->GetHintBubble());
}

TEST_F(ChangeStuffScreen, ClosingSendsBothContainersOnce) {
  // No unit is selected, yet the message still starts with 7701, so that id does not depend on the
  // selection.
  battle->selectedUnitId = 0;
  chest = MakeIntrusive<GameContainer>(kChest, 5);
  chest->Add(Item(0x21));
  auto screen = Open();
  backpack->Clear();
  backpack->Add(Item(0x11));
  // The backpack was changed behind the screen's back, so the left grid has to be rebuilt from it
  // before closing.
  screen->BuildGrids(0);
  Close(screen);
  // Unit 7701, then the backpack (owner 7701, capacity 10, one medikit) and the chest (owner 9001,
  // capacity 5, one medikit): id, prototype 20001, count 1, durability 0 (medikits do not wear).
  ASSERT_EQ(1u, requests->bodies.size());
  EXPECT_EQ(
      "15 1E 00 00 00 00 00 00 "
      "15 1E 00 00 00 00 00 00 0A 00 01 00 11 00 00 00 00 00 00 00 21 4E 01 00 00 00 "
      "29 23 00 00 00 00 00 00 05 00 01 00 21 00 00 00 00 00 00 00 21 4E 01 00 00 00",
      requests->bodies[0]);
  EXPECT_NE(std::find(battle->calls.begin(), battle->calls.end(), "LockInput(500)"), battle->calls.end());
}

TEST_F(ChangeStuffScreen, ClosingShowsTheSelectedUnitAgain) {
  auto unit = MakeIntrusive<GameUnit>();
  unit->SetUnit(MakeIntrusive<Unit>(kUnit0, 0));
  unit->GetState().hitPoints = 50;
  battle->units = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{unit});
  battle->selectedUnitId = kUnit0;
  auto screen = Open();
  // Forgets the calls made while opening, so the exact list below covers closing alone, including
  // its order.
  battle->calls.clear();
  Close(screen);
  ASSERT_EQ(1u, requests->bodies.size());
  EXPECT_EQ((std::vector<std::string>{"LockInput(500)", "SetCurrentUnit(7701)", "SetActionMode(0, 0)"}),
            battle->calls);
}

TEST_F(ChangeStuffScreen, NothingIsSentAfterTheBattle) {
  auto screen = Open();
  // The battle ends while the screen is open. Closing must then skip the request but still lock
  // the input.
  battle->running = false;
  Close(screen);
  EXPECT_TRUE(requests->bodies.empty());
  EXPECT_NE(std::find(battle->calls.begin(), battle->calls.end(), "LockInput(500)"), battle->calls.end());
}

TEST_F(ChangeStuffScreen, ASecondBindingRebindsTheOpenScreen) {
  auto screen = Open();
  // Pressed without a release, so item 11 is in hand when the new container arrives. Binding again
  // has to drop the carry, as that item is not in the new chest.
  Press(screen, 1, 0);
  auto other = Box(kChest, 5, {31});
  screen->SetContainers(0, -1, other);
  EXPECT_FALSE(screen->GetModel().IsCarrying());
  EXPECT_EQ((std::vector<int64_t>{31}), Cells(screen->GetGrid(1)));
  // Compares pointers: both chests have the same owner id, so only identity shows that the new
  // object is the one being edited.
  EXPECT_EQ(other, screen->GetModel().GetContainer(1));
}

TEST_F(ChangeStuffScreen, AnInventoryUpdateLeavesTheScreenOnTheContainerItEdits) {
  auto screen = Open();
  Exchange::OnExchangeGridRightClick(screen->GetGrid(1), 0);
  // The game client's record of the unit is replaced, as an inventory update does.
  GameClient::Instance().SetUnitContainer(0, Box(kUnit0, 10, {1}));
  // The model keeps the object it was bound to. If it asked the client again, the rebuilt grid
  // would show the lone item 1 and the move of item 11 would be lost from view.
  EXPECT_EQ(backpack, screen->GetModel().GetContainer(0));
  screen->BuildGrids(0);
  EXPECT_EQ((std::vector<int64_t>{11, 1, 2, 3}), Cells(screen->GetGrid(0)));
}

TEST_F(ChangeStuffScreen, BadInputIsSafe) {
  // 500 items into a capacity of 5.
  chest = MakeIntrusive<GameContainer>(kChest, 5);
  for (int64_t id = 100; id < 600; ++id) chest->Add(Item(id));
  auto screen = Open();
  EXPECT_EQ(u"500/5", screen->GetComponent("rightcountvalue")->GetCaption());
  Exchange::OnExchangeGridRightClick(screen->GetGrid(0), 0);
  // The receiving side is already over its capacity, so the move is refused and the chest keeps
  // its 500 items.
  EXPECT_EQ(500u, chest->GetItems().size());
  // Refused sides keep the binding.
  screen->SetContainers(5, -1, chest);
  screen->SetContainers(0, 7, chest);
  screen->SetContainers(0, -1, nullptr);
  // One line for each of the three calls above: a left index outside the team, a right index
  // outside it, and a null container.
  EXPECT_EQ(3u, log->CountLinesWith("ChangeStuffScreen::SetContainers: refused"));
  EXPECT_EQ(chest, screen->GetModel().GetContainer(1));
  // An item without a prototype: nothing is sent.
  auto broken = MakeIntrusive<Stuff>();
  broken->id = 77;
  chest->Add(broken);
  Close(screen);
  // One item that cannot be written stops the whole request, so a partial container is never sent.
  EXPECT_TRUE(requests->bodies.empty());
  EXPECT_EQ(1u, log->CountLinesWith("GameContainer::Write: item without prototype. id: 77"));
}

// The exchange screen on the real scene graph with swatch faces: unit 7701 red, 7702 green, 7703 blue; the
// armour draws a white bar above a face.
class ChangeStuffScreenGl : public GuiGlFixture {
 protected:
  static constexpr uint32_t kRed = 0xFFE02020u;
  static constexpr uint32_t kGreen = 0xFF20E020u;
  static constexpr uint32_t kBlue = 0xFF2020E0u;

  void SetUp() override {
    QLX_REQUIRE_DISPLAY();
    GuiGlWindow window;
    window.mouse = Vector2f(1000.0f, 740.0f);
    // A fatal failure inside StartGui only returns from StartGui. The macro makes SetUp return as
    // well, so nothing below runs without a window.
    ASSERT_NO_FATAL_FAILURE(StartGui(window));
    Exchange::ResetStateForTest();
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    faces = std::make_shared<SwatchFaces>();
    // Keyed by a unit's first permanent outfit element, so the colour on screen tells which unit's
    // face was drawn.
    faces->colours = {{100, kRed}, {200, kGreen}, {300, kBlue}};
    UnitFaceComposerRegistry::Set(faces);
    GameClient& client = GameClient::Instance();
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->flags = Player::kFlagMale;
    player->unitIds = {kUnit0, kUnit1, 7703};
    client.SetPlayer(player);
    const int64_t ids[3] = {kUnit0, kUnit1, 7703};
    for (int32_t i = 0; i < 3; ++i) {
      auto unit = MakeIntrusive<Unit>(ids[i], 0);
      // Gives 100, 200 and 300, the keys of the swatch colours: the second unit gets 200 and so a
      // green face.
      unit->outfit.permanentElements[0] = static_cast<uint16_t>(100 * (i + 1));
      client.SetTeamUnit(i, unit);
      client.SetUnitContainer(i, Box(ids[i], 10, {}));
    }
    // The second unit wears armour 3.
    client.GetUnitContainer(1)->Add(Item(3, kArmour));
    client.GetTeamUnit(1)->slotStuffIds = {3, 0, 0};
    chest = Box(kChest, 5, {11});
  }

  // GoogleTest runs this even when SetUp stopped early, so each step has to cope with a GUI that
  // was never started.
  void TearDown() override {
    PopScreens();
    UnitFaceComposerRegistry::Set(nullptr);
    GameClient::Instance().ResetPlayerState();
    Exchange::ResetStateForTest();
    StopGui();
  }

  std::shared_ptr<SwatchFaces> faces;
  IntrusivePtr<GameContainer> chest;
};

TEST_F(ChangeStuffScreenGl, TheUnitIconsShowTheFacesOfWhatTheUnitsCarry) {
  auto screen = MakeIntrusive<Exchange>();
  ASSERT_TRUE(screen->IsLoaded());
  GUIManager::Instance().PushScreen(screen, 0, true);
  // The second unit against the chest: its icon moves to the first icon's place (-230, -250), its face 25
  // below, with the armour's bar above the face.
  screen->SetContainers(1, -1, chest);
  Draw("exchange_faces_armour");
  // The face is centred at (-230, -225), so the 40 by 40 area starts at (-250, -245). It has 1600
  // pixels, and asking for more than 1000 leaves room for uneven edges.
  EXPECT_GT(Count(-250, -245, 40, 40, kGreen), 1000);
  // The strip covers the 8 rows directly above the face area, 320 pixels in all.
  EXPECT_GT(Count(-250, -253, 40, 8, SwatchFaces::kArmourColour), 200);
  // The other icons are hidden, and a container has no face.
  EXPECT_EQ(Count(-300, -300, 600, 140, kRed), 0);
  EXPECT_EQ(Count(-300, -300, 600, 140, kBlue), 0);
  // This area surrounds the right icon's place at x = 230, from 190 to 270.
  EXPECT_EQ(Count(190, -300, 80, 140, kGreen), 0);
  ASSERT_EQ(faces->made.size(), 4u);
  for (const SwatchFaces::Made& made : faces->made) EXPECT_EQ(made.faceKind, 1);
  // The last face made uses element 200, which belongs to the second unit, the one bound on the
  // left.
  EXPECT_EQ(faces->made[3].layers[0], 200);

  // The armour goes into the chest: the face no longer wears it.
  Exchange::OnExchangeGridRightClick(screen->GetGrid(0), 0);
  // Item 11 and the armour. Checked before drawing, so a refused move is not mistaken for a face
  // that failed to change.
  ASSERT_EQ(chest->GetCount(), 2);
  Draw("exchange_faces_unarmoured");
  EXPECT_GT(Count(-250, -245, 40, 40, kGreen), 1000);
  EXPECT_EQ(Count(-250, -253, 40, 8, SwatchFaces::kArmourColour), 0);
  EXPECT_EQ(faces->armours.back(), 0);

  // The first unit against the second: red on the left, green in the right icon (230, -250).
  screen->SetContainers(0, 1, GameClient::Instance().GetUnitContainer(1));
  Draw("exchange_faces_two_units");
  EXPECT_GT(Count(-250, -245, 40, 40, kRed), 1000);
  EXPECT_EQ(Count(-250, -245, 40, 40, kGreen), 0);
  // The same 40 by 40 area mirrored to the right icon: 230 - 20 gives 210.
  EXPECT_GT(Count(210, -245, 40, 40, kGreen), 1000);
  EXPECT_EQ(Count(-300, -300, 600, 140, kBlue), 0);
}

}  // namespace
}  // namespace qlx::test::change_stuff_screen_test
