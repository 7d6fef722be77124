/*
 * Checks how a compound turns a named state into a node at a requested size and colour. A state's
 * description is parsed on first use, with the reference size set to the build size so that "%"
 * values resolve against it, and the built tree is kept and copied for later requests. The tests
 * follow that path through size clamping, the key of the kept builds, nested and self-referring
 * compounds, and unusual sizes. The reference size is shared global state, so many tests check
 * that it has its previous value after a build. Compounds are registered in the repository because
 * nested ones are found there by name.
 */
#include "engine/scene/panel/NodeCompound.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {
namespace {

// A state that reads its size from the compound's ("%1" is the whole width or height).
constexpr const char* kSizedState = "<mesh width=\"%1\" height=\"%1\"/>";

// The fixture has the same name as the class under test and hides it in this namespace, so the
// real class is written qlx::NodeCompound throughout.
class NodeCompound : public NodeFileFixture {
 protected:
  // Registers the compound as well as returning it, so that a compound tag inside another state
  // can find it by name.
  static IntrusivePtr<qlx::NodeCompound> Register(const std::string& xml) {
    auto compound = MakeIntrusive<qlx::NodeCompound>(Parse(xml));
    Repository().RegisterCompound(compound);
    return compound;
  }
  static std::string State(const std::string& name, const std::string& body) {
    return "<state name=\"" + name + "\">" + body + "</state>";
  }
  // The reference belongs to the node. With a node straight from CreateNode it may be used only
  // within that one expression.
  static const VisualProperties& Looks(const IntrusivePtr<SceneNode>& node) {
    return *node->GetVisualProperties();
  }
};

TEST_F(NodeCompound, ReadsNameMinimumSizeAndStates) {
  auto compound = Register("<nodecompound name=\"b\" min_width=\"50\" min_height=\"12.5\">" +
                           State("normal", "<mesh width=\"1\" height=\"1\"/>") + "<other/>" +
                           State("normal", "<mesh width=\"2\" height=\"2\"/>") + State("pressed", "") +
                           "</nodecompound>");
  EXPECT_EQ(compound->GetName(), "b");
  EXPECT_EQ(compound->GetMinWidth(), 50.0f);
  EXPECT_EQ(compound->GetMinHeight(), 12.5f);
  // Two, not four: the second "normal" replaces the first, and the tag that is not a state is
  // ignored.
  EXPECT_EQ(compound->GetStateCount(), 2u);
  EXPECT_EQ(Looks(compound->CreateNode(60, 60, "normal", 0xFFFFFFFFu)).width, 2.0f) << "the later state wins";
  EXPECT_EQ(compound->GetBuiltCount(), 1u) << "states are read only when built";
  // An unknown state gives null instead of falling back to another state.
  EXPECT_FALSE(compound->CreateNode(60, 60, "hover", 0xFFFFFFFFu));
}

TEST_F(NodeCompound, BuildsAtLeastAtTheMinimumSize) {
  auto compound = Register("<nodecompound name=\"b\" min_width=\"50\" min_height=\"30\">" +
                           State("n", kSizedState) + "</nodecompound>");
  struct Case {
    float w, h, builtW, builtH;
  };
  // Width and height are raised to the minimum separately, so 20 x 40 becomes 50 x 40. A size
  // above the minimum is kept, and "%1" of 120.6 reads as 121 because the mesh size is rounded.
  for (const Case& c :
       {Case{20, 10, 50, 30}, Case{80, 10, 80, 30}, Case{20, 40, 50, 40}, Case{120.6f, 32, 121, 32}}) {
    SCOPED_TRACE(c.w);
    auto node = compound->CreateNode(c.w, c.h, "n", 0xFFFFFFFFu);
    ASSERT_TRUE(node);
    EXPECT_EQ(Looks(node).width, c.builtW);
    EXPECT_EQ(Looks(node).height, c.builtH);
  }
  EXPECT_EQ(ReferenceSize::Get(), Vector2f(800, 600));
}

TEST_F(NodeCompound, OneBuiltStatePerTruncatedSizeColourAndState) {
  // A keyframe without "time" logs one error each time the state's description is read.
  const std::string parseMark = "<keyframe><position/></keyframe>";
  const std::string parsed = "Error loading file \"\" - keyframe parameters are invalid";
  auto compound = Register("<nodecompound name=\"b\">" + State("n", kSizedState + parseMark) +
                           State("h", kSizedState + parseMark) + "</nodecompound>");
  // The key uses truncated sizes: 100.2 and 100.7 both give 100, 20 and 20.9 both give 20, so the
  // second request finds the first build.
  auto first = compound->CreateNode(100.2f, 20, "n", 0xFFFFFFFFu);
  auto second = compound->CreateNode(100.7f, 20.9f, "n", 0xFFFFFFFFu);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second) << "each request gets its own copy";
  EXPECT_EQ(compound->GetBuiltCount(), 1u);
  EXPECT_EQ(log->CountLines(parsed), 1u);
  EXPECT_EQ(Looks(second).width, 100.0f) << "a copy of the build at 100.2 (100.7 would read %1 as 101)";

