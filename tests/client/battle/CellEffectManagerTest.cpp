/*
 * Checks how short-lived effects shown over a map cell are stacked, raised and cleaned up. Adding
 * an effect hangs it under a root node for its cell, itself a child of the view's root; older
 * effects in that cell are pushed up by the new one's height plus a gap of 10. Updating the root's
 * node lets the stack rise with game time, while the manager's own Update drops dead stacks one
 * per call. Tests advance time with Step and compare world positions with the cell's base point.
 */
#include "client/battle/CellEffectManager.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "client/battle/BattleMapView.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/client/battle/MapViewFixture.h"

namespace qlx::test {
namespace {

// The fixture shares its name with the class under test, so the real manager has to be written as
// qlx::CellEffectManager inside it.
class CellEffectManager : public MapViewFixture {
 protected:
  void SetUp() override {
    MapViewFixture::SetUp();
    View().Init(50, 50, nullptr);
  }
  static qlx::CellEffectManager& Effects() { return View().GetCellEffects(); }
  // An effect h pixels high on the game clock, living for ms.
  IntrusivePtr<SceneNode> Effect(float h, int64_t ms) {
    IntrusivePtr<SceneNode> node = MakeQuad(0, 0, 0, 6, 20, h);
    node->SetTimer(Core::Instance().GetGameTimer(), true, true);
    node->SetLifetime(ms);
    return node;
  }
  // Refreshes the world transform before reading, so moves made by Add or Update show in the
  // result. Depth is dropped because Base has none to compare with.
  static Vector2f World(const IntrusivePtr<SceneNode>& node) {
    node->UpdateWorldTransform();
    return Vector2f(node->GetWorldPosition()->x, node->GetWorldPosition()->y);
  }
  static Vector2f Base(CellPoint cell) { return View().CellToScreen(cell, false) + Vector2f(0.0f, -70.0f); }
};

TEST_F(CellEffectManager, NewestEffectShowsAtTheBaseAndPushesEarlierOnesUp) {
  const CellPoint cell(12, 30);
  IntrusivePtr<SceneNode> first = Effect(16, 1500);
  IntrusivePtr<SceneNode> second = Effect(24, 1500);
  Effects().Add(cell, first);
  EXPECT_EQ(World(first), Base(cell));
  Effects().Add(cell, second);
  EXPECT_EQ(Effects().Count(), 1u);
  EXPECT_EQ(World(second), Base(cell));
  // The second effect is 24 high, so the first goes up by 24 + 10 = 34; its own height of 16 plays
  // no part.
  EXPECT_EQ(World(first), Base(cell) + Vector2f(0.0f, -(24.0f + 10.0f)));
  IntrusivePtr<CellEffectRoot> root = Effects().Find(cell, false);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetNode()->GetLayer(), 6);
  EXPECT_EQ(root->GetNode()->GetPosition()->z, -100.0f);
  EXPECT_EQ(root->GetNode()->GetParentNode(), View().GetRoot().get());
  EXPECT_EQ(root->GetBasePosition(), Base(cell));
}

TEST_F(CellEffectManager, AnEffectWithoutQuadsCountsAsZeroHigh) {
  const CellPoint cell(12, 30);
  IntrusivePtr<SceneNode> first = Effect(16, 1500);
  Effects().Add(cell, first);
  IntrusivePtr<SceneNode> empty = MakeNode();
  empty->SetTimer(Core::Instance().GetGameTimer(), true, true);
  empty->SetLifetime(1500);
  Effects().Add(cell, empty);
  EXPECT_EQ(World(empty), Base(cell));
  // Nothing can be measured on a node without quads, so only the gap is left: 0 + 10.
  EXPECT_EQ(World(first), Base(cell) + Vector2f(0.0f, -10.0f));
}

TEST_F(CellEffectManager, CellsHaveTheirOwnStacksThatRise) {
  IntrusivePtr<SceneNode> a = Effect(10, 5000);
  IntrusivePtr<SceneNode> b = Effect(10, 5000);
  Effects().Add(CellPoint(3, 3), a);
  Effects().Add(CellPoint(4, 3), b);
  EXPECT_EQ(Effects().Count(), 2u);
  EXPECT_EQ(World(a), Base(CellPoint(3, 3)));
  EXPECT_EQ(World(b), Base(CellPoint(4, 3)));
  IntrusivePtr<CellEffectRoot> root = Effects().Find(CellPoint(3, 3), false);
  const float y0 = root->GetNode()->GetPosition()->y;
  root->GetNode()->Update();  // the first frame only records the time
  Step(500);
  root->GetNode()->Update();
  // 500 on the clock moves the stack up 10 pixels, a rate of 20 per 1000.
  EXPECT_NEAR(root->GetNode()->GetPosition()->y, y0 - 10.0f, 0.01f);
  // Looking up with false does not create a stack: an unused cell gives null and the count stays
  // 2.
  EXPECT_FALSE(Effects().Find(CellPoint(9, 9), false));
  EXPECT_EQ(Effects().Count(), 2u);
}

TEST_F(CellEffectManager, ANewEffectJoinsARisenStack) {
  const CellPoint cell(20, 20);
  IntrusivePtr<SceneNode> first = Effect(10, 5000);
  Effects().Add(cell, first);
  IntrusivePtr<CellEffectRoot> root = Effects().Find(cell, false);
  root->GetNode()->Update();
  Step(2000);
  root->GetNode()->Update();
  IntrusivePtr<SceneNode> second = Effect(30, 5000);
  Effects().Add(cell, second);
  EXPECT_EQ(Effects().Count(), 1u);
  EXPECT_EQ(second->GetParentNode(), root->GetNode().get());
  EXPECT_NEAR(World(second).y, Base(cell).y, 0.01f);
  // The first 40 is the rise over 2000, the second is the push by the new effect, 30 + 10.
  EXPECT_NEAR(World(first).y, Base(cell).y - 40.0f - 40.0f, 0.01f);
}

TEST_F(CellEffectManager, DeadStacksGoOnePerUpdate) {
  Effects().Add(CellPoint(1, 1), Effect(10, 500));
  Effects().Add(CellPoint(2, 2), Effect(10, 500));
  IntrusivePtr<SceneNode> lasting = Effect(10, 5000);
  Effects().Add(CellPoint(3, 3), lasting);
  IntrusivePtr<SceneNode> firstStack = Effects().Find(CellPoint(1, 1), false)->GetNode();
  Effects().Update();
  EXPECT_EQ(Effects().Count(), 3u);
  Step(600);
  // Both short effects have expired by now, yet one call removes just one stack, the one added
  // first.
  Effects().Update();
  EXPECT_EQ(Effects().Count(), 2u);
  EXPECT_FALSE(Effects().Find(CellPoint(1, 1), false));
  EXPECT_FALSE(firstStack->IsAlive());
  Effects().Update();
  EXPECT_EQ(Effects().Count(), 1u);
  Effects().Update();
  EXPECT_EQ(Effects().Count(), 1u);
  EXPECT_TRUE(Effects().Find(CellPoint(3, 3), false));
}

TEST_F(CellEffectManager, ARootWithoutChildrenIsDeadAndANewOneStartsAtTheBase) {
  const CellPoint cell(8, 9);
  IntrusivePtr<SceneNode> effect = Effect(10, 5000);
  Effects().Add(cell, effect);
  IntrusivePtr<CellEffectRoot> root = Effects().Find(cell, false);
  EXPECT_TRUE(root->HasLiveChildren());
  root->GetNode()->RemoveChild(effect, true);
  EXPECT_FALSE(root->HasLiveChildren());
  // 3000 is less than the effect's lifetime of 5000, so the stack goes for being empty, not for
  // age.
  Step(3000);
  Effects().Update();
  EXPECT_EQ(Effects().Count(), 0u);

  IntrusivePtr<SceneNode> again = Effect(10, 5000);
  Effects().Add(cell, again);
  IntrusivePtr<CellEffectRoot> fresh = Effects().Find(cell, false);
  ASSERT_TRUE(fresh);
  // The test still holds the old root, so its address cannot have been reused for the new one.
  EXPECT_NE(fresh, root);
  EXPECT_EQ(World(again), Base(cell));
  // The root starts 10 + 10 = 20 above the base and carries its effect 20 lower, at the base
  // itself.
  EXPECT_EQ(*fresh->GetNode()->GetPosition(), Vector3f(Base(cell).x, Base(cell).y - 20.0f, -100.0f));
}

TEST_F(CellEffectManager, ResetReleasesEveryStack) {
  Effects().Add(CellPoint(1, 1), Effect(10, 5000));
  IntrusivePtr<SceneNode> stack = Effects().Find(CellPoint(1, 1), false)->GetNode();
  View().Reset();
  EXPECT_EQ(Effects().Count(), 0u);
  EXPECT_FALSE(stack->IsAlive());
}

}  // namespace
}  // namespace qlx::test
