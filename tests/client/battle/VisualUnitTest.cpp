/*
 * Drives one battle figure through moves, a teleport, overlays and its destruction, and reads the
 * outcome off scene nodes, keyframes and the face. A move either sets the node's position at once
 * or leaves keyframes timed on the game clock, so tests note the time first, call the figure, then
 * compare key times with that note. Overlays such as the health bar, the icons and the highlight
 * are checked as child nodes, where setting one again must replace the former one.
 */
#include "client/battle/VisualUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/TaskManager.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/text/Font.h"
#include "game/model/UnitBattleState.h"
#include "tests/client/battle/FaceFixture.h"

namespace qlx::test {
namespace {

// A figure of body and hair (male) on a fresh 20 × 20 map view, with the block font in slot 0 and the
// sample icons for its rich text.
class VisualUnit : public FaceFixture {
 protected:
  void SetUp() override {
    FaceFixture::SetUp();
    View().Init(20, 20, nullptr);
    Font::Load(0, "/sample/font/block8x16.xml");
    ASSERT_TRUE(Font::GetByIndex(0));
    ASSERT_TRUE(IconManager::Instance().Load("/-gui/icons.xml"));
    visual = MakeIntrusive<qlx::VisualUnit>(Outfit({{0, 1}, {6, 2}}), UnitEquipmentSummary{}, true);
  }
  void TearDown() override {
    // The figure's destructor plays a sound and expires scene nodes, so it has to run before the
    // base fixture's own TearDown.
    visual.reset();
    FaceFixture::TearDown();
  }

  // Keys are sorted out by what they carry, which tells a walk from a fade; a key holding both
  // position and colour would count in both helpers.
  static std::vector<IntrusivePtr<Keyframe>> PositionKeys(const SceneNode& node) {
    std::vector<IntrusivePtr<Keyframe>> keys;
    for (const auto& key : node.GetKeyframes()) {
      if (key->HasPosition()) keys.push_back(key);
    }
    return keys;
  }
  static std::vector<IntrusivePtr<Keyframe>> ColorKeys(const SceneNode& node) {
    std::vector<IntrusivePtr<Keyframe>> keys;
    for (const auto& key : node.GetKeyframes()) {
      if (key->HasColor()) keys.push_back(key);
    }
    return keys;
  }
  static IntrusivePtr<SceneNode> Child(const IntrusivePtr<SceneNode>& node, size_t i) {
    const auto children = node->ChildSnapshot();
    return i < children.size() ? StaticPointerCast<SceneNode>(children[i]) : nullptr;
  }
  // The colours of the icon quads (drawn from the white sample texture) under the node, left to right.
  static std::vector<uint32_t> IconColours(const SceneNode& node) {
    std::vector<std::pair<float, uint32_t>> found;
    CollectIcons(node, found);
    // Sorting by world x makes the result independent of the order of the children.
    std::sort(found.begin(), found.end());
    std::vector<uint32_t> colours;
    for (const auto& [x, colour] : found) colours.push_back(colour);
    return colours;
  }
  // Walks the whole subtree, since icon quads may sit at any depth; the first corner's colour
  // stands for the quad.
  static void CollectIcons(const SceneNode& node, std::vector<std::pair<float, uint32_t>>& found) {
    if (node.GetTexture() && node.GetTexture()->GetName().find("white.png") != std::string::npos) {
      found.emplace_back(node.GetWorldPosition()->x, node.GetVisualProperties()->color[0]);
    }
    for (const auto& child : node.ChildSnapshot()) CollectIcons(static_cast<const SceneNode&>(*child), found);
  }
  // The 1000 ms outlast the 200 ms fade, so the next move starts from a settled figure.
  void Place(CellPoint cell) {
    visual->MoveTo(cell, -1);
    Step(1000);
  }

