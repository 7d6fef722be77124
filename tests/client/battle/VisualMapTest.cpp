/*
 * Checks how a battle map is pictured on the client: the mini-map's texels and node, obstacle
 * queries, particles, and the fading of items that hide a marked cell. The first tests build a map
 * from rows of characters, wrap it in the visual map and read the result back. The occluder tests
 * share one map with a wall: each sets a mark, runs an occluder pass, and reads the colour
 * keyframes left on the wall's nodes along with the time of its last occlusion. Fade times depend
 * on the game clock, so these tests take the current time as origin first and advance the clock by
 * hand.
 */
#include "client/battle/VisualMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/Map.h"
#include "game/battle/MapItem.h"
#include "tests/game/battle/BattleMapFixture.h"
#include "tests/support/battle/RecordingBattleView.h"

namespace qlx::test::visual_map_test {
namespace {

// Expected mini-map colours. Free cells, and the door, chest and unbroken barrel, paint as zero;
// ground kinds 2 and 6 have a tint of their own; a bush takes the low and a wall the high obstacle
// colour.
constexpr uint32_t kFree = 0x00000000u;
constexpr uint32_t kDarkGround = 0x33000000u;
constexpr uint32_t kWater = 0x7733FFFFu;
constexpr uint32_t kLow = 0xFF777755u;
constexpr uint32_t kHigh = 0xFFFFFF88u;

// Map items shown through a recording view, so that they have nodes.
class VisualMapTest : public BattleMapFixture {
 protected:
  // The base fixture must be up before the clock is moved and the view installed. Moving the clock
  // forward matters to the occluder tests: they read a last-occluded time of 0 as "not faded", so
  // a real occlusion has to happen at a time other than 0.
  void SetUp() override {
    BattleMapFixture::SetUp();
    AdvanceTime(100000);
    view = RecordingBattleView::Install(20, 20);
  }

