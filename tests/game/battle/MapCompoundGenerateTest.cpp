/*
 * Places compounds on small hand-filled matrices with fixed seeds and compares the items, ground
 * cells and random draws with known values. Matrices and a seeded generator go into Generate,
 * GenerateSegmented or GenerateAt, and the placed items come back through an output list that is
 * turned into "name x,y" strings. Generate and GenerateSegmented do not add to what that list held
 * before. The expected cells hang on the number and order of random draws, so moving a draw in the
 * generator can change them even when the placement rules stay the same.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/GroundKind.h"
#include "game/battle/MapCompound.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/SeededRandom.h"
#include "tests/game/battle/MapDataFixture.h"

namespace qlx::test {
namespace {

// Compounds of the hand-case data root placed on matrices made by the test.
class MapCompoundGenerateTest : public MapDataFixture {
 protected:
  // The root is switched after the base set-up, so "mapgen" is in force when a test body starts. A
  // test may switch again before its first lookup.
  void SetUp() override {
    MapDataFixture::SetUp();
    UseFixture("mapgen");
  }

  static Matrix<int> Filled(int32_t width, int32_t height, int value) {
    Matrix<int> matrix(width, height);
    matrix.Fill(value);
    return matrix;
  }

  // Keeps the list order, so comparing the strings checks the order of placement as well as the
  // cells.
  static std::vector<std::string> Items(const MapCompound::ItemList& items) {
    std::vector<std::string> found;
    for (const auto& item : items) {
      found.push_back(item->GetPrototype()->GetName() + " " + std::to_string(item->GetCell().x) + "," +
                      std::to_string(item->GetCell().y));
    }
    return found;
  }

  // Starts empty in each test, because gtest builds a new fixture object for each, but keeps its
  // items between calls inside one test.
  MapCompound::ItemList out;
  const MapCompound::ItemList noItems{};
};

TEST_F(MapCompoundGenerateTest, ExtentFourOnTwentyLandsInOneToThirteen) {
  IntrusivePtr<MapCompound> big4 = Data().FindCompound("big4");
  const Matrix<int> passability = Filled(20, 20, 0);
  Matrix<int> ground = Filled(20, 20, kGroundTerrain);
  // Both bounds start outside the possible range, so the first cell replaces them.
  int32_t lowest = 100;
  int32_t highest = -100;
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    SeededRandom random;
    random.Seed(seed);
    ASSERT_TRUE(big4->Generate(passability, ground, random, out, noItems)) << seed;
    // The list is not cleared between seeds, so a size of one on each pass also shows that
    // Generate replaces the earlier result.
    ASSERT_EQ(1u, out.size());
    const CellPoint cell = out.front()->GetCell();
    ASSERT_TRUE(cell.x >= 1 && cell.x <= 13 && cell.y >= 1 && cell.y <= 13) << cell.x << "," << cell.y;
    lowest = std::min<int32_t>({lowest, cell.x, cell.y});
    highest = std::max<int32_t>({highest, cell.x, cell.y});
  }
  // Both ends must be reached, not just respected: a range drawn one cell too narrow passes the
  // check in the loop and fails here. At 13 a set of extent 4 covers cells 13 to 16 and leaves 17
  // to 19 free.
  EXPECT_EQ(1, lowest);
  EXPECT_EQ(13, highest);
}

TEST_F(MapCompoundGenerateTest, InterceptionOffFillsFreeCellsWithBlockers) {
  const Matrix<int> passability = Filled(10, 10, 0);
  Matrix<int> ground = Filled(10, 10, kGroundTerrain);
  SeededRandom random;
  random.Seed(1);
  ASSERT_TRUE(Data().FindCompound("post")->Generate(passability, ground, random, out, noItems));
  // Seed 1 puts the 3 × 3 set at (2, 4): F(1, 1) is 4, every other cell 0.
  EXPECT_EQ((std::vector<std::string>{"post-3x3 2,4", "no_gen 2,4", "no_gen 2,5", "no_gen 2,6", "no_gen 3,4",
                                      "no_gen 3,6", "no_gen 4,4", "no_gen 4,5", "no_gen 4,6"}),
            Items(out));

  // The same seed again gives the same cell (2, 4), so the missing blockers are the only
  // difference between the two compounds.
  random.Seed(1);
  ASSERT_TRUE(Data().FindCompound("post-intercepted")->Generate(passability, ground, random, out, noItems));
  EXPECT_EQ(std::vector<std::string>{"post-3x3 2,4"}, Items(out));
}

TEST_F(MapCompoundGenerateTest, BlockersSkipCellsThatAreNotFree) {
  Matrix<int> passability = Filled(10, 10, 0);
  // Two of the eight blocker cells are made unfree, one with a positive and one with a negative
  // value. Only 0 counts as free, so both lose their blocker, (4, 6) and (2, 5), while the set
  // itself still lands at (2, 4) and six blockers remain.
  passability.At(4, 6) = 1;
  passability.At(2, 5) = -1;
  Matrix<int> ground = Filled(10, 10, kGroundTerrain);
  SeededRandom random;
  random.Seed(1);
  ASSERT_TRUE(Data().FindCompound("post")->Generate(passability, ground, random, out, noItems));
  EXPECT_EQ((std::vector<std::string>{"post-3x3 2,4", "no_gen 2,4", "no_gen 2,6", "no_gen 3,4", "no_gen 3,6",
                                      "no_gen 4,4", "no_gen 4,5"}),
            Items(out));
}

TEST_F(MapCompoundGenerateTest, NoBlockerPrototypeAddsNoBlockers) {
  // Replaces the root chosen in SetUp. The missing blocker prototype costs one log line and the
  // blockers, but the set is still placed and Generate still succeeds.
  UseFixture("mapgen-no-blocker");
  const Matrix<int> passability = Filled(10, 10, 0);
  Matrix<int> ground = Filled(10, 10, kGroundTerrain);
  SeededRandom random;
  random.Seed(1);
  ASSERT_TRUE(Data().FindCompound("post")->Generate(passability, ground, random, out, noItems));
  EXPECT_EQ(std::vector<std::string>{"post-3x3 2,4"}, Items(out));
  EXPECT_EQ(std::vector<std::string>{"Object prototype not found: no_gen"}, Problems());
}

TEST_F(MapCompoundGenerateTest, SegmentedWithoutWallLeftDrawsNothing) {
  const Matrix<int> passability = Filled(40, 40, 0);
  Matrix<int> ground = Filled(40, 40, kGroundTerrain);
  SeededRandom random;
  random.Seed(1);
  // An old item is put in first to show that a refused call empties the list too.
  out.push_back(MakeIntrusive<MapItem>(CellPoint(0, 0), Data().FindObjectProto("wall-1x1")));
  EXPECT_FALSE(Data().FindCompound("chain-no-left")->GenerateSegmented(passability, ground, random, out));
  EXPECT_TRUE(out.empty());
  // No draw at all: the missing part is noticed before the generator is touched, so the refusal
  // does not shift later random results.
  EXPECT_EQ(0u, random.GetCounter());
}

TEST_F(MapCompoundGenerateTest, SegmentedOnABlockedMapGivesUpAfterTheLastPair) {
  const Matrix<int> passability = Filled(40, 40, 4);
  Matrix<int> ground = Filled(40, 40, kGroundTerrain);
  SeededRandom random;
  random.Seed(1);
  EXPECT_FALSE(Data().FindCompound("chain")->GenerateSegmented(passability, ground, random, out));
  EXPECT_TRUE(out.empty());
  // The result is empty either way, so the draw count and the final state are what pin the number
  // of attempts made before giving up.
  EXPECT_EQ(402u, random.GetCounter());
  EXPECT_EQ(4262336083u, random.GetState());
}

TEST_F(MapCompoundGenerateTest, SegmentedWallOnAnOpenMap) {
  const Matrix<int> passability = Filled(40, 40, 0);
  Matrix<int> ground = Filled(40, 40, kGroundTerrain);
  SeededRandom random;
  random.Seed(1);
  // Only the two inner points get a corner piece. The walls fill the cells between: from (29, 14)
  // back to the corner at x 20 they start at 25 and 21, and down column 20 they start at 15, 21,
  // 26 and 30 before the corner at y 37.
  ASSERT_TRUE(Data().FindCompound("chain")->GenerateSegmented(passability, ground, random, out));
  // Points after the removal: (29, 14) (20, 14) (20, 37) (34, 37).
  EXPECT_EQ(
      (std::vector<std::string>{"corner-left 20,14", "corner-bottom 20,37", "wall-right 25,14",
                                "wall-right 21,14", "wall-left 20,15", "wall-left 20,21", "wall-left 20,26",
                                "wall-left 20,30", "wall-right 21,37", "wall-right 25,37"}),
      Items(out));
  EXPECT_EQ(29u, random.GetCounter());
  EXPECT_EQ(1292271196u, random.GetState());
  // Wall squares from each point up to the cell before the next; the last point is not painted.
  struct Cell {
    int32_t x, y, kind;
  };
  // Each painted point colours the 3 × 3 square around it. The square of (29, 14) reaches x 30 but
  // not 31. At the far end the last painted point is (33, 37), so x 34 is wall and 35 stays
  // terrain. (22, 16) and (18, 20) lie two cells off the line.
  const std::vector<Cell> cells = {
      {30, 14, kGroundWall}, {31, 14, kGroundTerrain}, {29, 13, kGroundWall},    {28, 15, kGroundWall},
      {19, 13, kGroundWall}, {21, 36, kGroundWall},    {19, 38, kGroundWall},    {33, 38, kGroundWall},
      {34, 37, kGroundWall}, {35, 37, kGroundTerrain}, {22, 16, kGroundTerrain}, {18, 20, kGroundTerrain},
  };
  for (const Cell& c : cells) EXPECT_EQ(c.kind, ground.At(c.x, c.y)) << c.x << "," << c.y;
}

TEST_F(MapCompoundGenerateTest, GenerateHandsSegmentedCompoundsOn) {
  const Matrix<int> passability = Filled(40, 40, 0);
  Matrix<int> ground = Filled(40, 40, kGroundTerrain);
  SeededRandom random;
  random.Seed(1);
  // Ten items and 29 draws are the same as in the direct GenerateSegmented call with this seed, so
  // Generate must not draw anything before it hands over.
  ASSERT_TRUE(Data().FindCompound("chain")->Generate(passability, ground, random, out, noItems));
  EXPECT_EQ(10u, out.size());
  EXPECT_EQ(29u, random.GetCounter());
}

TEST_F(MapCompoundGenerateTest, GenerateAtRefusesSegmentedCompounds) {
  Matrix<int> ground = Filled(40, 40, kGroundTerrain);
  SeededRandom random;
  random.Seed(1);
  // The refusal comes before any draw and leaves one problem line.
  EXPECT_FALSE(Data().FindCompound("chain")->GenerateAt(CellPoint(5, 5), ground, random, out));
  EXPECT_EQ(0u, random.GetCounter());
  EXPECT_EQ(std::vector<std::string>{"MapCompound::GenerateAt(): cannot generate segmented compound"},
            Problems());
}

using MapCompoundGenerateAtTest = MapDataFixture;

TEST_F(MapCompoundGenerateAtTest, ReplacesGroundAndMarksDoorsAndContainers) {
  struct Case {
    CellPoint pos;
    std::vector<std::string> items;
    std::vector<std::string> ground;
  };
  // Seed 12: wall-left, the door at (2, 3) and the tile's container-chest at (1, 1); extent 3 × 4.
  const std::vector<Case> cases = {
      {CellPoint(2, 1),
       {"wall-left 2,1", "door 4,4", "container-chest 3,2"},
       {"00000000", "00111000", "00151000", "00111000", "00115000", "00000000", "00000000", "00000000"}},
      {CellPoint(6, 5),
       {"wall-left 6,5", "door 8,8", "container-chest 7,6"},
       {"00000000", "00000000", "00000000", "00000000", "00000000", "00000011", "00000015", "00000011"}},
  };
  IntrusivePtr<MapCompound> house = Data().FindCompound("house");
  for (const Case& c : cases) {
    Matrix<int> ground(8, 8);
    ground.Fill(kGroundTerrain);
    SeededRandom random;
    // Seeding anew for each position gives both cases the same choices, so clipping at the edge
    // must not change the five draws counted below.
    random.Seed(12);
    MapCompound::ItemList out;
    ASSERT_TRUE(house->GenerateAt(c.pos, ground, random, out));
    std::vector<std::string> items;
    for (const auto& item : out) {
      items.push_back(item->GetPrototype()->GetName() + " " + std::to_string(item->GetCell().x) + "," +
                      std::to_string(item->GetCell().y));
    }
    EXPECT_EQ(c.items, items);
    std::vector<std::string> rows;
    for (int32_t y = 0; y < 8; ++y) {
      std::string row;
      for (int32_t x = 0; x < 8; ++x) row += static_cast<char>('0' + ground.At(x, y));
      rows.push_back(row);
    }
    EXPECT_EQ(c.ground, rows);
    EXPECT_EQ(5u, random.GetCounter());
  }
  // Cells past the edge have to be skipped before the matrix is accessed, without an out-of-bounds
  // line in the log.
  EXPECT_TRUE(LinesWith("out bounds").empty());
}

}  // namespace
}  // namespace qlx::test
