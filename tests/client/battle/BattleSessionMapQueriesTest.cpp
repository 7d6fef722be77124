/*
 * Checks the questions a battle session answers about its map, and the areas it draws on it. The
 * PetSpawnSearch tests call FindPetSpawnCellIn directly on small grids drawn as text, so that ring
 * order and limits can be tried without a battle. The fixture tests go through BattleSession on a
 * drawn battle and cover free cells, the pet search with parts of the session absent, and the area
 * rectangle, view zone and optic zone. Those three share the session's areaNode, so showing one
 * replaces the one before, and a call with unusable input leaves none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/PetSpawnSearch.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "game/battle/GameUnit.h"
#include "game/battle/Matrix.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "tests/client/battle/BattleFixture.h"

namespace qlx::test::battle_session_map_queries_test {
namespace {

constexpr uint16_t kBinocular = 30001;  // view radius 3

// Visibility and passability drawn together: '.' seen and free, '~' unseen and free, '#' seen and blocked,
// 'x' unseen and blocked.
struct Grids {
  IntrusivePtr<Matrix<int>> seen;
  // Read the values the other way round from the name: 0 is free ground, and the blocked cells get
  // 3.
  IntrusivePtr<Matrix<int>> passable;
};
// The width comes from the first row, so the other rows must be at least as long; no rows give a 0
// x 0 grid. Text rows are y and characters are x, hence rows[y][x] beside At(x, y).
Grids GridsOf(const std::vector<std::string>& rows) {
  const auto height = static_cast<int32_t>(rows.size());
  const auto width = static_cast<int32_t>(rows.empty() ? 0 : rows[0].size());
  Grids grids{MakeIntrusive<Matrix<int>>(width, height), MakeIntrusive<Matrix<int>>(width, height)};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      grids.seen->At(x, y) = c == '.' || c == '#' ? 1 : 0;
      grids.passable->At(x, y) = c == '#' || c == 'x' ? 3 : 0;
    }
  }
  return grids;
}

// Seen free ground of the size with the unseen cells given.
std::vector<std::string> SeenField(int32_t size, const std::vector<CellPoint>& unseen, char mark = '~') {
  std::vector<std::string> rows(static_cast<size_t>(size), std::string(static_cast<size_t>(size), '.'));
  // Cells are written without a range check, so they must lie inside the square.
  for (const CellPoint c : unseen) rows[static_cast<size_t>(c.y)][static_cast<size_t>(c.x)] = mark;
  return rows;
}

// In the cases with a result, the answer is a seen, free cell without a pet that touches unseen
// free ground, on the nearest ring that has one. With centre (4, 4), ring 3 spans 1 to 7: both (1,
// 7) and (7, 7) touch an unseen corner, the smaller x wins, and a pet on (1, 7) passes the answer
// on to (7, 7). (-1, -1) stands for no cell.
TEST(PetSpawnSearch, RingsInOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    CellPoint centre;
    std::set<std::pair<int, int>> pets;
    CellPoint expected;
  };
  const std::vector<Case> cases = {
      {"ring 1: its first border cell", SeenField(5, {{0, 0}}), {2, 2}, {}, {1, 1}},
      {"ring 1: a later border cell", SeenField(5, {{4, 2}}), {2, 2}, {}, {3, 1}},
      {"ring 3: x runs outer", SeenField(9, {{8, 8}, {0, 8}}), {4, 4}, {}, {1, 7}},
      {"ring 3: a pet on the first candidate", SeenField(9, {{8, 8}, {0, 8}}), {4, 4}, {{1, 7}}, {7, 7}},
      {"unseen but blocked ground does not count", SeenField(9, {{8, 8}}, 'x'), {4, 4}, {}, {-1, -1}},
      {"a blocked candidate is skipped", {"~....", ".#...", ".....", ".....", "....."}, {2, 2}, {}, {-1, -1}},
      {"everything seen: none", SeenField(9, {}), {4, 4}, {}, {-1, -1}},
      {"the centre off the grid", SeenField(5, {{0, 0}}), {-30000, 30000}, {}, {-1, -1}},
      {"the centre at the int16 corner", SeenField(5, {{0, 0}}), {32767, -32768}, {}, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Grids grids = GridsOf(c.rows);
    // Stands in for the pets of a battle: a cell is occupied when its pair is in the case's set.
    const auto occupied = [&](CellPoint cell) { return c.pets.contains({cell.x, cell.y}); };
    EXPECT_EQ(FindPetSpawnCellIn(*grids.seen, *grids.passable, occupied, c.centre), c.expected);
  }
}

TEST(PetSpawnSearch, NineteenRingsAndNoFurther) {
  // On a 41 x 41 field around (20, 20): unseen ground diagonal to a ring-19 cell is found, one ring further
  // is not.
  Grids near = GridsOf(SeenField(41, {{40, 40}}));
  // Ring 19 around 20 ends at 20 + 19 = 39, and (39, 39) touches the unseen (40, 40). The null
  // predicate means that no cell is occupied.
  EXPECT_EQ(FindPetSpawnCellIn(*near.seen, *near.passable, nullptr, CellPoint(20, 20)), CellPoint(39, 39));
  Grids far = GridsOf(SeenField(43, {{42, 42}}));
  // The cell touching (42, 42) is (41, 41), which is 20 rings from the centre (21, 21), so the
  // search ends without it.
  EXPECT_EQ(FindPetSpawnCellIn(*far.seen, *far.passable, nullptr, CellPoint(21, 21)), CellPoint(-1, -1));
}

// A 10 x 10 drawn battle with a wall at (5, 5) and the own unit 7701 at (2, 2).
class BattleSessionMapQueriesTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    std::vector<std::string> rows(10, std::string(10, '.'));
    rows[5][5] = '#';
    // The one unseen cell of the map; without it a pet search would have no unseen ground to find.
    rows[0][0] = '~';
    DrawBattle(rows, {{7701, kOwnPlayer, CellPoint(2, 2)}});
  }
};

using BattleSessionMapQueries = BattleSessionMapQueriesTest;

// Being free has nothing to do with being seen: (0, 0) is unseen and still free, the wall is not.
// Index 9 is the last inside and 10 the first outside, on both axes, and without a map no cell is
// free.
TEST_F(BattleSessionMapQueries, IsFreeCell) {
  const struct {
    CellPoint cell;
    bool free;
  } cases[] = {{{0, 0}, true},    {{9, 9}, true},          {{5, 5}, false},  {{-1, 0}, false},
               {{0, -1}, false},  {{10, 0}, false},        {{0, 10}, false}, {{300, 300}, false},
               {{-1, -1}, false}, {{-30000, 30000}, false}};
  for (const auto& c : cases) EXPECT_EQ(Session().IsFreeCell(c.cell), c.free) << c.cell.x << "," << c.cell.y;
  Session().visualMap = nullptr;
  EXPECT_FALSE(Session().IsFreeCell(CellPoint(0, 0)));
}

TEST_F(BattleSessionMapQueries, PetSpawnCellNeedsBothMatricesAndThePets) {
  BattleSession& session = Session();
  // Ring 1 around (2, 2) begins at (1, 1), which touches the unseen (0, 0).
  EXPECT_EQ(session.FindPetSpawnCell(CellPoint(2, 2)), CellPoint(1, 1));
  EXPECT_EQ(session.FindPetSpawnCell(CellPoint(-30000, 30000)), CellPoint(-1, -1));
  const auto seen = session.visibilityMatrix;
  session.visibilityMatrix = nullptr;
  EXPECT_EQ(session.FindPetSpawnCell(CellPoint(2, 2)), CellPoint(-1, -1));
  // Put back before the next part is taken away, so that a single absent part accounts for each
  // (-1, -1).
  session.visibilityMatrix = seen;
  session.passabilityMatrix = nullptr;
  EXPECT_EQ(session.FindPetSpawnCell(CellPoint(2, 2)), CellPoint(-1, -1));
  session.passabilityMatrix = session.visualMap->GetMap()->MakePassabilityMatrix(1);
  session.petManager = nullptr;
  // Both matrices are present again here, so the absent pet manager alone causes the refusal.
  EXPECT_EQ(session.FindPetSpawnCell(CellPoint(2, 2)), CellPoint(-1, -1));
}

// The second argument is a size, not a second corner: from (2, 3) with size (2, 1) the far corner
// is the cell (4, 4), one past the last covered cell on both axes.
TEST_F(BattleSessionMapQueries, ShowAreaRectDrawsTheShiftedQuad) {
  BattleSession& session = Session();
  const IntrusivePtr<SceneNode> node = session.ShowAreaRect(CellPoint(2, 3), CellPoint(2, 1), 0x552222FF);
  ASSERT_TRUE(node);
  EXPECT_EQ(session.areaNode, node);
  EXPECT_EQ(node->GetParent(), IntrusivePtr<HierarchyNode>(qlx::BattleMapView::Instance().GetRoot().get()));
  EXPECT_EQ(node->GetLayer(), 3);
  EXPECT_EQ(*node->GetPosition(), Vector3f(0.0f, 0.0f, -2.0f));
  const VisualProperties& looks = *node->GetVisualProperties();
  // The cells (2, 3), (4, 3), (4, 4) and (2, 4) of a 10 x 10 map, each 30 to the left.
  const Vector2f corners[4] = {{-150.0f, 15.0f}, {-90.0f, -15.0f}, {-60.0f, 0.0f}, {-120.0f, 30.0f}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(looks.vertex[i], corners[i]) << i;
    EXPECT_EQ(looks.color[i], 0x552222FFu) << i;
  }

  // A new one replaces it; an empty size only removes.
  const IntrusivePtr<SceneNode> second = session.ShowAreaRect(CellPoint(0, 0), CellPoint(1, 1), 0x552222FF);
  // The session no longer holds the first node, but this test still does, and the death time of 1
  // shows that the session has marked it for removal.
  EXPECT_EQ(node->GetDeathTime(), 1);
  // A width of 0 returns null, yet it still takes down the rectangle shown before.
  EXPECT_FALSE(session.ShowAreaRect(CellPoint(0, 0), CellPoint(0, 3), 0x552222FF));
  EXPECT_EQ(second->GetDeathTime(), 1);
  EXPECT_FALSE(session.areaNode);
  // Nothing is shown any more at this point, so this checks a height of 0 without a node to
  // remove.
  EXPECT_FALSE(session.ShowAreaRect(CellPoint(0, 0), CellPoint(3, 0), 0x552222FF));
  // A size that leaves the cell range is held at it.
  EXPECT_TRUE(session.ShowAreaRect(CellPoint(32000, 32000), CellPoint(32000, 32000), 0x552222FF));
}

TEST_F(BattleSessionMapQueries, ShowViewZoneScalesTheZoneToTheRadius) {
  BattleSession& session = Session();
  session.ShowViewZone(CellPoint(4, 1), 2.0f, 0x11223344);
  ASSERT_TRUE(session.areaNode);
  const IntrusivePtr<SceneNode> first = session.areaNode;
  // (60, 30) × √2 × 2.
  EXPECT_NEAR(first->GetScale()->x, 169.70563f, 0.001f);
  EXPECT_NEAR(first->GetScale()->y, 84.852814f, 0.001f);
  EXPECT_EQ(*first->GetPosition(), Vector3f(-120.0f, -45.0f, -2.0f));
  EXPECT_EQ(first->GetLayer(), 3);
  EXPECT_EQ(first->GetVisualProperties()->color[0], 0x11223344u);
  EXPECT_EQ(first->GetParent(), IntrusivePtr<HierarchyNode>(qlx::BattleMapView::Instance().GetRoot().get()));

  // All of these radii remove the shown zone and create none, even the positive 0.1. NaN needs
  // care when the check is changed, because every ordered comparison with it is false and a plain
  // "too small" test would let it through.
  for (const float radius :
       {0.0f, 0.1f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // The previous round left no area, so a valid zone is shown again to have something to remove.
    session.ShowViewZone(CellPoint(4, 1), 2.0f, 0);
    const IntrusivePtr<SceneNode> shown = session.areaNode;
    session.ShowViewZone(CellPoint(4, 1), radius, 0);
    EXPECT_EQ(shown->GetDeathTime(), 1) << radius;
    EXPECT_FALSE(session.areaNode) << radius;
  }
}

// The last argument picks the colour: with true the zone keeps the node's own, with false it gets
// the one for the unseen. The radius comes from the optic's prototype, so SetPrototype has to run
// before the zone is shown.
TEST_F(BattleSessionMapQueries, ShowOpticZoneColoursTheUnseen) {
  BattleSession& session = Session();
  auto optic = MakeIntrusive<Stuff>();
  optic->SetPrototype(kBinocular);
  const IntrusivePtr<GameUnit> unit = UnitOf(7701);

  session.ShowOpticZone(unit, CellPoint(4, 1), optic, true);
  ASSERT_TRUE(session.areaNode);
  // Radius 3: (60, 30) × √2 × 3; the node keeps its own colour.
  EXPECT_NEAR(session.areaNode->GetScale()->x, 254.55844f, 0.001f);
  EXPECT_EQ(session.areaNode->GetVisualProperties()->color[0], 0xA033CC33u);

  session.ShowOpticZone(unit, CellPoint(4, 1), optic, false);
  ASSERT_TRUE(session.areaNode);
  EXPECT_EQ(session.areaNode->GetVisualProperties()->color[0], 0x55FF3333u);

  // The zone from the call before is still up, so the null unit is shown to remove it as well as
  // to draw nothing.
  session.ShowOpticZone(nullptr, CellPoint(4, 1), optic, false);
  EXPECT_FALSE(session.areaNode);
  session.ShowOpticZone(unit, CellPoint(4, 1), nullptr, true);
  EXPECT_FALSE(session.areaNode);
}

}  // namespace
}  // namespace qlx::test::battle_session_map_queries_test