  IntrusivePtr<qlx::VisualUnit> visual;
};

// Without a former cell there is nothing to walk from, so the position is set directly and only a
// colour key is left. The cells used here fit x = 30 * (3 + 4) - 570 = -360 and y = 15 * (4 - 3) =
// 15, with depth -y. Direction -1 ends up as 7, and the pose's second number is 0 for standing, 1
// for walking.
TEST_F(VisualUnit, ANewFigureJumpsToItsCellFadesInAndStands) {
  const IntrusivePtr<SceneNode> root = visual->GetRoot();
  EXPECT_EQ(0, root->GetAlpha());
  EXPECT_EQ(4, root->GetLayer());
  EXPECT_TRUE(View().GetRoot()->HasChild(root.get()));
  EXPECT_FALSE(visual->HasCell());
  const int64_t now = GameNow();
  visual->MoveTo(CellPoint(3, 4), -1);
  EXPECT_EQ(Vector3f(-360.0f, 15.0f, -15.0f), *root->GetPosition());
  EXPECT_TRUE(PositionKeys(*root).empty());
  const auto fade = ColorKeys(*root);
  ASSERT_EQ(1u, fade.size());
  EXPECT_EQ(now + 200, fade[0]->GetTime());
  EXPECT_EQ(0xFFFFFFFFu, fade[0]->GetColor());
  EXPECT_EQ((FacePose{7, 0}), visual->GetFace()->GetDirection());
  EXPECT_EQ(CellPoint(3, 4), visual->GetCell());
  EXPECT_EQ(CellPoint(3, 4), visual->GetLastValidCell());
  EXPECT_EQ(now, visual->GetLastMove());
  EXPECT_EQ(0, visual->GetWalkStart());
}

// A step to the next cell leaves the node where it is and adds one position key 290 ms ahead; the
// motion itself comes from later updates of the node.
TEST_F(VisualUnit, ANeighbourCellIsWalkedToAndTheSameCellOnlyTurns) {
  Place(CellPoint(3, 4));
  const IntrusivePtr<SceneNode> root = visual->GetRoot();
  const Vector3f before = *root->GetPosition();
  const int64_t now = GameNow();
  visual->MoveTo(CellPoint(4, 4), 3);
  EXPECT_EQ(before, *root->GetPosition());
  const auto keys = PositionKeys(*root);
  ASSERT_EQ(1u, keys.size());
  EXPECT_EQ(now + 290, keys[0]->GetTime());
  EXPECT_EQ(Vector3f(-330.0f, 0.0f, 0.0f), keys[0]->GetPosition());
  EXPECT_EQ((FacePose{3, 1}), visual->GetFace()->GetDirection());
  EXPECT_EQ(now, visual->GetWalkStart());

  Step(20);
  visual->MoveTo(CellPoint(4, 4), 6);
  EXPECT_EQ((FacePose{6, 1}), visual->GetFace()->GetDirection());
  EXPECT_EQ(1u, PositionKeys(*root).size());
  // Turning on the spot restarts the walk clock but does not count as a move, and it adds no
  // second position key.
  EXPECT_EQ(now + 20, visual->GetWalkStart());
  EXPECT_EQ(now, visual->GetLastMove());
}

TEST_F(VisualUnit, AWalkStartedWhileFadingInStillEndsInFullColour) {
  const IntrusivePtr<SceneNode> root = visual->GetRoot();
  visual->MoveTo(CellPoint(3, 4), -1);
  Step(100);
  // This update comes before the fade's end at 200 ms, so the walk begins with the colour key
  // still pending.
  root->Update();
  visual->MoveTo(CellPoint(4, 4), 3);
  // The walk has to put its key beside the colour key. If it cleared all keys, the figure would
  // never reach full alpha.
  EXPECT_EQ(1u, ColorKeys(*root).size());
  EXPECT_EQ(1u, PositionKeys(*root).size());
  Step(1000);
  root->Update();
  EXPECT_EQ(255, root->GetAlpha());
  EXPECT_EQ(Vector3f(-330.0f, 0.0f, 0.0f), *root->GetPosition());
}

// The pending flag turns the next move into a jump and is used up by it, so the step to (9, 8) at
// the end is walked again. The direction 2 passed to the jump gives way to 7.
TEST_F(VisualUnit, ATeleportJumpsFacesSevenAndShowsTheGhosts) {
  Place(CellPoint(3, 4));
  visual->SetTeleportPending(true);
  const int64_t now = GameNow();
  visual->MoveTo(CellPoint(8, 8), 2);
  EXPECT_EQ(Vector3f(-90.0f, 0.0f, 0.0f), *visual->GetRoot()->GetPosition());
  EXPECT_EQ((FacePose{7, 0}), visual->GetFace()->GetDirection());
  EXPECT_FALSE(visual->IsTeleportPending());

  // The holder may keep its children in draw order: the arrival ghost is the scaled one.
  const auto ghosts = visual->GetEffectsHolder()->ChildSnapshot();
  ASSERT_EQ(4u, ghosts.size());
  std::vector<const SceneNode*> echoes;
  const SceneNode* arrival = nullptr;
  for (const auto& ghost : ghosts) {
    const auto* node = static_cast<const SceneNode*>(ghost.get());
    // Read before any update, so the arrival ghost still has its starting scale of 1.1; by its key
    // at 2000 ms it would be down to 1.0 and miss this threshold.
    if (node->GetScale()->x > 1.05f) {
      arrival = node;
    } else {
      echoes.push_back(node);
    }
  }
  ASSERT_NE(nullptr, arrival);
  EXPECT_EQ(Vector2f(1.1f, 1.1f), *arrival->GetScale());
  EXPECT_EQ(1, arrival->GetMaterial());
  EXPECT_EQ(now + 2000, arrival->GetDeathTime());
  ASSERT_EQ(1u, arrival->GetKeyframes().size());
  EXPECT_EQ(now + 2000, arrival->GetKeyframes()[0]->GetTime());
  EXPECT_EQ(0x00FFFFFFu, arrival->GetKeyframes()[0]->GetColor());
  EXPECT_EQ(Vector2f(1.0f, 1.0f), arrival->GetKeyframes()[0]->GetScale());
  ASSERT_EQ(3u, echoes.size());
  std::vector<Vector3f> starts;
  for (const SceneNode* echo : echoes) {
    starts.push_back(*echo->GetPosition());
    EXPECT_EQ(0x55FFFFFFu, echo->GetVisualProperties()->color[0]);
    EXPECT_EQ(1, echo->GetMaterial());
    // An echo dies at 300 ms while its key lies at 500 ms, so it vanishes on the way, before it
    // reaches the middle or full colour.
    EXPECT_EQ(now + 300, echo->GetDeathTime());
    ASSERT_EQ(1u, echo->GetKeyframes().size());
    EXPECT_EQ(now + 500, echo->GetKeyframes()[0]->GetTime());
    EXPECT_EQ(0xFFFFFFFFu, echo->GetKeyframes()[0]->GetColor());
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), echo->GetKeyframes()[0]->GetPosition());
  }
  std::sort(starts.begin(), starts.end(),
            [](const Vector3f& a, const Vector3f& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  EXPECT_EQ((std::vector<Vector3f>{{-70.0f, 0.0f, 0.0f}, {0.0f, -90.0f, 0.0f}, {70.0f, 0.0f, 0.0f}}), starts);

  Step(20);
  visual->MoveTo(CellPoint(9, 8), 1);
  EXPECT_EQ((FacePose{1, 1}), visual->GetFace()->GetDirection());
  EXPECT_EQ(1u, PositionKeys(*visual->GetRoot()).size());
}

// Leaving the map uses the same 200 ms as the fade-in but runs to alpha 0. The current cell takes
// the invalid value while the last valid one keeps the place where the figure stood.
TEST_F(VisualUnit, OffTheMapFadesOutAndKeepsTheLastValidCell) {
  Place(CellPoint(3, 4));
  const int64_t now = GameNow();
  visual->MoveTo(CellPoint(-1, -1), 2);
  const auto fade = ColorKeys(*visual->GetRoot());
  ASSERT_EQ(1u, fade.size());
  EXPECT_EQ(now + 200, fade[0]->GetTime());
  EXPECT_EQ(0x00FFFFFFu, fade[0]->GetColor());
  EXPECT_FALSE(visual->HasCell());
  EXPECT_EQ(CellPoint(-1, -1), visual->GetCell());
  EXPECT_EQ(CellPoint(3, 4), visual->GetLastValidCell());
  // A cell with only x on the map is no valid cell either.
  visual->MoveTo(CellPoint(5, -1), 2);
  EXPECT_EQ(CellPoint(3, 4), visual->GetLastValidCell());
}

// The fill is the fraction of a bar 24 wide and stops at the full width: 0.2 gives 4.8, 1.5 gives
// 24. Both cases run on one figure, so finding a single bar shows that the new one took the old
// one's place.
TEST_F(VisualUnit, TheHealthBarShowsTheFraction) {
  struct Case {
    float fraction;
    float fill;
    uint32_t colour;
  };
  const Case cases[] = {{0.2f, 24.0f * 0.2f, 0xFFFF3300u}, {1.5f, 24.0f, 0xFFBFF354u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    visual->SetHealth(c.fraction);
    const auto bars = visual->GetHealthHolder()->ChildSnapshot();
    ASSERT_EQ(1u, bars.size());
    bool found = false;
    for (const auto& part : bars[0]->ChildSnapshot()) {
      const auto& node = static_cast<const SceneNode&>(*part);
      // The fill is picked out by its depth, compared exactly. The found flag turns a depth that
      // matches nothing into a failure instead of a silent pass.
      if (node.GetPosition()->z != -10.2f) continue;
      found = true;
      EXPECT_FLOAT_EQ(c.fill, node.GetVisualProperties()->width);
      EXPECT_EQ(c.colour, node.GetVisualProperties()->color[0]);
    }
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(Vector3f(0.0f, -76.0f, -10.0f), *visual->GetHealthHolder()->GetPosition());
}

// The grey icon comes from the flag, the green one from poison and the yellow one from shock, as
// the second call shows by dropping flag and shock.
TEST_F(VisualUnit, StatusIconsInTheirOrder) {
  UnitBattleState state;
  state.poison = 3;
  state.shock = 0.5f;
  visual->SetStatusIcons(state, true);
  const auto lines = visual->GetStatusHolder()->ChildSnapshot();
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ((std::vector<uint32_t>{0xFFB0B0B0u, 0xFF40C040u, 0xFFFFE040u}),
            IconColours(static_cast<const SceneNode&>(*lines[0])));
  // Values this small count as no effect: blind at 0.0005 and shock at 0.001 draw nothing, while
  // the poison left from the first call still does.
  state.blind = 0.0005f;
  state.shock = 0.001f;
  visual->SetStatusIcons(state, false);
  EXPECT_EQ((std::vector<uint32_t>{0xFF40C040u}), IconColours(*visual->GetStatusHolder()));
  visual->SetStatusIcons(UnitBattleState{}, false);
  EXPECT_TRUE(visual->GetStatusHolder()->ChildSnapshot().empty());
}

// The icon follows the bonus waiting in the shared session. From the second case on the figure is
// already selected, so a repeated call must still rebuild the selector. A bonus of -1 gives a
// selector without a text line.
TEST_F(VisualUnit, TheSelectorShowsThePendingClanBonus) {
  struct Case {
    int32_t bonus;
    std::vector<uint32_t> icons;
  };
  const Case cases[] = {{7, {0xFF4080FFu}}, {12, {0xFFFF4040u}}, {16, {0xFFC08040u}}, {-1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bonus);
    BattleSession::Instance().pendingClanBonus = c.bonus;
    visual->SetSelected(true);
    const IntrusivePtr<SceneNode> selector = visual->GetSelectorNode();
    ASSERT_TRUE(selector);
    EXPECT_EQ(2, selector->GetLayer());
    EXPECT_TRUE(visual->GetRoot()->HasChild(selector.get()));
    const auto lines = selector->ChildSnapshot();
    ASSERT_EQ(c.icons.empty() ? 0u : 1u, lines.size());
    if (lines.empty()) continue;
    const auto& line = static_cast<const SceneNode&>(*lines[0]);
    EXPECT_EQ(4, line.GetLayer());
    EXPECT_EQ(c.icons, IconColours(line));
  }
  const IntrusivePtr<SceneNode> old = visual->GetSelectorNode();
  visual->SetSelected(false);
  EXPECT_FALSE(visual->GetSelectorNode());
  EXPECT_FALSE(visual->GetRoot()->HasChild(old.get()));
}

// All cases run on one figure, so each change must take the former node off the root. Kind -1
// removes the highlight, and the final 0 checks that it can come back afterwards.
TEST_F(VisualUnit, HighlightsByKind) {
  struct Case {
    int32_t kind;
    uint32_t colour;  // 0: none
  };
  const Case cases[] = {{0, 0x90FFFFFFu}, {1, 0xC0FF3030u}, {-1, 0u}, {0, 0x90FFFFFFu}};
  IntrusivePtr<SceneNode> last;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    visual->SetHighlight(c.kind);
    if (last) {
      EXPECT_FALSE(visual->GetRoot()->HasChild(last.get()));
    }
    last = visual->GetHighlightNode();
    if (c.colour == 0) {
      EXPECT_FALSE(last);
      continue;
    }
    ASSERT_TRUE(last);
    EXPECT_EQ(3, last->GetLayer());
    EXPECT_EQ(c.colour, last->GetVisualProperties()->color[0]);
    EXPECT_TRUE(visual->GetRoot()->HasChild(last.get()));
  }
}

TEST_F(VisualUnit, TheTeamColourNeedsItsNode) {
  visual->SetTeamColor(0xFF3040E0u);
  EXPECT_EQ(0xFF3040E0, visual->GetTeamColor());
  ASSERT_TRUE(visual->GetTeamColorNode());
  EXPECT_EQ(0xFF3040E0u, visual->GetTeamColorNode()->GetVisualProperties()->color[0]);
}

// The walk alone leaves the face at frame 0; the task's update, called by hand 100 ms later,
// brings it to frame 1.
TEST_F(VisualUnit, TheFaceTaskRedrawsEveryTwentyMilliseconds) {
  const IntrusivePtr<qlx::VisualUnit::FaceUpdateTask> task = visual->GetFaceTask();
  EXPECT_EQ("FaceUpdateTask", task->GetName());
  EXPECT_EQ(20u, task->GetInterval());
  EXPECT_TRUE(task->IsAlive());
  Place(CellPoint(3, 4));
  visual->MoveTo(CellPoint(4, 4), 5);
  EXPECT_EQ(0, visual->GetFace()->GetFrame());
  Step(100);
  task->Update();
  EXPECT_EQ(1, visual->GetFace()->GetFrame());
}

// Resetting the pointer runs the destructor, which expires the task and the overlays at once but
// leaves the root 1000 ms to live.
TEST_F(VisualUnit, EliminationPlaysTheSoundAndLetsTheBodyVanish) {
  Place(CellPoint(3, 4));
  // The selector and highlight nodes come from these calls; a null entry in the list below would
  // fail its ASSERT_TRUE.
  visual->SetSelected(true);
  visual->SetHighlight(0);
  visual->SetHealth(0.5f);
  const IntrusivePtr<qlx::VisualUnit::FaceUpdateTask> task = visual->GetFaceTask();
  const IntrusivePtr<SceneNode> root = visual->GetRoot();
  // Taken before the reset, as the figure's getters cannot be used after it; the references also
  // keep the nodes in memory so that IsAlive can be asked.
  const std::vector<IntrusivePtr<SceneNode>> overlays = {
      visual->GetTeamColorNode(), visual->GetSelectorNode(), visual->GetHighlightNode(),
      visual->GetHealthHolder(),  visual->GetStatusHolder(), visual->GetEffectsHolder(),
      visual->GetFaceNode()};
  sounds->played.clear();
  const int64_t now = GameNow();
  visual.reset();
  EXPECT_EQ(std::vector<std::string>{"/sound/unit_eliminated.ogg"}, sounds->played);
  EXPECT_FALSE(task->IsAlive());
  for (const auto& node : overlays) {
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->IsAlive());
  }
  EXPECT_TRUE(root->IsAlive());
  EXPECT_EQ(now + 1000, root->GetDeathTime());
}

}  // namespace
}  // namespace qlx::test
