/*
 * Follows a map item from its footprint through its nodes and hit point bar to its hint and its
 * end. Nodes appear once an item is added to a map while a view is registered, so the tests come
 * in groups: MapItemTest installs a recording view, MapItemNullView runs without one, and
 * MapItemHint works on items that are on no map. The recording view keeps the nodes, bar fills,
 * sounds and placed effects it was given, and the tests compare these with the item's state.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/MapElementProto.h"
#include "tests/game/battle/BattleMapFixture.h"
#include "tests/support/battle/RecordingBattleView.h"

namespace qlx::test {
namespace {

using Rows = std::vector<std::string>;

// Items on a 20 × 20 map shown by a recording view; the view's origin cell is (10, 10).
class MapItemTest : public BattleMapFixture {
 protected:
  void SetUp() override {
    BattleMapFixture::SetUp();
    // With the clock this far from zero, a lifetime of 1200 and a death time of Now() + 1200
    // cannot be confused.
    AdvanceTime(100000);
    // The view has to be installed before items are added, because without one no nodes are built.
    view = RecordingBattleView::Install(20, 20);
    map = MakeIntrusive<Map>(20, 20);
    map->GetGround().Fill(0);
  }

  IntrusivePtr<MapItem> Place(const std::string& proto, CellPoint cell, int32_t state = 0, int32_t fade = 0) {
    auto item = MakeIntrusive<MapItem>(cell, Proto(proto));
    // The state is set before the item joins the map, so its first nodes already belong to that
    // state.
    item->SetState(state, 0);
    map->AddItem(item, fade);
    return item;
  }

  static Vector3f PositionOf(const IntrusivePtr<SceneNode>& node) { return *node->GetPosition(); }

  std::shared_ptr<RecordingBattleView> view;
  IntrusivePtr<Map> map;
};

TEST_F(MapItemTest, FootprintPerState) {
  auto door = MakeIntrusive<MapItem>(CellPoint(2, 2), Proto("door"));
  // A footprint holds one obstacle digit for each cell. It follows the state: the door has 4 when
  // closed and 0 when open, and the two-cell crate gives one row of two digits.
  EXPECT_EQ(Text(*door->GetFootprint()), (Rows{"4"}));
  door->SetState(1, 0);
  EXPECT_EQ(Text(*door->GetFootprint()), (Rows{"0"}));
  auto crate = MakeIntrusive<MapItem>(CellPoint(2, 2), Proto("crate"));
  EXPECT_EQ(Text(*crate->GetFootprint()), (Rows{"33"}));
  auto barrel = MakeIntrusive<MapItem>(CellPoint(2, 2), Proto("barrel"));
  barrel->SetState(1, 0);
  EXPECT_EQ(Text(*barrel->GetFootprint()), (Rows{"1"}));
  EXPECT_EQ(barrel->GetStateByte(), 1);
  // Nothing is drawn before the item is on a map.
  EXPECT_TRUE(view->root.empty());
}

TEST_F(MapItemTest, InvalidStateChangesNothing) {
  auto door = Place("door", CellPoint(3, 3), 1);
  // The pointer is kept as well as the state, since a refused state must not even rebuild the
  // footprint.
  const Matrix<int>* footprint = door->GetFootprint();
  const size_t shown = view->root.size();
  const IntrusivePtr<SceneNode> node = door->GetStateNodes().at(0)->node;
  // State 3 does not exist for the door. The call logs one line and returns with state, footprint
  // and nodes as they were.
  door->SetState(3, 0);
  EXPECT_EQ(log->CountLines("Invalid MapItemState: 3"), 1u);
  EXPECT_EQ(door->GetStateByte(), 1);
  EXPECT_EQ(door->GetFootprint(), footprint);
  EXPECT_EQ(view->root.size(), shown);
  EXPECT_EQ(door->GetStateNodes().at(0)->node, node);
  EXPECT_TRUE(node->IsAlive());
}

// Cell (12, 11): cx = 2, cy = 1, so the screen point is (120, -15).
TEST_F(MapItemTest, NodesSitAtTheCellsScreenPoint) {
  auto wall = Place("wall-1x1", CellPoint(12, 11));
  ASSERT_NE(wall->GetCoverNode(), nullptr);
  // The depth is the negated screen y, so -15 goes with 15 and, for the crate's second cell, -30
  // with 30.
  EXPECT_EQ(PositionOf(wall->GetCoverNode()), Vector3f(120.0f, -15.0f, 15.0f));
  EXPECT_EQ(wall->GetCoverNode()->GetLayer(), 5);
  ASSERT_EQ(wall->GetStateNodes().size(), 1u);
  EXPECT_EQ(PositionOf(wall->GetStateNodes()[0]->node), Vector3f(120.0f, -15.0f, 15.0f));

  auto bush = Place("bush", CellPoint(12, 11));
  ASSERT_NE(bush->GetGroundNode(), nullptr);
  // The ground node shares the screen point but not the depth, which is fixed at -1000 here, far
  // from the 15 of the other nodes.
  EXPECT_EQ(PositionOf(bush->GetGroundNode()), Vector3f(120.0f, -15.0f, -1000.0f));

  auto door = Place("door", CellPoint(12, 11));  // zofs 0.5
  // The prototype's offset is added to the depth of the cell: 15 + 0.5 = 15.5.
  EXPECT_EQ(PositionOf(door->GetStateNodes()[0]->node), Vector3f(120.0f, -15.0f, 15.5f));

  // Each element of a wider item at its own cell: (13, 11) is (150, -30).
  auto crate = Place("crate", CellPoint(12, 11));
  ASSERT_EQ(crate->GetStateNodes().size(), 2u);
  EXPECT_EQ(PositionOf(crate->GetStateNodes()[1]->node), Vector3f(150.0f, -30.0f, 30.0f));

  // Every node went to the view's root.
  for (const auto& item : {wall, bush, door, crate}) {
    for (const auto& data : item->GetStateNodes()) {
      EXPECT_NE(std::find(view->root.begin(), view->root.end(), data->node), view->root.end());
      EXPECT_EQ(data->occludingNow, 0);
      EXPECT_EQ(data->occludingBefore, 0);
    }
  }
  EXPECT_EQ(wall->GetLastOccludedTime(), 0);
}

TEST_F(MapItemTest, StateChangeReplacesTheNodes) {
  auto door = Place("door", CellPoint(5, 5));
  // Held here so that the node can still be asked after the item has let go of it. It must have
  // ended, not merely have been taken out of the item's list.
  const IntrusivePtr<SceneNode> closed = door->GetStateNodes().at(0)->node;
  door->SetState(1, 0);
  ASSERT_EQ(door->GetStateNodes().size(), 1u);
  EXPECT_NE(door->GetStateNodes()[0]->node, closed);
  EXPECT_FALSE(closed->IsAlive());
}

TEST_F(MapItemTest, ElementNodeIndexIsSetOnce) {
  const IntrusivePtr<MapObjectProto> crate = Proto("crate");
  ASSERT_EQ(crate->elements.size(), 2u);
  // A value of -1 means that the index has not been set yet.
  EXPECT_EQ(crate->elements[0]->nodeIndex, -1);
  MakeIntrusive<MapItem>(CellPoint(1, 1), crate);
  EXPECT_EQ(crate->elements[0]->nodeIndex, -1) << "no nodes before the item is on a map";
  Place("crate", CellPoint(1, 1));
  EXPECT_EQ(crate->elements[0]->nodeIndex, 0);
  EXPECT_EQ(crate->elements[1]->nodeIndex, 1);
  // An unlikely value planted in the shared prototype: if the second crate set the index again,
  // the 7 would be lost.
  crate->elements[1]->nodeIndex = 7;
  Place("crate", CellPoint(4, 4));
  EXPECT_EQ(crate->elements[0]->nodeIndex, 0);
  EXPECT_EQ(crate->elements[1]->nodeIndex, 7);
}

TEST_F(MapItemTest, FadeZeroStartsAtOnce) {
  auto wall = Place("wall-1x1", CellPoint(1, 1), 0, 0);
  const IntrusivePtr<SceneNode>& node = wall->GetStateNodes().at(0)->node;
  node->Update();
  EXPECT_EQ(node->GetAlpha(), 0xFF);
  // No keyframes means there is no animation to wait for; the node is opaque from its first
  // update.
  EXPECT_TRUE(node->GetKeyframes().empty());
}

TEST_F(MapItemTest, FadeWaitsAndThenAppears) {
  // With a fade of 300 the node stays hidden up to 200 ms, is partly visible at 250 and opaque at
  // 300.
  auto wall = Place("wall-1x1", CellPoint(1, 1), 0, 300);
  const IntrusivePtr<SceneNode> node = wall->GetStateNodes().at(0)->node;
  node->Update();
  EXPECT_EQ(node->GetAlpha(), 0);
  AdvanceTime(200);
  node->Update();
  EXPECT_EQ(node->GetAlpha(), 0);
  AdvanceTime(50);
  node->Update();
  EXPECT_GT(node->GetAlpha(), 0);
  EXPECT_LT(node->GetAlpha(), 0xFF);
  AdvanceTime(50);
  node->Update();
  EXPECT_EQ(node->GetAlpha(), 0xFF);

  // A short fade appears from the start.
  auto quick = Place("wall-1x1", CellPoint(2, 1), 0, 80);
  const IntrusivePtr<SceneNode> shortNode = quick->GetStateNodes().at(0)->node;
  AdvanceTime(40);
  shortNode->Update();
  EXPECT_GT(shortNode->GetAlpha(), 0);
  EXPECT_LT(shortNode->GetAlpha(), 0xFF);
}

TEST_F(MapItemTest, BarrelBarFollowsHitPoints) {
  auto barrel = Place("barrel", CellPoint(4, 4), 0);
  EXPECT_EQ(barrel->GetBarNode(), nullptr) << "state 0 has no bar";
  // Hit points set while there is no bar are remembered: when state 1 brings the bar, its first
  // fill is 30 / 50 = 0.6.
  barrel->SetHitPoints(30);
  barrel->SetState(1, 0);
  const IntrusivePtr<SceneNode> bar = barrel->GetBarNode();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(PositionOf(bar), Vector3f(0.0f, -71.0f, -10.0f));
  // The bar hangs below the element's node, so its position is relative to that node and it ends
  // together with it. The content drawn by the view is in turn a child of the bar.
  EXPECT_EQ(bar->GetParentNode(), barrel->GetStateNodes().at(0)->node.get());
  EXPECT_EQ(view->bars, (std::vector<float>{0.6f}));
  EXPECT_EQ(bar->GetLayer(), 5);
  ASSERT_EQ(view->barNodes.size(), 1u);
  EXPECT_EQ(view->barNodes[0]->GetParentNode(), bar.get());

  for (const int16_t hp : {int16_t{25}, int16_t{-5}, int16_t{70}, int16_t{50}}) barrel->SetHitPoints(hp);
  // The fill is limited to the range 0 to 1, so -5 gives 0 and 70 gives 1. The last 1.0 shows that
  // the bar is drawn again even when the fill stays the same.
  EXPECT_EQ(view->bars, (std::vector<float>{0.6f, 0.5f, 0.0f, 1.0f, 1.0f}));
  EXPECT_EQ(bar->ChildSnapshot().size(), 1u) << "the old bar content is replaced";
  EXPECT_EQ(bar->ChildSnapshot()[0], IntrusivePtr<HierarchyNode>(view->barNodes.back()));
  // The last value set is the one kept, whatever fills were drawn before it.
  EXPECT_EQ(barrel->GetHitPoints(), 50);
}

// A destructible prototype without a maximum shows no bar.
TEST_F(MapItemTest, NoBarFillWithoutMaximum) {
  // The prototype names no maximum, and it has two states so that state 1 is valid.
  auto proto = ProtoFromXml(
      "<mapobject><name>tin</name><type>5</type><mapelement><x>0</x><y>0</y>"
      "<state><node/></state><state><node/></state></mapelement></mapobject>");
  auto tin = MakeIntrusive<MapItem>(CellPoint(1, 1), proto);
  tin->SetState(1, 0);
  map->AddItem(tin, 0);
  // The bar node itself is still made; it is the fill that is never asked of the view.
  ASSERT_NE(tin->GetBarNode(), nullptr);
  tin->SetHitPoints(10);
  EXPECT_TRUE(view->bars.empty());
}

TEST_F(MapItemTest, RemoveVisualsEndsEveryNode) {
  auto wall = Place("wall-1x1", CellPoint(1, 1));
  auto barrel = Place("barrel", CellPoint(2, 2), 1);
  // The nodes are taken out first, because the item forgets them on removal and could no longer be
  // asked for them.
  const IntrusivePtr<SceneNode> cover = wall->GetCoverNode();
  const IntrusivePtr<SceneNode> element = wall->GetStateNodes().at(0)->node;
  const IntrusivePtr<SceneNode> bar = barrel->GetBarNode();
  const IntrusivePtr<SceneNode> barrelNode = barrel->GetStateNodes().at(0)->node;
  wall->RemoveVisuals();
  barrel->RemoveVisuals();
  // The nodes must end, not just be forgotten by the item, or they would go on being shown below
  // the view's root.
  EXPECT_FALSE(cover->IsAlive());
  EXPECT_FALSE(element->IsAlive());
  EXPECT_FALSE(bar->IsAlive());
  EXPECT_FALSE(barrelNode->IsAlive());
  EXPECT_TRUE(wall->GetStateNodes().empty());
  EXPECT_EQ(wall->GetCoverNode(), nullptr);
  EXPECT_TRUE(barrel->GetStateNodes().empty());
}

TEST_F(MapItemTest, FadeOutLeavesCopiesForTwoHundredMs) {
  auto crate = Place("crate", CellPoint(3, 3));
  const size_t before = view->root.size();
  // Called with true, the method adds nothing to the view; called with false, it adds one copy for
  // each of the crate's two elements.
  crate->FadeOutStateNodes(true);
  EXPECT_EQ(view->root.size(), before);
  crate->FadeOutStateNodes(false);
  ASSERT_EQ(view->root.size(), before + 2);
  for (size_t i = 0; i < 2; ++i) {
    const IntrusivePtr<SceneNode>& original = crate->GetStateNodes()[i]->node;
    const IntrusivePtr<SceneNode>& copy = view->root[before + i];
    EXPECT_NE(copy, original);
    EXPECT_EQ(PositionOf(copy).x, PositionOf(original).x);
    // A copy keeps the place of its original but lies one unit lower in depth.
    EXPECT_EQ(PositionOf(copy).z, PositionOf(original).z - 1.0f);
  }
  const IntrusivePtr<SceneNode> copy = view->root[before];
  AdvanceTime(100);
  copy->Update();
  EXPECT_TRUE(copy->IsAlive());
  EXPECT_LT(copy->GetAlpha(), 0xFF);
  // The steps add up to 199 ms, where the copy still lives; the last millisecond reaches 200 and
  // ends it.
  AdvanceTime(99);
  EXPECT_TRUE(copy->IsAlive());
  AdvanceTime(1);
  EXPECT_FALSE(copy->IsAlive());
  EXPECT_TRUE(crate->GetStateNodes()[0]->node->IsAlive()) << "the item keeps its own nodes";
}

TEST_F(MapItemTest, ReleasedBarrelPlaysItsEnd) {
  // The returned pointers are dropped, so the map holds the last references, and releasing it
  // below ends both barrels.
  Place("barrel", CellPoint(6, 7), 1);
  Place("barrel", CellPoint(8, 8), 0);  // no bar: a silent end
  // Forgets the calls made while placing, so that just those made by the release are compared.
  view->ClearCalls();
  map.reset();
  // The sound comes before the effect, and there is one pair of calls only: the barrel in state 0
  // adds none.
  EXPECT_EQ(view->Calls(),
            (std::vector<std::string>{"PlaySound /sound/armorbroken.ogg", "PlaceOnCell (6,7) 6"}));
  EXPECT_EQ(view->sounds, (std::vector<std::string>{"/sound/armorbroken.ogg"}));
  ASSERT_EQ(view->placed.size(), 1u);
  EXPECT_EQ(view->placed[0].cell, CellPoint(6, 7));
  ASSERT_NE(view->placed[0].node, nullptr);
  // The copy of the effect file: its lifetime counts from now.
  EXPECT_EQ(view->placed[0].node->GetDeathTime(), Now() + 1200);
  // The stored source must still hold 1200 as a plain duration. If the death time were written
  // into it instead of into a copy, later effects would start from a wrong value.
  EXPECT_EQ(SceneRepository::Instance().GetNodeSource("/-object/effect/manikin-die.xml")->GetDeathTime(),
            1200);
  EXPECT_TRUE(Problems().empty());
}

using MapItemNullView = BattleMapFixture;

TEST_F(MapItemNullView, OnlyTheFootprint) {
  // The rest of the test has a meaning only if no view is left over from elsewhere.
  ASSERT_FALSE(BattleViewRegistry::HasView());
  auto map = MapOf({"#B.", "..D"});
  const IntrusivePtr<MapObjectProto> wall = Proto("wall-1x1");
  for (const auto& item : map->GetItems()) {
    // An item without nodes still reports visuals, so this answer does not tell whether anything
    // was drawn.
    EXPECT_TRUE(item->HasVisuals());
    EXPECT_TRUE(item->GetStateNodes().empty());
    EXPECT_EQ(item->GetCoverNode(), nullptr);
  }
  // Items are listed in the order of the map text, so the B after the # is item 1.
  auto barrel = map->GetItems()[1];
  barrel->SetState(1, 300);
  barrel->SetHitPoints(20);
  EXPECT_EQ(barrel->GetBarNode(), nullptr);
  EXPECT_EQ(Text(*barrel->GetFootprint()), (Rows{"1"}));
  // The index is set when element nodes are built, which does not happen without a view.
  EXPECT_EQ(wall->elements[0]->nodeIndex, -1);
  barrel->FadeOutStateNodes(false);
  map.reset();
  // The local pointer keeps the barrel alive past the map, so this line is what ends it. It is in
  // state 1, where a view would get a sound and an effect; without one the end must pass quietly.
  barrel.reset();
  EXPECT_TRUE(Problems().empty());
}

// Prototypes whose elements lack states: such an element adds nothing, and a door without a record for
// its state is looked up at its anchor.
TEST_F(MapItemNullView, ElementsWithoutStates) {
  // The first element has no state and is the one that logs the line checked below. The second, at
  // x = 1, carries the obstacles 4 and 2.
  auto door = ProtoFromXml(
      "<mapobject><name>gate</name><type>1</type>"
      "<mapelement><x>0</x><y>0</y></mapelement>"
      "<mapelement><x>1</x><y>0</y><state><obstacletype>4</obstacletype></state>"
      "<state><obstacletype>2</obstacletype></state></mapelement></mapobject>");
  ASSERT_TRUE(log->HasLine("MapElement: state missed"));
  auto thin = ProtoFromXml(
      "<mapobject><name>thin</name><type>1</type>"
      "<mapelement><x>0</x><y>0</y><state><obstacletype>3</obstacletype>"
      "<zoneoffsetx>0</zoneoffsetx><zoneoffsety>1</zoneoffsety></state></mapelement></mapobject>");
  auto map = MapOf({"...", "...", "..."});
  auto gate = MakeIntrusive<MapItem>(CellPoint(0, 1), door);
  auto single = MakeIntrusive<MapItem>(CellPoint(2, 0), thin);
  map->AddItem(gate, 0);
  map->AddItem(single, 0);
  // The gate stands at (0, 1), and its stateless element leaves a 0 there; the 4 is at (1, 1). The
  // 3 at (2, 0) belongs to the other item, whose zone offset does not move its obstacle.
  EXPECT_EQ(Obstacles(*map), (Rows{"003", "040", "000"}));
  EXPECT_EQ(map->GetItemAt(CellPoint(2, 1), 1, true), single);  // state 0 has the offset (0, 1)
  gate->SetState(1, 0);
  single->SetState(1, 0);  // no record for state 1: the old state's record stands in
  // The states were changed on the items themselves, so the map is marked dirty before its
  // obstacles are read again.
  map->SetDirty();
  EXPECT_EQ(Obstacles(*map), (Rows{"003", "020", "000"}));
  // In state 1 the offset no longer applies, and the item is found at its anchor (2, 0) instead of
  // (2, 1).
  EXPECT_EQ(map->GetItemAt(CellPoint(2, 0), 1, true), single);
  // The gate is found both at the cell of its stateless element and at that of its second element.
  EXPECT_EQ(map->GetItemAt(CellPoint(0, 1), 1, true), gate);
  EXPECT_EQ(map->GetItemAt(CellPoint(1, 1), 1, true), gate);
}

// The hint keys of a small language table; other keys come back unchanged.
class TableLocalizer : public TextLocalizer {
 public:
  std::u16string Localize(std::u16string_view key) override {
    static const std::map<std::u16string, std::u16string> table = {
        {u"$hierarchy.door", u"Door"},
        {u"$hierarchy.chest", u"Chest"},
        {u"$hierarchy.barrel", u"Barrel"},
        {u"$hierarchy.hint.action_fail", u"Not now"},
        {u"$hierarchy.hint.door_opened", u"Open"},
        {u"$hierarchy.hint.door_closed", u"Shut"},
        {u"$hierarchy.hint.temp_container", u"Dropped"},
        {u"$hierarchy.hint.chest_opened", u"Chest open"},
        {u"$hierarchy.hint.chest_closed", u"Chest shut"},
        {u"$hierarchy.hint.container_opened", u"Box open"},
        {u"$hierarchy.hint.container_closed", u"Box shut"},
        {u"$hierarchy.hint.destructable", u"Breakable"},
        {u"$hierarchy.hint.unithinthp", u"HP %d/%d"},
    };
    // The table is keyed by owning strings, so the view has to be copied into one for the search.
    const auto found = table.find(std::u16string(key));
    return found != table.end() ? found->second : std::u16string(key);
  }
};

class MapItemHint : public BattleMapFixture {
 protected:
  void SetUp() override {
    BattleMapFixture::SetUp();
    // Set for each test of this group, so the hint texts do not depend on a language file.
    TextLocalizerRegistry::Set(std::make_shared<TableLocalizer>());
  }

  // Hints need neither a map nor a view, so the item is built on its own. Hit points are -1 unless
  // a test gives them.
  IntrusivePtr<MapItem> Item(const IntrusivePtr<MapObjectProto>& proto, int32_t state, int16_t hp = -1) {
    auto item = MakeIntrusive<MapItem>(CellPoint(1, 1), proto);
    item->SetState(state, 0);
    item->SetHitPoints(hp);
    return item;
  }
};

TEST_F(MapItemHint, Texts) {
  // A container whose name is neither that of a bag nor of a chest, which leads to the general box
  // texts. It has no title, so its hint is a single line.
  const IntrusivePtr<MapObjectProto> locker = ProtoFromXml(
      "<mapobject><name>locker</name><type>2</type><mapelement><x>0</x><y>0</y>"
      "<state/><state/><state/></mapelement></mapobject>");
  struct Case {
    IntrusivePtr<MapObjectProto> proto;
    int32_t state;
    std::u16string text;
  };
  // The state numbers differ by kind: a door is shut in 0 and open in 1, while containers are shut
  // in 1 and open in 2. A bag shows the same text in both.
  const Case cases[] = {
      {Proto("door"), 0, u"Door\nShut"},
      {Proto("door"), 1, u"Door\nOpen"},
      {Proto("bag"), 1, u"Dropped"},
      {Proto("bag"), 2, u"Dropped"},
      {Proto("container-chest"), 1, u"Chest\nChest shut"},
      {Proto("container-chest"), 2, u"Chest\nChest open"},
      {Proto("container-chest2"), 1, u"Chest\nChest shut"},
      {Proto("container-chest2"), 2, u"Chest\nChest open"},
      {locker, 1, u"Box shut"},
      {locker, 2, u"Box open"},
  };
  for (const Case& c : cases) {
    const auto hint = Item(c.proto, c.state)->BuildHint();
    ASSERT_TRUE(hint.has_value()) << c.proto->GetName() << " " << c.state;
    EXPECT_EQ(hint->text, c.text) << c.proto->GetName() << " " << c.state;
    EXPECT_EQ(hint->fill, 0.0f);
  }
  // The result is a number rather than a yes or no: it tells the two chest prototypes apart, and 0
  // stands for no chest.
  EXPECT_EQ(Item(Proto("container-chest"), 0)->IsChest(), 1);
  EXPECT_EQ(Item(Proto("container-chest2"), 0)->IsChest(), 2);
  EXPECT_EQ(Item(locker, 0)->IsChest(), 0);
  EXPECT_TRUE(Item(Proto("bag"), 0)->IsBag());
}

TEST_F(MapItemHint, ActionFailComesAfterTheTitle) {
  auto door = Item(Proto("door"), 1);
  door->SetActionFlag(false);
  // The line goes between title and state text; a bag has no title, so there it comes first.
  EXPECT_EQ(door->BuildHint()->text, u"Door\nNot now\nOpen");
  auto bag = Item(Proto("bag"), 1);
  bag->SetActionFlag(false);
  EXPECT_EQ(bag->BuildHint()->text, u"Not now\nDropped");
}

TEST_F(MapItemHint, DestructibleHitPoints) {
  const IntrusivePtr<MapObjectProto> tin = ProtoFromXml(
      "<mapobject><name>tin</name><type>5</type><mapelement><x>0</x><y>0</y>"
      "<state/><state/></mapelement></mapobject>");
  struct Case {
    IntrusivePtr<MapObjectProto> proto;
    int16_t hp;
    std::u16string text;
    float fill;
  };
  // The fill is the share of hit points times 122: 25 / 50 gives 61. Text and fill use the same
  // limits, so -5 is shown as 0 and 70 as 50. Without a maximum the text shows -1 for it, and the
  // current value and the fill are 0 whatever was set.
  const Case cases[] = {
      {Proto("barrel"), 25, u"Barrel\nBreakable\n#[*0]#{hpbar}HP 25/50", 61.0f},
      {Proto("barrel"), -5, u"Barrel\nBreakable\n#[*0]#{hpbar}HP 0/50", 0.0f},
      {Proto("barrel"), 70, u"Barrel\nBreakable\n#[*0]#{hpbar}HP 50/50", 122.0f},
      {Proto("barrel"), -1, u"Barrel\nBreakable\n#[*0]#{hpbar}HP 0/50", 0.0f},
      {tin, 10, u"Breakable\n#[*0]#{hpbar}HP 0/-1", 0.0f},
  };
  for (const Case& c : cases) {
    const auto hint = Item(c.proto, 1, c.hp)->BuildHint();
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(hint->text, c.text) << c.hp;
    EXPECT_FLOAT_EQ(hint->fill, c.fill) << c.hp;
  }
}

TEST_F(MapItemHint, NoHint) {
  // State 0 gives no hint for containers and destructibles, even with hit points left. Walls and
  // crates have none, and an item without a prototype must be accepted as well.
  EXPECT_FALSE(Item(Proto("container-chest"), 0)->BuildHint().has_value());
  EXPECT_FALSE(Item(Proto("bag"), 0)->BuildHint().has_value());
  EXPECT_FALSE(Item(Proto("barrel"), 0, 30)->BuildHint().has_value());
  EXPECT_FALSE(Item(Proto("wall-1x1"), 0)->BuildHint().has_value());
  EXPECT_FALSE(Item(Proto("crate"), 0)->BuildHint().has_value());
  EXPECT_FALSE(Item(nullptr, 0)->BuildHint().has_value());
}

// The laid-out hint: text lines, and for a destructible the fill from the indicator file at the fill width,
// laid on the dark bar track that ends the text, from the track's left end, in its own colour.
TEST_F(MapItemHint, HintNode) {
  // The other hint tests read just the text and the fill; this one lays the hint out as nodes, so
  // font, icons and colours are loaded first.
  Font::Load(0, "/sample/font/block8x16.xml");
  ASSERT_TRUE(IconManager::Instance().Load("/-gui/icons.xml"));
  ASSERT_TRUE(ColorManager::Instance().Load("/-gui/colors.xml"));
  ASSERT_TRUE(ColorManager::Instance().SelectColorSet("default"));
  // The quads as tall as the track (6), at any depth below the node.
  const auto bars = [](const IntrusivePtr<SceneNode>& node) {
    std::vector<const SceneNode*> found;
    // A lambda cannot call itself by name, so it gets itself as its first argument and passes it
    // on at each level.
    const auto walk = [&found](const auto& self, const SceneNode& at) -> void {
      for (const auto& child : at.ChildSnapshot()) {
        // The cast is unchecked and relies on the children below a hint node being scene nodes.
        const auto* scene = static_cast<const SceneNode*>(child.get());
        if (scene->GetVisualProperties()->height == 6.0f) found.push_back(scene);
        self(self, *scene);
      }
    };
    walk(walk, *node);
    return found;
  };

  const IntrusivePtr<SceneNode> barrel = Item(Proto("barrel"), 1, 25)->BuildHintNode();
  ASSERT_NE(barrel, nullptr);
  const std::vector<const SceneNode*> barrelBars = bars(barrel);
  ASSERT_EQ(barrelBars.size(), 2u) << "the track and its fill";
  // The order of the two quads in the tree is left open; the one 122 wide is the track. If neither
  // has that width, the second is taken and the width check below fails.
  const bool trackFirst = barrelBars[0]->GetVisualProperties()->width == 122.0f;
  const SceneNode& track = *barrelBars[trackFirst ? 0 : 1];
  const SceneNode& fill = *barrelBars[trackFirst ? 1 : 0];
  EXPECT_EQ(track.GetVisualProperties()->width, 122.0f);
  EXPECT_EQ(track.GetVisualProperties()->color[0], 0xFF402020u);
  // 25 of 50 hit points fill half of the 122 wide track.
  EXPECT_EQ(fill.GetVisualProperties()->width, 61.0f);
  // The fill starts at the track's left end, on its line.
  const auto topLeft = [](const SceneNode& node) {
    // Taking the anchor off the world position gives the corner, so quads with different anchors
    // or parents can be compared.
    return Vector2f(node.GetWorldPosition()->x - node.GetVisualProperties()->anchorx,
                    node.GetWorldPosition()->y - node.GetVisualProperties()->anchory);
  };
  EXPECT_EQ(topLeft(fill), topLeft(track));
  EXPECT_LT(fill.GetWorldPosition()->z, track.GetWorldPosition()->z) << "in front of the track";
  EXPECT_TRUE(fill.GetVisualProperties()->ignore_parentcolor);
  EXPECT_EQ(fill.GetVisualProperties()->color[0], 0xFF33CC33u);
  EXPECT_GT(barrel->ChildSnapshot().size(), 1u) << "the text lines";

  const IntrusivePtr<SceneNode> door = Item(Proto("door"), 1)->BuildHintNode();
  ASSERT_NE(door, nullptr);
  // A door hint has text nodes but no quad as tall as the track.
  EXPECT_TRUE(bars(door).empty());
  EXPECT_FALSE(door->ChildSnapshot().empty());

  // Where BuildHint has no text, there is no node either, so callers must expect null.
  EXPECT_EQ(Item(Proto("barrel"), 0)->BuildHintNode(), nullptr);
  EXPECT_EQ(Item(Proto("wall-1x1"), 0)->BuildHintNode(), nullptr);
  EXPECT_TRUE(Problems().empty());
}

// Without a registered language the keys come back as they are.
TEST_F(MapItemHint, IdentityWithoutLanguage) {
  // Takes away the table set in SetUp, so the lookup has nothing to translate with; the hint still
  // joins its lines in the same order.
  TextLocalizerRegistry::Set(nullptr);
  EXPECT_EQ(Item(Proto("door"), 1)->BuildHint()->text, u"$hierarchy.door\n$hierarchy.hint.door_opened");
}

}  // namespace
}  // namespace qlx::test
