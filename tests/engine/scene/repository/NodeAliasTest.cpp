/*
 * Checks that a named node description can be inserted into other nodes, as a child or in place of
 * the node being read. SetUp registers one alias in a table shared by the whole process, and the
 * tests load nodes that refer to it by name. What they get is a separate copy with its times moved
 * to the current time, so the registered node stays as it was.
 */
#include <gtest/gtest.h>

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/NodeAliasTable.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {
namespace {

// An alias registered as the style repository does: a node read from a description.
class NodeAlias : public NodeFileFixture {
 protected:
  // The alias is loaded at time 0, so its lifetime of 300 gives a death time of 300. Setting it
  // again before each test also undoes what an earlier test did to the shared table.
  void SetUp() override {
    NodeFileFixture::SetUp();
    alias = Load("<node><mesh width=\"12\" height=\"8\"/><lifetime>300</lifetime></node>");
    NodeAliasTable::Instance().Set("badge", alias);
  }
  IntrusivePtr<SceneNode> alias;
};

TEST_F(NodeAlias, ReplaceAndNodeTakeShiftedCopies) {
  // Time moves on between registering and copying, so a copy has to die at 2000 + 300 = 2300 while
  // the alias keeps 300.
  AdvanceTime(2000);
  IntrusivePtr<SceneNode> replaced =
      Load(R"(<node><layer>4</layer><replace nodename="badge"/><rotation>1</rotation></node>)");
  IntrusivePtr<SceneNode> parent = Load(R"(<node><node nodename="badge"/><node nodename="badge"/></node>)");
  ASSERT_TRUE(replaced && parent);
  EXPECT_NE(replaced.get(), alias.get());
  EXPECT_EQ(replaced->GetVisualProperties()->width, 12.0f);
  EXPECT_EQ(replaced->GetLayer(), 0);         // the layer went to the node that was replaced
  EXPECT_EQ(*replaced->GetRotation(), 1.0f);  // later elements apply to the copy
  EXPECT_EQ(replaced->GetDeathTime(), 2300);
  EXPECT_EQ(alias->GetDeathTime(), 300);
  EXPECT_EQ(*alias->GetRotation(), 0.0f);
  ASSERT_EQ(parent->ChildSnapshot().size(), 2u);
  for (const auto& child : parent->ChildSnapshot()) {
    EXPECT_NE(child.get(), alias.get());
    EXPECT_EQ(child->GetDeathTime(), 2300);
  }
}

TEST_F(NodeAlias, UnknownAliasGivesNullWithoutMessage) {
  // Called before the log is cleared, so that anything it logs is not taken for a message about
  // the alias.
  Repository();
  log->lines.clear();
  EXPECT_FALSE(NodeAliasTable::Instance().CreateAliasNode("nosuch", 0));
  IntrusivePtr<SceneNode> node =
      Load(R"(<node><node nodename="nosuch"/><replace nodename="nosuch"/><layer>2</layer></node>)");
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->ChildSnapshot().empty());
  // A replace that finds no alias keeps the node being read, and the elements after it still
  // apply.
  EXPECT_EQ(node->GetLayer(), 2);
  EXPECT_TRUE(log->lines.empty());
}

// Setting a name again overwrites its entry: the width is 3, not the 12 from SetUp.
TEST_F(NodeAlias, LaterAliasReplacesAndClearEmpties) {
  NodeAliasTable::Instance().Set("badge", Load("<node><mesh width=\"3\" height=\"3\"/></node>"));
  EXPECT_EQ(NodeAliasTable::Instance().CreateAliasNode("badge", 5)->GetVisualProperties()->width, 3.0f);
  NodeAliasTable::Instance().Clear();
  EXPECT_FALSE(NodeAliasTable::Instance().CreateAliasNode("badge", 5));
}

}  // namespace
}  // namespace qlx::test