  struct Case {
    float w, h;
    uint32_t color;
    const char* state;
    size_t built;
  };
  // Each of the first three rows changes one part of the key and adds a build: width, then colour,
  // then state. The last truncates to 101 x 20 again and adds none. The logged errors grow in
  // step, one description read per build.
  for (const Case& c : {Case{101, 20, 0xFFFFFFFFu, "n", 2}, Case{101, 20, 0xFF00FF00u, "n", 3},
                        Case{101, 20, 0xFF00FF00u, "h", 4}, Case{101.9f, 20.5f, 0xFF00FF00u, "h", 4}}) {
    SCOPED_TRACE(c.built);
    ASSERT_TRUE(compound->CreateNode(c.w, c.h, c.state, c.color));
    EXPECT_EQ(compound->GetBuiltCount(), c.built);
    EXPECT_EQ(log->CountLines(parsed), c.built);
  }
}

TEST_F(NodeCompound, TheBuiltStateTakesTheColour) {
  auto compound =
      Register("<nodecompound name=\"b\">" +
               State("n", std::string(kSizedState) + "<node><mesh width=\"2\" height=\"2\"/></node>") +
               "</nodecompound>");
  auto node = compound->CreateNode(40, 40, "n", 0xFF102030u);
  // The colour is stored per corner, and all of them take the requested one.
  for (uint32_t corner : Looks(node).color) EXPECT_EQ(corner, 0xFF102030u);
  ASSERT_EQ(node->ChildSnapshot().size(), 1u) << "the copy is the whole tree";
  EXPECT_EQ(AsScene(node->ChildSnapshot()[0])->GetVisualProperties()->color[0], 0xFFFFFFFFu)
      << "the node's own colour only";
}

TEST_F(NodeCompound, TheEmptyStateNameGivesTheFirstStateInNameOrder) {
  auto compound = Register("<nodecompound name=\"b\">" + State("normal", "<mesh width=\"1\" height=\"1\"/>") +
                           State("hover", "<mesh width=\"2\" height=\"2\"/>") + "</nodecompound>");
  // "hover" sorts before "normal", so it is chosen although it is written second.
  EXPECT_EQ(compound->GetState(""), compound->GetState("hover"));
  EXPECT_EQ(Looks(compound->CreateNode(10, 10, "", 0xFFFFFFFFu)).width, 2.0f);
  EXPECT_FALSE(compound->GetState("Hover"));
  auto empty = Register("<nodecompound name=\"e\"/>");
  // With no states at all there is no first one, so both calls answer null.
  EXPECT_FALSE(empty->GetState(""));
  EXPECT_FALSE(empty->CreateNode(10, 10, "", 0xFFFFFFFFu));
}

TEST_F(NodeCompound, EmittersInAStateDoNotEmitInTheCopies) {
  auto compound = Register("<nodecompound name=\"b\">" +
                           State("n",
                                 "<node><prototype><count>3</count></prototype><node><mesh width=\"1\" "
                                 "height=\"1\"/></node></node>") +
                           "</nodecompound>");
  // The first pass builds the state and the second copies the kept build, so both routes are
  // covered.
  for (int copy = 0; copy < 2; ++copy) {
    auto node = compound->CreateNode(10, 10, "n", 0xFFFFFFFFu);
    ASSERT_TRUE(node);
    ASSERT_EQ(node->ChildSnapshot().size(), 1u);
    const auto emitter = node->ChildSnapshot()[0];
    EXPECT_FALSE(emitter->IsEmitter());
    // The emitter's child stays in the tree, once, despite the count of 3.
    EXPECT_EQ(emitter->ChildSnapshot().size(), 1u);
  }
}

TEST_F(NodeCompound, TheReferenceSizeIsRestoredAfterABuildAndANestedBuild) {
  // Differs from the 800 x 600 seen in the other tests, so a build that reset the size to a fixed
  // value instead of restoring it would fail.
  ReferenceSize::Set(1024, 768);
  Register("<nodecompound name=\"inner\">" + State("n", kSizedState) + "</nodecompound>");
  // The outer state reads the inner compound at half its own size, then its own size once more.
  auto outer = Register("<nodecompound name=\"outer\">" +
                        State("n", "<compound name=\"inner\" state=\"n\" width=\"%0.5\" height=\"%0.5\"/>" +
                                       std::string(kSizedState)) +
                        "</nodecompound>");
  auto node = outer->CreateNode(200, 100, "n", 0xFFFFFFFFu);
  ASSERT_TRUE(node);
  // The mesh comes after the nested compound in the state. If the inner build left its own 100 x
  // 50 behind, "%1" would read 100 here.
  EXPECT_EQ(Looks(node).width, 200.0f) << "the outer size again after the inner build";
  EXPECT_EQ(Looks(node).height, 100.0f);
  ASSERT_EQ(node->ChildSnapshot().size(), 1u);
  EXPECT_EQ(AsScene(node->ChildSnapshot()[0])->GetVisualProperties()->width, 100.0f);
  EXPECT_EQ(ReferenceSize::Get(), Vector2f(1024, 768));
  // A request that fails must leave the reference size alone too.
  EXPECT_FALSE(outer->CreateNode(200, 100, "missing", 0xFFFFFFFFu));
  EXPECT_EQ(ReferenceSize::Get(), Vector2f(1024, 768));
}

