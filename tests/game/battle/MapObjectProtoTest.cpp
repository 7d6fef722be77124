/*
 * Checks how object prototypes, their elements and states, and element groups are read from data
 * and copied into scene nodes. Tests either look prototypes up by name in the shared repository or
 * build them straight from inline XML. Loaded nodes serve as templates, and the Create calls hand
 * out new nodes made from them. The fixture's log shows which problems loading reported.
 */
#include "game/battle/MapObjectProto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/node/SceneNode.h"
#include "game/battle/MapElementGroup.h"
#include "game/battle/MapElementProto.h"
#include "tests/game/battle/MapDataFixture.h"

namespace qlx::test {
namespace {

using MapObjectProtoTest = MapDataFixture;

// Repeated calls with one name give the same object, which the pointer comparisons in the group
// test rely on.
IntrusivePtr<MapObjectProto> Find(const std::string& name) {
  return MapDataRepository::Instance().FindObjectProto(name);
}

TEST_F(MapObjectProtoTest, SampleSetLoadsWithoutWarnings) {
  Data().Preload();
  EXPECT_EQ(std::vector<std::string>{"Map object prototypes loaded: 16"}, LinesWith("prototypes loaded"));
  EXPECT_TRUE(Problems().empty()) << Problems().front();
  // The prototype in a subfolder.
  ASSERT_TRUE(Find("fern"));
  EXPECT_EQ("fern", Find("fern")->GetName());
  // A second preload loads nothing.
  log->lines.clear();
  Data().Preload();
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(MapObjectProtoTest, UnknownNameWarns) {
  EXPECT_FALSE(Find("nope"));
  EXPECT_TRUE(log->HasLine("Object prototype not found: nope"));
  EXPECT_EQ(2, log->lines[log->lines.size() - 1].level);
}

TEST_F(MapObjectProtoTest, SampleFields) {
  struct Case {
    std::string name;
    int32_t type;
    int16_t hp, width, height;
    size_t elements, states;
    int32_t obstacle;
  };
  // Sizes are in cells: wall-left is 1 wide and 4 high and has 4 elements. The obstacle is that of
  // the first element's first state.
  const std::vector<Case> cases = {
      {"wall-1x1", 0, -1, 1, 1, 1, 1, 4},
      {"crate", 0, -1, 2, 1, 2, 1, 3},
      {"bush", 0, -1, 1, 1, 1, 1, 1},
      {"door", 1, -1, 1, 1, 1, 2, 4},
      {"container-chest", 2, -1, 1, 1, 1, 3, 3},
      {"bag", 2, -1, 1, 1, 1, 3, 1},
      {"barrel", 5, 50, 1, 1, 1, 2, 3},
      {"no_gen", 0, -1, 1, 1, 1, 1, -1},
      {"wall-left", 0, -1, 1, 4, 4, 1, 4},
      {"wall-right", 0, -1, 4, 1, 4, 1, 4},
      {"wall-c-top", 0, -1, 1, 1, 1, 1, 4},
  };
  for (const Case& c : cases) {
    IntrusivePtr<MapObjectProto> proto = Find(c.name);
    ASSERT_TRUE(proto) << c.name;
    EXPECT_EQ(c.type, proto->type) << c.name;
    EXPECT_EQ(c.hp, proto->hp) << c.name;
    EXPECT_EQ(c.width, proto->width) << c.name;
    EXPECT_EQ(c.height, proto->height) << c.name;
    // Stops the test on a mismatch, since the lines below call front() on elements, which is
    // undefined for an empty vector.
    ASSERT_EQ(c.elements, proto->elements.size()) << c.name;
    EXPECT_EQ(c.states, proto->elements.front()->states.size()) << c.name;
    EXPECT_EQ(c.obstacle, proto->elements.front()->states.front().obstacleType) << c.name;
    EXPECT_EQ(-1, proto->elements.front()->nodeIndex) << c.name;
  }
  IntrusivePtr<MapObjectProto> door = Find("door");
  const MapElementProto& element = *door->elements.front();
  EXPECT_EQ(0.5f, element.zofs);
  EXPECT_EQ(CellPoint(0, 0), element.states[0].zoneOffset);
  // State 1 moves the zone one cell along negative y and drops the obstacle from 4, as in the
  // table above, to 0.
  EXPECT_EQ(CellPoint(0, -1), element.states[1].zoneOffset);
  EXPECT_EQ(0, element.states[1].obstacleType);
  EXPECT_EQ("door", door->title);
  EXPECT_FALSE(Find("no_gen")->elements.front()->states.front().node);
  EXPECT_EQ("/-object/effect/smoke.xml", Find("barrel")->particle);
  EXPECT_EQ("", Find("bag")->particle);
}

// The size comes from the furthest element, as the XML gives none: x 2 and y 1 make 2 + 1 = 3 wide
// and 1 + 1 = 2 high, gaps included. Without elements it is 0 by 0, and that is not reported as a
// problem.
TEST_F(MapObjectProtoTest, FootprintFromElements) {
  auto element = Parse(
      "<mapobject><name>l</name>"
      "<mapelement><x>0</x><y>0</y><state/></mapelement>"
      "<mapelement><x>2</x><y>1</y><state/></mapelement></mapobject>");
  MapObjectProto proto(*element);
  EXPECT_EQ(3, proto.width);
  EXPECT_EQ(2, proto.height);
  EXPECT_EQ(2u, proto.elements.size());
  MapObjectProto empty(*Parse("<mapobject><name>e</name></mapobject>"));
  EXPECT_EQ(0, empty.width);
  EXPECT_EQ(0, empty.height);
  EXPECT_TRUE(Problems().empty());
}

// A container in state 0 has a node that is present but bare, with neither texture nor children,
// and its height is 0. The barrel, which also has a second state but another type, keeps its
// texture in state 0.
TEST_F(MapObjectProtoTest, ContainerShowsNothingInStateZero) {
  IntrusivePtr<MapObjectProto> chest = Find("container-chest");
  const MapElementState& closed = chest->elements.front()->states[0];
  EXPECT_EQ(0, closed.height);
  ASSERT_TRUE(closed.node);
  EXPECT_FALSE(closed.node->GetTexture());
  EXPECT_TRUE(closed.node->ChildSnapshot().empty());
  // The other states keep what the file gives.
  const MapElementState& open = chest->elements.front()->states[1];
  EXPECT_EQ(1, open.height);
  ASSERT_TRUE(open.node);
  EXPECT_TRUE(open.node->GetTexture());
  // Not a container: the first state keeps its node.
  EXPECT_TRUE(Find("barrel")->elements.front()->states[0].node->GetTexture());
}

// The height picks the layer of a state's node: above 0 gives 4, while 0, a negative or an absent
// height gives 1. Cover nodes get 5 and ground nodes 1.
TEST_F(MapObjectProtoTest, NodeLayers) {
  const char* kNode =
      "<node><texture>/texture/sample/dot.png</texture><node><texture>/texture/sample/dot.png</texture></"
      "node></node>";
  struct Case {
    std::string state;
    int32_t layer;
  };
  // Height stands before the node in one row and after it in others, because the layer must not
  // depend on the order of the tags.
  const std::vector<Case> cases = {
      {std::string("<height>2</height>") + kNode, 4},  {std::string(kNode) + "<height>2</height>", 4},
      {std::string(kNode) + "<height>1</height>", 4},  {std::string(kNode) + "<height>0</height>", 1},
      {std::string(kNode) + "<height>-3</height>", 1}, {kNode, 1},
  };
  for (const Case& c : cases) {
    MapElementState state(*Parse("<state>" + c.state + "</state>"));
    ASSERT_TRUE(state.node) << c.state;
    EXPECT_EQ(c.layer, state.node->GetLayer()) << c.state;
    for (const auto& child : state.node->ChildSnapshot())
      EXPECT_EQ(c.layer, AsScene(child)->GetLayer()) << c.state;
  }
  EXPECT_EQ(4, Find("wall-1x1")->elements.front()->states.front().node->GetLayer());
  EXPECT_EQ(1, Find("bush")->elements.front()->states.front().node->GetLayer());
  ASSERT_TRUE(Find("wall-1x1")->coverNode);
  EXPECT_EQ(5, Find("wall-1x1")->coverNode->GetLayer());
  ASSERT_TRUE(Find("bush")->groundNode);
  EXPECT_EQ(1, Find("bush")->groundNode->GetLayer());
  EXPECT_FALSE(Find("bush")->coverNode);
}

TEST_F(MapObjectProtoTest, StateCountTableAndValidStates) {
  // Types 1 to 6 have two states, except type 2 with three; the others tried, the negative and the
  // too large ones among them, fall back to one.
  const std::vector<std::pair<int32_t, int32_t>> counts = {{0, 1}, {1, 2}, {2, 3}, {3, 2},  {4, 2},
                                                           {5, 2}, {6, 2}, {7, 1}, {-1, 1}, {9, 1}};
  for (const auto& [type, count] : counts) EXPECT_EQ(count, MapObjectProto::StateCount(type)) << type;
  const MapElementProto& door = *Find("door")->elements.front();
  const std::vector<std::pair<int32_t, bool>> states = {{-1, false}, {0, true}, {1, true}, {2, false}};
  for (const auto& [state, valid] : states) EXPECT_EQ(valid, door.IsValidState(state)) << state;
  MapElementProto none(*Parse("<mapelement><x>0</x><y>0</y></mapelement>"));
  EXPECT_FALSE(none.IsValidState(0));
}

// Death times are absolute. The clock reads 0 when the XML is parsed, so a lifetime of 1000 gives
// 1000; a copy made at 5000 restarts the lifetime and gives 5000 + 1000 = 6000, and its child 5000
// + 400 = 5400.
TEST_F(MapObjectProtoTest, StateNodeIsADeepCopyOnTheClock) {
  MapElementState state(*Parse(
      "<state><node><texture>/texture/sample/dot.png</texture><lifetime>1000</lifetime>"
      "<node><texture>/texture/sample/dot.png</texture><lifetime>400</lifetime></node></node></state>"));
  ASSERT_TRUE(state.node);
  EXPECT_EQ(1000, state.node->GetDeathTime());
  AdvanceTime(5000);
  IntrusivePtr<SceneNode> copy = state.CreateNode();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), state.node.get());
  EXPECT_EQ(6000, copy->GetDeathTime());
  ASSERT_EQ(1u, copy->ChildSnapshot().size());
  EXPECT_NE(copy->ChildSnapshot().front().get(), state.node->ChildSnapshot().front().get());
  EXPECT_EQ(5400, copy->ChildSnapshot().front()->GetDeathTime());
  EXPECT_EQ(1, copy->GetLayer());
  // The prototype's node keeps its times.
  EXPECT_EQ(1000, state.node->GetDeathTime());
  EXPECT_EQ(400, state.node->ChildSnapshot().front()->GetDeathTime());
  EXPECT_FALSE(MapElementState().CreateNode());
}

// Unlike a state's node, the cover node is copied without its children, while the texture is
// shared by pointer with the prototype's node.
TEST_F(MapObjectProtoTest, CoverAndGroundCopiesLeaveChildrenBehind) {
  MapObjectProto proto(
      *Parse("<mapobject><name>p</name>"
             "<covernode><texture>/texture/sample/dot.png</texture><node><texture>/texture/sample/dot.png</"
             "texture></node></covernode>"
             "<groundnode><texture>/texture/sample/white.png</texture></groundnode></mapobject>"));
  ASSERT_TRUE(proto.coverNode);
  ASSERT_EQ(1u, proto.coverNode->ChildSnapshot().size());
  IntrusivePtr<SceneNode> cover = proto.CreateCoverNode();
  ASSERT_TRUE(cover);
  EXPECT_NE(cover.get(), proto.coverNode.get());
  EXPECT_TRUE(cover->ChildSnapshot().empty());
  EXPECT_EQ(5, cover->GetLayer());
  EXPECT_EQ(proto.coverNode->GetTexture().get(), cover->GetTexture().get());
  IntrusivePtr<SceneNode> ground = proto.CreateGroundNode();
  ASSERT_TRUE(ground);
  EXPECT_EQ(1, ground->GetLayer());
  // ground still holds the first copy, so a second node cannot reuse its address and the
  // comparison is sound.
  EXPECT_NE(ground.get(), proto.CreateGroundNode().get());
  MapObjectProto bare(*Parse("<mapobject><name>b</name></mapobject>"));
  EXPECT_FALSE(bare.CreateCoverNode());
  EXPECT_FALSE(bare.CreateGroundNode());
}

TEST_F(MapObjectProtoTest, GroupReadsCandidatesOffsetAndChance) {
  // Tags may come in mixed order. The unknown name is logged and left out, so three names give two
  // candidates, in the order of the XML.
  MapElementGroup group(
      *Parse("<group><mapobject>crate</mapobject><x>2</x><mapobject>nope</mapobject><y>-1</y>"
             "<mapobject>barrel</mapobject><chance>0.25</chance></group>"));
  ASSERT_EQ(2u, group.candidates.size());
  EXPECT_EQ(Find("crate").get(), group.candidates[0].get());
  EXPECT_EQ(Find("barrel").get(), group.candidates[1].get());
  EXPECT_EQ(CellPoint(2, -1), group.offset);
  EXPECT_EQ(0.25f, group.chance);
  EXPECT_TRUE(group.IsUsable());
  EXPECT_TRUE(log->HasLine("Object prototype not found: nope"));

  MapElementGroup defaults(*Parse("<group><mapobject>bush</mapobject></group>"));
  EXPECT_EQ(CellPoint(0, 0), defaults.offset);
  EXPECT_EQ(1.0f, defaults.chance);
  // A group is usable only with a candidate and a chance above 0; each of these two groups lacks
  // one of them.
  EXPECT_FALSE(
      MapElementGroup(*Parse("<group><mapobject>bush</mapobject><chance>0</chance></group>")).IsUsable());
  EXPECT_FALSE(MapElementGroup(*Parse("<group><chance>1</chance></group>")).IsUsable());
}

}  // namespace
}  // namespace qlx::test
