/*
 * Runs map generation on extreme settings and checks that a map still comes back, with the
 * expected items, ground and warnings. Each test writes its settings as XML and passes them to
 * Generate, which leaves the random draw count in a member. That count shows how far an entry got
 * before it was given up. Most tests end by checking that the log holds no out-of-bounds access.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/GroundKind.h"
#include "game/battle/Map.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/MapSetting.h"
#include "game/battle/SeededRandom.h"
#include "tests/game/battle/MapDataFixture.h"

namespace qlx::test {
namespace {

// Hostile sizes, offsets and extents from data: each generation returns a map, quickly, without touching
// a matrix outside its elements (the accessor would log it).
class MapSettingGenerateBadInputTest : public MapDataFixture {
 protected:
  void SetUp() override {
    MapDataFixture::SetUp();
    UseFixture("mapgen");
  }

  // draws and objects describe the latest call, so tests read them before generating again. The
  // options 0x00C0 are 0x0040 and 0x0080 together, the bits that admit importance levels 1 and 2.
  IntrusivePtr<Map> Generate(const std::string& body, uint32_t seed = 1) {
    IntrusivePtr<XMLElement> document = ParseDocument("<mapsetting><id>9</id>" + body + "</mapsetting>");
    const auto setting = MakeIntrusive<MapSetting>(document.get());
    SeededRandom random;
    random.Seed(seed);
    objects.clear();
    IntrusivePtr<Map> map = setting->Generate(random, objects, 0x00C0);
    draws = random.GetCounter();
    return map;
  }

  void ExpectNothingOutOfBounds() {
    EXPECT_TRUE(LinesWith("out bounds").empty()) << LinesWith("out bounds").front();
  }

  static std::string Size(int32_t width, int32_t height) {
    return "<width>" + std::to_string(width) + "</width><height>" + std::to_string(height) + "</height>";
  }

  std::vector<IntrusivePtr<MapDynamicObject>> objects;
  uint32_t draws = 0;
};

TEST_F(MapSettingGenerateBadInputTest, TinyAndNarrowMaps) {
  const std::string entries =
      "<background><groundelement><node>/-object/levelgen/deco-stone.xml</node><maxcount>5</maxcount>"
      "</groundelement></background>"
      "<fillground kind=\"road\" x=\"0\" y=\"0\" w=\"2\" h=\"2\"/>"
      "<fixedcompound><x>-1</x><dispersion>3</dispersion><groundcompound>stroke</groundcompound>"
      "<compound>single</compound></fixedcompound>"
      "<compound><name>single</name><maxcount>5</maxcount></compound>"
      "<compound><name>big4</name><maxcount>5</maxcount></compound>"
      "<compound><name>chain</name><maxcount>5</maxcount></compound>";
  struct Case {
    int32_t width;
    int32_t height;
  };
  for (const Case& c : std::vector<Case>{{1, 1}, {3, 3}, {4, 254}, {254, 4}, {254, 254}}) {
    IntrusivePtr<Map> map = Generate(Size(c.width, c.height) + entries);
    ASSERT_TRUE(map);
    EXPECT_EQ(c.width, map->GetWidth());
    EXPECT_EQ(c.height, map->GetHeight());
    // Shows that the entries were really attempted even on a 1x1 map, rather than skipped as a
    // whole.
    EXPECT_GT(draws, 10u) << c.width << "x" << c.height;
  }
  ExpectNothingOutOfBounds();
}

// One attempt on a compound that fits costs six draws, the last two for the position. Here the fit
// is tested before those two, so the count stays at four.
TEST_F(MapSettingGenerateBadInputTest, CompoundLargerThanTheMapStopsBeforeAPositionDraw) {
  IntrusivePtr<Map> map = Generate(Size(6, 6) + "<compound><name>big4</name></compound>");
  EXPECT_TRUE(map->GetItems().empty());
  // The attempt's chance and choice, the group's chance and candidate; no position.
  EXPECT_EQ(4u, draws);
}

TEST_F(MapSettingGenerateBadInputTest, GroupFarOutsideAllocatesNothing) {
  IntrusivePtr<Map> map = Generate(Size(20, 20) +
                                   "<compound><name>far</name><maxcount>3</maxcount></compound>"
                                   "<fixedcompound><x>2</x><y>2</y><compound>far</compound></fixedcompound>");
  // The fixed entry places its item far outside the map; the random entry fails after the object set.
  ASSERT_EQ(1u, map->GetItems().size());
  EXPECT_EQ(CellPoint(30002, 30002), map->GetItems().front()->GetCell());
  // Four draws for the fixed entry, then three random attempts that each stop after four, without
  // the two for a position: 4 + 12 = 16.
  EXPECT_EQ(4u + 3u * 4u, draws);
  ExpectNothingOutOfBounds();
}

// The thickness is reported once and cut down, yet what remains still covers the whole 30x30 map
// from the start at 3,4.
TEST_F(MapSettingGenerateBadInputTest, HugeThicknessIsClampedAndClipped) {
  IntrusivePtr<Map> map = Generate(
      Size(30, 30) + "<fixedcompound><x>3</x><y>4</y><groundcompound>thick</groundcompound></fixedcompound>");
  EXPECT_EQ(1u, LinesWith("GroundCompound::GroundCompound: fill_thickness too large: 1000000000").size());
  for (int32_t x = 0; x < 30; ++x) {
    for (int32_t y = 0; y < 30; ++y) ASSERT_EQ(kGroundRoad, map->GetGround().At(x, y)) << x << "," << y;
  }
  ExpectNothingOutOfBounds();
}

// Only the oversized tile is lost: the compound itself still loads and places its one item.
TEST_F(MapSettingGenerateBadInputTest, HugeTileIsDroppedAtLoad) {
  IntrusivePtr<Map> map = Generate(
      Size(20, 20) + "<fixedcompound><x>3</x><y>4</y><compound>huge-tile</compound></fixedcompound>");
  EXPECT_EQ(1u, LinesWith("MapCompound::MapCompound: invalid tile: 0, 0, 32767, 32767").size());
  EXPECT_EQ(1u, map->GetItems().size());
}

// The rectangle runs from -5 to 32761 on both axes, so clipping leaves the whole 12x10 map filled.
// Filling is not random and draws nothing.
TEST_F(MapSettingGenerateBadInputTest, FillGroundPastTheMapIsClipped) {
  IntrusivePtr<Map> map =
      Generate(Size(12, 10) + "<fillground kind=\"wall\" x=\"-5\" y=\"-5\" w=\"32767\" h=\"32767\"/>");
  for (int32_t x = 0; x < 12; ++x) {
    for (int32_t y = 0; y < 10; ++y) ASSERT_EQ(kGroundWall, map->GetGround().At(x, y)) << x << "," << y;
  }
  EXPECT_EQ(0u, draws);
  ExpectNothingOutOfBounds();
}

TEST_F(MapSettingGenerateBadInputTest, FarFixedCellsAndDispersion) {
  struct Case {
    std::string entry;
    uint32_t draws;
  };
  // Dispersion costs two more draws, one for each axis, hence 9 against 7. Cells far off the map
  // change neither the draws nor the two items.
  const std::vector<Case> cases = {
      {"<dispersion>32767</dispersion><x>5</x><y>5</y>", 9},
      {"<x>-30000</x><y>30000</y>", 7},
      {"<x>30000</x><y>-30000</y>", 7},
  };
  for (const Case& c : cases) {
    IntrusivePtr<Map> map = Generate(Size(20, 20) + "<fixedcompound>" + c.entry +
                                     "<groundcompound>stroke</groundcompound><compound>single</compound>"
                                     "</fixedcompound>");
    EXPECT_EQ(2u, map->GetItems().size()) << c.entry;
    EXPECT_EQ(c.draws, draws) << c.entry;
  }
  ExpectNothingOutOfBounds();
}

}  // namespace
}  // namespace qlx::test
