/*
 * Drives the award popup through headless frames and checks how held awards fill its slots, when
 * and where stars are drawn over them, and which layers of the scene are cleared on closing. The
 * fixture installs a scene graph and a player; a test sets award flags on that player before Show
 * pushes the popup, then reads the outcome from the slots or from the graph. The time of the last
 * star pass belongs to the popup class rather than to an instance, so the fixture resets the
 * class's state before and after each test.
 */
#include "client/items/AwardScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "client/net/GameClient.h"
#include "engine/core/base/Random.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/HierarchyNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/TransformNode.h"
#include "engine/scene/node/VisualNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "game/model/Player.h"
#include "tests/engine/gui/PopupFixture.h"

namespace qlx::test::award_screen_test {
namespace {

// The tests reach this fixture through the alias AwardScreen, which hides the popup class of the
// same name; that is why the popup is spelled qlx::AwardScreen throughout.
class AwardScreenTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // A headless graph: the stars and the cleared layers are read from it.
    SceneGraph::InstallForTest(SceneGraph::CreateForTest(Vector2f(800.0f, 600.0f), [] { return 60; }));
    // Non-owning: the pointer is good only until Destroy in TearDown.
    graph = SceneGraph::Peek();
    qlx::AwardScreen::ResetStateForTest();
    player = MakeIntrusive<Player>(0, "Alpha1");
    GameClient::Instance().SetPlayer(player);
  }
  void TearDown() override {
    SetRandForTest(nullptr);
    GameClient::Instance().SetPlayer(nullptr);
    qlx::AwardScreen::ResetStateForTest();
    PopupFixture::TearDown();
    // Destroyed last, so the base fixture's teardown still runs with the graph installed.
    SceneGraph::Destroy();
  }

  // Award flags must be set before this call, because one frame has already run when it returns.
  IntrusivePtr<qlx::AwardScreen> Show() {
    auto screen = MakeIntrusive<qlx::AwardScreen>();
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Idle();
    return screen;
  }
  // Gives up after 100 frames so that a popup that stays open cannot hang the run; it asserts
  // nothing itself, so a test that cares has to look for the screen afterwards.
  void RunUntilGone() {
    for (int32_t i = 0; i < 100 && GUIManager::Instance().FindScreen(qlx::AwardScreen::kName); ++i)
      script->Idle();
  }

  // Nodes registered on their own (no parent) on the layer, other than the screen's root: the stars.
  std::set<const HierarchyNode*> Stars(const qlx::AwardScreen& screen) const {
    // A node registered since the last frame may still be pending, so both lists are searched. The
    // result is a set, so a node present in both counts once.
    std::vector<IntrusivePtr<HierarchyNode>> nodes = graph->GetDrawSet().Snapshot();
    for (const IntrusivePtr<HierarchyNode>& node : graph->GetPendingSnapshot()) nodes.push_back(node);
    const HierarchyNode* root = screen.GetRoot() ? screen.GetRoot()->GetNode().get() : nullptr;
    std::set<const HierarchyNode*> stars;
    for (const IntrusivePtr<HierarchyNode>& node : nodes) {
      if (node.get() == root || node->GetParentNode() != nullptr) continue;
      const auto* visual = NodeCast<VisualNode>(node.get());
      if (visual != nullptr && visual->GetLayer() == screen.GetLayer()) stars.insert(node.get());
    }
    return stars;
  }

  // A bare quad to put on a chosen layer. The caller keeps the returned pointer, since
  // registration is given only the raw node.
  static IntrusivePtr<SceneNode> Quad(int32_t layer) {
    auto node = MakeIntrusive<SceneNode>();
    node->SetVisualProperties(VisualProperties(10.0f, 10.0f, -1.0f, -1.0f));
    node->SetLayer(layer, false);
    return node;
  }

  SceneGraph* graph = nullptr;
  IntrusivePtr<Player> player;
};

using AwardScreen = AwardScreenTest;