  // Shares ownership of the installed view for the length of a test. The tests here look at the
  // items' nodes rather than at what the view recorded.
  std::shared_ptr<RecordingBattleView> view;
};

// Colour keyframes of a node as "time:colour" from the given origin.
std::vector<std::string> ColourKeys(const SceneNode& node, int64_t origin) {
  // Keyframes that carry no colour are skipped, and the others keep the node's order. Times are
  // relative, so the expected strings don't depend on the clock: a key at origin + 200 with colour
  // 0x65FFFFFF reads "200:0x65FFFFFF".
  std::vector<std::string> keys;
  for (const IntrusivePtr<Keyframe>& key : node.GetKeyframes()) {
    if (!key->HasColor()) continue;
    keys.push_back(std::to_string(key->GetTime() - origin) + ":" + BattleCallLog::Hex(key->GetColor()));
  }
  return keys;
}

using Keys = std::vector<std::string>;
using VisualMap = VisualMapTest;

TEST_F(VisualMap, MiniMapTexelsFollowGroundAndObstacles) {
  // wall (4), bush (1), door and chest (drawn free), a barrel that blocks only when broken, ground kinds 2
  // and 6.
  IntrusivePtr<Map> map = MapOf({"#bDCB..", "......."});
  // Ground kinds are set on cells without an item, so that the colours below come from the ground
  // alone. Kind 3 at (1, 1) shows that a ground other than 0 can still paint as free.
  map->GetGround().At(5, 0) = 2;
  map->GetGround().At(6, 0) = 6;
  map->GetGround().At(0, 1) = 6;
  map->GetGround().At(1, 1) = 3;
  map->SetReserveFlag(true);
  const qlx::VisualMap visual(map);
  // Constructing the visual map clears the reserve flag that was set just before.
  EXPECT_FALSE(map->GetReserveFlag());
  const std::vector<uint32_t> texels = qlx::VisualMap::PaintMiniMap(*map);
  // One texel per cell: 7 columns by 2 rows.
  ASSERT_EQ(texels.size(), 14u);
  struct Case {
    int32_t x, y;
    uint32_t colour;
    const char* what;
  };
  const Case cases[] = {
      {0, 0, kHigh, "wall"},
      {1, 0, kLow, "bush"},
      {2, 0, kFree, "closed door"},
      {3, 0, kFree, "chest"},
      {4, 0, kFree, "barrel in state 0"},
      {5, 0, kDarkGround, "ground 2"},
      {6, 0, kWater, "ground 6"},
      {0, 1, kWater, "ground 6"},
      {1, 1, kFree, "ground 3"},
      {6, 1, kFree, "plain ground"},
  };
  // Texels lie row by row, so a cell's index is x + y * 7: (1, 1) is texel 8 and (6, 1) is texel
  // 13, the last one.
  for (const Case& c : cases) EXPECT_EQ(texels[size_t(c.x + c.y * 7)], c.colour) << c.what;

  // A blocked cell draws over its ground colour.
  map->GetGround().At(0, 0) = 6;
  // Painting reads the map afresh on each call, so the changed ground is taken into account
  // without building a new visual map.
  EXPECT_EQ(qlx::VisualMap::PaintMiniMap(*map)[0], kHigh);
}

TEST_F(VisualMap, MiniMapNodeIsADeepCopyWithTheOutline) {
  const qlx::VisualMap visual(MapOf({".....", ".....", "....."}));
  const IntrusivePtr<SceneNode> first = visual.GetMiniMapNode();
  const IntrusivePtr<SceneNode> second = visual.GetMiniMapNode();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Both the node and its outline child must differ between two calls. With a shared child, a
  // caller that moved or recoloured its own mini-map would change the other one as well.
  EXPECT_NE(first, second);
  // The node measures one unit per cell, 5 wide and 3 high.
  EXPECT_FLOAT_EQ(first->GetVisualProperties()->width, 5.0f);
  EXPECT_FLOAT_EQ(first->GetVisualProperties()->height, 3.0f);
  EXPECT_NE(first->GetTexture(), nullptr);
  const std::vector<IntrusivePtr<HierarchyNode>> firstChildren = first->ChildSnapshot();
  const std::vector<IntrusivePtr<HierarchyNode>> secondChildren = second->ChildSnapshot();
  ASSERT_EQ(firstChildren.size(), 1u);
  ASSERT_EQ(secondChildren.size(), 1u);
  EXPECT_NE(firstChildren[0], secondChildren[0]);
  // The outline runs between the integer halves, behind the texture.
  auto* outline = static_cast<SceneNode*>(firstChildren[0].get());
  EXPECT_FLOAT_EQ(outline->GetPosition()->z, -1.0f);
  // Its corners are those of the outline from (-2, -1) to (2, 1), not of (-2.5, -1.5) to (2.5, 1.5).
  const IntrusivePtr<SceneNode> expected = SceneRepository::Instance().CreateRectOutline(
      Vector2f(-2.0f, -1.0f), Vector2f(2.0f, 1.0f), 0xFFAAAAAAu);
  // Bounds are compared with those of a freshly made outline instead of with literal numbers, so
  // whatever line width the repository adds counts on both sides. Halving as integers gives 5 / 2
  // = 2 and 3 / 2 = 1, hence the corners at ±2 and ±1.
  Vector2f low, high, expectedLow, expectedHigh;
  outline->GetBounds(low, high, true, false);
  expected->GetBounds(expectedLow, expectedHigh, true, false);
  EXPECT_EQ(low, expectedLow);
  EXPECT_EQ(high, expectedHigh);

  // A visual map without a map is allowed and has no mini-map to hand out.
  EXPECT_EQ(qlx::VisualMap(nullptr).GetMiniMapNode(), nullptr);
}

TEST_F(VisualMap, ObstaclesAndParticles) {
  const qlx::VisualMap visual(MapOf({"#.B", "..."}));
  struct Case {
    int16_t x, y;
    bool obstacle;
  };
  // The map is 3 by 2 cells, so x = -1, x = 3 and y = 2 lie outside and count as obstacles. The
  // barrel at (2, 0) doesn't block while it is unbroken.
  const Case cases[] = {{0, 0, true},  {1, 0, false}, {2, 0, false},
                        {-1, 0, true}, {3, 0, true},  {0, 2, true}};
  for (const Case& c : cases)
    EXPECT_EQ(visual.IsObstacleAt(CellPoint(c.x, c.y)), c.obstacle) << c.x << "," << c.y;

  // Of these three cells the barrel alone yields a particle; the wall and the free cell give null.
  EXPECT_NE(visual.CreateParticleAt(CellPoint(2, 0)), nullptr);
  EXPECT_EQ(visual.CreateParticleAt(CellPoint(0, 0)), nullptr);
  EXPECT_EQ(visual.CreateParticleAt(CellPoint(1, 1)), nullptr);
}

// A hand-drawn wall of depth 2 with a second element of depth 0, and a type-5 post of depth 2.
class VisualMapOccluders : public VisualMapTest {
 protected:
  void SetUp() override {
    VisualMapTest::SetUp();
    // Element 0 sits on the item's own cell and element 1 one row below, so a wall at (2, 3) also
    // covers (2, 4). The cover node belongs to the item as a whole, while each state brings the
    // node of its element.
    wallProto = ProtoFromXml(
        "<mapobject><name>tallwall</name><type>0</type><covernode/>"
        "<mapelement><x>0</x><y>0</y><state><height>2</height><node/></state></mapelement>"
        "<mapelement><x>0</x><y>1</y><state><height>0</height><node/></state></mapelement>"
        "</mapobject>");
    // Both states of the post have height 2, so it would be tall enough in either one; what sets
    // it apart from the wall is its type.
    postProto = ProtoFromXml(
        "<mapobject><name>post</name><type>5</type><covernode/>"
        "<mapelement><x>0</x><y>0</y><state><height>2</height><node/></state><state><height>2</height>"
        "<node/></state></mapelement></mapobject>");
    map = MapOf({"..........", "..........", "..........", "..........", "..........", ".........."});
    wall = MakeIntrusive<MapItem>(CellPoint(2, 3), wallProto);
    map->AddItem(wall, 0);
    visual = MakeIntrusive<qlx::VisualMap>(map);
  }

