/*
 * Checks how components join, leave and are searched in a screen's tree, and what happens to their
 * nodes, layer, press state and screen pointer on the way. The tests build components in code,
 * from an XML element or from a layout, then compare the component tree with the scene nodes,
 * which must follow it. A component needs a parent that belongs to a screen to join the tree, and
 * it may outlive that screen if someone still holds it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/xml/XMLElement.h"
#include "engine/gui/component/ComponentGlobals.h"
#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/engine/gui/GuiFixture.h"

namespace qlx::test::component_tree_test {
namespace {

// The least a GUIBaseObject needs to be created, so that a test can add a widget to a screen.
class Widget : public GUIBaseObject {
 public:
  int32_t GetKind() const override { return kKindList; }
};

// Makes a scene node of the given size that has no parent yet.
IntrusivePtr<SceneNode> Quad(float w, float h, float x = 0.0f, float y = 0.0f) {
  auto node = MakeIntrusive<SceneNode>();
  node->SetVisualProperties(VisualProperties(w, h, -1.0f, -1.0f));
  node->SetPosition(Vector3f(x, y, 0.0f), true);
  return node;
}

using ComponentTree = GuiFixture;

TEST_F(ComponentTree, CodeConstructorClonesTheNodeAndTakesItsSize) {
  LoadText(Layout(""));
  const IntrusivePtr<SceneNode> given = Quad(40.0f, 20.0f, 5.0f, 6.0f);
  // The constructor adds the new component to its parent's children, so no AddChild call follows.
  auto child = MakeIntrusive<GUIComponent>(screen->GetRoot().get(), given, 2);
  ASSERT_EQ(screen->GetRoot()->GetChildren().size(), 1u);
  EXPECT_EQ(screen->GetRoot()->GetChildren()[0], child);
  EXPECT_EQ(child->GetScreen(), screen.get());
  EXPECT_EQ(child->GetType(), 2);
  EXPECT_EQ(child->GetWidth(), 40);
  EXPECT_EQ(child->GetHeight(), 20);
  ASSERT_TRUE(child->GetNode());
  // The component works on a copy, so the caller's node stays its own and can be used again.
  // Position and size are carried over to the copy.
  EXPECT_NE(child->GetNode().get(), given.get());
  EXPECT_EQ(child->GetPosition().x, 5.0f);
  // The root has a node now, so the new node hangs under it at once.
  EXPECT_EQ(child->GetNode()->GetParentNode(), screen->GetRoot()->GetNode().get());
  // A component built in code gets a create event entry too, as if a layout had described it.
  EXPECT_EQ(child->GetEventDataMap().count("create"), 1u);
}

TEST_F(ComponentTree, CodeConstructorWithoutNodeMakesAnEmptySnappedNode) {
  LoadText(Layout(""));
  auto child = MakeIntrusive<GUIComponent>(screen->GetRoot().get(), nullptr, 1);
  ASSERT_TRUE(child->GetNode());
  EXPECT_TRUE(child->GetNode()->IsVivid());
  EXPECT_EQ(child->GetWidth(), 0);
  EXPECT_EQ(child->GetHeight(), 0);
  // With a size of 0 by 0 there is no area to hit, not even at the component's own origin.
  EXPECT_FALSE(child->HitTest(0, 0));
}

TEST_F(ComponentTree, ParentWithoutScreenLeavesTheComponentUnattached) {
  auto parent = MakeIntrusive<GUIComponent>();
  // This parent belongs to no screen, so the constructor stops early: no parent link, no node and
  // no entry among the children.
  auto child = MakeIntrusive<GUIComponent>(parent.get(), Quad(10.0f, 10.0f), 1);
  EXPECT_TRUE(parent->GetChildren().empty());
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_FALSE(child->GetNode());
  // The constructor that takes a path stops at the same check, which leaves even the name unread.
  auto fromFile = MakeIntrusive<GUIComponent>(parent.get(), std::string("/-gui/component/button.xml"));
  EXPECT_EQ(fromFile->GetParent(), nullptr);
  EXPECT_EQ(fromFile->GetName(), "");
}

TEST_F(ComponentTree, TearDownExpiresNodesDetachesWidgetsAndLeavesTheScreen) {
  LoadFile();
  IntrusivePtr<GUIComponent> frame = Find("frame");
  IntrusivePtr<GUIComponent> title = Find("title");
  // These references keep the nodes alive after the components let go of them, so that their death
  // times can still be read.
  const IntrusivePtr<KeyframeNode> frameNode = frame->GetNode();
  const IntrusivePtr<KeyframeNode> titleNode = title->GetNode();
  const IntrusivePtr<SceneNode> caption = title->GetCaptionNode();
  ASSERT_TRUE(frameNode && titleNode && caption);
  auto widget = MakeIntrusive<Widget>();
  // The owner ties the widget to the frame. That link lets the teardown of the frame take the
  // widget off the screen.
  widget->SetOwner(frame.get());
  auto widgetRoot = MakeIntrusive<GUIComponent>(frame.get(), nullptr, 0);
  widget->SetRoot(widgetRoot);
  screen->AddWidget(widget);
  // Works downwards: the title below the frame loses its screen too, and its node and caption node
  // expire with the frame's.
  frame->TearDown();
  EXPECT_EQ(frameNode->GetDeathTime(), 1);
  EXPECT_EQ(titleNode->GetDeathTime(), 1);
  EXPECT_EQ(caption->GetDeathTime(), 1);
  EXPECT_FALSE(frame->GetNode());
  EXPECT_EQ(frame->GetScreen(), nullptr);
  EXPECT_EQ(title->GetScreen(), nullptr);
  EXPECT_TRUE(frame->GetChildren().empty());
  EXPECT_TRUE(frame->GetEventDataMap().empty());
  EXPECT_TRUE(screen->GetWidgets().empty());
}

TEST_F(ComponentTree, SetParentNodeMovesTheNodeAndBack) {
  LoadFile();
  IntrusivePtr<GUIComponent> title = Find("title");
  HierarchyNode* frameNode = Find("frame")->GetNode().get();
  ASSERT_EQ(title->GetNode()->GetParentNode(), frameNode);
  auto holder = MakeIntrusive<SceneNode>();
  // Moves only the scene node; the title stays the frame's child in the component tree. That is
  // how the null call below finds its way back to the frame's node.
  title->SetParentNode(holder);
  EXPECT_EQ(title->GetNode()->GetParentNode(), holder.get());
  EXPECT_FALSE(frameNode->HasChild(title->GetNode().get()));
  title->SetParentNode(nullptr);
  EXPECT_EQ(title->GetNode()->GetParentNode(), frameNode);
}

TEST_F(ComponentTree, FindComponentSearchesDepthFirstBelowItself) {
  LoadText(Layout(R"(<component><name>a</name><component><name>a1</name><component><name>x</name><tag>1</tag>
                     </component></component></component>
                     <component><name>x</name><tag>2</tag></component>)"));
  const IntrusivePtr<GUIComponent> root = screen->GetRoot();
  ASSERT_TRUE(root->FindComponent("x", true));
  // Depth first means that the nested "x" under "a1" is met before the second top-level component,
  // so tag 1 wins. Without recursion only direct children count, which gives tag 2.
  EXPECT_EQ(root->FindComponent("x", true)->GetTag(), 1);
  EXPECT_EQ(root->FindComponent("x", false)->GetTag(), 2);
  EXPECT_FALSE(root->FindComponent("a1", false));
  // The search starts with the children, so a component doesn't find itself.
  EXPECT_FALSE(root->FindComponent("root", true));
  EXPECT_FALSE(root->FindComponent("missing", true));
}

TEST_F(ComponentTree, LayerOfTheNearestOwnLayerElseTheScreens) {
  LoadText(
      "<screen><layer>4</layer><rootcomponent><name>root</name>"
      "<component><name>plain</name></component>"
      "<component><name>own</name><layer>9</layer><component><name>inner</name></component></component>"
      "</rootcomponent></screen>");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Find("plain")->GetLayer(), 4);
  EXPECT_EQ(Find("own")->GetLayer(), 9);
  // "inner" has no layer of its own and takes 9 from its parent before the screen's 4 is
  // considered. Without a parent or a screen the answer is 0.
  EXPECT_EQ(Find("inner")->GetLayer(), 9);
  EXPECT_EQ(MakeIntrusive<GUIComponent>()->GetLayer(), 0);
}

TEST_F(ComponentTree, ClearPressedOnlyAfterTheScreenStarted) {
  LoadFile();
  IntrusivePtr<GUIComponent> ok = Find("okbutton");
  ok->Input().mousePressed = true;
  ok->Input().dragStarted = true;
  // The screen hasn't started yet, so this call must leave both flags as they are.
  screen->GetRoot()->ClearPressed();
  EXPECT_TRUE(ok->Input().mousePressed);
  EXPECT_TRUE(ok->Input().dragStarted);
  screen->SetStarted(true);
  screen->GetRoot()->ClearPressed();
  EXPECT_FALSE(ok->Input().mousePressed);
  EXPECT_FALSE(ok->Input().dragStarted);
}

TEST_F(ComponentTree, ClearPressedEndsTheFingersPressToo) {
  LoadFile();
  IntrusivePtr<GUIComponent> ok = Find("okbutton");
  screen->SetStarted(true);
  ok->Input().fingerPressed = true;
  ok->Input().dragStarted = true;
  // Called on the root, it reaches the button further down and ends a finger's press just like one
  // by the mouse.
  screen->GetRoot()->ClearPressed();
  EXPECT_FALSE(ok->Input().fingerPressed);
  EXPECT_FALSE(ok->Input().dragStarted);
}

TEST_F(ComponentTree, LiveCountFollowsConstructionAndDestruction) {
  const int32_t before = LiveComponentCount();
  {
    auto a = MakeIntrusive<GUIComponent>();
    auto b = MakeIntrusive<GUIComponent>();
    EXPECT_EQ(LiveComponentCount(), before + 2);
  }
  EXPECT_EQ(LiveComponentCount(), before);
  LoadFile();
  EXPECT_GT(LiveComponentCount(), before + 10);
  // Dropping the screen has to free the whole tree. A component kept alive by a cycle of
  // references would show up here as a count above the starting one.
  screen.reset();
  EXPECT_EQ(LiveComponentCount(), before);
}

TEST_F(ComponentTree, RemoveChildKeepsTheChildAndMarksTheCursor) {
  LoadFile();
  IntrusivePtr<GUIComponent> frame = Find("frame");
  IntrusivePtr<GUIComponent> title = Find("title");
  screen->SetCursorRefreshWanted(false);
  // Removal isn't teardown: the child keeps its node and its screen pointer and can be added
  // again. The second call returns false because the child is already gone.
  EXPECT_TRUE(frame->RemoveChild(title));
  EXPECT_FALSE(frame->RemoveChild(title));
  EXPECT_TRUE(screen->IsCursorRefreshWanted());
  EXPECT_EQ(title->GetScreen(), screen.get());
  EXPECT_TRUE(title->GetNode());
}

TEST_F(ComponentTree, ElementConstructorReadsAndJoinsTheParent) {
  LoadText(Layout(""));
  const IntrusivePtr<XMLElement> element = TestScreen::ParseLayout(
      R"(<component><name>made</name><caption>$hierarchy.ok</caption><event><name>create</name><node>
         <mesh width="30" height="10"/></node></event></component>)");
  // Reading the element, localising the caption, building both nodes and joining the parent are
  // all done in the constructor.
  auto made = MakeIntrusive<GUIComponent>(screen->GetRoot().get(), element);
  ASSERT_EQ(screen->GetRoot()->GetChildren().size(), 1u);
  EXPECT_EQ(made->GetName(), "made");
  EXPECT_EQ(made->GetCaption(), u"OK");
  EXPECT_TRUE(made->GetCaptionNode());
  EXPECT_EQ(made->GetNode()->GetParentNode(), screen->GetRoot()->GetNode().get());
}

TEST_F(ComponentTree, AboveByLayerThenByNearerNode) {
  LoadText(Layout(R"(<component><name>far</name><event><name>create</name><node><position><z>5</z></position>
                     </node></event></component>
                     <component><name>near</name><event><name>create</name><node><position><z>-5</z></position>
                     </node></event></component>
                     <component><name>high</name><layer>3</layer><event><name>create</name><node>
                     <position><z>9</z></position></node></event></component>)"));
  // No frame runs in this test, so the world positions that the comparison needs are worked out by
  // hand.
  for (const char* name : {"far", "near", "high"}) Find(name)->GetNode()->UpdateWorldTransform();
  EXPECT_TRUE(Find("near")->IsAbove(*Find("far")));
  EXPECT_FALSE(Find("far")->IsAbove(*Find("near")));
  // The layer outweighs depth: "high" lies further back, at z 9 against -5, and still counts as
  // above. Within one layer the smaller z is nearer.
  EXPECT_TRUE(Find("high")->IsAbove(*Find("near")));
  EXPECT_TRUE(Find("near")->IsDescendantOf(screen->GetRoot().get()));
  EXPECT_FALSE(Find("near")->IsDescendantOf(Find("near").get()));
}

TEST_F(ComponentTree, RunEventAppliesNamedDataAndRemembersIt) {
  LoadFile();
  IntrusivePtr<GUIComponent> ok = Find("okbutton");
  // The component has no data under this name, so the call returns false and the last event stays
  // empty.
  EXPECT_FALSE(ok->RunEvent("highlight"));
  EXPECT_EQ(ok->GetLastRunEvent(), "");
  EXPECT_TRUE(ok->RunEvent("mousein"));
  EXPECT_EQ(ok->GetLastRunEvent(), "mousein");
}

TEST_F(ComponentTree, AComponentTakenOutOfTheTreeOutlivesItsScreen) {
  LoadFile();
  IntrusivePtr<GUIComponent> title = Find("title");
  // The title leaves the tree but still points to the screen, as long as the screen lives.
  ASSERT_TRUE(Find("frame")->RemoveChild(title));
  screen.reset();
  // The screen clears this pointer when it is destroyed, also for a component that is no longer in
  // its tree. It would dangle otherwise.
  EXPECT_EQ(title->GetScreen(), nullptr);
  // Nothing is compared from here on. The calls have to get through without a screen, and TearDown
  // has to cope with that as well.
  title->FireClick(true);
  title->SetCaption(u"gone");
  title->TearDown();
}

}  // namespace
}  // namespace qlx::test::component_tree_test