TEST_F(AwardScreen, HeldAwardsArePackedIntoTheFirstSlots) {
  player->awards.flags[2] = 1;
  player->awards.flags[7] = 3;
  const auto screen = Show();
  ASSERT_TRUE(screen->IsLoaded());
  const auto& slots = screen->GetAwardSlots();
  ASSERT_TRUE(slots[0] && slots[1]);
  EXPECT_TRUE(slots[0]->IsVisible());
  EXPECT_TRUE(slots[1]->IsVisible());
  // The caption token joins the two-digit flag index and the level: flag 2 at level 1 gives 021,
  // flag 7 at level 3 gives 073. The indices between them leave no gap in the slots.
  EXPECT_EQ(WideToUtf8(slots[0]->GetCaption()), "#{award021}");
  EXPECT_EQ(WideToUtf8(slots[1]->GetCaption()), "#{award073}");
  EXPECT_FALSE(slots[0]->GetHint().empty());
  for (size_t i = 2; i < slots.size(); ++i) {
    ASSERT_TRUE(slots[i]) << i;
    EXPECT_FALSE(slots[i]->IsVisible()) << i;
    EXPECT_TRUE(slots[i]->GetCaption().empty()) << i;
  }
}

TEST_F(AwardScreen, LevelsAboveFourShowNoIcon) {
  player->awards.flags[3] = 9;
  const auto screen = Show();
  // The award still takes its slot; its texts are empty, so no star is drawn over it.
  EXPECT_TRUE(screen->GetAwardSlots()[0]->IsVisible());
  EXPECT_FALSE(screen->GetAwardSlots()[1]->IsVisible());
}

TEST_F(AwardScreen, WithoutAwardsNoStarIsEverShown) {
  SetRandForTest([] { return 0u; });
  const auto screen = Show();
  for (int32_t frame = 0; frame < 200; ++frame) {
    script->Idle();
    ASSERT_TRUE(Stars(*screen).empty()) << frame;
  }
  // Shows that star passes did run, so the empty sets above come from having no awards and not
  // from a pass that never started.
  EXPECT_GT(qlx::AwardScreen::GetLastStarTime(), 0);
}

TEST_F(AwardScreen, SparklePassesAreAtLeast800MsApartAcrossFramesAndPopups) {
  player->awards.flags[2] = 1;
  std::vector<int64_t> passes;
  // Samples the last pass time after a frame and records it only when it has changed, so the list
  // holds one entry per pass however many frames lie between.
  const auto note = [&] {
    const int64_t last = qlx::AwardScreen::GetLastStarTime();
    if (passes.empty() || passes.back() != last) passes.push_back(last);
  };
  const auto first = Show();
  note();
  for (int32_t frame = 0; frame < 130; ++frame) {
    script->Idle();
    note();
  }
  first->GetComponent("okbutton")->FireClick(true);
  RunUntilGone();
  // The second popup must continue the first one's timing. If opening reset it, the gap across the
  // two popups would fall below the interval.
  Show();
  note();
  for (int32_t frame = 0; frame < 130; ++frame) {
    script->Idle();
    note();
  }
  ASSERT_GE(passes.size(), 4u);
  for (size_t i = 1; i < passes.size(); ++i) {
    EXPECT_GE(passes[i] - passes[i - 1], qlx::AwardScreen::kStarIntervalMs) << i;
    // Passes happen on frames, so one may come up to 16 ms after the interval has elapsed.
    EXPECT_LE(passes[i] - passes[i - 1], qlx::AwardScreen::kStarIntervalMs + 16) << i;
  }
}

