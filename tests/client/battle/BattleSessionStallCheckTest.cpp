/*
 * Checks BattleSession::CheckStalledWalks, which puts a figure back to standing when its walk has
 * gone more than 600 ms without a step. The tests start a walk directly on a figure, move the
 * clock on with Step and call the check by hand. They then read the state in the figure's face, 1
 * for walking and 0 for standing, and what is left of the session's pendingAction and actionMode.
 * The session is a singleton, so whatever a test puts into it stays there until it is replaced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleMapViewPort.h"
#include "client/battle/BattleSession.h"
#include "client/battle/UnitWayPointManager.h"
#include "client/battle/VisualUnit.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Matrix.h"
#include "game/battle/RouteManager.h"
#include "game/model/Player.h"
#include "game/model/Unit.h"
#include "tests/client/battle/FaceFixture.h"

namespace qlx::test {
namespace {

// The battle session of player 77 with its unit 7701 and the foreign unit 8801, both with figures through
// the real port, on a 20 × 20 view; the own unit is selected and a route follower is pending.
class BattleSessionStallCheck : public FaceFixture {
 protected:
  static constexpr int64_t kOwnPlayer = 77;

  void SetUp() override {
    FaceFixture::SetUp();
    // The view port has to be registered before NewUnit runs, because the units get their figures
    // through it.
    BattleViewRegistry::Set(std::make_shared<qlx::BattleMapViewPort>());
    BattleViewRegistry::Get().InitView(20, 20, nullptr);
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->id = kOwnPlayer;
    GameClient::Instance().SetPlayer(player);
    own = NewUnit(7701, kOwnPlayer, 0, CellPoint(3, 4));
    foreign = NewUnit(8801, 88, 2, CellPoint(8, 8));
    BattleSession& session = Session();
    session.unitManager = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{own, foreign});
    // The own player's turn together with a selected own unit makes up the own move. Only then
    // does a stalled walk also end pendingAction and the action mode.
    session.turnPlayerId = kOwnPlayer;
    session.selectedUnitId = 7701;
    session.pendingAction = MakeIntrusive<qlx::UnitWayPointManager>(std::vector<CellPoint>{}, false);
    session.actionMode = 2;
    session.actionItemProto = 50001;
    Step(1000);
  }
  void TearDown() override {
    // The session outlives the test and would otherwise hold on to the units. They are let go
    // while the view port is still registered.
    Session().unitManager = nullptr;
    own.reset();
    foreign.reset();
    BattleViewRegistry::Set(nullptr);
    FaceFixture::TearDown();
  }

  static BattleSession& Session() { return BattleSession::Instance(); }
  static IntrusivePtr<GameUnit> NewUnit(int64_t id, int64_t owner, int32_t relation, CellPoint cell) {
    auto unit = MakeIntrusive<GameUnit>();
    auto record = MakeIntrusive<Unit>(id, owner);
    record->outfit = Outfit({{0, 1}});
    unit->SetUnit(record);
    unit->SetRelation(relation);
    // Has to be above 0, because the check passes over fallen units.
    unit->GetState().hitPoints = 40;
    unit->MoveTo(cell, -1);
    return unit;
  }
  // The cast is unchecked and holds only while BattleMapViewPort is the port that makes the
  // figures.
  static qlx::VisualUnit& Figure(const IntrusivePtr<GameUnit>& unit) {
    return static_cast<qlx::VisualUnit&>(*unit->GetVisual());
  }
  static int32_t State(const IntrusivePtr<GameUnit>& unit) {
    return Figure(unit).GetFace()->GetDirection().state;
  }
  // The foreign figure starts a step towards the next cell.
  void WalkForeign() {
    const CellPoint cell = Figure(foreign).GetCell();
    Figure(foreign).MoveTo(CellPoint(static_cast<int16_t>(cell.x + 1), cell.y), 3);
    ASSERT_EQ(1, State(foreign));
  }

  IntrusivePtr<GameUnit> own;
  IntrusivePtr<GameUnit> foreign;
};

TEST_F(BattleSessionStallCheck, AWalkWithoutAStepForMoreThan600MsStands) {
  struct Case {
    int64_t elapsed;
    bool stands;
  };
  // The limit itself still counts as walking: 600 ms changes nothing, 601 ms ends the walk.
  const Case cases[] = {{600, false}, {601, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    // It is the foreign figure that stalls, yet the own pending action ends with it, since this is
    // the own move.
    WalkForeign();
    Session().pendingAction = MakeIntrusive<qlx::UnitWayPointManager>(std::vector<CellPoint>{}, false);
    Step(c.elapsed);
    Session().CheckStalledWalks();
    EXPECT_EQ(c.stands ? 0 : 1, State(foreign));
    EXPECT_EQ(c.stands, Session().pendingAction == nullptr);
    EXPECT_EQ(c.stands ? 0 : 2, Session().actionMode);
    // Standing still does not turn the figure; it keeps the direction it was walking in.
    EXPECT_EQ(3, Figure(foreign).GetFace()->GetDirection().direction);
    Step(100);
  }
  EXPECT_EQ(0, Session().actionItemProto);
}

TEST_F(BattleSessionStallCheck, TheEndOfTheOwnWalkRoutesFromTheUnitsNewCell) {
  // The distance wave was built when the walk began at (1, 1); the unit now stands at (3, 4).
  BattleSession& session = Session();
  session.passabilityMatrix = MakeIntrusive<Matrix<int>>(20, 20);
  session.routeFinder =
      MakeIntrusive<RouteManager>(MakeIntrusive<Matrix<int>>(*session.passabilityMatrix), CellPoint(1, 1));
  const CellPoint cell = Figure(own).GetCell();
  // Only the figure heads for (4, 4). The GameUnit stays on (3, 4), and the rebuilt route finder
  // has to start from that cell, neither from the figure's target nor from the old (1, 1).
  Figure(own).MoveTo(CellPoint(static_cast<int16_t>(cell.x + 1), cell.y), 3);
  ASSERT_EQ(1, State(own));
  Step(700);
  session.CheckStalledWalks();
  EXPECT_EQ(0, State(own));
  EXPECT_FALSE(session.pendingAction);
  ASSERT_TRUE(session.routeFinder);
  EXPECT_EQ(CellPoint(3, 4), session.routeFinder->GetStart());
  // A route from there to (6, 4) starts on the unit's cell.
  const std::vector<CellPoint> route = session.routeFinder->BuildRoute(CellPoint(6, 4), false);
  ASSERT_FALSE(route.empty());
  EXPECT_EQ(CellPoint(3, 4), route.front());
  // TearDown does not clear these two, so they would stay in the session for the next test.
  session.routeFinder = nullptr;
  session.passabilityMatrix = nullptr;
}

TEST_F(BattleSessionStallCheck, TheChecksRunAtMostEvery50Ms) {
  // This first call sets the time from which the 50 ms are counted.
  Session().CheckStalledWalks();
  WalkForeign();
  // The walk is already overdue, so after 49 ms only the interval holds the check back. One more
  // millisecond makes it 50, and the check runs.
  Figure(foreign).SetWalkStart(GameNow() - 1000);
  Step(49);
  Session().CheckStalledWalks();
  EXPECT_EQ(1, State(foreign));
  Step(1);
  Session().CheckStalledWalks();
  EXPECT_EQ(0, State(foreign));
}

TEST_F(BattleSessionStallCheck, OutsideTheOwnMoveOnlyTheFigureStands) {
  struct Case {
    const char* name;
    int64_t turnPlayer;
    int64_t selected;
  };
  // Each case breaks one condition of the own move: the turn belongs to player 88, the selected
  // unit is not an own one, or the selected id 0 matches no unit.
  const Case cases[] = {{"foreign turn", 88, 7701},
                        {"foreign unit selected", kOwnPlayer, 8801},
                        {"none selected", kOwnPlayer, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session().turnPlayerId = c.turnPlayer;
    Session().selectedUnitId = c.selected;
    Session().pendingAction = MakeIntrusive<qlx::UnitWayPointManager>(std::vector<CellPoint>{}, false);
    WalkForeign();
    Step(700);
    Session().CheckStalledWalks();
    EXPECT_EQ(0, State(foreign));
    EXPECT_TRUE(Session().pendingAction);
    EXPECT_EQ(2, Session().actionMode);
  }
}

TEST_F(BattleSessionStallCheck, TheMapMarkModeStaysAndFallenUnitsAreSkipped) {
  // Mode 2 falls back to 0 when a walk stalls, but mode 5 is kept, although the pending action is
  // dropped all the same.
  Session().actionMode = 5;
  WalkForeign();
  Step(700);
  Session().CheckStalledWalks();
  EXPECT_EQ(0, State(foreign));
  EXPECT_FALSE(Session().pendingAction);
  EXPECT_EQ(5, Session().actionMode);

  Session().pendingAction = MakeIntrusive<qlx::UnitWayPointManager>(std::vector<CellPoint>{}, false);
  WalkForeign();
  // 700 ms is past the limit, but with 0 hit points the unit is passed over: its figure stays in
  // the walking state and does not end the pending action.
  foreign->GetState().hitPoints = 0;
  Step(700);
  Session().CheckStalledWalks();
  EXPECT_EQ(1, State(foreign));
  EXPECT_TRUE(Session().pendingAction);
}

}  // namespace
}  // namespace qlx::test