  // Node shown by the element's current state, with elements indexed in the order of the XML. An
  // index past the end throws instead of reading stray memory.
  SceneNode& Element(const IntrusivePtr<MapItem>& item, size_t index) {
    return *item->GetStateNodes().at(index)->node;
  }
  // Replaces whatever marks there were by a single one and runs one pass. Marking a cell that
  // nothing hides therefore also serves to take the previous mark away.
  void Mark(CellPoint cell) {
    map->ClearCellMarks();
    map->AddCellMark(cell, -1000.0f, 0);
    visual->UpdateOccluders();
  }

  IntrusivePtr<MapObjectProto> wallProto;
  IntrusivePtr<MapObjectProto> postProto;
  IntrusivePtr<Map> map;
  IntrusivePtr<MapItem> wall;
  IntrusivePtr<qlx::VisualMap> visual;
};

TEST_F(VisualMapOccluders, AMarkBehindWithinTheDepthFadesTheItem) {
  // The wall stands at (2, 3); the cells behind it on its screen column are (3, 2), (4, 1) and (5, 0).
  const int64_t t = wall->GetCoverNode()->Now();
  // Two steps behind the wall, the farthest cell that a depth of 2 still reaches.
  Mark(CellPoint(4, 1));
  EXPECT_EQ(ColourKeys(Element(wall, 0), t), (Keys{"200:0x65FFFFFF"}));
  // The item's cover node goes to alpha 0x00 while the element stops at 0x65, so the element must
  // not take over its parent's colour.
  EXPECT_TRUE(Element(wall, 0).GetVisualProperties()->ignore_parentcolor);
  // The element of depth 0 is neither a trigger nor faded.
  EXPECT_TRUE(ColourKeys(Element(wall, 1), t).empty());
  EXPECT_EQ(ColourKeys(*wall->GetCoverNode(), t), (Keys{"200:0x00FFFFFF", "5000:0x00FFFFFF"}));
  EXPECT_EQ(wall->GetLastOccludedTime(), t);
  EXPECT_EQ(wall->GetStateNodes()[0]->occludingNow, 1);
}

TEST_F(VisualMapOccluders, MarksOutOfReachOrInFrontDoNothing) {
  struct Case {
    CellPoint mark;
    const char* what;
  };
  // (3, 3) is on another column than the wall's element and behind the element of depth 0.
  const Case cases[] = {{CellPoint(5, 0), "depth + 1"},
                        {CellPoint(1, 4), "in front"},
                        {CellPoint(2, 3), "on the element"},
                        {CellPoint(3, 3), "behind the element of depth 0"}};
  // One wall serves each case in turn, without a reset, so a wrong fade in an early case would
  // show up in the later ones too. Depth 2 reaches (3, 2) and (4, 1), which leaves (5, 0) one step
  // too far.
  for (const Case& c : cases) {
    Mark(c.mark);
    EXPECT_EQ(wall->GetLastOccludedTime(), 0) << c.what;
    EXPECT_EQ(wall->GetStateNodes()[0]->occludingNow, 0) << c.what;
    EXPECT_TRUE(Element(wall, 0).GetKeyframes().empty()) << c.what;
  }
}

TEST_F(VisualMapOccluders, TheItemReturnsAtTheFirstPassAfterFiveSeconds) {
  const int64_t t = wall->GetCoverNode()->Now();
  Mark(CellPoint(3, 2));
  // No time passes between the two marks, so both passes run at t. The return replaces the
  // fade-out key on the element, leaving a single key at 400.
  Mark(CellPoint(0, 0));
  // The element comes back at once; the item node waits.
  EXPECT_EQ(ColourKeys(Element(wall, 0), t), (Keys{"400:0xFFFFFFFF"}));
  EXPECT_EQ(ColourKeys(*wall->GetCoverNode(), t), (Keys{"200:0x00FFFFFF", "5000:0x00FFFFFF"}));
  // Exactly 5000 ms after the occlusion is still too early; the wait must be exceeded, which the
  // extra millisecond below does.
  AdvanceTime(5000);
  visual->UpdateOccluders();
  EXPECT_EQ(wall->GetLastOccludedTime(), t);
  AdvanceTime(1);
  visual->UpdateOccluders();
  // The pass runs at t + 5001 and the return takes 400 ms, which gives 5401. The old keys are
  // gone, and the time set back to 0 marks the item as no longer occluded.
  EXPECT_EQ(ColourKeys(*wall->GetCoverNode(), t), (Keys{"5401:0xFFFFFFFF"}));
  EXPECT_EQ(wall->GetLastOccludedTime(), 0);
}

TEST_F(VisualMapOccluders, OtherTypesNeverFadeAndNodelessItemsFadeTheirElements) {
  auto post = MakeIntrusive<MapItem>(CellPoint(6, 2), postProto);
  map->AddItem(post, 0);
  // One step behind the post and well within its depth of 2, so its type is the sole reason why it
  // doesn't fade.
  Mark(CellPoint(7, 1));
  EXPECT_TRUE(Element(post, 0).GetKeyframes().empty());
  EXPECT_EQ(post->GetLastOccludedTime(), 0);

  auto bare = ProtoFromXml(
      "<mapobject><name>bare</name><type>0</type>"
      "<mapelement><x>0</x><y>0</y><state><height>1</height><node/></state></mapelement></mapobject>");
  auto stone = MakeIntrusive<MapItem>(CellPoint(5, 5), bare);
  map->AddItem(stone, 0);
  ASSERT_EQ(stone->GetCoverNode(), nullptr);
  const int64_t t = Element(stone, 0).Now();
  Mark(CellPoint(6, 4));
  EXPECT_EQ(ColourKeys(Element(stone, 0), t), (Keys{"200:0x65FFFFFF"}));
  // The occlusion time stays 0 without a cover node: the delayed return concerns the item node,
  // and this item has none.
  EXPECT_EQ(stone->GetLastOccludedTime(), 0);
}

TEST(VisualMapFade, CornerModesShadeTheRecord) {
  struct Case {
    int32_t mode;
    uint32_t c0, c1, c2, c3;
  };
  // Mode 2 dims corners 1 and 2, mode 3 dims corners 0 and 3, and both turn the remaining corners
  // white. Mode 7 leaves the colours as they were but still sets the flag against the parent's
  // colour.
  const Case cases[] = {{2, 0xFFFFFFFFu, 0x65FFFFFFu, 0x65FFFFFFu, 0xFFFFFFFFu},
                        {3, 0x65FFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x65FFFFFFu},
                        {7, 0xFF123456u, 0xFF123456u, 0xFF123456u, 0xFF123456u}};
  for (const Case& c : cases) {
    auto node = MakeIntrusive<SceneNode>();
    VisualProperties looks(4.0f, 4.0f, -1.0f, -1.0f);
    // A start colour that is neither white nor dimmed tells a corner that was overwritten from one
    // that was left alone.
    looks.SetColor(0xFF123456u);
    node->SetVisualProperties(looks);
    qlx::VisualMap::FadeOutElement(node, c.mode);
    const VisualProperties& after = *node->GetVisualProperties();
    EXPECT_EQ(after.color[0], c.c0) << c.mode;
    EXPECT_EQ(after.color[1], c.c1) << c.mode;
    EXPECT_EQ(after.color[2], c.c2) << c.mode;
    EXPECT_EQ(after.color[3], c.c3) << c.mode;
    EXPECT_TRUE(after.ignore_parentcolor) << c.mode;
    // Corner shading is written straight into the node's properties, with no keyframes to animate
    // it.
    EXPECT_TRUE(node->GetKeyframes().empty()) << c.mode;
  }
  // Both calls accept a null node; the test passes by getting through them.
  qlx::VisualMap::FadeOutElement(nullptr, 1);
  qlx::VisualMap::FadeInElement(nullptr);
}

}  // namespace
}  // namespace qlx::test::visual_map_test
