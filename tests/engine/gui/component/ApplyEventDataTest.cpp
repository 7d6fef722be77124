/*
 * Checks how a component swaps its scene node when event data is applied to it: what the new node
 * inherits, where it hangs, which layer it gets and what becomes of the old node's children. Most
 * tests read a layout through the fixture, apply an EventData built around a small node, then look
 * at the component's node and its parent. The rest cover the node's lifetime after a close, the
 * fitted bounds and how EventData copies its node. A load replaces the fixture's screen and Find
 * searches the current one, so components are looked up after the load.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/engine/gui/GuiFixture.h"
#include "tests/support/scene/RecordingGraph.h"

namespace qlx::test::apply_event_data_test {
namespace {

using ApplyEventData = GuiFixture;

IntrusivePtr<SceneNode> Node(float w, float h, float x, float y) {
  auto node = MakeIntrusive<SceneNode>();
  node->SetVisualProperties(VisualProperties(w, h, -1.0f, -1.0f));
  node->SetPosition(Vector3f(x, y, 0.0f), true);
  return node;
}

TEST_F(ApplyEventData, TheCloneInheritsOnlyWhatItLacks) {
  // The old node is 30 wide at x 5. Width 0 with every corner white counts as no look of its own,
  // so 30 is inherited; one green corner is enough to keep width 0. The position is judged apart
  // from the look: x 0 becomes 5, x 7 stays.
  const struct {
    const char* label;
    float width;
    uint32_t corner;
    float x;
    float expectWidth;
    float expectX;
  } cases[] = {
      {"empty and white takes the old look", 0.0f, 0xFFFFFFFFu, 0.0f, 30.0f, 5.0f},
      {"empty but coloured keeps its own", 0.0f, 0xFF00FF00u, 0.0f, 0.0f, 5.0f},
      {"sized keeps its own", 12.0f, 0xFFFFFFFFu, 0.0f, 12.0f, 5.0f},
      {"placed keeps its place", 12.0f, 0xFFFFFFFFu, 7.0f, 12.0f, 7.0f},
  };
  // The layout is loaded anew for each row because applying the data replaces the node the next
  // row would inherit from.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LoadText(Layout(R"(<component><name>box</name><event><name>create</name><node>
                       <texture>/texture/gui/button.png</texture><mesh width="30" height="20"/>
                       <position><x>5</x><y>6</y></position></node></event></component>)"));
    IntrusivePtr<GUIComponent> box = Find("box");
    IntrusivePtr<SceneNode> next = Node(c.width, c.width, c.x, 0.0f);
    VisualProperties properties = *next->GetVisualProperties();
    properties.color[2] = c.corner;
    next->SetVisualProperties(properties);
    box->ApplyEventData(EventData("", next));
    EXPECT_EQ(box->GetNode()->GetVisualProperties()->width, c.expectWidth);
    EXPECT_EQ(box->GetPosition().x, c.expectX);
    // Node() sets no texture, so it has to come from the old node in every row, even where the
    // size and colour do not.
    EXPECT_EQ(box->GetNode()->GetTextureName(), u"/texture/gui/button.png");
  }
}

TEST_F(ApplyEventData, ChildrenMoveUnderTheCloneWhichHangsWhereTheOldNodeWas) {
  LoadFile();
  IntrusivePtr<GUIComponent> frame = Find("frame");
  // This reference keeps the replaced node alive, so its child list can still be checked at the
  // end.
  const IntrusivePtr<KeyframeNode> old = frame->GetNode();
  HierarchyNode* holder = old->GetParentNode();
  ASSERT_EQ(holder, screen->GetRoot()->GetNode().get());
  frame->ApplyEventData(EventData("", Node(10.0f, 10.0f, 1.0f, 1.0f)));
  ASSERT_NE(frame->GetNode(), old);
  EXPECT_EQ(frame->GetNode()->GetParentNode(), holder);
  EXPECT_FALSE(holder->HasChild(old.get()));
  EXPECT_EQ(Find("title")->GetNode()->GetParentNode(), frame->GetNode().get());
  EXPECT_EQ(Find("okbutton")->GetNode()->GetParentNode(), frame->GetNode().get());
  // Either no child list or an empty one passes.
  EXPECT_FALSE(old->GetChildren() && !old->GetChildren()->nodes.empty());
}

TEST_F(ApplyEventData, ANodelessComponentHangsUnderItsHolderAtOnce) {
  LoadText(Layout("<component><name>empty</name></component>"));
  IntrusivePtr<GUIComponent> empty = Find("empty");
  ASSERT_FALSE(empty->GetNode());
  empty->ApplyEventData(EventData("", Node(4.0f, 4.0f, 0.0f, 0.0f)));
  EXPECT_EQ(empty->GetNode()->GetParentNode(), screen->GetRoot()->GetNode().get());
  auto override = MakeIntrusive<SceneNode>();
  // An explicit parent node wins over the root's node the next time data is applied.
  empty->SetParentNode(override);
  empty->ApplyEventData(EventData("", Node(6.0f, 4.0f, 0.0f, 0.0f)));
  EXPECT_EQ(empty->GetNode()->GetParentNode(), override.get());
}

// The component's own layer 6 comes before the screen's 3, which applies where the component names
// none.
TEST_F(ApplyEventData, TheNodeTakesTheComponentsLayer) {
  LoadText(
      "<screen><layer>3</layer><rootcomponent><name>root</name><component><name>top</name><layer>6</layer>"
      "</component><component><name>plain</name></component></rootcomponent></screen>");
  Find("top")->ApplyEventData(EventData("", Node(4.0f, 4.0f, 0.0f, 0.0f)));
  Find("plain")->ApplyEventData(EventData("", Node(4.0f, 4.0f, 0.0f, 0.0f)));
  EXPECT_EQ(Find("top")->GetNode()->GetLayer(), 6);
  EXPECT_EQ(Find("plain")->GetNode()->GetLayer(), 3);
}

TEST_F(ApplyEventData, DestroyLifetimeEndsTwoHundredMillisecondsAfterClose) {
  LoadFile();
  AdvanceTime(1000);
  sounds->played.clear();
  screen->Close(nullptr);
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"/sound/mouseclick.ogg"}));
  IntrusivePtr<GUIComponent> root = screen->GetRoot();
  EXPECT_TRUE(root->IsNodeAlive());
  EXPECT_TRUE(root->IsAnimating());
  // 199 ms after the close the node must still live; one more millisecond reaches 200 and ends it.
  AdvanceTime(199);
  EXPECT_TRUE(root->IsNodeAlive());
  AdvanceTime(1);
  EXPECT_FALSE(root->IsNodeAlive());
}

TEST_F(ApplyEventData, FitToNodeShrinksTheBoundsByOnePixel) {
  LoadFile();
  IntrusivePtr<GUIComponent> autoFit = Find("auto");
  EXPECT_EQ(autoFit->GetWidth(), 38);
  EXPECT_EQ(autoFit->GetHeight(), 28);
  EXPECT_EQ(autoFit->GetCenterX(), 0);
  EXPECT_EQ(autoFit->GetCenterY(), 0);
}

TEST_F(ApplyEventData, NothingWithoutAScreen) {
  auto loose = MakeIntrusive<GUIComponent>();
  loose->ApplyEventData(EventData("/sound/x.ogg", Node(4.0f, 4.0f, 0.0f, 0.0f)));
  EXPECT_FALSE(loose->GetNode());
  EXPECT_TRUE(sounds->played.empty());
}

// Copy construction clones the node, while assignment shares the same one. Cloning without a node
// gives null.
TEST_F(ApplyEventData, CopiesOfEventDataNeverShareNodes) {
  IntrusivePtr<SceneNode> node = Node(4.0f, 4.0f, 0.0f, 0.0f);
  EventData data("s", node);
  EventData copy(data);
  EXPECT_EQ(copy.GetSound(), "s");
  ASSERT_TRUE(copy.GetNode());
  EXPECT_NE(copy.GetNode().get(), node.get());
  EventData assigned;
  assigned = data;
  EXPECT_EQ(assigned.GetNode().get(), node.get());
  EXPECT_FALSE(EventData().CloneNode());
}

TEST_F(ApplyEventData, TheRootsNodeHangsInTheSceneGraph) {
  // The graph has to exist before the load to record the root's registration.
  RecordingGraph graph;
  LoadFile();
  IntrusivePtr<GUIComponent> root = screen->GetRoot();
  const IntrusivePtr<KeyframeNode> old = root->GetNode();
  EXPECT_EQ(graph.Registered(), (std::vector<const HierarchyNode*>{old.get()}));
  // With the load's calls cleared, the first entry must be the old node's 'U', so it leaves before
  // anything else is recorded.
  graph.calls.clear();
  root->ApplyEventData(EventData("", Node(4.0f, 4.0f, 0.0f, 0.0f)));
  EXPECT_EQ(graph.Registered(), (std::vector<const HierarchyNode*>{root->GetNode().get()}));
  ASSERT_FALSE(graph.calls.empty());
  EXPECT_EQ(graph.calls.front(), (std::pair<char, const HierarchyNode*>{'U', old.get()}));
  // The screen goes while the local graph still exists; TearDown would drop it only after the
  // graph is gone.
  screen.reset();
}

}  // namespace
}  // namespace qlx::test::apply_event_data_test
