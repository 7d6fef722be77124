/*
 * Checks a route finder that works in two stages. The constructor spreads a wave of distances from
 * the start over a copy of the input matrix, and BuildRoute then follows falling distances back
 * from a target and returns the cells in order from start to target. The wave refuses diagonals
 * beside a blocked cell; the flag of BuildRoute lifts that rule for the walk back. Grids are drawn
 * as text, and the expected distances and routes are written out by hand.
 */
#include "game/battle/RouteManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/battle/RouteTestGrid.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx {
namespace {

using test::GridOf;
using test::RowsOf;
using Route = std::vector<CellPoint>;
// Stands for a blocked cell in the expected tables; blocked cells keep this value through the
// wave, and free cells it does not reach keep 0.
constexpr int B = RouteManager::kBlocked;

TEST(RouteManagerWave, OpenGridCountsChebyshevSteps) {
  RouteManager routes(GridOf({"...", "...", "..."}), CellPoint(1, 1));
  // The start counts as 1, not 0, because 0 means not reached. A diagonal costs the same as a
  // straight step, so all eight neighbours get 2.
  EXPECT_EQ(RowsOf(*routes.GetDistances()), (std::vector<std::vector<int>>{{2, 2, 2}, {2, 1, 2}, {2, 2, 2}}));
}

// (1, 0) and (2, 1) touch only across the corner of two blocked cells, so the wave goes round.
TEST(RouteManagerWave, NeverStepsBetweenTwoBlockedSides) {
  RouteManager routes(GridOf({"..#.", ".#..", "...."}), CellPoint(0, 0));
  // Through the corner, (2, 1) would get 3. The way round by the bottom row reaches (2, 2) with 5,
  // which gives (2, 1) and (3, 1) 6 and (3, 0) 7.
  EXPECT_EQ(RowsOf(*routes.GetDistances()),
            (std::vector<std::vector<int>>{{1, 2, B, 7}, {2, B, 6, 6}, {3, 4, 5, 6}}));
}

// One blocked side is enough to refuse a diagonal step.
TEST(RouteManagerWave, OneBlockedSideRefusesTheDiagonal) {
  RouteManager routes(GridOf({".#", ".."}), CellPoint(0, 0));
  // A diagonal step would give (1, 1) the value 2; going through (0, 1) makes it 3.
  EXPECT_EQ(RowsOf(*routes.GetDistances()), (std::vector<std::vector<int>>{{1, B}, {2, 3}}));
}

// A positive input value counts as already reached at that distance: the wave neither lowers it nor
// goes on from it.
TEST(RouteManagerWave, PresetValueActsAsReached) {
  auto grid = GridOf({"....."});
  grid->At(3, 0) = 2;
  RouteManager routes(grid, CellPoint(0, 0));
  // Without the preset, the last two cells would be 4 and 5.
  EXPECT_EQ(RowsOf(*routes.GetDistances()), (std::vector<std::vector<int>>{{1, 2, 3, 2, 0}}));
  EXPECT_EQ(grid->At(1, 0), 0) << "the caller's matrix is copied, not filled";
}

TEST(RouteManagerWave, StartOutsideLeavesTheInput) {
  auto log = AttachRecordingLog();
  // The grid is 3 by 2, so (3, 0) and (0, 2) lie just past its edges.
  for (const CellPoint start :
       {CellPoint(-1, 0), CellPoint(3, 0), CellPoint(0, 2), CellPoint(32767, 32767)}) {
    RouteManager routes(GridOf({".#.", "..."}), start);
    EXPECT_EQ(RowsOf(*routes.GetDistances()), (std::vector<std::vector<int>>{{0, B, 0}, {0, 0, 0}}));
    EXPECT_TRUE(routes.BuildRoute(CellPoint(0, 0), false).empty());
    EXPECT_TRUE(routes.BuildRoute(CellPoint(2, 1), true).empty());
  }
  // Matrix logs each access outside its table, so an empty log shows that the start and targets
  // were checked before any cell was read.
  EXPECT_TRUE(log->lines.empty());
}

TEST(RouteManagerWave, NullMatrix) {
  RouteManager routes(nullptr, CellPoint(0, 0));
  EXPECT_EQ(routes.GetDistances(), nullptr);
  EXPECT_FALSE(routes.IsInside(CellPoint(0, 0)));
  // Without a matrix no cell is inside, and a cell that is not inside counts as unreachable.
  EXPECT_TRUE(routes.IsUnreachable(CellPoint(0, 0)));
  EXPECT_TRUE(routes.BuildRoute(CellPoint(0, 0), false).empty());
}

TEST(RouteManagerWave, InsideAndUnreachable) {
  RouteManager routes(GridOf({".#.", "..."}), CellPoint(0, 0));
  struct Case {
    CellPoint cell;
    bool inside;
    bool unreachable;
  };
  // Inside and unreachable are not opposites: the blocked cell (1, 0) is both. The int16_t limits
  // check that far coordinates do not wrap back into the grid.
  const Case cases[] = {
      {{0, 0}, true, false},  {{1, 0}, true, true},      {{2, 1}, true, false},
      {{-1, 0}, false, true}, {{3, 0}, false, true},     {{0, 2}, false, true},
      {{0, -1}, false, true}, {{32767, 0}, false, true}, {{-32768, -32768}, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(routes.IsInside(c.cell), c.inside) << c.cell.x << "," << c.cell.y;
    EXPECT_EQ(routes.IsUnreachable(c.cell), c.unreachable) << c.cell.x << "," << c.cell.y;
  }
}

TEST(RouteManagerOpen, RouteToTheStartIsTheStart) {
  RouteManager routes(GridOf({"....", "....", "....", "...."}), CellPoint(2, 1));
  EXPECT_EQ(routes.BuildRoute(CellPoint(2, 1), false), (Route{{2, 1}}));
  EXPECT_EQ(routes.BuildRoute(CellPoint(2, 1), true), (Route{{2, 1}}));
}

TEST(RouteManagerOpen, DiagonalToTheFarCorner) {
  RouteManager routes(GridOf({"....", "....", "....", "...."}), CellPoint(0, 0));
  EXPECT_EQ(routes.BuildRoute(CellPoint(3, 3), false), (Route{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
}

// At (3, 1) the neighbours (2, 0), (2, 1) and (2, 2) drop by one: the orthogonal one wins; at (2, 1) the
// later orthogonal (1, 1) beats the diagonal (1, 0).
TEST(RouteManagerOpen, LastOrthogonalNeighbourWinsATie) {
  RouteManager routes(GridOf({"....", "....", "....", "...."}), CellPoint(0, 0));
  EXPECT_EQ(routes.BuildRoute(CellPoint(3, 1), false), (Route{{0, 0}, {1, 1}, {2, 1}, {3, 1}}));
}

TEST(RouteManagerOpen, OutsideOrUnreachedTargetGivesNothing) {
  // The start is walled in by (1, 0), (0, 1) and (1, 1). The target (2, 2) is free and inside, but
  // the wave leaves it at 0.
  RouteManager routes(GridOf({".#.", "##.", "..."}), CellPoint(0, 0));
  EXPECT_TRUE(routes.BuildRoute(CellPoint(-1, 0), true).empty());
  EXPECT_TRUE(routes.BuildRoute(CellPoint(3, 0), true).empty());
  EXPECT_TRUE(routes.BuildRoute(CellPoint(32767, 32767), true).empty());
  EXPECT_TRUE(routes.BuildRoute(CellPoint(2, 2), false).empty());
}

TEST(RouteManagerBlocked, TargetTwoStepsAwayEndsNextToIt) {
  RouteManager routes(GridOf({"..#.."}), CellPoint(0, 0));
  // A blocked target is not part of the route, which ends on a reached cell beside it.
  EXPECT_EQ(routes.BuildRoute(CellPoint(2, 0), false), (Route{{0, 0}, {1, 0}}));
}

TEST(RouteManagerBlocked, TargetWithoutReachedNeighbourGivesNothing) {
  // The wall at (1, 0) stops the wave, so both free neighbours of the blocked target (3, 0) stay
  // at 0 and there is nowhere to end a route, with or without corner cuts.
  RouteManager routes(GridOf({".#.#."}), CellPoint(0, 0));
  EXPECT_TRUE(routes.BuildRoute(CellPoint(3, 0), false).empty());
  EXPECT_TRUE(routes.BuildRoute(CellPoint(3, 0), true).empty());
}

TEST(RouteManagerCornerCut, WithoutAndWith) {
  RouteManager routes(GridOf({"..#..", ".#...", "....."}), CellPoint(0, 0));
  // The distances along this route are 1 to 6: with corner cuts off, (2, 1) can only be entered
  // from below, because (1, 1) and (2, 0) are blocked.
  EXPECT_EQ(routes.BuildRoute(CellPoint(2, 1), false),
            (Route{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}}));
  // The cut joins (2, 1), at distance 6, to (1, 0), at distance 2, so the walk back must accept a
  // fall of more than one.
  EXPECT_EQ(routes.BuildRoute(CellPoint(2, 1), true), (Route{{0, 0}, {1, 0}, {2, 1}}));
}

// Corner cuts refuse no diagonal at all, not even one between two blocked cells.
TEST(RouteManagerCornerCut, PassesBetweenTwoBlockedCells) {
  auto grid = GridOf({".#", "#."});
  grid->At(1, 1) = 3;  // reached at that distance by some other way
  RouteManager routes(grid, CellPoint(0, 0));
  // The preset makes the target count as reached, so the refused diagonal is what leaves this
  // route empty. Without the preset, (1, 1) would stay 0 and the cut below could not be tried.
  EXPECT_TRUE(routes.BuildRoute(CellPoint(1, 1), false).empty());
  EXPECT_EQ(routes.BuildRoute(CellPoint(1, 1), true), (Route{{0, 0}, {1, 1}}));
}

// One corridor that winds from the top row to the bottom, through gaps at columns 8, 0, 9, 0 and 9
// of the odd rows. The strings live as long as this namespace-scope list, so passing it by value
// to GridOf is enough.
const std::initializer_list<std::string> kMaze = {
    ".........#",  //
    "########.#",  //
    ".........#",  //
    ".#########",  //
    "..........",  //
    "#########.",  //
    "..........",  //
    ".#########",  //
    "..........",  //
    "#########.",  //
};

TEST(RouteManagerMaze, FollowsTheCorridor) {
  RouteManager routes(GridOf(kMaze), CellPoint(0, 0));
  const Route expected = {
      {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0},          // row 0
      {8, 1},                                                                          //
      {8, 2}, {7, 2}, {6, 2}, {5, 2}, {4, 2}, {3, 2}, {2, 2}, {1, 2}, {0, 2},          // row 2
      {0, 3},                                                                          //
      {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 4},  // row 4
      {9, 5},                                                                          //
      {9, 6}, {8, 6}, {7, 6}, {6, 6}, {5, 6}, {4, 6}, {3, 6}, {2, 6}, {1, 6}, {0, 6},  // row 6
      {0, 7}, {0, 8}, {1, 8}, {2, 8},
  };
  EXPECT_EQ(routes.BuildRoute(CellPoint(2, 8), false), expected);
  // The route has 45 cells and the start counts as 1, so the distance of the target equals the
  // length of the route.
  EXPECT_EQ(routes.GetDistances()->At(2, 8), 45);
}

// Towards the wall cell (5, 5) the route reaches (5, 4) and is then cut back to (4, 4), the first cell
// next to the target.
TEST(RouteManagerMaze, BlockedTargetIsCutBack) {
  RouteManager routes(GridOf(kMaze), CellPoint(0, 0));
  const Route expected = {
      {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0},  // row 0
      {8, 1},                                                                  //
      {8, 2}, {7, 2}, {6, 2}, {5, 2}, {4, 2}, {3, 2}, {2, 2}, {1, 2}, {0, 2},  // row 2
      {0, 3},                                                                  //
      {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4},
  };
  // Next to the target includes diagonally: (4, 4), at distance 25, already touches (5, 5), so (5,
  // 4), at 26, is dropped.
  EXPECT_EQ(routes.BuildRoute(CellPoint(5, 5), false), expected);
}

}  // namespace
}  // namespace qlx