TEST_F(AwardScreen, StarsSitWithinTwentyPixelsOfTheirAward) {
  player->awards.flags[2] = 1;
  player->awards.flags[7] = 2;
  player->awards.flags[9] = 4;
  const auto screen = Show();
  // Show has already run a frame, which may have drawn stars of its own; these are left out below.
  const std::set<const HierarchyNode*> before = Stars(*screen);
  // Slot 0 chosen with draws 0 and 999, slot 1 skipped, slot 2 chosen with 500 and 1999.
  std::deque<uint32_t> draws = {3, 0, 999, 1, 6, 500, 1999};
  // A chosen slot consumes three draws (choice, x, y) and a skipped one only its choice, so 3 + 1
  // + 3 uses up all seven. Once the script is empty each draw is 1, the value that skips slot 1
  // here.
  SetRandForTest([&] {
    const uint32_t next = draws.empty() ? 1u : draws.front();
    if (!draws.empty()) draws.pop_front();
    return next;
  });
  AdvanceTime(qlx::AwardScreen::kStarIntervalMs);
  screen->ProcessInput();
  EXPECT_TRUE(draws.empty());
  std::vector<Vector3f> positions;
  for (const HierarchyNode* star : Stars(*screen)) {
    if (before.count(star) != 0) continue;
    positions.push_back(*NodeCast<TransformNode>(star)->GetWorldPosition());
  }
  const Vector3f slot0 = screen->GetAwardSlots()[0]->GetWorldPosition();
  const Vector3f slot2 = screen->GetAwardSlots()[2]->GetWorldPosition();
  ASSERT_EQ(positions.size(), 2u);
  // Draws 0 and 999 give offsets 20 and -19. Draws 500 and 1999 give 0 and -19, as 1999 wraps to
  // 999.
  std::vector<Vector3f> expected = {slot0 + Vector3f(20, -19, -200), slot2 + Vector3f(0, -19, -200)};
  for (const Vector3f& want : expected) {
    bool found = false;
    for (const Vector3f& at : positions)
      found = found || (at.x == want.x && at.y == want.y && at.z == want.z);
    EXPECT_TRUE(found) << want.x << ", " << want.y << ", " << want.z;
  }
}

TEST(AwardScreenStarOffset, EachCoordinateLiesAboveMinus20AndUpTo20) {
  struct Case {
    uint32_t r;
    float expected;
  };
  // The draw is reduced modulo 1000 and each 25 steps lower the offset by one from 20: 999 / 25 is
  // 39, giving -19, and 1000 wraps back to 20. The largest value leaves 295, and 20 - 11 is 9,
  // which holds only if the draw stays unsigned.
  const Case cases[] = {{0, 20}, {1, 20}, {25, 19}, {500, 0}, {999, -19}, {1000, 20}, {4294967295u, 9}};
  for (const Case& c : cases) {
    EXPECT_EQ(qlx::AwardScreen::StarOffset(c.r, 0).x, c.expected) << c.r;
    EXPECT_EQ(qlx::AwardScreen::StarOffset(0, c.r).y, c.expected) << c.r;
  }
  EXPECT_EQ(qlx::AwardScreen::StarOffset(0, 0).z, -200.0f);
}

TEST_F(AwardScreen, ClosingClearsTheLayersFromThePopupsUpTo90) {
  player->awards.flags[2] = 1;
  const auto screen = Show();
  const int32_t layer = screen->GetLayer();
  // The quad on layer 90 lies in the cleared range only if the popup itself is below it.
  ASSERT_LT(layer, 90);
  const IntrusivePtr<SceneNode> below = Quad(layer - 1);
  const IntrusivePtr<SceneNode> top = Quad(90);
  const IntrusivePtr<SceneNode> above = Quad(91);
  for (const auto& node : {below, top, above}) graph->Register(node.get(), true, true);
  // Registered nodes are expected in the draw set only after a frame, and the removal after the
  // click is likewise checked after one.
  graph->Frame();
  ASSERT_TRUE(graph->GetDrawSet().Contains(top.get()));
  screen->GetComponent("okbutton")->FireClick(true);
  graph->Frame();
  EXPECT_FALSE(graph->GetDrawSet().Contains(top.get()));
  EXPECT_TRUE(graph->GetDrawSet().Contains(below.get()));
  EXPECT_TRUE(graph->GetDrawSet().Contains(above.get()));
  RunUntilGone();
  EXPECT_FALSE(GUIManager::Instance().FindScreen(qlx::AwardScreen::kName));
  // The quad on layer 90 was already taken out by the closing popup, so only the two survivors are
  // unregistered.
  for (const auto& node : {below, above}) graph->Unregister(node.get(), true, true, false);
}

}  // namespace
}  // namespace qlx::test::award_screen_test
