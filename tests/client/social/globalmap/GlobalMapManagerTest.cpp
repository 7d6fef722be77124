/*
 * Checks the map's geometry and movement: converting between cells and screen points, clipping,
 * routes, the marker's walk, the view that follows it, and hovering. MoveTo only plans a route and
 * hides the selector; the marker advances in Update, which Step calls after moving the clock.
 * Cells are drawn as diamonds 90 wide and 44 high, so the expected positions are in screen units
 * while marker and view are set in cells. Some tests replace the shared map storage and must do so
 * before they make the manager.
 */
#include "client/social/globalmap/GlobalMapManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/xml/XMLElement.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "tests/client/social/globalmap/GlobalMapManagerFixture.h"
#include "tests/client/social/globalmap/fixtures/GlobalMapFixtures.h"
#include "tests/support/XmlText.h"

namespace qlx::test::global_map_manager_test {
namespace {

using GlobalMapManagerTest = GlobalMapManagerFixture;

Vector2f Cell(float x, float y) { return Vector2f(x, y); }

TEST_F(GlobalMapManagerTest, ConstructionSizesTheViewAndHangsTheClippedMapUnderTheComponent) {
  const IntrusivePtr<GlobalMapManager> map = MakeMap();
  EXPECT_EQ(area->GetWidth(), 600);
  EXPECT_EQ(area->GetHeight(), 300);
  // max(300 / 45, 150 / 22) · 0.5 + 1 = 4.41.
  EXPECT_EQ(map->GetBorder(), 4);
  // Half the view is divided by half a cell's drawn size, 45 by 22, which gives about 6.67 and
  // 6.82 cells.
  EXPECT_FLOAT_EQ(map->GetGeometry().viewCellsX, 300.0f / 45);
  EXPECT_FLOAT_EQ(map->GetGeometry().viewCellsY, 150.0f / 22);

  // The sample's areas 1, 2 and 5 lie on land and carry labels; every label has a highlight slot.
  std::vector<int16_t> labels;
  for (const auto& [id, node] : map->GetLabels()) labels.push_back(id);
  std::vector<int16_t> slots;
  for (const auto& [id, node] : map->GetHighlights()) {
    slots.push_back(id);
    EXPECT_FALSE(node) << id;
  }
  EXPECT_FALSE(labels.empty());
  // Both containers must list the same ids in the same order, so no label lacks a slot and no slot
  // lacks a label.
  EXPECT_EQ(slots, labels);

  const IntrusivePtr<SceneNode>& clip = map->GetClipNode();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->GetParentNode(), area->GetNode().get());
  EXPECT_EQ(map->GetMapRoot()->GetParentNode(), clip.get());
  float x1 = 0;
  float y1 = 0;
  float x2 = 0;
  float y2 = 0;
  // Measured relative to the component's node, the clip is centred on it: half of 600 and of 300
  // to each side.
  clip->GetEffectiveClipRect(x1, y1, x2, y2, area->GetNode().get());
  EXPECT_FLOAT_EQ(x1, -300.0f);
  EXPECT_FLOAT_EQ(y1, -150.0f);
  EXPECT_FLOAT_EQ(x2, 300.0f);
  EXPECT_FLOAT_EQ(y2, 150.0f);
  ASSERT_TRUE(map->GetSelectorNode());
  EXPECT_EQ(map->GetSelectorNode()->GetParentNode(), map->GetMapRoot().get());
  EXPECT_EQ(map->GetMarkerNode()->GetParentNode(), map->GetMapRoot().get());
  EXPECT_EQ(map->GetHoverCell(), CellPoint(0, 0));
  EXPECT_FALSE(map->IsFollowing());
}

TEST_F(GlobalMapManagerTest, TheSelectorLiesJustBehindTheMarkerAtItsCell) {
  const IntrusivePtr<GlobalMapManager> map = OpenMap();
  // Area 1 at (3, 4) is drawn at (360, 22).
  const Vector3f marker = *map->GetMarkerNode()->GetPosition();
  // A cell's middle is drawn at x = 45 · (cx + cy + 1) and y = 22 · (cy - cx), so (3, 4) gives 45
  // · 8 = 360 and 22 · 1 = 22.
  EXPECT_FLOAT_EQ(marker.x, 360.0f);
  EXPECT_FLOAT_EQ(marker.y, 22.0f);
  EXPECT_FLOAT_EQ(marker.z, -100000.0f - 22.0f - 3.6f);
  const Vector3f selector = *map->GetSelectorNode()->GetPosition();
  EXPECT_FLOAT_EQ(selector.x, 360.0f);
  EXPECT_FLOAT_EQ(selector.y, 22.0f);
  // This is the marker's depth plus 10. A greater z lies further back, so the selector stays
  // behind the marker standing on it.
  EXPECT_FLOAT_EQ(selector.z, 10.0f - (3.6f + 22.0f + 100000.0f));
  EXPECT_GT(selector.z, marker.z);
  EXPECT_TRUE(map->GetSelectorNode()->IsVisible());
}

TEST_F(GlobalMapManagerTest, TheViewCentreMovesTheMapRootUnderTheClip) {
  const IntrusivePtr<GlobalMapManager> map = MakeMap();
  map->SetViewCenter(Cell(8, 6));
  EXPECT_EQ(map->GetViewCenter(), Cell(8, 6));
  // (8, 6) is drawn at (675, -44).
  EXPECT_EQ(*map->GetMapRoot()->GetPosition(), Vector3f(-675.0f, 44.0f, 0.0f));
  // The view's middle is the cell's middle again.
  const Vector3f clip = *map->GetClipNode()->GetWorldPosition();
  // The way back halves the axes: (675, -44) gives u = 675 / 90 = 7.5 and v = -44 / 44 = -1, so u
  // - v = 8.5 and u + v = 6.5, which is the middle of cell (8, 6).
  EXPECT_EQ(map->ScreenToCell(CellPoint(static_cast<int16_t>(clip.x), static_cast<int16_t>(clip.y))),
            CellPoint(8, 6));
  // The edge itself still counts as inside: 300 is half the width, and one unit more is out.
  EXPECT_TRUE(
      map->IsPointInView(CellPoint(static_cast<int16_t>(clip.x + 300), static_cast<int16_t>(clip.y))));
  EXPECT_FALSE(
      map->IsPointInView(CellPoint(static_cast<int16_t>(clip.x + 301), static_cast<int16_t>(clip.y))));
}

TEST_F(GlobalMapManagerTest, MoveToTheOwnCellKeepsTheSelectorShown) {
  const IntrusivePtr<GlobalMapManager> map = OpenMap();
  // No walk starts, so the selector must not be hidden: only an arrival would show it again.
  EXPECT_FALSE(map->MoveTo(CellPoint(3, 4)));
  EXPECT_TRUE(map->GetSelectorNode()->IsVisible());
  EXPECT_TRUE(map->GetRoute().empty());
}

TEST_F(GlobalMapManagerTest, MoveToOutsideTheMapOrACutOffCellLeavesTheMarkerStill) {
  const IntrusivePtr<GlobalMapManager> map = OpenMap();
  EXPECT_FALSE(map->MoveTo(CellPoint(-5, -5)));
  EXPECT_FALSE(map->MoveTo(CellPoint(30000, 4)));
  EXPECT_TRUE(map->GetRoute().empty());
  EXPECT_TRUE(map->GetSelectorNode()->IsVisible());
  Step(*map, 100);
  EXPECT_EQ(map->GetMarkerPosition(), Cell(3, 4));

  // The maze's (6, 0) is walled off from (0, 0).
  GlobalMapStorage::Instance().Load(RootOfText(globalmap::kMaze));
  const IntrusivePtr<GlobalMapManager> maze = MakeMap();
  maze->SetMarkerPosition(Cell(0, 0));
  EXPECT_FALSE(maze->MoveTo(CellPoint(6, 0)));
  EXPECT_TRUE(maze->GetRoute().empty());
  EXPECT_TRUE(maze->MoveTo(CellPoint(4, 4)));
  EXPECT_FALSE(maze->GetRoute().empty());
}

TEST_F(GlobalMapManagerTest, ABlockedTargetIsWalkedToTheCellBesideIt) {
  // The mountain of the second layer at (8, 4) blocks.
  const IntrusivePtr<GlobalMapManager> map = OpenMap();
  map->SetMarkerPosition(Cell(5, 4));
  ASSERT_TRUE(map->MoveTo(CellPoint(8, 4)));
  ASSERT_FALSE(map->GetRoute().empty());
  const CellPoint last = map->GetRoute().back();
  EXPECT_NE(last, CellPoint(8, 4));
  // Diagonal neighbours count as beside the target, hence one cell of tolerance on each axis.
  EXPECT_LE(std::abs(last.x - 8), 1);
  EXPECT_LE(std::abs(last.y - 4), 1);
  // The cap of 500 steps, 10 seconds of map time, makes a walk that never ends fail the test
  // instead of hanging it.
  for (int32_t i = 0; i < 500 && !map->GetRoute().empty(); ++i) Step(*map, 20);
  EXPECT_EQ(map->GetMarkerPosition(), Vector2f(last.x, last.y));
  // Standing beside it already: nothing to walk.
  EXPECT_FALSE(map->MoveTo(CellPoint(8, 4)));
  EXPECT_EQ(map->GetMarkerPosition(), Vector2f(last.x, last.y));
}

TEST_F(GlobalMapManagerTest, AWalkHidesTheSelectorTurnsTheFacesAndFollowsUntilTheLobbyStopsIt) {
  GiveSquad();
  const IntrusivePtr<GlobalMapManager> map = OpenMap();
  faces->calls.clear();
  // Area 2 at (6, 2).
  ASSERT_TRUE(map->MoveTo(CellPoint(6, 2)));
  EXPECT_FALSE(map->GetSelectorNode()->IsVisible());

  // Under 20 ms nothing happens.
  Step(*map, 19);
  EXPECT_EQ(map->GetMarkerPosition(), Cell(3, 4));
  EXPECT_TRUE(faces->calls.empty());
  EXPECT_FALSE(map->IsFollowing());

  // The 19 ms of the previous step must still count: had that update restarted the interval, this
  // single millisecond would not move the marker.
  Step(*map, 1);
  EXPECT_NE(map->GetMarkerPosition(), Cell(3, 4));
  EXPECT_TRUE(map->IsFollowing());
  // Each of the three faces gets a SetPose followed by an Update. Which way they turn is left
  // open; only the trailing 1, set while walking, is checked.
  ASSERT_EQ(faces->calls.size(), 6u);
  EXPECT_EQ(faces->calls[1], "0: Update 1");
  EXPECT_EQ(faces->calls[0].rfind("0: SetPose ", 0), 0u) << faces->calls[0];
  EXPECT_EQ(faces->calls[0].back(), '1');

  int32_t steps = 1;
  while (!map->GetRoute().empty() && steps < 1000) {
    Step(*map, 20);
    ++steps;
  }
  EXPECT_EQ(map->GetMarkerPosition(), Cell(6, 2));
  EXPECT_TRUE(map->GetSelectorNode()->IsVisible());
  const Vector3f selector = *map->GetSelectorNode()->GetPosition();
  const Vector2f screen = GlobalMapManager::CellToScreen(Cell(6, 2));
  EXPECT_EQ(Vector2f(selector.x, selector.y), screen);
  ASSERT_GE(faces->calls.size(), 6u);
  // The very last call is the third face's Update, so its final pose is one before that. On
  // arrival the second argument drops back to 0.
  EXPECT_EQ(faces->calls[faces->calls.size() - 2], "2: SetPose 7 0");
  // The view keeps following.
  const Vector2f before = map->GetViewCenter();
  // The route is finished, yet the view centre still moves: it trails the marker and catches up
  // over later updates.
  for (int32_t i = 0; i < 100; ++i) Step(*map, 20);
  EXPECT_TRUE(map->IsFollowing());
  EXPECT_NE(map->GetViewCenter(), before);
  // Until the lobby clears the flag.
  map->SetFollow(false);
  map->SetViewCenter(Cell(12, 8));
  // Read back instead of assuming (12, 8), because the setter may clamp the centre. With following
  // off, updates must leave it alone.
  const Vector2f dragged = map->GetViewCenter();
  for (int32_t i = 0; i < 20; ++i) Step(*map, 20);
  EXPECT_EQ(map->GetViewCenter(), dragged);
}

TEST_F(GlobalMapManagerTest, HoverSetsTheHintAndTheCursorOfTheComponent) {
  const IntrusivePtr<GlobalMapManager> map = OpenMap();
  const IntrusivePtr<LocationArea> area2 = LocationManager::Instance().Find(2, false);
  const IntrusivePtr<LocationArea> area1 = LocationManager::Instance().Find(1, false);
  map->SetHoverCell(CellPoint(6, 2));
  EXPECT_EQ(area->GetHint(), area2->BuildMapHint(player));
  EXPECT_FALSE(area->GetHint().empty());
  EXPECT_EQ(area->GetCursor(), 1);
  // From an enterable area onto the own one: its hint, the normal cursor.
  map->SetHoverCell(CellPoint(3, 4));
  EXPECT_EQ(area->GetHint(), area1->BuildMapHint(player));
  EXPECT_EQ(area->GetCursor(), 0);
  // The same cell again changes nothing.
  area->SetCursor(5);
  map->SetHoverCell(CellPoint(3, 4));
  EXPECT_EQ(area->GetCursor(), 5);
  // No area.
  map->SetHoverCell(CellPoint(10, 10));
  EXPECT_EQ(area->GetHint(), u"");
  EXPECT_EQ(area->GetCursor(), 0);
  EXPECT_EQ(map->GetHoverCell(), CellPoint(10, 10));
}

TEST_F(GlobalMapManagerTest, AnEmptyMapBuildsNoPictureAndClampsToZero) {
  // Loading null empties the storage, leaving no cell to stand on, so each position is clamped to
  // (0, 0).
  GlobalMapStorage::Instance().Load(nullptr);
  const IntrusivePtr<GlobalMapManager> map = MakeMap();
  EXPECT_TRUE(map->GetLabels().empty());
  map->SetMarkerPosition(Cell(3, 4));
  map->SetViewCenter(Cell(3, 4));
  EXPECT_EQ(map->GetMarkerPosition(), Cell(0, 0));
  EXPECT_EQ(map->GetViewCenter(), Cell(0, 0));
  EXPECT_FALSE(map->MoveTo(CellPoint(2, 2)));
  // Nothing is asserted after these two calls; updating and hovering on an empty map just have to
  // run through.
  Step(*map, 40);
  map->SetHoverCell(CellPoint(3, 4));
}

TEST_F(GlobalMapManagerTest, OddSizesAndPointsGiveDefinedResults) {
  const IntrusivePtr<GlobalMapManager> zero = MakeMap(0.0f, 0.0f);
  EXPECT_EQ(area->GetWidth(), 0);
  // Zero view cells leave only the constant part of the border: 0 · 0.5 + 1 = 1.
  EXPECT_EQ(zero->GetBorder(), 1);
  const Vector3f clip = *zero->GetClipNode()->GetWorldPosition();
  EXPECT_TRUE(zero->IsPointInView(CellPoint(static_cast<int16_t>(clip.x), static_cast<int16_t>(clip.y))));
  EXPECT_FALSE(
      zero->IsPointInView(CellPoint(static_cast<int16_t>(clip.x + 1), static_cast<int16_t>(clip.y))));
  zero->SetViewCenter(Cell(1e9f, -1e9f));
  zero->SetMarkerPosition(Cell(-1e9f, 1e9f));
  // The clamp reaches the map's height itself, 12, although the last row of cells is 11.
  EXPECT_EQ(zero->GetMarkerPosition(), Cell(0, 12));
  zero->SetMapOffset(Vector2f(1e9f, -1e9f));
  // u = (32767 - 1e9) / 90, v = (-32768 + 1e9) / 44: u - v far below, u + v far above the range.
  EXPECT_EQ(zero->ScreenToCell(CellPoint(32767, -32768)), CellPoint(-32768, 32767));
  Step(*zero, 20);
}

TEST_F(GlobalMapManagerTest, AreasOutsideTheMapAreNeverWalkedTo) {
  const IntrusivePtr<GlobalMapManager> map = OpenMap();
  // On the 16 × 12 map the valid cells run from 0 to 15 and 0 to 11, so the first three targets
  // each lie one step past a different edge, and the last uses the extremes of int16_t.
  for (const CellPoint target :
       {CellPoint(-1, 4), CellPoint(16, 4), CellPoint(3, 12), CellPoint(-32768, 32767)})
    EXPECT_FALSE(map->MoveTo(target)) << target.x << "," << target.y;
  EXPECT_EQ(map->GetMarkerPosition(), Cell(3, 4));
}

}  // namespace
}  // namespace qlx::test::global_map_manager_test
