#include <gtest/gtest.h>

#include <cmath>

#include "client/battle/BattleSession.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/client/battle/ShotsFixture.h"

namespace qlx::test {
namespace {

using BattleSessionBlockedShotLine = ShotsFixture;

TEST_F(BattleSessionBlockedShotLine, ARedLineRunsToTheBlockingCell) {
  BattleSession& session = Session();
  // A = (5, 5) at (-270, 0), B = (9, 5) at (-150, -60): v = (120, -60).
  session.ShowBlockedShotLine(CellPoint(5, 5), CellPoint(9, 5));
  const IntrusivePtr<SceneNode> group = session.routeNode2;
  ASSERT_TRUE(group);
  EXPECT_TRUE(qlx::BattleMapView::Instance().GetRoot()->HasChild(group.get()));
  EXPECT_EQ(group->GetLayer(), 3);
  const auto children = group->ChildSnapshot();
  ASSERT_EQ(children.size(), 2u);
  // The children in either order: the line is the one with the dot texture.
  const bool lineFirst =
      StaticPointerCast<SceneNode>(children[0])->GetTextureName() == u"/texture/gui/screen/dot2.png";
  const auto line = StaticPointerCast<SceneNode>(children[lineFirst ? 0 : 1]);
  EXPECT_EQ(line->GetTextureName(), u"/texture/gui/screen/dot2.png");
  const VisualProperties& looks = *line->GetVisualProperties();
  EXPECT_NEAR(looks.width, 134.16408f, 1e-3f);
  EXPECT_EQ(looks.height, 4.0f);
  EXPECT_EQ(looks.anchorx, 0.0f);
  EXPECT_EQ(looks.anchory, 2.0f);
  EXPECT_EQ(looks.color[0], 0xFFFF0000u);
  EXPECT_EQ(*line->GetPosition(), Vector3f(-270.0f, 0.0f, -10000.0f));
  // The sprite spans x from 0 to its width from the pivot; turned by the rotation, its far end must lie on
  // the blocking cell B.
  const float turn = *line->GetRotation();
  EXPECT_NEAR(-270.0f + looks.width * std::cos(turn), -150.0f, 1e-3f);
  EXPECT_NEAR(0.0f + looks.width * std::sin(turn), -60.0f, 1e-3f);
  EXPECT_EQ(line->GetLayer(), 3);
  const auto mark = StaticPointerCast<SceneNode>(children[lineFirst ? 1 : 0]);
  EXPECT_EQ(*mark->GetPosition(), Vector3f(-150.0f, -60.0f, -10001.0f));

  // A new line replaces the old one; x < 0 only removes it.
  session.ShowBlockedShotLine(CellPoint(5, 5), CellPoint(5, 9));
  EXPECT_FALSE(group->IsAlive());
  const IntrusivePtr<SceneNode> second = session.routeNode2;
  ASSERT_TRUE(second);
  EXPECT_NE(second, group);
  session.ShowBlockedShotLine(CellPoint(-1, 0), CellPoint(9, 5));
  EXPECT_FALSE(session.routeNode2);
  EXPECT_FALSE(second->IsAlive());
}

}  // namespace
}  // namespace qlx::test
