/*
 * Pins down the map view's geometry, scrolling and node handling in exact numbers. Cells are
 * projected to screen points and back, and that projection then supplies the expected positions
 * for the frame, highlight, bubble and centring tests. Scrolling depends on a clock: after a reset
 * or a clock change one update only records the time, and the following ones move the offset
 * towards the target. Cell effects are sampled frame by frame on the game timer until they die. A
 * test calls Init first, because the view has no root before that.
 */
#include "client/battle/BattleMapView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/CellEffectManager.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/client/battle/MapViewFixture.h"

namespace qlx::test::battle_map_view_test {
namespace {

using BattleMapView = MapViewFixture;

TEST_F(BattleMapView, ProjectsCellsWithAndWithoutTheOffset) {
  struct Case {
    int16_t width, height;
    CellPoint cell;
    Vector2f expected;
  };
  // The values follow x = 30 * (cx + cy - (w + h) / 2 + 1) and y = 15 * (cy - cx + (w - h) / 2).
  // For (26, 25) on 50 x 50 that is 30 * 2 = 60 and 15 * -1 = -15. The halves must not be cut to
  // integers: 51 x 40 has the half sum 45.5, which yields the 15 and 7.5.
  const Case cases[] = {
      {50, 50, {25, 25}, {30.0f, 0.0f}},   {50, 50, {49, 0}, {0.0f, -735.0f}},
      {50, 50, {0, 49}, {0.0f, 735.0f}},   {51, 40, {25, 20}, {15.0f, 7.5f}},
      {50, 50, {26, 25}, {60.0f, -15.0f}}, {50, 50, {25, 26}, {60.0f, 15.0f}},
  };
  for (const Case& c : cases) {
    View().Init(c.width, c.height, nullptr);
    EXPECT_EQ(View().CellToScreen(c.cell, false), c.expected) << c.cell.x << "," << c.cell.y;
    View().SetViewOffset(Vector2f(100.0f, -40.0f));
    EXPECT_EQ(View().CellToScreen(c.cell, true), c.expected + Vector2f(100.0f, -40.0f));
    // Asked without the offset, the projection stays the same although an offset is now set.
    EXPECT_EQ(View().CellToScreen(c.cell, false), c.expected);
  }
}

TEST_F(BattleMapView, InverseOfEveryCentreIsItsCellAndTipsFollowTheHalfOpenRanges) {
  // 51 x 40 has an odd sum, so its centres lie on half steps; 254 x 254 tests the rounding far
  // from the middle.
  const int16_t sizes[][2] = {{50, 50}, {51, 40}, {254, 254}};
  for (const auto& size : sizes) {
    View().Init(size[0], size[1], nullptr);
    View().SetViewOffset(Vector2f(70.0f, 35.0f));
    // Reporting stops after five bad cells per size, so a broken projection does not print
    // thousands of lines.
    int failures = 0;
    for (int16_t x = 0; x < size[0] && failures < 5; ++x) {
      for (int16_t y = 0; y < size[1] && failures < 5; ++y) {
        const CellPoint cell(x, y);
        const Vector2f p = View().CellToScreen(cell, false);
        const auto at = [&](Vector2f d) { return View().ScreenToCellPoint(p + d, false); };
        // A cell owns its centre and its left tip. In cell units the tips lie half a cell from the
        // centre: the left one at (-0.5, -0.5) is the included lower bound, while the top one at
        // (+0.5, -0.5) already belongs to x + 1. The right tip passes both upper bounds and the
        // bottom tip only that of y.
        const bool ok = at({0, 0}) == cell && at({-30, 0}) == cell &&
                        at({0, -15}) == CellPoint(int16_t(x + 1), y) &&
                        at({30, 0}) == CellPoint(int16_t(x + 1), int16_t(y + 1)) &&
                        at({0, 15}) == CellPoint(x, int16_t(y + 1)) &&
                        View().ScreenToCellPoint(View().CellToScreen(cell, true), true) == cell;
        if (!ok) {
          ++failures;
          ADD_FAILURE() << size[0] << "x" << size[1] << " cell " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(BattleMapView, InverseFloorsNegativesAndKeepsFarPointsOffTheMap) {
  View().Init(50, 50, nullptr);
  // The map's left tip is the left tip of cell (0, 0).
  const Vector2f leftTip = View().CellToScreen(CellPoint(0, 0), false) + Vector2f(-30.0f, 0.0f);
  EXPECT_EQ(View().ScreenToCellPoint(leftTip, false), CellPoint(0, 0));
  // One pixel past the tip must give -1; rounding towards zero would pull the point back onto the
  // map's edge cell.
  EXPECT_EQ(View().ScreenToCellPoint(leftTip + Vector2f(-1.0f, 0.0f), false).x, -1);
  const Vector2f c = View().ScreenToCell(leftTip + Vector2f(-1.0f, 0.0f), false);
  // The unrounded value is already below -1 where the cell is -1, so flooring ScreenToCell's
  // result does not give the cell. Use ScreenToCellPoint for that.
  EXPECT_LT(c.x, -1.0f);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // These points overflow a 16-bit cell coordinate or are not numbers. For (3e6, 3e6) the cell is
  // roughly x = 3e6 / 60 - 3e6 / 30 = -50000 and y = 150000. Converting such floats straight to
  // int16_t is undefined in C++, so the range has to be handled first.
  const Vector2f far[] = {{1e9f, 0.0f}, {-1e9f, 0.0f}, {0.0f, 1e9f}, {3e6f, 3e6f}, {nan, 0.0f}, {0.0f, inf}};
  for (const Vector2f& point : far) {
    const CellPoint cell = View().ScreenToCellPoint(point, false);
    EXPECT_FALSE(View().IsValidCell(cell)) << point.x << "," << point.y << " -> " << cell.x << "," << cell.y;
  }
  EXPECT_EQ(View().ScreenToCellPoint(Vector2f(1e9f, 0.0f), false),
            CellPoint(std::numeric_limits<int16_t>::max(), std::numeric_limits<int16_t>::max()));
  // NaN has no side to clamp to, so it maps to the invalid cell (-1, -1).
  EXPECT_EQ(View().ScreenToCellPoint(Vector2f(nan, nan), false), CellPoint(-1, -1));
  // Through a large view offset the cursor is as far off.
  View().SetViewOffset(Vector2f(-3e6f, 0.0f));
  // Taking off the offset turns the cursor at 0 into the map point 3e6, about cell 50000, which is
  // beyond the int16_t maximum of 32767.
  EXPECT_FALSE(View().IsValidCell(View().ScreenToCellPoint(Vector2f(0.0f, 0.0f), true)));
}

TEST_F(BattleMapView, AZeroRootScaleDividesByOne) {
  View().Init(50, 50, nullptr);
  View().GetRoot()->SetUniformScale(0.0f);
  // Dividing by a zero scale would give infinity or NaN. With 1 in its place, (30, 0) is the
  // centre of cell (25, 25), just as on an unscaled root.
  EXPECT_EQ(View().ScreenToCellPoint(Vector2f(30.0f, 0.0f), false), CellPoint(25, 25));
  View().GetRoot()->SetUniformScale(2.0f);
  // At scale 2 the point (60, 0) is halved to (30, 0) and so hits the same cell.
  EXPECT_EQ(View().ScreenToCellPoint(Vector2f(60.0f, 0.0f), false), CellPoint(25, 25));
}

TEST_F(BattleMapView, CellOnScreenIncludesTheBorders) {
  View().Init(50, 50, nullptr);
  const CellPoint cell(25, 25);
  const Vector2f p = View().CellToScreen(cell, false);
  struct Case {
    Vector2f where;
    bool on;
  };
  const Case cases[] = {
      {{400, 0}, true},  {{-400, 0}, true},  {{0, 300}, true},  {{0, -300}, true},  {{400, 300}, true},
      {{401, 0}, false}, {{-401, 0}, false}, {{0, 301}, false}, {{0, -301}, false},
  };
  for (const Case& c : cases) {
    // This offset puts the cell's centre exactly on the wanted point. The visible area runs from
    // -400 to 400 and from -300 to 300 with both ends included, so 400 is on screen and 401 is
    // not.
    View().SetViewOffset(c.where - p);
    EXPECT_EQ(View().IsCellOnScreen(cell), c.on) << c.where.x << "," << c.where.y;
  }
}

TEST_F(BattleMapView, PlaceOnCellSetsLayerPositionAndDelay) {
  View().Init(50, 50, nullptr);
  IntrusivePtr<SceneNode> node = MakeQuad(5, 5, 7, 1);
  IntrusivePtr<SceneNode> child = MakeQuad(0, 0, 0, 1);
  node->AddChild(child);
  View().PlaceOnCell(CellPoint(26, 25), node, 300, 6);
  // The z of 7 is shifted by -20 to -13, and x and y are overwritten by the cell's projection.
  EXPECT_EQ(*node->GetPosition(), Vector3f(60.0f, -15.0f, -13.0f));
  EXPECT_EQ(node->GetLayer(), 6);
  EXPECT_EQ(child->GetLayer(), 6);
  EXPECT_EQ(node->GetParentNode(), View().GetRoot().get());
  EXPECT_EQ(node->GetActivationTime(), node->Now() + 300);

  // Null node, and no root yet on a fresh view: nothing happens.
  View().PlaceOnCell(CellPoint(1, 1), nullptr, 0, 6);
  // A fresh view has no root until Init. The qlx:: prefix is needed because the short name is the
  // fixture's alias in this file.
  Singleton<qlx::BattleMapView>::InstallForTest(std::make_unique<qlx::BattleMapView>());
  ASSERT_FALSE(View().GetRoot());
  IntrusivePtr<SceneNode> loose = MakeQuad(0, 0, 7, 1);
  View().PlaceOnCell(CellPoint(1, 1), loose, 0, 6);
  EXPECT_EQ(loose->GetParentNode(), nullptr);
  // The layer is still 1, so the call gives up before it changes anything on the node.
  EXPECT_EQ(loose->GetLayer(), 1);
}

TEST_F(BattleMapView, ScrollsAtFiveTimesTheDistancePerSecond) {
  View().Init(50, 50, nullptr);
  View().SetViewOffset(Vector2f(0.0f, 0.0f));
  // The vector is a target view offset, not a cell. With the smooth flag set it is only stored,
  // and the updates do the moving.
  ASSERT_TRUE(View().CenterOnCell(Vector2f(-1000.0f, 0.0f), true));
  EXPECT_EQ(View().GetViewOffset(), Vector2f(0.0f, 0.0f));
  View().Update();  // only records
  Step(16);
  View().Update();
  // Five times the distance would be 5000 per second, but the speed is capped: 48 in 16 ms is 3000
  // per second.
  EXPECT_FLOAT_EQ(View().GetViewOffset().x, -48.0f);
  EXPECT_FLOAT_EQ(View().GetViewOffset().y, 0.0f);

  struct Case {
    float distance;
    int32_t elapsed;
    bool moves;
    float after;  // remaining distance
    bool scrollingAfter;
  };
  // A distance of 3 is too short to start a scroll. For 4 the step would be 20, so it stops at the
  // target instead of overshooting. For 100 it is 500 * 0.1 = 50. For 3.5 the speed of 17.5 is
  // raised to a minimum of 20 per second, giving 20 * 0.016 = 0.32.
  const Case cases[] = {{3.0f, 1000, false, 3.0f, false},
                        {4.0f, 1000, true, 0.0f, false},
                        {100.0f, 100, true, 50.0f, true},
                        {3.5f, 16, true, 3.5f - 0.32f, true}};
  for (const Case& c : cases) {
    View().SetViewOffset(Vector2f(0.0f, 0.0f));
    ASSERT_TRUE(View().CenterOnCell(Vector2f(0.0f, c.distance), true));
    EXPECT_EQ(View().IsScrolling(), c.moves) << c.distance;
    EXPECT_EQ(View().Scroll(c.elapsed), c.moves) << c.distance;
    EXPECT_NEAR(c.distance - View().GetViewOffset().y, c.after, 1e-4f) << c.distance;
    EXPECT_EQ(View().IsScrolling(), c.scrollingAfter) << c.distance;
  }
}

TEST_F(BattleMapView, CenterOnCellJumpsOrRefuses) {
  View().Init(50, 50, nullptr);
  // The negated position of a cell is the offset that brings this cell to the screen's centre.
  const Vector2f target = View().CellToScreen(CellPoint(10, 30), false) * -1.0f;
  ASSERT_TRUE(View().CenterOnCell(target, false));
  EXPECT_EQ(View().GetViewOffset(), target);
  EXPECT_EQ(View().CellToScreen(CellPoint(10, 30), true), Vector2f(0.0f, 0.0f));
  View().Update();
  Step(16);
  View().Update();
  // After a jump the offset equals the target, so later updates have no distance left to cover.
  EXPECT_EQ(View().GetViewOffset(), target);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  // An offset is refused when the cell it would centre is not on the map: one column before it,
  // one past it, far away or NaN. A refusal leaves both the target and the current offset
  // untouched.
  const Vector2f refused[] = {View().CellToScreen(CellPoint(-1, 3), false) * -1.0f,
                              View().CellToScreen(CellPoint(50, 3), false) * -1.0f, Vector2f(1e9f, 0.0f),
                              Vector2f(nan, 0.0f)};
  for (const Vector2f& offset : refused) {
    EXPECT_FALSE(View().CenterOnCell(offset, false));
    EXPECT_EQ(View().GetScrollTarget(), target);
    EXPECT_EQ(View().GetViewOffset(), target);
  }
}

TEST_F(BattleMapView, ResetKeepsTheTargetButTheFirstUpdateOnlyRecords) {
  View().Init(50, 50, nullptr);
  ASSERT_TRUE(View().CenterOnCell(Vector2f(-500.0f, 0.0f), true));
  View().Reset();
  EXPECT_EQ(View().GetScrollTarget(), Vector2f(-500.0f, 0.0f));
  EXPECT_EQ(View().GetBubbleCell(), CellPoint(-1, -1));
  Step(16);
  View().Update();
  // The recorded time was dropped by Reset, so this update has nothing to measure from and the 16
  // ms before it do not count.
  EXPECT_EQ(View().GetViewOffset(), Vector2f(0.0f, 0.0f));
  Step(16);
  View().Update();
  // 500 to go at five times per second is 2500, and 2500 * 0.016 = 40, which stays under the speed
  // cap.
  EXPECT_FLOAT_EQ(View().GetViewOffset().x, -40.0f);

  // SetClock alike: the first update on the new clock only records.
  auto other = MakeIntrusive<Timer>();
  other->Update();
  Step(5);
  other->Update();
  // The two clocks have unrelated counts. If the last time of the old one were kept, their
  // difference would pass for elapsed time and make the view leap.
  View().SetClock(other);
  Step(16);
  other->Update();
  View().Update();
  EXPECT_FLOAT_EQ(View().GetViewOffset().x, -40.0f);
  Step(16);
  other->Update();
  View().Update();
  EXPECT_LT(View().GetViewOffset().x, -40.0f);
}

TEST_F(BattleMapView, ElapsedTimeSurvivesAThirtyTwoBitWrap) {
  View().Init(50, 50, nullptr);
  ASSERT_TRUE(View().CenterOnCell(Vector2f(-1000.0f, 0.0f), true));
  // A clock whose count passes 2^32 between two frames.
  auto clock32 = MakeIntrusive<Timer>();
  clock32->Start(true);
  clock32->Update();
  const uint64_t before = clock32->GetTime();
  // The frames lie at 2^32 - 8 and 2^32 + 8. The elapsed time must come out as 16, which moves the
  // view by 48 as in the plain scroll test; a time cut to 32 bits would seem to run backwards
  // here.
  const uint64_t wrapAt = (uint64_t{1} << 32) - 8;
  fakeClock->Advance(wrapAt - before);
  clock32->Update();
  ASSERT_EQ(clock32->GetTime(), wrapAt);
  View().SetClock(clock32);
  View().Update();
  fakeClock->Advance(16);
  clock32->Update();
  ASSERT_GT(clock32->GetTime(), uint64_t{1} << 32);
  View().Update();
  EXPECT_FLOAT_EQ(View().GetViewOffset().x, -48.0f);
}

TEST_F(BattleMapView, InitBuildsTheFrameBackgroundAndOverlay) {
  IntrusivePtr<SceneNode> ground = MakeQuad(0, 0, 0, 4);
  IntrusivePtr<SceneNode> groundChild = MakeQuad(0, 0, 0, 5);
  ground->AddChild(groundChild);
  View().Init(20, 12, ground);
  const IntrusivePtr<SceneNode>& root = View().GetRoot();
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->IsRegistered());
  EXPECT_EQ(View().GetBackground(), ground);
  EXPECT_EQ(ground->GetParentNode(), root.get());
  EXPECT_EQ(ground->GetLayer(), 0);
  EXPECT_EQ(groundChild->GetLayer(), 0);
  ASSERT_TRUE(View().GetOverlay());
  EXPECT_EQ(*View().GetOverlay()->GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(View().GetOverlay()->GetLayer(), 3);

  const int16_t w = 20, h = 12;
  // Corners in cells, all outside the map. Each band starts 10 cells beyond an edge and reaches to
  // 50, so with h = 12 the second one spans y from 22 to 62. CellToScreen therefore has to accept
  // cells that are not on the map.
  const int32_t bands[4][4][2] = {
      {{-30, -10}, {-30, -50}, {w + 30, -50}, {w + 30, -10}},
      {{-30, h + 10}, {w + 30, h + 10}, {w + 30, h + 50}, {-30, h + 50}},
      {{-10, -30}, {-10, h + 30}, {-50, h + 30}, {-50, -30}},
      {{w + 10, -30}, {w + 50, -30}, {w + 50, h + 30}, {w + 10, h + 30}},
  };
  std::vector<const SceneNode*> quads;
  for (const auto& child : root->ChildSnapshot()) {
    const auto* node = static_cast<const SceneNode*>(child.get());
    // Only direct children are looked at; the ground's own child sits one level deeper and is not
    // counted as a quad.
    if (node != ground.get() && node != View().GetOverlay().get()) quads.push_back(node);
  }
  ASSERT_EQ(quads.size(), 4u);
  // The bands in the listed order, each matched to its quad by the first corner.
  for (size_t q = 0; q < 4; ++q) {
    const auto corner = [&](int32_t i) {
      return View().CellToScreen(
          CellPoint(static_cast<int16_t>(bands[q][i][0]), static_cast<int16_t>(bands[q][i][1])), false);
    };
    const SceneNode* quad = nullptr;
    for (const SceneNode* candidate : quads) {
      // The four first corners differ, so each band finds one quad whatever the order of the
      // children. The order of corners within a quad is fixed, though.
      if (candidate->GetVisualProperties()->vertex[0] == corner(0)) quad = candidate;
    }
    ASSERT_NE(quad, nullptr) << "band " << q;
    EXPECT_EQ(quad->GetLayer(), 2);
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(quad->GetVisualProperties()->color[i], 0xFF000000u);
      EXPECT_EQ(quad->GetVisualProperties()->vertex[i], corner(i)) << "band " << q << " corner " << i;
    }
  }

  // A second map expires the first root and builds a new one.
  IntrusivePtr<SceneNode> oldRoot = View().GetRoot();
  View().Init(30, 30, nullptr);
  EXPECT_NE(View().GetRoot(), oldRoot);
  EXPECT_FALSE(oldRoot->IsAlive());
  EXPECT_FALSE(View().GetBackground());
}

TEST_F(BattleMapView, HighlightCoversTheAreaAndIsReplaced) {
  View().Init(50, 50, nullptr);
  // Both corners belong to the area, so this covers 3 x 2 cells. The outline runs along the outer
  // tips of the corner cells: vertex 0 is the left tip of (4, 6), at (-1170 - 30, 30) = (-1200,
  // 30).
  View().HighlightArea(CellPoint(4, 6), CellPoint(6, 7));
  IntrusivePtr<SceneNode> first = View().GetHighlight();
  ASSERT_TRUE(first);
  const VisualProperties* p = first->GetVisualProperties();
  const auto at = [](int16_t x, int16_t y) { return View().CellToScreen(CellPoint(x, y), false); };
  EXPECT_EQ(p->vertex[0], at(4, 6) + Vector2f(-30, 0));
  EXPECT_EQ(p->vertex[1], at(6, 6) + Vector2f(0, -15));
  EXPECT_EQ(p->vertex[2], at(6, 7) + Vector2f(30, 0));
  EXPECT_EQ(p->vertex[3], at(4, 7) + Vector2f(0, 15));
  EXPECT_EQ(*first->GetPosition(), Vector3f(0.0f, 0.0f, -2.1f));
  EXPECT_EQ(first->GetLayer(), 0);
  EXPECT_EQ(first->GetParentNode(), View().GetRoot().get());
  EXPECT_LT(p->color[0] >> 24, 0xFFu);  // the sample file's partial alpha

  View().HighlightArea(CellPoint(1, 1), CellPoint(1, 1));
  EXPECT_NE(View().GetHighlight(), first);
  EXPECT_FALSE(first->IsAlive());
  // The old highlight must be taken out of the tree at once, not just marked dead, or two areas
  // would show together.
  EXPECT_EQ(first->GetParentNode(), nullptr);

  IntrusivePtr<SceneNode> second = View().GetHighlight();
  View().HighlightArea(CellPoint(-1, 0), CellPoint(3, 3));
  EXPECT_FALSE(View().GetHighlight());
  EXPECT_EQ(second->GetParentNode(), nullptr);
  // Clearing when nothing is highlighted must not add or remove a child of the root.
  const size_t children = View().GetRoot()->ChildSnapshot().size();
  View().HighlightArea(CellPoint(-1, 0), CellPoint(3, 3));
  EXPECT_EQ(View().GetRoot()->ChildSnapshot().size(), children);
}

TEST_F(BattleMapView, BubbleShowsOverItsCellAndScrollsThere) {
  View().Init(50, 50, nullptr);
  View().ShowSpeechBubble(CellPoint(10, 12), u"Over here");
  IntrusivePtr<SceneNode> bubble = View().GetBubble();
  ASSERT_TRUE(bubble);
  const Vector2f p = View().CellToScreen(CellPoint(10, 12), false);
  // Cell (10, 12) projects to (-810, 30), so the bubble sits at y = 30 - 80 = -50. The scroll
  // target is the negated cell position (810, -30), without the 80.
  EXPECT_EQ(*bubble->GetPosition(), Vector3f(p.x, p.y - 80.0f, -20.0f));
  EXPECT_EQ(bubble->GetLayer(), 7);  // over the map, under the battle screen's controls
  EXPECT_EQ(bubble->GetParentNode(), View().GetRoot().get());
  EXPECT_EQ(View().GetBubbleCell(), CellPoint(10, 12));
  EXPECT_EQ(View().GetScrollTarget(), p * -1.0f);
  EXPECT_EQ(View().GetViewOffset(), Vector2f(0.0f, 0.0f));  // smooth: later updates move it

  // An empty text removes the current bubble yet still records the cell, so the bubble cell alone
  // does not tell whether a bubble is showing.
  View().ShowSpeechBubble(CellPoint(3, 3), u"");
  EXPECT_FALSE(View().GetBubble());
  EXPECT_EQ(bubble->GetParentNode(), nullptr);
  EXPECT_FALSE(bubble->IsAlive());
  EXPECT_EQ(View().GetBubbleCell(), CellPoint(3, 3));
  View().ShowSpeechBubble(CellPoint(-1, 3), u"Hidden");
  EXPECT_FALSE(View().GetBubble());
}

// The node's alpha and scale after frames of 50 ms up to each time (ms after the start).
struct EffectSample {
  int64_t at;
  int32_t alpha;  // -1: not checked
  float scale;    // < 0: not checked
  bool alive;
};

// Steps the clock in frames of at most 50 ms and shortens the last one to land exactly on the
// sample: from 1450 to 1499 it is a single step of 49. The node is updated after each step. A
// sample at 0 is checked without any update, so it shows the state the effect was set up with. The
// start must be the game time at the call.
void RunEffectSamples(MapViewFixture& fixture, const IntrusivePtr<SceneNode>& node, int64_t start,
                      const std::vector<EffectSample>& samples) {
  int64_t now = start;
  for (const EffectSample& s : samples) {
    while (now < start + s.at) {
      const int64_t step = std::min<int64_t>(50, start + s.at - now);
      fixture.Step(step);
      now += step;
      node->Update();
    }
    if (s.alpha >= 0) {
      EXPECT_EQ(node->GetAlpha(), s.alpha) << "at +" << s.at;
    }
    if (s.scale >= 0.0f) {
      EXPECT_NEAR(node->GetScale()->x, s.scale, 1e-4f) << "at +" << s.at;
    }
    EXPECT_EQ(node->IsAlive(), s.alive) << "at +" << s.at;
  }
}

TEST_F(BattleMapView, FadingEffectWithoutDelayStartsTransparentAndEndsAtItsLifetime) {
  View().Init(50, 50, nullptr);
  IntrusivePtr<SceneNode> node = MakeQuad(0, 0, 0, 1, 20, 10);
  const int64_t start = GameNow();
  View().ShowFadingCellEffect(CellPoint(5, 5), node, 0);
  // The effect is moved onto the game timer, so its death time and the start taken above are on
  // the same clock.
  EXPECT_EQ(node->GetTimer(), Core::Instance().GetGameTimer());
  EXPECT_EQ(node->GetLayer(), 6);
  EXPECT_EQ(node->GetDeathTime(), start + 1500);
  EXPECT_EQ(node->GetKeyframes().size(), 3u);
  EXPECT_EQ(node->GetAlpha(), 0);
  // Opaque after 150 ms, held until 1450, then faded out in the last 50 ms. At 1499 the node must
  // still be alive, and at 1500 it is dead.
  RunEffectSamples(*this, node, start,
                   {{150, 255, -1, true}, {1450, 255, -1, true}, {1499, -1, -1, true}, {1500, 0, -1, false}});
}

TEST_F(BattleMapView, FadingEffectWithDelayWaitsTransparent) {
  View().Init(50, 50, nullptr);
  IntrusivePtr<SceneNode> node = MakeQuad(0, 0, 0, 1, 20, 10);
  const int64_t start = GameNow();
  View().ShowFadingCellEffect(CellPoint(5, 5), node, 400);
  // The delay costs one more keyframe, which holds the node transparent until 400. Everything else
  // shifts by the same amount, so the end is at 400 + 1500 = 1900.
  EXPECT_EQ(node->GetKeyframes().size(), 4u);
  RunEffectSamples(*this, node, start,
                   {{200, 0, -1, true},
                    {400, 0, -1, true},
                    {550, 255, -1, true},
                    {1850, 255, -1, true},
                    {1900, 0, -1, false}});
}

TEST_F(BattleMapView, PoppingEffectGrowsOvershootsAndShrinks) {
  View().Init(50, 50, nullptr);
  for (const int32_t delay : {0, 300}) {
    IntrusivePtr<SceneNode> node = MakeQuad(0, 0, 0, 1, 20, 10);
    // The clock has moved on during the first pass, so the start is read anew for each delay.
    const int64_t start = GameNow();
    View().ShowPoppingCellEffect(CellPoint(5, 5), node, delay);
    EXPECT_EQ(node->GetScale()->x, 0.0f);
    EXPECT_EQ(node->GetDeathTime(), start + delay + 1500);
    // At z -100 before the stack took it: its world z is then the stack's -100 plus 0.
    node->UpdateWorldTransform();
    EXPECT_EQ(node->GetWorldPosition()->z, -100.0f);
    const int64_t d = delay;
    RunEffectSamples(*this, node, start,
                     {{d, 0, 0.0f, true},
                      {d + 100, -1, 1.2f, true},
                      {d + 150, 255, 1.0f, true},
                      {d + 1450, 255, 1.0f, true},
                      {d + 1500, -1, 0.0f, false}});
  }
}

TEST_F(BattleMapView, TimedEffectsJoinTheCellsStack) {
  View().Init(50, 50, nullptr);
  IntrusivePtr<SceneNode> node = MakeQuad(0, 0, 0, 1, 20, 10);
  View().ShowFadingCellEffect(CellPoint(7, 8), node, 0);
  // The stack is looked up without creating it, so the effect call itself must have made it. The
  // reference lets the test check the stack after the view has dropped it.
  IntrusivePtr<SceneNode> stack = View().GetCellEffects().Find(CellPoint(7, 8), false)->GetNode();
  EXPECT_EQ(node->GetParentNode(), stack.get());
  View().ShowFadingCellEffect(CellPoint(7, 8), nullptr, 0);
  // A null node is ignored and adds no second entry.
  EXPECT_EQ(View().GetCellEffects().Count(), 1u);
  // The view's update drops the stack once its effect has died.
  View().Update();
  // 1600 ms is past the effect's lifetime of 1500, so the stack is empty by the next update.
  Step(1600);
  View().Update();
  EXPECT_EQ(View().GetCellEffects().Count(), 0u);
  EXPECT_FALSE(stack->IsAlive());
}

}  // namespace
}  // namespace qlx::test::battle_map_view_test