TEST_F(NodeCompound, ACompoundThatBuildsItselfAnswersNullInside) {
  struct Case {
    const char* what;
    std::string styles;
    std::string warning;
  };
  // In each row state "n" of "loop" is requested again while it is still being built. The third
  // row goes through state "o" of the same compound, which is allowed, and only the return to "n"
  // is refused. The guard therefore works per state, not per compound.
  const Case cases[] = {
      {"directly",
       "<nodecompound name=\"loop\">" +
           State("n", std::string(kSizedState) + "<compound name=\"loop\" state=\"n\"/>") + "</nodecompound>",
       "SceneRepository::ParseCompound: invalid compound: loop, state: n"},
      {"through another",
       "<nodecompound name=\"loop\">" +
           State("n", std::string(kSizedState) + "<compound name=\"via\" state=\"m\"/>") +
           "</nodecompound><nodecompound name=\"via\">" +
           State("m", "<compound name=\"loop\" state=\"n\"/>") + "</nodecompound>",
       "SceneRepository::ParseCompound: invalid compound: loop, state: n"},
      {"another state of itself",
       "<nodecompound name=\"loop\">" +
           State("n", std::string(kSizedState) + "<compound name=\"loop\" state=\"o\"/>") +
           State("o", "<compound name=\"loop\" state=\"n\"/>") + "</nodecompound>",
       "SceneRepository::ParseCompound: invalid compound: loop, state: n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log->lines.clear();
    IntrusivePtr<XMLElement> root = Parse("<r>" + c.styles + "</r>");
    // Each child of the wrapper is registered before anything is built, so "loop" can find "via"
    // whichever is written first.
    for (const auto& child : root->GetChildren()) {
      Repository().RegisterCompound(MakeIntrusive<qlx::NodeCompound>(child.element));
    }
    auto node = Repository().FindCompound("loop")->CreateNode(40, 20, "n", 0xFFFFFFFFu);
    // Only the inner request answers null. The outer build carries on and returns its node at full
    // size.
    ASSERT_TRUE(node);
    EXPECT_EQ(Looks(node).width, 40.0f);
    // Exactly one warning shows that the recursion stops at the first re-entry.
    EXPECT_EQ(log->CountLines(c.warning), 1u);
    EXPECT_EQ(log->CountLines("SceneRepository::LoadNode: Invalid compound found"), 1u);
    EXPECT_EQ(ReferenceSize::Get(), Vector2f(800, 600));
  }
}

TEST_F(NodeCompound, AStateMayDrawAnotherStateOfItsOwnCompound) {
  auto compound =
      Register("<nodecompound name=\"button\">" + State("normal", kSizedState) +
               State("hover", "<compound name=\"button\" state=\"normal\"/><node/>") + "</nodecompound>");
  auto node = compound->CreateNode(40, 20, "hover", 0xFFFFFFFFu);
  ASSERT_TRUE(node);
  EXPECT_EQ(log->CountLines("SceneRepository::LoadNode: Invalid compound found"), 0u);
  // The nested request goes through the same store, so "normal" is kept beside "hover".
  EXPECT_EQ(compound->GetBuiltCount(), 2u);
}

TEST_F(NodeCompound, SizesFromOutsideNeverBreakTheBuild) {
  auto compound =
      Register("<nodecompound name=\"b\" min_width=\"nan\">" + State("n", kSizedState) + "</nodecompound>");
  const float inf = std::numeric_limits<float>::infinity();
  // NaN, the infinities and 3e38 have no int32_t equivalent, and converting them unchecked would
  // be undefined behaviour. Each must still give a node and restore the reference size, even with
  // a minimum width of "nan".
  for (float size : {std::numeric_limits<float>::quiet_NaN(), inf, -inf, -5.0f, 3e38f}) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(compound->CreateNode(size, size, "n", 0xFFFFFFFFu));
    EXPECT_EQ(ReferenceSize::Get(), Vector2f(800, 600));
  }
}

}  // namespace
}  // namespace qlx::test
