/*
 * Checks the three pictures computed from visibility, danger and units: the small fog with one
 * pixel per cell, the map fog with a 17 pixel frame around the cells, and the unit dots. Each test
 * builds a small visibility matrix, makes a whole picture set and reads single pixels from it.
 * Colours are 32-bit values with alpha in the top byte, so fog is black or red of varying opacity.
 */
#include "client/battle/FogPictures.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace qlx::test::fog_pictures_test {
namespace {

constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kRed = 0xFFFF0000u;

// Marks the listed cells with 1; the tests count on every other cell being read as unseen.
Matrix<int> Visibility(int32_t width, int32_t height, std::initializer_list<CellPoint> seen) {
  Matrix<int> matrix(width, height);
  for (const CellPoint& cell : seen) matrix.AtCell(cell) = 1;
  return matrix;
}

// The side is 17 + 1 + 17 = 35. From the outside in, the frame has 10 opaque pixels and then seven
// rings whose alpha falls from 0xEE to 0x88 in steps of 0x11. Rings are square: (10, 10) and (10,
// 17) are both 7 pixels from the cell at (17, 17) and share 0xEE.
TEST(FogPictures, OneCellMapHasTheFullFrame) {
  const Matrix<int> visibility = Visibility(1, 1, {});
  const FogPictureSet set = FogPictures(visibility, 1, 1, nullptr, {}, {});
  ASSERT_EQ(set.MapFogWidth(), 35);
  ASSERT_EQ(set.MapFogHeight(), 35);
  ASSERT_EQ(set.mapFog.size(), 35u * 35u);
  // Along the diagonal and along row 17: the band, the seven rings, the cell.
  struct Case {
    int32_t x, y;
    uint32_t colour;
  };
  const Case cases[] = {
      {0, 0, 0xFF000000u},   {9, 9, 0xFF000000u},   {10, 10, 0xEE000000u}, {11, 11, 0xDD000000u},
      {12, 12, 0xCC000000u}, {13, 13, 0xBB000000u}, {14, 14, 0xAA000000u}, {15, 15, 0x99000000u},
      {16, 16, 0x88000000u}, {17, 17, 0x77000000u}, {18, 18, 0x88000000u}, {24, 24, 0xEE000000u},
      {25, 25, 0xFF000000u}, {34, 34, 0xFF000000u}, {10, 17, 0xEE000000u}, {16, 17, 0x88000000u},
      {18, 17, 0x88000000u}, {24, 17, 0xEE000000u}, {25, 17, 0xFF000000u}, {17, 9, 0xFF000000u},
      {34, 0, 0xFF000000u},  {0, 34, 0xFF000000u},
  };
  for (const Case& c : cases) EXPECT_EQ(set.MapFogAt(c.x, c.y), c.colour) << c.x << "," << c.y;

  // Seeing the cell clears only its own pixel; the ring next to it stays as dark as before.
  const FogPictureSet seen = FogPictures(Visibility(1, 1, {{0, 0}}), 1, 1, nullptr, {}, {});
  EXPECT_EQ(seen.MapFogAt(17, 17), 0u);
  EXPECT_EQ(seen.MapFogAt(16, 17), 0x88000000u);
}

TEST(FogPictures, SeenAndDangerInBothPictures) {
  // 2 × 2: (0, 0) seen and safe, (1, 0) seen and dangerous, (0, 1) unseen and safe, (1, 1) unseen and
  // dangerous.
  const Matrix<int> visibility = Visibility(2, 2, {{0, 0}, {1, 0}});
  const auto dangerous = [](CellPoint cell) { return cell.x == 1; };
  const FogPictureSet set = FogPictures(visibility, 2, 2, dangerous, {}, {});
  struct Case {
    int16_t x, y;
    uint32_t mini, map;
  };
  // Danger turns the pixel red and changes its alpha, and the two pictures use different
  // strengths: 0x44 and 0x88 in the small one, 0x33 and 0x66 on the map. Without danger both
  // agree.
  const Case cases[] = {
      {0, 0, 0x00000000u, 0x00000000u},
      {1, 0, 0x44FF0000u, 0x33FF0000u},
      {0, 1, 0x77000000u, 0x77000000u},
      {1, 1, 0x88FF0000u, 0x66FF0000u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(set.MiniFogAt(c.x, c.y), c.mini) << c.x << "," << c.y;
    EXPECT_EQ(set.MapFogAt(c.x + 17, c.y + 17), c.map) << c.x << "," << c.y;
  }
  // Rings around a 2 × 2 map: the last ring touches the cell area.
  EXPECT_EQ(set.MapFogAt(16, 17), 0x88000000u);
  EXPECT_EQ(set.MapFogAt(18, 17), 0x33FF0000u);
  EXPECT_EQ(set.MapFogAt(19, 17), 0x88000000u);
  EXPECT_EQ(set.MapFogAt(20, 17), 0x99000000u);
  EXPECT_EQ(set.MapFogAt(25, 25), 0xEE000000u);
  EXPECT_EQ(set.MapFogAt(26, 25), 0xFF000000u);

  // No danger: nothing is red anywhere.
  const FogPictureSet safe = FogPictures(visibility, 2, 2, [](CellPoint) { return false; }, {}, {});
  // The mask drops the alpha, so fog of any opacity passes as long as it has no colour.
  for (uint32_t pixel : safe.miniFog) EXPECT_EQ(pixel & 0x00FFFFFFu, 0u);
  for (uint32_t pixel : safe.mapFog) EXPECT_EQ(pixel & 0x00FFFFFFu, 0u);
}

// The map is two cells wide but the matrix only one, so (1, 0) has no entry and must come out as
// unseen fog.
TEST(FogPictures, VisibilityMatrixSmallerThanMapCountsUnseen) {
  const Matrix<int> visibility = Visibility(1, 1, {{0, 0}});
  const FogPictureSet set = FogPictures(visibility, 2, 1, nullptr, {}, {});
  EXPECT_EQ(set.MiniFogAt(0, 0), 0u);
  EXPECT_EQ(set.MiniFogAt(1, 0), 0x77000000u);
}

TEST(FogPictures, UnitDotsForPlayerAndSpectator) {
  // No cell is seen, yet each unit below gets a dot: the dots do not depend on visibility.
  const Matrix<int> visibility = Visibility(4, 1, {});
  // Own unit, ally of team 1, enemy of team 2 (colour 1), another player of team 1 with colour 3.
  const std::vector<FogUnit> units = {
      {{0, 0}, 1, 0, true, 100},
      {{1, 0}, 1, 2, false, 100},
      {{2, 0}, 2, 1, false, 100},
      {{3, 0}, 1, 3, false, 100},
  };
  struct Case {
    const char* name;
    FogViewer viewer;
    uint32_t dots[4];
  };
  // For a player, an own unit is green whatever its team, as the first unit shows to the player of
  // team 2; otherwise the team decides between green and red, and the colour byte plays no part.
  const Case cases[] = {
      {"player of team 1", {false, false, 1}, {kGreen, kGreen, kRed, kGreen}},
      {"player of team 2", {false, false, 2}, {kGreen, kRed, kGreen, kRed}},
      // Team numbers index the team colours: team 1 blue, team 2 yellow.
      {"spectator", {true, false, 0}, {0xFF2C95FEu, 0xFF2C95FEu, 0xFFFFCC00u, 0xFF2C95FEu}},
      // Free for all: the colour bytes.
      {"spectator, free for all", {true, true, 0}, {0xFF00FF00u, 0xFFFFCC00u, 0xFF2C95FEu, 0xFFFE7474u}},
  };
  for (const Case& c : cases) {
    const FogPictureSet set = FogPictures(visibility, 4, 1, nullptr, units, c.viewer);
    for (int16_t x = 0; x < 4; ++x) EXPECT_EQ(set.UnitDotAt(x, 0), c.dots[x]) << c.name << " unit " << x;
  }
}

TEST(FogPictures, DotsOnlyForLiveUnitsOnTheMap) {
  const Matrix<int> visibility = Visibility(3, 3, {});
  // A cell outside the map must be dropped before it becomes an index: in a picture 3 wide, (3, 0)
  // would land on index 3, which is cell (0, 1). Units with 0 or fewer hit points leave no dot,
  // while 1 is enough.
  const std::vector<FogUnit> units = {
      {{-1, -1}, 1, 0, true, 100},
      {{3, 0}, 1, 0, true, 100},
      {{0, 3}, 1, 0, true, 100},
      {{1, 1}, 1, 0, true, 0},
      {{2, 2}, 1, 0, true, -5},
      {{0, 0}, 1, 0, true, 1},
      // Later units overwrite earlier ones; a colour byte outside the table shows white.
      {{2, 0}, 2, 0, false, 100},
      {{2, 0}, 1, 0, true, 100},
      {{0, 2}, 1, 20, false, 100},
  };
  const FogPictureSet player = FogPictures(visibility, 3, 3, nullptr, units, {false, false, 1});
  const std::vector<uint32_t> expected = {kGreen, 0, kGreen, 0, 0, 0, kGreen, 0, 0};
  EXPECT_EQ(player.unitDots, expected);

  const FogPictureSet spectator = FogPictures(visibility, 3, 3, nullptr, units, {true, true, 0});
  EXPECT_EQ(spectator.UnitDotAt(0, 2), 0xFFFFFFFFu);
  EXPECT_EQ(spectator.UnitDotAt(1, 1), 0u);
}

// Negative sizes count as 0, so the map fog keeps just its frame, 17 + 17 = 34 pixels each way.
TEST(FogPictures, NegativeSizeGivesTheEmptyFrame) {
  const Matrix<int> visibility(0, 0);
  const FogPictureSet set = FogPictures(visibility, -3, -1, nullptr, {}, {});
  EXPECT_EQ(set.width, 0);
  EXPECT_TRUE(set.miniFog.empty());
  EXPECT_EQ(set.mapFog.size(), 34u * 34u);
}

}  // namespace
}  // namespace qlx::test::fog_pictures_test
