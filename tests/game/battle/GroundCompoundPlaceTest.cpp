/*
 * Places ground compounds on a small matrix and checks the painted cells, the items put out and
 * the number of random draws. One compound comes from the fixture data, the other is built in the
 * test. The matrix is turned into rows of digits, so an expected map can be read as a picture with
 * y growing downwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/GroundCompound.h"
#include "game/battle/GroundKind.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/SeededRandom.h"
#include "tests/game/battle/MapDataFixture.h"

namespace qlx::test {
namespace {

class GroundCompoundPlaceTest : public MapDataFixture {
 protected:
  void SetUp() override {
    // The base set-up runs first, then the data set is chosen that Data() serves to the tests.
    MapDataFixture::SetUp();
    UseFixture("mapgen");
  }

  // Each cell becomes one character, which is a digit only for kinds 0 to 9.
  static std::vector<std::string> Rows(const Matrix<int>& ground) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < ground.GetHeight(); ++y) {
      std::string row;
      for (int32_t x = 0; x < ground.GetWidth(); ++x) row += static_cast<char>('0' + ground.At(x, y));
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(GroundCompoundPlaceTest, StrokesRunLengthPlusOneCellsAlongTheirDirections) {
  Matrix<int> ground(8, 7);
  ground.Fill(kGroundTerrain);
  SeededRandom random;
  random.Seed(1);
  std::vector<IntrusivePtr<MapItem>> out;
  Data().FindGroundCompound("stroke")->Place(CellPoint(2, 3), random, ground, out);
  // Thickness 0, length 3: four cells towards y + 1 and four towards x + 1.
  EXPECT_EQ((std::vector<std::string>{"00000000", "00000000", "00000000", "00222200", "00200000", "00200000",
                                      "00200000"}),
            Rows(ground));
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ("wall-1x1", out.front()->GetPrototype()->GetName());
  EXPECT_EQ(CellPoint(3, 2), out.front()->GetCell());
  // Strokes and item together take exactly two draws; another draw would shift the results of
  // whatever uses the generator next.
  EXPECT_EQ(2u, random.GetCounter());
}

TEST_F(GroundCompoundPlaceTest, StrokeStopsAtTheEdgeAndThicknessWidensIt) {
  Matrix<int> ground(8, 7);
  ground.Fill(kGroundTerrain);
  GroundCompound compound;
  compound.replacementKind = kGroundRoad;
  compound.thickness = 1;
  compound.length = 100;
  compound.directions = {1, 0, 0, 0};
  SeededRandom random;
  random.Seed(1);
  // Starts with one null entry, so the empty result below shows that Place clears the list it is
  // given.
  std::vector<IntrusivePtr<MapItem>> out(1);
  compound.Place(CellPoint(6, 4), random, ground, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(0u, random.GetCounter());
  // Towards y - 1 from (6, 4) until the stroke leaves the map; the squares reach one cell further.
  EXPECT_EQ((std::vector<std::string>{"00000222", "00000222", "00000222", "00000222", "00000222", "00000222",
                                      "00000000"}),
            Rows(ground));
}

}  // namespace
}  // namespace qlx::test
