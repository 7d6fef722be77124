/*
 * Drives BattleSession::OnCellHover on a small drawn battle and checks the preview calls and their
 * order, the places of the select frame and the hover mark, and the returned answer. The fixture
 * puts a recorder into the session's hoverPreviews; a test then changes session state or input,
 * hovers a cell and compares what Take hands back. The session remembers the hovered cell, so an
 * unforced hover of the same cell makes no calls, and a test that hovers again has to use a new
 * cell, reset hoverCell or force the call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/UnitFaceManager.h"
#include "client/battle/UnitWayPointManager.h"
#include "client/battle/VisualUnit.h"
#include "engine/core/window/KeyCodes.h"
#include "game/battle/CellMark.h"
#include "game/battle/Map.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapItem.h"
#include "tests/client/battle/BattleFixture.h"
#include "tests/support/FakeInput.h"

namespace qlx::test::battle_session_hover_test {
namespace {

constexpr uint16_t kRifle = 50001;
constexpr uint16_t kGrenade = 59001;
constexpr uint16_t kBinocular = 30001;

using Calls = std::vector<std::string>;

// A 10 x 10 map with a wall at (5, 5); the own unit 7701 (3 move and 2 common points, a rifle) selected at
// (2, 2) on the own turn, the enemy's 8801 at (7, 2); an enemy mine at (2, 7) and an own one at (3, 7). The
// previews are recorded.
class BattleSessionHoverTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    input = InstallFakeInput();
    std::vector<std::string> rows(10, std::string(10, '.'));
    rows[5][5] = '#';
    DrawBattle(
        rows,
        {{7701, kOwnPlayer, CellPoint(2, 2), 3, 2, 100, true, kRifle}, {8801, kEnemyPlayer, CellPoint(7, 2)}},
        {{6001, kEnemyTeam, CellPoint(2, 7)}, {6002, kOwnTeam, CellPoint(3, 7)}});
    // The selection comes before the recorder is installed, so preview calls made by selecting
    // cannot show up in the lists that the tests compare.
    ASSERT_TRUE(Session().SelectUnit(7701, false));
    previews = std::make_shared<RecordingHoverPreviews>();
    Session().hoverPreviews = previews;
    // The packet hold lies behind.
    Session().packetQueue.SetHoldUntil(GameNow() - 1);
  }
  // Hands over the calls since the last Take and empties the recorder. The session holds the same
  // object, so calls left undrained by one hover would turn up in the next comparison.
  Calls Take() {
    Calls calls = previews->calls;
    previews->calls.clear();
    return calls;
  }
  // The hover mark is told from other cell marks by its radius of -1. Without such a mark the
  // answer is (-100, -100), which cannot be mistaken for (-1, -1), the cell where the session
  // parks the mark.
  static CellPoint HoverMark() {
    for (const CellMark& mark : Session().visualMap->GetMap()->GetCellMarks()) {
      if (mark.radius == -1.0f) return mark.cell;
    }
    return CellPoint(-100, -100);
  }

  std::shared_ptr<FakeInput> input;
  std::shared_ptr<RecordingHoverPreviews> previews;
};

using BattleSessionHover = BattleSessionHoverTest;

// The 5 in the route preview matches the unit's 3 move points plus its 2 common points. The order
// counts too: the shot zones are cleared first, then comes the hint, then the route.
TEST_F(BattleSessionHover, AFreeCellPlacesTheFrameAndPreviewsTheRoute) {
  BattleSession& session = Session();
  EXPECT_TRUE(session.OnCellHover(CellPoint(4, 1), false));
  EXPECT_EQ(Take(), (Calls{"ShowShotZones(clear)", "UpdateCursorHint", "ShowRoutePreview(5)"}));
  EXPECT_EQ(session.hoverCell, CellPoint(4, 1));
  EXPECT_EQ(HoverMark(), CellPoint(4, 1));
  ASSERT_TRUE(session.selectNode);
  EXPECT_TRUE(session.selectNode->IsVisible());
  // Cell (4, 1) of a 10 x 10 map: ((-1 - 4 + 1) * 30, (-4 + 1) * 15) = (-120, -45); depth 0.01 + 45.
  EXPECT_EQ(*session.selectNode->GetPosition(), Vector3f(-120.0f, -45.0f, 45.01f));

  // The same cell again changes nothing and answers the frame's visibility.
  EXPECT_TRUE(session.OnCellHover(CellPoint(4, 1), false));
  EXPECT_EQ(Take(), Calls{});
  // Forced, it runs again.
  EXPECT_TRUE(session.OnCellHover(CellPoint(4, 1), true));
  EXPECT_EQ(Take(), (Calls{"ShowShotZones(clear)", "UpdateCursorHint", "ShowRoutePreview(5)"}));
}

// The mark is not taken off the map but moved to (-1, -1). The first hover puts it on a real cell,
// so that the move can be seen.
TEST_F(BattleSessionHover, AnObstacleHidesTheFrameAndParksTheMark) {
  BattleSession& session = Session();
  ASSERT_TRUE(session.OnCellHover(CellPoint(4, 1), false));
  ASSERT_EQ(HoverMark(), CellPoint(4, 1));
  EXPECT_FALSE(session.OnCellHover(CellPoint(5, 5), false));
  EXPECT_FALSE(session.selectNode->IsVisible());
  EXPECT_EQ(HoverMark(), CellPoint(-1, -1));
  // Off the map's right edge too.
  EXPECT_FALSE(session.OnCellHover(CellPoint(10, 3), false));
  // Column 10 is the first one past a map of width 10, whose last column is 9.
  EXPECT_EQ(HoverMark(), CellPoint(-1, -1));
}

// To the left of the map the route is cleared with 0 points, and this happens before the hint is
// updated, the reverse of the order on a free cell.
TEST_F(BattleSessionHover, OffTheMapToTheLeftClearsTheRouteAndTheHint) {
  BattleSession& session = Session();
  session.OnCellHover(CellPoint(4, 1), false);
  Take();
  EXPECT_FALSE(session.OnCellHover(CellPoint(-1, -1), false));
  EXPECT_EQ(Take(), (Calls{"ShowShotZones(clear)", "ShowRoutePreview(0)", "UpdateCursorHint"}));
  EXPECT_EQ(HoverMark(), CellPoint(-1, -1));
  EXPECT_FALSE(session.OnCellHover(CellPoint(-1, 4), false));
}

// A hold equal to now still counts as running: the unforced hover gets neither hint nor route.
// Forcing brings back the hint but not the route. A follower does the opposite, dropping the hint
// and keeping the route.
TEST_F(BattleSessionHover, ThePacketHoldAndTheFollowerGateTheCursorHint) {
  struct Case {
    const char* what;
    int64_t holdFromNow;
    bool force;
    bool follower;
    Calls calls;
  };
  const std::vector<Case> cases = {
      {"hold passed", -1, false, false, {"ShowShotZones(clear)", "UpdateCursorHint", "ShowRoutePreview(5)"}},
      {"hold equal to now", 0, false, false, {"ShowShotZones(clear)"}},
      {"hold equal to now, forced", 0, true, false, {"ShowShotZones(clear)", "UpdateCursorHint"}},
      {"hold ahead, forced", 500, true, false, {"ShowShotZones(clear)", "UpdateCursorHint"}},
      {"a follower runs", -1, false, true, {"ShowShotZones(clear)", "ShowRoutePreview(5)"}},
  };
  // Each case takes the next cell of row 0, from (0, 0) to (4, 0), because an unforced hover of
  // the remembered cell would record nothing.
  int16_t x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleSession& session = Session();
    // The cases with 0 need the game clock to read the same here and inside OnCellHover; one tick
    // later the hold would have passed.
    session.packetQueue.SetHoldUntil(GameNow() + c.holdFromNow);
    session.pendingAction =
        c.follower ? MakeIntrusive<qlx::UnitWayPointManager>(std::vector<CellPoint>{}, false) : nullptr;
    Take();
    session.OnCellHover(CellPoint(x++, 0), c.force);
    EXPECT_EQ(Take(), c.calls);
  }
}

// Ctrl and the middle button both add the shot zones, which come before the route. Units, enemy
// traps and the grenade's throw mode drop the route, while an own trap drops it just when Ctrl is
// held.
TEST_F(BattleSessionHover, TheRoutePreviewRules) {
  struct Case {
    const char* what;
    uint16_t proto;
    int32_t mode;
    CellPoint cell;
    bool ctrl;
    bool middle;
    Calls calls;  // after the clearing call and the cursor hint
  };
  const std::vector<Case> cases = {
      {"rifle, free cell", kRifle, 0, {4, 1}, false, false, {"ShowRoutePreview(5)"}},
      {"rifle, Ctrl", kRifle, 0, {4, 1}, true, false, {"ShowShotZones(7701, 4,1)", "ShowRoutePreview(5)"}},
      {"rifle, middle button",
       kRifle,
       0,
       {4, 1},
       false,
       true,
       {"ShowShotZones(7701, 4,1)", "ShowRoutePreview(5)"}},
      {"rifle on a unit", kRifle, 0, {7, 2}, false, false, {}},
      {"rifle on an enemy trap", kRifle, 0, {2, 7}, false, false, {}},
      {"rifle on an own trap", kRifle, 0, {3, 7}, false, false, {"ShowRoutePreview(5)"}},
      {"rifle on an own trap, Ctrl", kRifle, 0, {3, 7}, true, false, {"ShowShotZones(7701, 3,7)"}},
      {"grenade, throw mode", kGrenade, 3, {4, 1}, false, false, {}},
      {"grenade, Ctrl in throw mode", kGrenade, 3, {4, 1}, true, false, {"ShowShotZones(7701, 4,1)"}},
      {"grenade, mode 0, free cell", kGrenade, 0, {4, 1}, false, false, {"ShowRoutePreview(5)"}},
      {"optic", kBinocular, 1, {4, 1}, true, false, {}},
      {"no item, on a unit", 0, 0, {7, 2}, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleSession& session = Session();
    session.actionItemProto = c.proto;
    session.actionMode = c.mode;
    input->held.clear();
    if (c.ctrl) input->held.insert(kKeyLeftControl);
    input->middle = c.middle;
    // Many cases hover (4, 1) without force, so the remembered cell is moved away first; otherwise
    // the second of them would return early with no calls.
    session.hoverCell = CellPoint(-5, -5);
    Take();
    session.OnCellHover(c.cell, false);
    Calls expected = {"ShowShotZones(clear)", "UpdateCursorHint"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(Take(), expected);
  }
}

TEST_F(BattleSessionHover, ADestructibleObjectIsATarget) {
  BattleSession& session = Session();
  Map& map = *session.visualMap->GetMap();
  map.AddItem(
      MakeIntrusive<MapItem>(CellPoint(1, 6), MapDataRepository::Instance().FindObjectProto("barrel")), 0);
  // The matrix is made anew after the barrel is added, so that the session's passability takes the
  // barrel into account.
  session.passabilityMatrix = map.MakePassabilityMatrix(1);
  session.actionItemProto = kRifle;
  session.OnCellHover(CellPoint(1, 6), false);
  EXPECT_EQ(Take(), (Calls{"ShowShotZones(clear)", "UpdateCursorHint"}));
}

// Either condition alone removes the route and leaves the hint. The figure is set back to {3, 0}
// before the turn changes, and the second hover takes another cell so that it runs unforced.
TEST_F(BattleSessionHover, NoRoutePreviewWhileTheFigureWalksOrOffTurn) {
  BattleSession& session = Session();
  VisualOf(7701)->SetDirection(FacePose{3, 1});
  session.OnCellHover(CellPoint(4, 1), false);
  EXPECT_EQ(Take(), (Calls{"ShowShotZones(clear)", "UpdateCursorHint"}));
  VisualOf(7701)->SetDirection(FacePose{3, 0});
  session.turnPlayerId = kEnemyPlayer;
  session.OnCellHover(CellPoint(4, 2), false);
  EXPECT_EQ(Take(), (Calls{"ShowShotZones(clear)", "UpdateCursorHint"}));
}

}  // namespace
}  // namespace qlx::test::battle_session_hover_test
