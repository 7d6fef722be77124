/*
 * Pins down what map generation produces for a given setting, seed and option bits. Tests build a
 * setting, run it with a freshly seeded generator, and compare results such as the ground, the
 * items in order, the number of draws and the check value. The check value is the generator's
 * final state, so a draw added or dropped shows up in it and shifts the placements that follow.
 * Inline settings use the mapgen fixture; the last two tests use the sample data, and one of them
 * watches the battle view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/node/SceneNode.h"
#include "game/battle/GroundKind.h"
#include "game/battle/Map.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/MapSetting.h"
#include "game/battle/SeededRandom.h"
#include "tests/game/battle/MapDataFixture.h"
#include "tests/support/battle/RecordingBattleView.h"
#include "tools/mapgen_dump/MapDump.h"

namespace qlx::test {
namespace {

// The ground kinds as rows of digits, row 0 first.
std::vector<std::string> GroundRows(const Matrix<int>& ground) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < ground.GetHeight(); ++y) {
    std::string row;
    for (int32_t x = 0; x < ground.GetWidth(); ++x) row += static_cast<char>('0' + ground.At(x, y));
    rows.push_back(row);
  }
  return rows;
}

// Settings written inline over the hand-case data root (compounds "single", "rare", "avoid-half", …).
class MapSettingGenerateTest : public MapDataFixture {
 protected:
  void SetUp() override {
    MapDataFixture::SetUp();
    UseFixture("mapgen");
  }

  IntrusivePtr<MapSetting> SettingOf(const std::string& body) {
    IntrusivePtr<XMLElement> document = ParseDocument("<mapsetting><id>9</id>" + body + "</mapsetting>");
    return MakeIntrusive<MapSetting>(document.get());
  }

  // Generates with a fresh generator; draws and objects are kept for the checks.
  IntrusivePtr<Map> Generate(const MapSetting& setting, uint32_t seed, uint16_t options = 0) {
    // Replacing the generator also sets its draw counter back to zero, so GetCounter gives the
    // draws of this generation alone.
    random = SeededRandom();
    random.Seed(seed);
    objects.clear();
    return setting.Generate(random, objects, options);
  }

  // Gives the name and cell of each item in the order the map lists them, so a comparison also
  // checks that order.
  static std::vector<std::string> Items(const Map& map) {
    std::vector<std::string> found;
    for (const auto& item : map.GetItems()) {
      found.push_back(item->GetPrototype()->GetName() + " " + std::to_string(item->GetCell().x) + "," +
                      std::to_string(item->GetCell().y));
    }
    return found;
  }

  SeededRandom random;
  std::vector<IntrusivePtr<MapDynamicObject>> objects;
};

// The road on row 4 gets a margin of two rows on each side, so rows 2 to 6 change. The in-house
// cell at 3,5 lies in the margin and keeps its kind 1. With no draws, the check value is still the
// seed.
TEST_F(MapSettingGenerateTest, FillGroundsAndRoadMarginsDrawNothing) {
  auto setting = SettingOf(
      "<width>10</width><height>10</height>"
      "<fillground kind=\"road\" x=\"0\" y=\"4\" w=\"10\" h=\"1\"/>"
      "<fillground kind=\"inhouse\" x=\"3\" y=\"5\" w=\"1\" h=\"1\"/>");
  IntrusivePtr<Map> map = Generate(*setting, 12345);
  EXPECT_EQ(0u, random.GetCounter());
  EXPECT_EQ(12345u, map->GetCheckValue());
  EXPECT_EQ((std::vector<std::string>{"0000000000", "0000000000", "3333333333", "3333333333", "2222222222",
                                      "3331333333", "3333333333", "0000000000", "0000000000", "0000000000"}),
            GroundRows(map->GetGround()));
  EXPECT_TRUE(map->GetItems().empty());
  EXPECT_TRUE(objects.empty());
}

// With x at -1 and no y the compound goes to the middle: 51 / 2 = 25 by integer division, and 40 /
// 2 = 20.
TEST_F(MapSettingGenerateTest, FixedCompoundWithoutCellStandsAtTheCentre) {
  auto setting = SettingOf(
      "<width>51</width><height>40</height>"
      "<fixedcompound><x>-1</x><compound>single</compound></fixedcompound>");
  IntrusivePtr<Map> map = Generate(*setting, 1);
  EXPECT_EQ(std::vector<std::string>{"wall-1x1 25,20"}, Items(*map));
  // Four draws, two fewer than a random entry needs, because no position is drawn.
  EXPECT_EQ(4u, random.GetCounter());
  EXPECT_EQ(3884216597u, map->GetCheckValue());
  // Static objects give no dynamic record.
  EXPECT_TRUE(objects.empty());
}

// Dispersion adds two draws to the four of a fixed entry, first for x and then for y: 10 - 1 = 9
// and 10 + 1 = 11.
TEST_F(MapSettingGenerateTest, DispersionMovesEachAxis) {
  auto setting = SettingOf(
      "<width>20</width><height>20</height>"
      "<fixedcompound><x>10</x><y>10</y><dispersion>2</dispersion><compound>single</compound></"
      "fixedcompound>");
  IntrusivePtr<Map> map = Generate(*setting, 1);
  // f1 = 0.697732 moves x by -1, f2 = 0.151687 moves y by +1.
  EXPECT_EQ(std::vector<std::string>{"wall-1x1 9,11"}, Items(*map));
  EXPECT_EQ(6u, random.GetCounter());
}

// The entry passes when the draw is not above its chance, so a chance of 0 still lets an exact 0
// through. A refused entry costs just the one draw, and the check value is then the state after
// it.
TEST_F(MapSettingGenerateTest, ChanceZeroPassesOnlyAZeroDraw) {
  auto setting = SettingOf(
      "<width>20</width><height>20</height>"
      "<fixedcompound><chance>0</chance><x>4</x><y>5</y><compound>single</compound></fixedcompound>");
  // The first value after seed 614002 is 2558000000: its NextFloat is exactly 0.
  IntrusivePtr<Map> placed = Generate(*setting, 614002);
  EXPECT_EQ(std::vector<std::string>{"wall-1x1 4,5"}, Items(*placed));
  IntrusivePtr<Map> refused = Generate(*setting, 1);
  EXPECT_TRUE(refused->GetItems().empty());
  EXPECT_EQ(1u, random.GetCounter());
  EXPECT_EQ(2745024u, refused->GetCheckValue());
}

TEST_F(MapSettingGenerateTest, RandomEntryPlacesUpToMaxcount) {
  struct Case {
    int32_t maxcount;
    std::vector<std::string> items;
    uint32_t draws;
    uint32_t check;
  };
  // Each attempt takes six draws, so 3 attempts give 18. With the same seed a smaller maxcount
  // yields the start of the same list, since nothing later influences an earlier attempt.
  const std::vector<Case> cases = {
      {3, {"wall-1x1 2,2", "wall-1x1 4,4", "wall-1x1 5,1"}, 18, 2930155219u},
      {2, {"wall-1x1 2,2", "wall-1x1 4,4"}, 12, 1844513277u},
      {1, {"wall-1x1 2,2"}, 6, 1030492215u},
  };
  for (const Case& c : cases) {
    auto setting = SettingOf("<width>10</width><height>10</height><compound><name>single</name><maxcount>" +
                             std::to_string(c.maxcount) + "</maxcount></compound>");
    IntrusivePtr<Map> map = Generate(*setting, 1);
    EXPECT_EQ(c.items, Items(*map)) << c.maxcount;
    EXPECT_EQ(c.draws, random.GetCounter()) << c.maxcount;
    EXPECT_EQ(c.check, map->GetCheckValue()) << c.maxcount;
  }
}

// Level 1 needs bit 0x0040 and level 2 bit 0x0080; level -1 is refused even with all bits set. A
// refusal comes before the first draw, so it leaves the random sequence unchanged for the entries
// that follow.
TEST_F(MapSettingGenerateTest, ImportanceIsAdmittedByTheOptionBits) {
  struct Case {
    std::string entries;
    uint16_t options;
    std::vector<std::string> items;
    uint32_t draws;
  };
  const std::string important1 =
      "<compound><name>single</name><maxcount>3</maxcount><importantlevel>1</importantlevel></compound>";
  const std::string important2 =
      "<compound><name>single</name><maxcount>3</maxcount><importantlevel>2</importantlevel></compound>";
  const std::string unimportant =
      "<compound><name>single</name><maxcount>3</maxcount><importantlevel>-1</importantlevel></compound>";
  const std::vector<Case> cases = {
      {important1, 0x0000, {}, 0},
      // Attempts 2 and 3 are refused without a draw.
      {important1, 0x0040, {"wall-1x1 2,2"}, 6},
      {important1, 0x0080, {}, 0},
      {important2, 0x0040, {}, 0},
      {important2, 0x0080, {"wall-1x1 2,2"}, 6},
      {unimportant, 0xFFFF, {}, 0},
      // The counter is shared by the entries: the second is refused once the first has placed.
      {important1 + important2, 0x00C0, {"wall-1x1 2,2"}, 6},
  };
  for (const Case& c : cases) {
    auto setting = SettingOf("<width>10</width><height>10</height>" + c.entries);
    IntrusivePtr<Map> map = Generate(*setting, 1, c.options);
    EXPECT_EQ(c.items, Items(*map)) << c.entries << " " << c.options;
    EXPECT_EQ(c.draws, random.GetCounter()) << c.entries << " " << c.options;
    // Without a draw the check value is the seed, 1; otherwise it is the state after the six draws
    // of one placement, as for maxcount 1 above.
    EXPECT_EQ(c.draws == 0 ? 1u : 1030492215u, map->GetCheckValue()) << c.entries << " " << c.options;
  }
}

// Three draws: the attempt's chance, the choice and the group's chance. The group fails there, so
// neither its candidate nor a position is drawn.
TEST_F(MapSettingGenerateTest, GroupThatFailsItsChanceDrawsNoPosition) {
  auto setting = SettingOf("<width>10</width><height>10</height><compound><name>rare</name></compound>");
  IntrusivePtr<Map> map = Generate(*setting, 1);
  EXPECT_TRUE(map->GetItems().empty());
  EXPECT_EQ(3u, random.GetCounter());
  EXPECT_EQ(415139642u, map->GetCheckValue());
}

TEST_F(MapSettingGenerateTest, AvoidDistanceOfOneHalfTestsNothing) {
  // Road under and beside the first spot (2, 2).
  auto setting = SettingOf(
      "<width>10</width><height>10</height><fillground kind=\"road\" x=\"0\" y=\"2\" w=\"10\" h=\"1\"/>"
      "<compound><name>avoid-half</name></compound>");
  // The wall lands on the road at 2,2 with six draws, the same as on empty ground, so the distance
  // rejected no spot.
  IntrusivePtr<Map> map = Generate(*setting, 1);
  EXPECT_EQ(std::vector<std::string>{"wall-1x1 2,2"}, Items(*map));
  EXPECT_EQ(6u, random.GetCounter());
}

// The post takes a 3x3 square from its cell towards larger x and y. The forty later attempts for
// walls must all miss that square.
TEST_F(MapSettingGenerateTest, BlockersKeepLaterCompoundsOffTheirCells) {
  auto setting = SettingOf(
      "<width>10</width><height>10</height><compound><name>post</name></compound>"
      "<compound><name>single</name><maxcount>40</maxcount></compound>");
  IntrusivePtr<Map> map = Generate(*setting, 1);
  ASSERT_GE(map->GetItems().size(), 9u);
  ASSERT_EQ("post-3x3", map->GetItems().front()->GetPrototype()->GetName());
  const CellPoint post = map->GetItems().front()->GetCell();
  size_t walls = 0;
  for (const auto& item : map->GetItems()) {
    if (item->GetPrototype()->GetName() != "wall-1x1") continue;
    ++walls;
    const CellPoint cell = item->GetCell();
    EXPECT_FALSE(cell.x >= post.x && cell.x < post.x + 3 && cell.y >= post.y && cell.y < post.y + 3)
        << cell.x << "," << cell.y;
  }
  // Keeps the loop from passing merely because few walls were placed.
  EXPECT_GT(walls, 5u);
  // Once generation ends the blockers no longer count.
  EXPECT_EQ(0, map->GetObstacleAt(post));
}

TEST_F(MapSettingGenerateTest, GenerationEndsWithTheFlagsAndTheFinalState) {
  auto setting = SettingOf("<width>10</width><height>10</height><compound><name>single</name></compound>");
  IntrusivePtr<Map> map = Generate(*setting, 1);
  EXPECT_FALSE(map->GetBlockerFlag());
  EXPECT_TRUE(map->GetReserveFlag());
  EXPECT_TRUE(map->IsDirty());
  // Ties the check value to the generator, which the fixed numbers in the other tests rely on.
  EXPECT_EQ(random.GetState(), map->GetCheckValue());
}

using MapSettingGenerateSampleTest = MapDataFixture;

// Runs on the sample data, since no other fixture is selected, and with a local generator. The
// item count, check value and draw count together pin the path of the wall.
TEST_F(MapSettingGenerateSampleTest, WindingWallOnTestWall) {
  IntrusivePtr<MapSetting> setting = Data().FindMapSetting(2);
  ASSERT_TRUE(setting);
  SeededRandom random;
  random.Seed(1);
  std::vector<IntrusivePtr<MapDynamicObject>> objects;
  IntrusivePtr<Map> map = setting->Generate(random, objects, 0);
  EXPECT_EQ(12u, map->GetItems().size());
  EXPECT_EQ(756189987u, map->GetCheckValue());
  EXPECT_EQ(34u, random.GetCounter());
  // The start (17, 5) lies under the first wall square.
  EXPECT_EQ(kGroundWall, map->GetGround().At(17, 5));
  EXPECT_TRUE(Problems().empty()) << Problems().front();
}

TEST_F(MapSettingGenerateSampleTest, RecordingViewSeesTheSameMapAndItsVisuals) {
  IntrusivePtr<MapSetting> setting = Data().FindMapSetting(1);
  ASSERT_TRUE(setting);
  // Taken before the view is installed, this dump is the reference: the same seed and options must
  // give the same text with a view attached, which shows that drawing takes no part in the random
  // sequence.
  const std::string withoutView = DumpGeneratedMap(*setting, 1, 0x00C0);
  auto view = RecordingBattleView::Install(50, 50);
  EXPECT_EQ(withoutView, DumpGeneratedMap(*setting, 1, 0x00C0));

  const std::vector<std::string>& calls = view->Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ("SetViewSize 20 20", calls.front());
  // The size must reach the view before the first cell does.
  EXPECT_EQ(0, view->cellsBeforeSize);
  // Counts one, as the view recorded only the second of the two generations.
  EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "InitView 20 20 ground"));
  EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "AddToGroundLayer"));
  // The crossing's visual at its cell (12, 12): screen (150, 0), depth -2.1, layer 0.
  ASSERT_EQ(1u, view->groundLayerNodes.size());
  const SceneNode& visual = *view->groundLayerNodes.front();
  EXPECT_EQ(150.0f, visual.GetPosition()->x);
  EXPECT_EQ(0.0f, visual.GetPosition()->y);
  EXPECT_EQ(-2.1f, visual.GetPosition()->z);
  EXPECT_EQ(0, visual.GetLayer());
  // Three decorations on the ground layer; the placed items made their nodes.
  ASSERT_TRUE(view->groundLayer);
  EXPECT_EQ(3u, view->groundLayer->ChildSnapshot().size());
  EXPECT_FALSE(view->root.empty());
  EXPECT_TRUE(Problems().empty()) << Problems().front();
}

}  // namespace
}  // namespace qlx::test
