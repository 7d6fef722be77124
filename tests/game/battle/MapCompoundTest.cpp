/*
 * Reads compounds from the sample data and from inline XML and checks the fields they end up with,
 * including which bad or missing entries are dropped. Names in the XML are resolved to object
 * prototypes while a compound is built, so the repository has to offer them at that moment. The
 * later tests build compounds with very large tiles, check the limit on tile items at load and
 * then place such a compound to show that the limit and the placement count items the same way.
 */
#include "game/battle/MapCompound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/GroundCompound.h"
#include "game/battle/GroundKind.h"
#include "game/battle/MapElementGroup.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/SeededRandom.h"
#include "tests/game/battle/MapDataFixture.h"

namespace qlx::test {
namespace {

using MapCompoundTest = MapDataFixture;

// A null pointer becomes "-", so an empty slot can be seen in its place instead of shortening the
// list.
std::vector<std::string> NamesOf(const std::vector<IntrusivePtr<MapObjectProto>>& protos) {
  std::vector<std::string> names;
  for (const auto& proto : protos) names.push_back(proto ? proto->GetName() : "-");
  return names;
}

TEST_F(MapCompoundTest, HouseFields) {
  IntrusivePtr<MapCompound> house = Data().FindCompound("house");
  EXPECT_EQ(kGroundInhouse, house->replacementGround);
  EXPECT_EQ(std::vector<int32_t>{kGroundTerrain}, house->needGround);
  EXPECT_EQ(std::vector<int32_t>{kGroundRoad}, house->avoidGround);
  EXPECT_EQ(3.0f, house->avoidDistance);
  EXPECT_EQ(0, house->interception);
  EXPECT_EQ(0, house->maxSegmentCount);

  ASSERT_EQ(2u, house->groups.size());
  EXPECT_EQ((std::vector<std::string>{"wall-left", "wall-right"}), NamesOf(house->groups[0]->candidates));
  EXPECT_EQ(CellPoint(0, 0), house->groups[0]->offset);
  EXPECT_EQ(1.0f, house->groups[0]->chance);
  EXPECT_EQ(std::vector<std::string>{"door"}, NamesOf(house->groups[1]->candidates));
  // The offset counts from the position of the compound: a house placed at (2, 1) has its door at
  // (4, 4).
  EXPECT_EQ(CellPoint(2, 3), house->groups[1]->offset);
  EXPECT_EQ(0.5f, house->groups[1]->chance);

  ASSERT_EQ(1u, house->tiles.size());
  const MapCompound::Tile& tile = house->tiles.front();
  EXPECT_EQ(1, tile.x);
  EXPECT_EQ(1, tile.y);
  // The steps below equal the sides, so the tile has one stop across and one down and places a
  // single item, at its own corner (1, 1).
  EXPECT_EQ(3, tile.w);
  EXPECT_EQ(2, tile.h);
  EXPECT_EQ(3, tile.sx);  // "0" reads as 3
  EXPECT_EQ(2, tile.sy);
  EXPECT_EQ((std::vector<std::string>{"crate", "bush", "container-chest"}), NamesOf(tile.candidates));

  EXPECT_TRUE(house->AcceptsGround(kGroundTerrain));
  EXPECT_FALSE(house->AcceptsGround(kGroundRoad));
  EXPECT_TRUE(house->AvoidsGround(kGroundRoad));
  EXPECT_FALSE(house->AvoidsGround(kGroundTerrain));
  EXPECT_TRUE(house->avoidObjects.empty());
  // With an empty avoid list no object is avoided.
  EXPECT_FALSE(house->AvoidsObject(Data().FindObjectProto("barrel")));
}

TEST_F(MapCompoundTest, CratesCampAndWall) {
  IntrusivePtr<MapCompound> crates = Data().FindCompound("crates");
  EXPECT_EQ(std::vector<std::string>{"barrel"}, NamesOf(crates->avoidObjects));
  EXPECT_TRUE(crates->AvoidsObject(Data().FindObjectProto("barrel")));
  EXPECT_FALSE(crates->AvoidsObject(Data().FindObjectProto("crate")));
  // A null prototype is a valid question and is answered with false.
  EXPECT_FALSE(crates->AvoidsObject(nullptr));
  // No need list: every ground will do; defaults.
  for (int32_t kind = -1; kind <= 7; ++kind) EXPECT_TRUE(crates->AcceptsGround(kind)) << kind;
  EXPECT_FALSE(crates->AvoidsGround(kGroundRoad));
  // Differs from the 0 of the house: without an entry of its own a compound has interception on,
  // and -1 stands for no replacement ground.
  EXPECT_EQ(1, crates->interception);
  EXPECT_EQ(-1, crates->replacementGround);

  IntrusivePtr<MapCompound> camp = Data().FindCompound("camp");
  ASSERT_EQ(1u, camp->groups.size());
  EXPECT_EQ((std::vector<std::string>{"bag", "container-chest"}), NamesOf(camp->groups[0]->candidates));
  EXPECT_EQ(CellPoint(1, 1), camp->groups[0]->offset);

  IntrusivePtr<MapCompound> wall = Data().FindCompound("wall");
  EXPECT_EQ(1, wall->maxSegmentCount);
  // The chain parts are a fixed array with one place per part, copied into a vector only to suit
  // NamesOf. The seventh part is not given and stays null, so users must check a part before they
  // use it.
  EXPECT_EQ(
      (std::vector<std::string>{"wall-left", "wall-right", "wall-c-left", "wall-c-right", "wall-c-top",
                                "wall-c-bottom", "-"}),
      NamesOf(std::vector<IntrusivePtr<MapObjectProto>>(wall->chainParts.begin(), wall->chainParts.end())));
  EXPECT_TRUE(wall->groups.empty());
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Problems().empty()) << Problems().front();
}

TEST_F(MapCompoundTest, CrossingGroundCompound) {
  IntrusivePtr<GroundCompound> crossing = Data().FindGroundCompound("crossing");
  ASSERT_TRUE(crossing->visual);
  EXPECT_TRUE(crossing->visual->GetTexture());
  EXPECT_EQ(kGroundRoad, crossing->replacementKind);
  EXPECT_EQ(1, crossing->thickness);
  EXPECT_EQ(6, crossing->length);
  // One flag per fill direction, indexed by the direction number; here 0 and 3 are set.
  EXPECT_EQ((std::array<uint8_t, 4>{1, 0, 0, 1}), crossing->directions);
  ASSERT_EQ(1u, crossing->groups.size());
  EXPECT_EQ(std::vector<std::string>{"barrel"}, NamesOf(crossing->groups[0]->candidates));
  EXPECT_EQ(0.5f, crossing->groups[0]->chance);
  EXPECT_TRUE(Problems().empty()) << Problems().front();
}

TEST_F(MapCompoundTest, ChainPartsAndGroupsFromInlineFiles) {
  IntrusivePtr<XMLElement> document = ParseDocument(
      "<mapcompound><chain><wallright>wall-right</wallright><cornercenter>wall-1x1</cornercenter>"
      "<wallleft></wallleft><maxsegmentcount>4</maxsegmentcount><gate>door</gate></chain>"
      "<group><mapobject>nothing</mapobject></group>"
      "<group><mapobject>crate</mapobject><chance>0</chance></group>"
      "<group><mapobject>crate</mapobject><chance>-0.5</chance></group>"
      "<group><mapobject>crate</mapobject><chance>0.001</chance></group>"
      "<needground>inhouse</needground><needground>lava</needground><needground>road</needground>"
      "<avoidground>Wall</avoidground></mapcompound>");
  // Four groups go in and one comes out: the unknown object name drops the first, and chances of 0
  // and -0.5 drop the next two. A chance of 0.001 is enough to stay.
  MapCompound compound(document.get());
  EXPECT_EQ(4, compound.maxSegmentCount);
  // An empty element leaves its slot null, the same as an absent one.
  EXPECT_FALSE(compound.chainParts[MapCompound::kWallLeft]);
  EXPECT_EQ("wall-right", compound.chainParts[MapCompound::kWallRight]->GetName());
  EXPECT_EQ("wall-1x1", compound.chainParts[MapCompound::kCornerCenter]->GetName());
  ASSERT_EQ(1u, compound.groups.size());
  EXPECT_EQ(0.001f, compound.groups[0]->chance);
  // The unknown "lava" is skipped without ending the list, and the order of the rest is kept.
  // Ground names are case-sensitive, which is why "Wall" below adds nothing.
  EXPECT_EQ((std::vector<int32_t>{kGroundInhouse, kGroundRoad}), compound.needGround);
  EXPECT_TRUE(compound.avoidGround.empty());
  EXPECT_TRUE(compound.AcceptsGround(kGroundRoad));
  EXPECT_FALSE(compound.AcceptsGround(kGroundTerrain));
}

// Sides and steps of the tiles of one compound.
struct TileSize {
  int32_t w, h, sx, sy;
};

// The three candidates are alike, so the random choice between them cannot change what is placed.
// The group adds one crate that does not count towards the tile limit.
std::string CompoundWithTiles(const std::vector<TileSize>& sizes) {
  std::string xml = "<mapcompound><group><mapobject>crate</mapobject></group>";
  for (const TileSize& t : sizes) {
    xml += "<tile x=\"0\" y=\"0\" w=\"" + std::to_string(t.w) + "\" h=\"" + std::to_string(t.h) + "\" sx=\"" +
           std::to_string(t.sx) + "\" sy=\"" + std::to_string(t.sy) +
           "\" mapobject1=\"bush\" mapobject2=\"bush\" mapobject3=\"bush\"/>";
  }
  return xml + "</mapcompound>";
}

TEST_F(MapCompoundTest, TilesPastTheCellsOfTheLargestMapAreDroppedAtLoad) {
  struct Case {
    std::vector<TileSize> tiles;
    size_t kept;
    const char* warning;  // null: none
  };
  // A tile counts as its width over sx times its height over sy, each rounded up, and the limit is
  // 254 × 254 = 64516. With steps of 2 a full tile counts 127 × 127 = 16129, so four of them reach
  // the limit exactly and one more cell makes 64517. With steps of 3 and 1 it is 85 × 254 = 21590,
  // and a tile of width 0 adds nothing, hence 21590 + 64516 = 86106.
  const Case cases[] = {
      {{{254, 254, 1, 1}}, 1, nullptr},
      {{{254, 254, 2, 2}, {254, 254, 2, 2}, {254, 254, 2, 2}, {254, 254, 2, 2}}, 4, nullptr},
      {{{254, 254, 1, 1}, {254, 254, 1, 1}}, 1, "MapCompound::MapCompound: too many tile items: 129032"},
      {{{10, 10, 1, 1}, {254, 254, 1, 1}, {2, 2, 1, 1}},
       1,
       "MapCompound::MapCompound: too many tile items: 64620"},
      {{{254, 254, 2, 2}, {254, 254, 2, 2}, {254, 254, 2, 2}, {254, 254, 2, 2}, {1, 1, 1, 1}},
       4,
       "MapCompound::MapCompound: too many tile items: 64517"},
      {{{254, 254, 3, 1}, {0, 254, 1, 1}, {254, 254, 1, 1}},
       2,
       "MapCompound::MapCompound: too many tile items: 86106"},
  };
  for (const Case& c : cases) {
    // Problems() reads the whole log, so the lines of the case before must go first.
    log->lines.clear();
    const std::string xml = CompoundWithTiles(c.tiles);
    IntrusivePtr<XMLElement> document = ParseDocument(xml);
    MapCompound compound(document.get());
    // Loading stops at the first tile that passes the limit. In the fourth case the last 2 × 2
    // tile would fit beside the first (100 + 4) but is dropped as well, while the warning still
    // gives the sum over the whole list: 100 + 64516 + 4 = 64620.
    EXPECT_EQ(compound.tiles.size(), c.kept) << xml;
    const std::vector<std::string> expected =
        c.warning != nullptr ? std::vector<std::string>{c.warning} : std::vector<std::string>{};
    EXPECT_EQ(Problems(), expected) << xml;
  }
}

TEST_F(MapCompoundTest, ACompoundAtTheTileLimitPlacesEveryTileItem) {
  IntrusivePtr<XMLElement> document = ParseDocument(CompoundWithTiles({{254, 254, 1, 1}, {254, 254, 1, 1}}));
  MapCompound compound(document.get());
  // Far smaller than the tile. Cells outside the matrix still get their items, so the count below
  // does not depend on its size.
  Matrix<int> ground(20, 20);
  ground.Fill(0);
  SeededRandom random;
  random.Seed(3);
  MapCompound::ItemList out;
  ASSERT_TRUE(compound.GenerateAt(CellPoint(0, 0), ground, random, out));
  // The group's crate and one bush per cell of the first tile.
  EXPECT_EQ(out.size(), 1u + 64516u);
}

}  // namespace
}  // namespace qlx::test
