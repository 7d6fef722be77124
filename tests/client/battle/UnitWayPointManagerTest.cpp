/*
 * Sends a follower along a route of cells and checks the requests it produces, written out as text
 * with the message id and the bytes in hex. The follower takes the selected unit when it is built,
 * drops the unit's own cell and cuts the route to the points available. After that, each Update
 * sends at most the next step, once the unit has reached the expected cell. With fast movement the
 * free cells go out at once from the constructor. A blocked last cell can become an act on the
 * object standing there.
 */
#include "client/battle/UnitWayPointManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/net/DataGram.h"
#include "client/settings/UserConfig.h"
#include "game/battle/GameUnit.h"
#include "game/battle/Matrix.h"
#include "tests/client/battle/MovesFixture.h"

namespace qlx::test {
namespace {

using Cells = std::vector<CellPoint>;
using SentList = std::vector<std::string>;

// Unit 7701 in its little-endian bytes.
#define UNIT_7701 "15 1E 00 00 00 00 00 00"

// Own unit 7701 at (1, 1) with 3 move and 5 common points, selected, on a free 12 × 6 map.
class UnitWayPointManager : public MovesFixture {
 protected:
  void SetUp() override {
    MovesFixture::SetUp();
    DrawField();
  }
  // Also called between cases to start over with fresh units. The selection has to be in place
  // before a follower is built, and the requests are cleared so that each list starts empty.
  void DrawField() {
    DrawBattle(
        {"............", "............", "............", "............", "............", "............"},
        {{.id = 7701, .cell = CellPoint(1, 1)},
         {.id = 8801, .owner = kEnemyPlayer, .cell = CellPoint(10, 5)}});
    Session().selectedUnitId = 7701;
    Requests().clear();
  }
  // Looks the unit up on each call, so it finds the one from the latest DrawField.
  static GameUnit& Walker() { return *UnitOf(7701); }
};

TEST_F(UnitWayPointManager, ARouteOfTheOwnCellOnlySendsNothing) {
  qlx::UnitWayPointManager follower({CellPoint(1, 1)}, false);
  follower.Update();
  EXPECT_TRUE(Requests().empty());
  EXPECT_FALSE(follower.HasStepsLeft());
  EXPECT_EQ(follower.GetUnitId(), 7701);
}

// One move point and two common points pay for three steps, so five cells ahead are cut to three.
// The expected cell is still the unit's own, as nothing has been sent.
TEST_F(UnitWayPointManager, TheRouteIsCutToTheUnitsTotalPoints) {
  Walker().GetState().moveActionPoints = 1;
  Walker().GetState().commonActionPoints = 2;
  qlx::UnitWayPointManager follower({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}, false);
  EXPECT_EQ(follower.GetRoute(), (Cells{{2, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(follower.GetExpectedCell(), CellPoint(1, 1));
}

// After FF come the number of cells and then a column and a row byte for each, so 01 02 01 is one
// step to (2, 1). The second step needs both the arrival and an empty packet queue. No steps are
// left as soon as the last one is sent, before the unit gets there.
TEST_F(UnitWayPointManager, EachStepWaitsForTheUnitAndForQueuedMapObjects) {
  auto follower = MakeIntrusive<qlx::UnitWayPointManager>(Cells{{1, 1}, {2, 1}, {3, 2}}, false);
  EXPECT_TRUE(Requests().empty());
  follower->Update();
  EXPECT_EQ(Requests(), (SentList{"509: " UNIT_7701 " FF 01 02 01"}));
  // The unit has not arrived yet.
  follower->Update();
  EXPECT_EQ(Requests().size(), 1u);
  Walker().MoveTo(CellPoint(2, 1), 3);
  Session().QueuePacket(MakeIntrusive<DataGram>(static_cast<int16_t>(511)));
  follower->Update();
  EXPECT_EQ(Requests().size(), 1u);
  Session().ClearPacketQueue();
  follower->Update();
  EXPECT_EQ(Requests(), (SentList{"509: " UNIT_7701 " FF 01 02 01", "509: " UNIT_7701 " FF 01 03 02"}));
  EXPECT_FALSE(follower->HasStepsLeft());
}

// The act is asked for, but the chest stands on a middle cell, and only the last cell is acted on.
TEST_F(UnitWayPointManager, ABlockedMiddleCellEndsTheWalkWithoutAnAct) {
  Place("container-chest", CellPoint(2, 1), 9001, 2);
  auto follower = MakeIntrusive<qlx::UnitWayPointManager>(Cells{{1, 1}, {2, 1}, {3, 1}}, true);
  follower->Update();
  EXPECT_TRUE(Requests().empty());
  EXPECT_FALSE(follower->HasStepsLeft());
}

TEST_F(UnitWayPointManager, ABlockedLastCellIsActedOnWhenCommonPointsAreLeft) {
  struct Case {
    const char* name;
    int8_t commonPoints;
    bool actAtEnd;
    SentList after;
  };
  // The act request carries the unit and then the object: 9001 is 0x2329, so its little-endian
  // bytes start with 29 23. Without common points, or without the act flag, the walk simply ends.
  const Case cases[] = {
      {"act with points", 5, true, {"515: " UNIT_7701 " 29 23 00 00 00 00 00 00"}},
      {"no common points", 0, true, {}},
      {"no act asked", 5, false, {}},
  };
  for (const Case& c : cases) {
    DrawField();
    Place("container-chest", CellPoint(3, 1), 9001, 2);
    Session().routeFinder = nullptr;
    auto follower = MakeIntrusive<qlx::UnitWayPointManager>(Cells{{1, 1}, {2, 1}, {3, 1}}, c.actAtEnd);
    Session().pendingAction = follower;
    follower->Update();
    ASSERT_EQ(Requests(), (SentList{"509: " UNIT_7701 " FF 01 02 01"})) << c.name;
    Requests().clear();
    Walker().MoveTo(CellPoint(2, 1), 3);
    Walker().GetState().commonActionPoints = c.commonPoints;
    // With the lock at 0 in each case, only the common points and the act flag differ.
    Session().inputLockUntil = 0;
    follower->Update();
    EXPECT_EQ(Requests(), c.after) << c.name;
    EXPECT_FALSE(follower->HasStepsLeft()) << c.name;
    Session().pendingAction = nullptr;
  }
}

// The constructor already sends the request: 03, then the pairs (2, 1), (3, 2) and (4, 3). The
// later Update has nothing to add.
TEST_F(UnitWayPointManager, FastMovementSendsEveryCellInOneRequest) {
  UserConfig::Instance().GetSettings().fastUnitMovement = true;
  qlx::UnitWayPointManager follower({{1, 1}, {2, 1}, {3, 2}, {4, 3}}, false);
  EXPECT_EQ(Requests(), (SentList{"509: " UNIT_7701 " FF 03 02 01 03 02 04 03"}));
  EXPECT_FALSE(follower.HasStepsLeft());
  follower.Update();
  EXPECT_EQ(Requests().size(), 1u);
}

// Only the two free cells are sent, and the chest's cell stays in the route. The expected cell is
// the last one sent, (3, 1), so Update stays silent until the unit stands there and then sends the
// act.
TEST_F(UnitWayPointManager, FastMovementKeepsTheBlockedLastCellForTheActOnArrival) {
  UserConfig::Instance().GetSettings().fastUnitMovement = true;
  Place("container-chest", CellPoint(4, 1), 9001, 2);
  auto follower = MakeIntrusive<qlx::UnitWayPointManager>(Cells{{1, 1}, {2, 1}, {3, 1}, {4, 1}}, true);
  Session().pendingAction = follower;
  EXPECT_EQ(Requests(), (SentList{"509: " UNIT_7701 " FF 02 02 01 03 01"}));
  EXPECT_EQ(follower->GetRoute(), (Cells{{4, 1}}));
  EXPECT_EQ(follower->GetExpectedCell(), CellPoint(3, 1));
  follower->Update();
  EXPECT_EQ(Requests().size(), 1u);
  Walker().MoveTo(CellPoint(3, 1), 3);
  follower->Update();
  EXPECT_EQ(Requests(),
            (SentList{"509: " UNIT_7701 " FF 02 02 01 03 01", "515: " UNIT_7701 " 29 23 00 00 00 00 00 00"}));
}

// Building the follower is enough to scroll; no Update is needed. The target is the cell's screen
// position with both signs turned.
TEST_F(UnitWayPointManager, AnOffScreenUnitIsScrolledTo) {
  qlx::BattleMapView& view = qlx::BattleMapView::Instance();
  view.SetViewOffset(Vector2f(5000.0f, 5000.0f));
  ASSERT_FALSE(view.IsCellOnScreen(CellPoint(1, 1)));
  const Vector2f before = view.GetScrollTarget();
  qlx::UnitWayPointManager follower({{1, 1}, {2, 1}}, false);
  const Vector2f cell = view.CellToScreen(CellPoint(1, 1), false);
  EXPECT_NE(view.GetScrollTarget(), before);
  EXPECT_EQ(view.GetScrollTarget(), Vector2f(-cell.x, -cell.y));
}

// With no unit selected the route is dropped and the unit id stays 0, so a later Update does
// nothing.
TEST_F(UnitWayPointManager, WithoutItsUnitTheFollowerLogsAndStops) {
  Session().selectedUnitId = 0;
  qlx::UnitWayPointManager follower({{1, 1}, {2, 1}}, false);
  EXPECT_TRUE(log->HasLineWith("WayPointManager: source unit not found"));
  EXPECT_FALSE(follower.HasStepsLeft());
  EXPECT_EQ(follower.GetUnitId(), 0);
  follower.Update();
  EXPECT_TRUE(Requests().empty());
}

// The points are taken away after the route was accepted, so the refusal comes at the step itself.
// It drops the remaining cells too, and the follower does not try again.
TEST_F(UnitWayPointManager, ARefusedStepClearsTheRoute) {
  qlx::UnitWayPointManager follower({{1, 1}, {2, 1}, {3, 1}}, false);
  Walker().GetState().moveActionPoints = 0;
  Walker().GetState().commonActionPoints = 0;
  follower.Update();
  EXPECT_TRUE(Requests().empty());
  EXPECT_FALSE(follower.HasStepsLeft());
}

// The matrix is 300 columns wide, so column 255 lies within the map and the refusal is not about
// its edge. No request goes out, and the cell after it is dropped as well.
TEST_F(UnitWayPointManager, AStepToColumn255IsRefusedAndClearsTheRoute) {
  auto wide = MakeIntrusive<Matrix<int>>(300, 6);
  wide->Fill(0);
  Session().passabilityMatrix = wide;
  Walker().MoveTo(CellPoint(254, 1), 3);
  qlx::UnitWayPointManager follower({{254, 1}, {255, 1}, {256, 1}}, false);
  follower.Update();
  EXPECT_TRUE(Requests().empty());
  EXPECT_FALSE(follower.HasStepsLeft());
}

}  // namespace
}  // namespace qlx::test

#undef UNIT_7701
