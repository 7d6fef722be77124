/*
 * Exercises the handlers for unit equipment, shots, map objects, containers and inventories,
 * mostly by id through the handler table. The simple messages are checked in tables of fixture and
 * expected call. The container and inventory messages depend on which screen is on top and which
 * unit is selected, so their tests arrange that first and compare one merged list of screen and
 * battle calls. Failure cases separate handlers that stop before reading, after the id, or after
 * the whole body.
 */
#include "client/net/handlers/BattleItemCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/net/handlers/BattleHandlerFixture.h"

namespace qlx::test {
namespace {

// The fake battle is handed a pointer to the screens' call list, so once Interleave has run, the
// order between the two fakes can be compared in screens->calls. Clearing that list keeps the link
// intact.
class BattleItemCommands : public BattleHandlerFixture {
 protected:
  // The screens' and the battle's calls in one order.
  void Interleave() { battle->echo = &screens->calls; }
};

// The numbers in each expected call fix the order in which the fields are read. Ids 517 and 518
// are not in the table because their calls depend on the open screens and the selection.
TEST_F(BattleItemCommands, PassFieldsInBodyOrderAndAnswerWhatTheBattleAnswers) {
  const struct {
    const char* fixture;
    int16_t id;
    Calls calls;
  } cases[] = {
      {"506.hex", 506, {"ApplyUnitRecord(7701)"}},
      {"507.hex", 507, {"SetUnitActionState(7701, 2, 5, -1)"}},
      {"508.hex", 508, {"OnUnitEffects(7701, 80, 7, -1, -2)"}},
      {"510.hex", 510, {"OnShot(7701)"}},
      {"511.hex", 511, {"OnMapObjectsChanged(1 4660 5,6; 4 7701 7,8; 5 86 9,10)"}},
      {"519.hex", 519, {"OnWeaponSwitched(7701)"}},
      {"521.hex", 521, {"OnOpticUsed(7701, 12,13, 10)"}},
      {"522.hex", 522, {"OnUnitStuffChanged(7701, 9001)"}},
      {"523.hex", 523, {"ShowMapMarks(77, 2,3, 4, 2,3 3,3)"}},
      {"524.hex", 524, {"OnTrapPlaced(77, 1, 300, 12345, 5)"}},
  };
  for (const bool answer : {true, false}) {
    for (const auto& one : cases) {
      battle->calls.clear();
      battle->answer = answer;
      EXPECT_EQ(Run(one.id, Fixture(one.fixture)), answer) << one.fixture;
      EXPECT_EQ(battle->calls, one.calls) << one.fixture;
    }
  }
  EXPECT_FALSE(HasUnprocessedLine());
}

// The call texts above show just a few fields of a record, so this test looks into the structures
// the fake kept.
TEST_F(BattleItemCommands, RecordsReachTheBattleWhole) {
  // A failed run must end the test, since the lines below read what this message delivered.
  ASSERT_TRUE(Run(506, Fixture("506.hex")));
  EXPECT_EQ(battle->equipment.weapons[0].protoId, 1111);
  EXPECT_EQ(battle->equipment.weapons[1].protoId, 0);
  EXPECT_EQ(battle->equipment.armorProtoId, 256);
  ASSERT_TRUE(Run(508, Fixture("508.hex")));
  EXPECT_EQ(battle->unitState.hitPoints, 80);
  EXPECT_EQ(battle->unitState.moveActionPoints, 1);
  EXPECT_EQ(battle->unitState.commonActionPoints, 3);
  ASSERT_TRUE(Run(510, Fixture("510.hex")));
  EXPECT_EQ(battle->shot.from, (CellPoint{3, 4}));
  EXPECT_EQ(battle->shot.to, (CellPoint{6, 4}));
  EXPECT_EQ(battle->shot.weaponProtoId, 1111);
  EXPECT_EQ(battle->shot.flags, 1);
  EXPECT_EQ(battle->shot.value, 10);
  EXPECT_EQ(battle->shot.ammoItemId, 9001);
  ASSERT_TRUE(Run(511, Fixture("511.hex")));
  ASSERT_EQ(battle->mapObjects.size(), 3u);
  // The second object is the one listed as "4 7701 7,8" in the table test; the size check before
  // it guards the index.
  const MapDynamicObject& unit = *battle->mapObjects[1];
  EXPECT_EQ(unit.team, 1);
  EXPECT_EQ(unit.viewRadius, 8.0f);
  EXPECT_EQ(unit.direction, 7);
  EXPECT_EQ(battle->mapObjects[2]->value, 30);
}

TEST_F(BattleItemCommands, WithoutARunningBattleReadNothing) {
  battle->running = false;
  // Leaves out 506, which is handled separately below, and 518, which is also accepted outside a
  // battle.
  for (const int16_t id : {507, 508, 510, 511, 517, 519, 521, 522, 523, 524}) {
    const Bytes body = Fixture(std::to_string(id) + ".hex");
    const IntrusivePtr<DataGram> message = Message(id, body);
    EXPECT_FALSE(CommandHandlers::Instance().Find(id)(message)) << id;
    EXPECT_EQ(message->UnreadSize(), static_cast<int32_t>(body.size())) << id;
  }
  // The outfit is read first, then refused.
  const IntrusivePtr<DataGram> outfit = Message(506, Fixture("506.hex"));
  // Nothing is left unread although the answer is false, so here the refusal comes after parsing
  // and not before it.
  EXPECT_FALSE(HandleUnitOutfit(outfit));
  EXPECT_EQ(outfit->UnreadSize(), 0);
  EXPECT_TRUE(battle->calls.empty()) << testing::PrintToString(battle->calls);
  EXPECT_TRUE(screens->calls.empty()) << testing::PrintToString(screens->calls);
}

// These handlers check for the end of the body before they act, so an extra byte leaves both call
// lists empty for all the listed ids.
TEST_F(BattleItemCommands, LeftoverBytesStopTheOperation) {
  for (const int16_t id : {506, 507, 508, 510, 511, 517, 519, 521, 522, 523, 524}) {
    Bytes body = Fixture(std::to_string(id) + ".hex");
    body.push_back(0xEE);
    // Emptying the log ties the expected line to the current id; a line from an earlier pass would
    // satisfy the check otherwise.
    log->lines.clear();
    EXPECT_FALSE(Run(id, body)) << id;
    EXPECT_TRUE(log->HasLine(":---->>>  Stream has unprocessed data: 1")) << id;
  }
  EXPECT_TRUE(battle->calls.empty()) << testing::PrintToString(battle->calls);
  EXPECT_TRUE(screens->calls.empty()) << testing::PrintToString(screens->calls);
}

// The screen has to be pushed before it can be bound, and the wait for the server comes last. The
// bind arguments are team slots: 0 for unit 7701 and -1 because the container's owner 5000 is no
// unit of the team.
TEST_F(BattleItemCommands, ContainerAtAChestOpensTheExchangeScreen) {
  Interleave();
  EXPECT_TRUE(Run(517, Fixture("517.hex")));
  EXPECT_EQ(screens->calls,
            (Calls{"CloseOverlayScreens", "PushChangeStuffScreen", "UpdateTutorialSteps(7701)",
                   "BindChangeStuffScreen(0, -1)", "WaitForServer(1000)"}));
  ASSERT_TRUE(screens->boundContainer);
  EXPECT_EQ(screens->boundContainer->ownerId, 5000);
  EXPECT_EQ(screens->boundContainer->capacity, 10);
  // Opening costs the one common point of action kind 3.
  EXPECT_EQ(ownUnit->GetState().commonActionPoints, 4);
  EXPECT_EQ(ownUnit->GetState().moveActionPoints, 3);
}

TEST_F(BattleItemCommands, ContainerOverTheBattleScreenKeepsTheOverlaysAndBindsBothOwnSlots) {
  PushScreen("GameScreen");
  Interleave();
  Bytes body = Fixture("517.hex");
  const Bytes owner = Le(7703, 8);  // the own third unit
  // The owner id sits at offset 8, after the eight-byte unit id. With 7703 as owner the second
  // bind argument becomes slot 2, and with the battle screen on top no overlays are closed.
  std::copy(owner.begin(), owner.end(), body.begin() + 8);
  EXPECT_TRUE(Run(517, body));
  EXPECT_EQ(screens->calls, (Calls{"PushChangeStuffScreen", "UpdateTutorialSteps(7701)",
                                   "BindChangeStuffScreen(0, 2)", "WaitForServer(1000)"}));
}

// With the exchange screen already on top, pushing it again would stack a second one, so just the
// binding and the wait remain.
TEST_F(BattleItemCommands, ContainerWithTheExchangeScreenOpenOnlyRebindsIt) {
  PushScreen("ChangeStuffScreen");
  Interleave();
  EXPECT_TRUE(Run(517, Fixture("517.hex")));
  EXPECT_EQ(screens->calls, (Calls{"BindChangeStuffScreen(0, -1)", "WaitForServer(1000)"}));
}

// The body is read to its end before the unit is looked up, hence 0 unread bytes with a false
// answer. The dead unit's common points stay at 5, so a refused opening costs nothing.
TEST_F(BattleItemCommands, ContainerOfADeadForeignOrUnknownUnitChangesNothing) {
  const int64_t units[] = {kDeadUnit, kEnemyUnit, 0, 4242};
  for (const int64_t unit : units) {
    Bytes body = Fixture("517.hex");
    const Bytes id = Le(unit, 8);
    std::copy(id.begin(), id.end(), body.begin());
    const IntrusivePtr<DataGram> message = Message(517, body);
    EXPECT_FALSE(HandleContainerOpened(message)) << unit;
    EXPECT_EQ(message->UnreadSize(), 0) << unit;
  }
  EXPECT_TRUE(screens->calls.empty()) << testing::PrintToString(screens->calls);
  EXPECT_TRUE(battle->calls.empty()) << testing::PrintToString(battle->calls);
  EXPECT_EQ(deadUnit->GetState().commonActionPoints, 5);
}

// Here the unit is checked right after its id, so all but eight bytes stay unread. The enemy's
// 8801 is refused like an unknown id, because the lookup concerns the own team.
TEST_F(BattleItemCommands, InventoryUpdateOfAForeignUnitReadsNoFurther) {
  const IntrusivePtr<GameContainer> before = GameClient::Instance().GetUnitContainer(0);
  for (const int64_t unit : {int64_t{4242}, int64_t{0}, kEnemyUnit}) {
    Bytes body = Fixture("518.hex");
    const Bytes id = Le(unit, 8);
    std::copy(id.begin(), id.end(), body.begin());
    const IntrusivePtr<DataGram> message = Message(518, body);
    EXPECT_FALSE(InventoryUpdate(message)) << unit;
    EXPECT_EQ(message->UnreadSize(), static_cast<int32_t>(body.size() - 8)) << unit;
    EXPECT_TRUE(log->HasLine("InventoryUpdate: unknown own unit ID: " + std::to_string(unit))) << unit;
  }
  // Compares the pointers: the backpack object itself is still the old one.
  EXPECT_EQ(GameClient::Instance().GetUnitContainer(0), before);
  EXPECT_FALSE(HasUnprocessedLine());
}

// The message works without a battle too. The backpack is swapped for a new object instead of
// being filled in place, so a pointer taken earlier still shows the old contents.
TEST_F(BattleItemCommands, InventoryUpdateOutsideABattleReplacesSlotsAndContainer) {
  battle->running = false;
  PushScreen("UnitInventoryScreen");
  Interleave();
  const IntrusivePtr<GameContainer> before = GameClient::Instance().GetUnitContainer(0);
  EXPECT_TRUE(Run(518, Fixture("518.hex")));
  const IntrusivePtr<GameContainer> after = GameClient::Instance().GetUnitContainer(0);
  ASSERT_TRUE(after);
  EXPECT_NE(after, before);
  EXPECT_EQ(after->ownerId, 7701);
  EXPECT_EQ(GameClient::Instance().GetTeamUnit(0)->slotStuffIds, (std::array<int64_t, 3>{0, 9001, 0}));
  EXPECT_EQ(screens->calls, (Calls{"SelectInventoryUnit"}));
}

// Two independent choices combine. Selection adds the three calls that refresh the unit, the
// inventory and the action mode. The top screen picks the ending: an open inventory reselects its
// unit, an open exchange screen gets nothing, and otherwise the overlays are closed.
TEST_F(BattleItemCommands, InventoryUpdateOfTheSelectedUnitInABattle) {
  const struct {
    const char* name;
    int64_t selected;
    const char* screen;
    Calls calls;
  } cases[] = {
      {"selected",
       kOwnUnit,
       nullptr,
       {"OnTutorialEquip(7701)", "SetCurrentUnit(7701)", "RefreshInventoryScreen", "SetActionMode(0, 0)",
        "CloseOverlayScreens"}},
      {"not selected", 0, nullptr, {"OnTutorialEquip(7701)", "CloseOverlayScreens"}},
      {"exchange open", 0, "ChangeStuffScreen", {"OnTutorialEquip(7701)"}},
      {"inventory open",
       kOwnUnit,
       "UnitInventoryScreen",
       {"OnTutorialEquip(7701)", "SetCurrentUnit(7701)", "RefreshInventoryScreen", "SetActionMode(0, 0)",
        "SelectInventoryUnit"}},
  };
  for (const auto& one : cases) {
    // The screen stack is global, so a screen pushed for one case would still be on top in the
    // next.
    GUIManager::Instance().PopAllScreens();
    if (one.screen != nullptr) PushScreen(one.screen);
    screens->calls.clear();
    battle->calls.clear();
    battle->selectedUnitId = one.selected;
    Interleave();
    EXPECT_TRUE(Run(518, Fixture("518.hex"))) << one.name;
    EXPECT_EQ(screens->calls, one.calls) << one.name;
    // The battle unit and the client's team slot must share one backpack object, or the two would
    // drift apart after an update.
    EXPECT_EQ(ownUnit->GetContainer(), GameClient::Instance().GetUnitContainer(0)) << one.name;
  }
}

// The client's team data is written before the battle unit is looked up. With 7701 absent from the
// unit list the answer is false, but the new slots remain stored.
TEST_F(BattleItemCommands, InventoryUpdateOfAUnitNotInPlayStopsAfterStoring) {
  battle->units = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{enemyUnit});
  EXPECT_FALSE(Run(518, Fixture("518.hex")));
  EXPECT_EQ(GameClient::Instance().GetTeamUnit(0)->slotStuffIds, (std::array<int64_t, 3>{0, 9001, 0}));
  EXPECT_TRUE(screens->calls.empty());
  EXPECT_TRUE(battle->calls.empty());
}

// This variant is accepted with two bytes left unread and no log line, so it returns before the
// end check and a true answer does not mean the body was consumed.
TEST_F(BattleItemCommands, MapHighlightsOtherThanARevealedAreaAreAcceptedUnread) {
  const IntrusivePtr<DataGram> message = Message(523, Fixture("523-1-4.hex"));
  EXPECT_TRUE(HandleMapHighlights(message));
  EXPECT_EQ(message->UnreadSize(), 2);
  EXPECT_TRUE(battle->calls.empty());
  EXPECT_FALSE(HasUnprocessedLine());
}

}  // namespace
}  // namespace qlx::test
