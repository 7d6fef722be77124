/*
 * Pins the numeric rules of map generation with tables of exact inputs and results. The chance,
 * dispersion and split rules take plain numbers, so their rows need no random generator; the walk
 * tests build 20 × 20 matrices for passability and ground. Many rows sit right at a rounding
 * border, so a change of float width, rounding or comparison fails there and prints the inputs.
 */
#include "game/battle/GenerationRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/battle/GroundKind.h"
#include "game/battle/MapCompound.h"

namespace qlx {
namespace {

// A draw equal to the chance passes, even at 0: a chance of 0 still lets a draw of exactly 0
// through.
TEST(GenerationRules, FixedChanceComparesInFloat) {
  struct Case {
    float chance;
    float f;
    bool passes;
  };
  const std::vector<Case> cases = {
      {1.0f, 0.999999f, true}, {0.5f, 0.5f, true},       {0.5f, 0.500001f, false},
      {0.0f, 0.0f, true},      {0.0f, 0.000001f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.passes, FixedChancePasses(c.chance, c.f)) << c.chance << " " << c.f;
}

TEST(GenerationRules, RandomChanceTruncatesFloatProducts) {
  struct Case {
    float f;
    float chance;
    bool passes;
  };
  // The rows fit a comparison in whole hundred-thousandths: 0.750009 is cut to 75000 and passes
  // against 0.75, while 0.75001 becomes 75001 and fails.
  const std::vector<Case> cases = {
      {0.744979f, 0.75f, true},
      {0.750009f, 0.75f, true},
      {0.75001f, 0.75f, false},
      // Products taken in double would fail these two ...
      {0.700001f, 0.7f, true},
      {0.290009f, 0.29f, true},
      // ... and pass this one.
      {0.00001f, 0.000001f, false},
      {0.999999f, 1.0f, true},
      {0.0f, 1.0e30f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.passes, RandomChancePasses(c.chance, c.f)) << c.f << " " << c.chance;
}

TEST(GenerationRules, DispersionMovesByRoundedDraw) {
  struct Case {
    float f;
    int32_t dispersion;
    int32_t move;
  };
  // The rows follow dispersion minus 2 * dispersion * f, that product rounded with halves up. For
  // dispersion 2, f = 0.125 gives 0.5, rounded to 1, so the move is 1; f = 0.875 gives 3.5,
  // rounded to 4, so it is -2.
  const std::vector<Case> cases = {
      {0.0f, 2, 2},       {0.124999f, 2, 2},    {0.125f, 2, 1},
      {0.375f, 2, 0},     {0.874999f, 2, -1},   {0.875f, 2, -2},
      {0.999999f, 2, -2}, {0.697732f, 2, -1},   {0.151687f, 2, 1},
      {0.0f, 1, 1},       {0.75f, 1, -1},       {0.25f, 1, 0},
      {0.249999f, 1, 1},  {0.0f, 32767, 32767}, {0.999999f, 32767, -32767},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.move, DispersionMove(c.f, c.dispersion)) << c.f << " " << c.dispersion;
}

TEST(GenerationRules, GroupTestRoundsToMillionths) {
  struct Case {
    float chance;
    float f;
    bool passes;
  };
  // Finer than the random chance rule: 0.700001 fails against 0.7 here but passes there.
  const std::vector<Case> cases = {
      {1.0f, 0.999999f, true},       {0.5f, 0.5f, true},           {0.5f, 0.500001f, false},
      {0.000001f, 0.0f, true},       {0.000001f, 0.000001f, true}, {0.000001f, 0.000002f, false},
      {0.000001f, 0.151687f, false}, {0.3f, 0.3f, true},           {0.7f, 0.700001f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.passes, GroupPasses(c.chance, c.f)) << c.chance << " " << c.f;
}

TEST(GenerationRules, SegmentSplits) {
  struct Case {
    int32_t length;
    int32_t pieces;
    int32_t rest;
  };
  // In each row length = pieces * 4 + 1 + rest. The rest can be as long as a piece: 13 gives 2 and
  // 4, not 3 and 0.
  const std::vector<Case> cases = {
      {9, 2, 0}, {13, 2, 4}, {14, 2, 5}, {17, 3, 4}, {1, 0, 0}, {5, 1, 0}, {8, 1, 3}, {23, 4, 6}, {6, 1, 1},
  };
  for (const Case& c : cases) {
    const SegmentSplit split = SplitSegment(c.length, 4);
    EXPECT_EQ(c.pieces, split.pieces) << c.length;
    EXPECT_EQ(c.rest, split.rest) << c.length;
  }
}

TEST(GenerationRules, WalkStopsThreeCellsBeforeTheEdge) {
  Matrix<int> passability(20, 20);
  passability.Fill(0);
  Matrix<int> ground(20, 20);
  ground.Fill(kGroundTerrain);
  const MapCompound anyGround;
  struct Case {
    CellPoint from;
    CellPoint step;
    int32_t moves;
  };
  // The walk ends at coordinate 17 going up and 2 going down, so x = 7 has 10 moves right and 5
  // left. A start outside that band can still walk inwards.
  const std::vector<Case> cases = {
      {CellPoint(7, 5), CellPoint(1, 0), 10}, {CellPoint(7, 5), CellPoint(-1, 0), 5},
      {CellPoint(7, 5), CellPoint(0, 1), 12}, {CellPoint(0, 0), CellPoint(1, 0), 17},
      {CellPoint(0, 0), CellPoint(-1, 0), 0}, {CellPoint(0, 0), CellPoint(0, 1), 17},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.moves, WalkLength(passability, ground, anyGround, c.from, c.step))
        << c.from.x << "," << c.from.y << " step " << c.step.x << "," << c.step.y;
  }
}

TEST(GenerationRules, WalkStopsBeforeABlockedOrRefusedCell) {
  Matrix<int> passability(20, 20);
  passability.Fill(0);
  Matrix<int> ground(20, 20);
  ground.Fill(kGroundTerrain);
  passability.At(12, 5) = 1;
  ground.At(7, 9) = kGroundRoad;
  MapCompound terrainOnly;
  terrainOnly.needGround = {kGroundTerrain};
  EXPECT_EQ(4, WalkLength(passability, ground, terrainOnly, CellPoint(7, 5), CellPoint(1, 0)));
  EXPECT_EQ(3, WalkLength(passability, ground, terrainOnly, CellPoint(7, 5), CellPoint(0, 1)));
  // Without a needed ground the road at (7, 9) no longer stops the walk, and the edge rule gives
  // 17 - 5 = 12.
  EXPECT_EQ(12, WalkLength(passability, ground, MapCompound(), CellPoint(7, 5), CellPoint(0, 1)));
}

}  // namespace
}  // namespace qlx
