#include "game/battle/StraightLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace qlx {
namespace {

struct LineCase {
  CellPoint from;
  CellPoint to;
  std::vector<CellPoint> cells;
};

std::vector<CellPoint> Line(CellPoint from, CellPoint to) {
  std::vector<CellPoint> cells{{99, 99}};  // cleared by the call
  StraightLine(from, to, cells);
  return cells;
}

TEST(StraightLine, GivenCases) {
  EXPECT_EQ(Line({0, 0}, {3, 1}), (std::vector<CellPoint>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
  EXPECT_EQ(Line({0, 0}, {2, 2}), (std::vector<CellPoint>{{0, 0}, {1, 1}, {2, 2}}));
  EXPECT_EQ(Line({7, -3}, {7, -3}), (std::vector<CellPoint>{{7, -3}}));
}

// One line per octant, written out by hand: the minor coordinate moves by 0.4 per step, rounded half up.
TEST(StraightLine, EightOctants) {
  const LineCase cases[] = {
      {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      {{0, 0}, {-2, 5}, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}, {-2, 4}, {-2, 5}}},
      {{0, 0}, {-5, 2}, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}, {-4, 2}, {-5, 2}}},
      {{0, 0}, {-5, -2}, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}, {-5, -2}}},
      {{0, 0}, {-2, -5}, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-2, -4}, {-2, -5}}},
      {{0, 0}, {2, -5}, {{0, 0}, {0, -1}, {1, -2}, {1, -3}, {2, -4}, {2, -5}}},
      {{10, 20}, {15, 18}, {{10, 20}, {11, 20}, {12, 19}, {13, 19}, {14, 18}, {15, 18}}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(Line(c.from, c.to), c.cells)
        << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
  }
}

// Exact halves round up, so a line and its reverse differ.
TEST(StraightLine, HalvesRoundUp) {
  EXPECT_EQ(Line({0, 0}, {4, 2}), (std::vector<CellPoint>{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
  EXPECT_EQ(Line({0, 0}, {-4, -2}), (std::vector<CellPoint>{{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}}));
}

// |dx| = |dy| takes the y-major branch: one cell per row.
TEST(StraightLine, EqualSpansStepAlongY) {
  EXPECT_EQ(Line({0, 0}, {3, -3}), (std::vector<CellPoint>{{0, 0}, {1, -1}, {2, -2}, {3, -3}}));
  EXPECT_EQ(Line({5, 5}, {1, 9}), (std::vector<CellPoint>{{5, 5}, {4, 6}, {3, 7}, {2, 8}, {1, 9}}));
}

// The widest int16 span ends on the target with one cell per column.
TEST(StraightLine, WidestSpan) {
  const std::vector<CellPoint> cells = Line({-32768, 0}, {32767, 1});
  ASSERT_EQ(cells.size(), 65536u);
  EXPECT_EQ(cells.front(), CellPoint(-32768, 0));
  EXPECT_EQ(cells.back(), CellPoint(32767, 1));
  EXPECT_EQ(cells[32768].x, 0);
}

}  // namespace
}  // namespace qlx
