/*
 * Runs the global map on the fixture's simulated clock and checks what its updates and its team
 * marker leave in the scene: stars over outposts, area highlights and squad faces. OpenMap builds
 * the team marker, so a squad has to be in place before it, while stars and highlights appear only
 * when Step advances the clock and calls Update. The last star time is static and shared by all
 * maps, so the fixture resets it before each test. Old nodes are held across rebuilds to show that
 * they are killed, not merely released.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/social/globalmap/GlobalMapManager.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/TaskManager.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/client/social/globalmap/GlobalMapManagerFixture.h"

namespace qlx::test::global_map_effects_test {
namespace {

using GlobalMapEffects = GlobalMapManagerFixture;

// The area ids whose highlight is set.
std::vector<int16_t> Highlighted(const GlobalMapManager& map) {
  std::vector<int16_t> ids;
  for (const auto& [id, node] : map.GetHighlights()) {
    // A labelled area has a slot even while nothing is highlighted, so the key alone proves
    // nothing; the node must be non-null.
    if (node) ids.push_back(id);
  }
  return ids;
}

TEST_F(GlobalMapEffects, APlayerWithoutClanSeesNoStars) {
  player->clanId = 0;
  const IntrusivePtr<GlobalMapManager> map = OpenMap();
  // 200 steps of 20 ms cover 4000 ms, more than two star intervals, so a star that was merely late
  // would still show up.
  for (int32_t i = 0; i < 200; ++i) Step(*map, 20);
  EXPECT_TRUE(Stars(*map).empty());
  EXPECT_EQ(GlobalMapManager::GetLastStarTime(), 0);
}

TEST_F(GlobalMapEffects, AClanSeesAStarOverTheOutpostAtMostEvery1500Ms) {
  const IntrusivePtr<GlobalMapManager> map = OpenMap();
  Step(*map, 20);
  ASSERT_EQ(Stars(*map).size(), 1u);
  const int64_t first = Now();
  EXPECT_EQ(GlobalMapManager::GetLastStarTime(), first);

  const IntrusivePtr<SceneNode> star = Stars(*map)[0];
  // Outpost 5 at (7, 7) is drawn at (675, 0).
  // Above the area's middle, clear of its name below it; its depth is the middle's.
  EXPECT_EQ(*star->GetPosition(), Vector3f(675.0f, -22.0f, -100000.0f - 0.0f - 6.75f));
  // The fixture's Stars() recognises a star by this width of 64, so a change of size must be made
  // there too.
  EXPECT_EQ(star->GetVisualProperties()->width, 64.0f);
  EXPECT_EQ(star->GetVisualProperties()->height, 64.0f);
  EXPECT_EQ(star->GetMaterial(), 1);
  EXPECT_EQ(star->GetVisualProperties()->color[0], 0x22FFFFFFu);
  EXPECT_EQ(*star->GetScale(), Vector2f(1.5f, 1.5f));
  // The 2000 ms life outlasts the 1500 ms interval, so an old star and its successor can be on the
  // map together.
  EXPECT_EQ(star->GetDeathTime(), first + 2000);
  EXPECT_EQ(star->GetTimer(), clock);
  EXPECT_EQ(star->GetLayer(), map->GetMapRoot()->GetLayer());
  ASSERT_EQ(star->GetKeyframes().size(), 2u);
  const Keyframe& bloom = *star->GetKeyframes()[0];
  // Over the first 800 ms the star shrinks from scale 1.5 to 0.5 while its colour goes from
  // 0x22FFFFFF to 0xFFFFFFFF. This keyframe carries no rotation and the next one no scale, so each
  // drives only its own properties.
  EXPECT_EQ(bloom.GetTime(), first + 800);
  EXPECT_EQ(bloom.GetScale(), Vector2f(0.5f, 0.5f));
  EXPECT_EQ(bloom.GetColor(), 0xFFFFFFFFu);
  EXPECT_FALSE(bloom.HasRotation());
  const Keyframe& turn = *star->GetKeyframes()[1];
  EXPECT_EQ(turn.GetTime(), first + 1500);
  EXPECT_FLOAT_EQ(turn.GetRotation(), 1.57f);
  EXPECT_FALSE(turn.HasScale());

  // The next pass only more than 1500 ms later.
  size_t made = map->GetMapRoot()->ChildSnapshot().size();
  // The time since the first star goes 1480, 1500, 1520 ms. Exactly 1500 is not enough, so with 20
  // ms steps the second star comes at 1520.
  Step(*map, 1480);
  EXPECT_EQ(map->GetMapRoot()->ChildSnapshot().size(), made);
  Step(*map, 20);
  EXPECT_EQ(map->GetMapRoot()->ChildSnapshot().size(), made);
  Step(*map, 20);
  EXPECT_EQ(map->GetMapRoot()->ChildSnapshot().size(), made + 1);
  EXPECT_EQ(GlobalMapManager::GetLastStarTime(), first + 1520);
}

TEST_F(GlobalMapEffects, NoStarsTenMinutesBeforeTheStartOrBelowTheMinimumLevel) {
  {
    // The outpost starts at 10:00, so this is exactly 600 s before; at 09:52, with 480 s left, the
    // star does appear.
    SetServerTime(9, 50, 0);
    const IntrusivePtr<GlobalMapManager> map = OpenMap();
    Step(*map, 20);
    EXPECT_TRUE(Stars(*map).empty());
  }
  {
    // With the star time cleared and the clock back inside the window, the level of 19 is the only
    // thing left that can hold the star back.
    GlobalMapManager::ResetLastStarTimeForTest();
    SetServerTime(9, 52, 0);
    player->level = 19;
    const IntrusivePtr<GlobalMapManager> map = OpenMap();
    Step(*map, 20);
    EXPECT_TRUE(Stars(*map).empty());
  }
}

TEST_F(GlobalMapEffects, TwoMapViewsShareTheStarTime) {
  const IntrusivePtr<GlobalMapManager> first = OpenMap();
  const IntrusivePtr<GlobalMapManager> second = OpenMap();
  Step(*first, 20);
  // Update is called without moving the clock: the first map has just taken the shared star time,
  // so the second finds no time elapsed and makes none. After 1520 ms whichever map updates first
  // gets the star.
  second->Update();
  EXPECT_EQ(Stars(*first).size(), 1u);
  EXPECT_TRUE(Stars(*second).empty());
  Step(*second, 1520);
  EXPECT_EQ(Stars(*second).size(), 1u);
}

TEST_F(GlobalMapEffects, HighlightsComeAtTheFirstUpdateAndThenEveryMinute) {
  const IntrusivePtr<GlobalMapManager> map = OpenMap();
  Step(*map, 20);
  // Level 25 in clan 45 at 09:52: areas 1, 2 and 3, and outpost 5 that starts in 480 s.
  EXPECT_EQ(Highlighted(*map), (std::vector<int16_t>{1, 2, 3, 5}));
  const IntrusivePtr<SceneNode> first2 = map->GetHighlights().at(2);
  const IntrusivePtr<SceneNode> first5 = map->GetHighlights().at(5);
  // On the area's node, beside its label, which may move across to stay whole in view.
  EXPECT_EQ(first2->GetParentNode(), map->GetLabels().at(2)->GetParentNode());
  EXPECT_EQ(*first2->GetScale(), Vector2f(1.0f, 1.0f));
  EXPECT_EQ(*first5->GetScale(), Vector2f(0.7f, 0.7f));

  // Exactly 60000 ms after the first fill the same node is still there; the rebuild needs more
  // than a minute and comes with the next 20 ms.
  Step(*map, 60000);
  EXPECT_EQ(map->GetHighlights().at(2), first2);
  Step(*map, 20);
  EXPECT_NE(map->GetHighlights().at(2), first2);
  EXPECT_FALSE(first2->IsAlive());
  EXPECT_FALSE(first5->IsAlive());
  EXPECT_EQ(Highlighted(*map), (std::vector<int16_t>{1, 2, 3, 5}));
}

TEST_F(GlobalMapEffects, AnOutpostIsHighlightedOnlyFromAnHourBeforeItsStart) {
  // One second too early: 3601 s remain until 10:00, and the outpost joins from 3600 s on.
  SetServerTime(8, 59, 59);
  const IntrusivePtr<GlobalMapManager> map = OpenMap();
  Step(*map, 20);
  EXPECT_EQ(Highlighted(*map), (std::vector<int16_t>{1, 2, 3}));
  SetServerTime(9, 0, 0);
  // Highlights are refreshed only after more than 60000 ms, so the new server time shows up only
  // after this long step.
  Step(*map, 60020);
  EXPECT_EQ(Highlighted(*map), (std::vector<int16_t>{1, 2, 3, 5}));
}

TEST_F(GlobalMapEffects, AModeratorSeesHighlightsOutsideTheLevelRange) {
  player->level = 45;
  {
    const IntrusivePtr<GlobalMapManager> map = OpenMap();
    Step(*map, 20);
    EXPECT_EQ(Highlighted(*map), (std::vector<int16_t>{1, 2, 3}));
  }
  // The flag is tested on a new map because a map fills its highlights at its own first update,
  // whereas the old one would keep its set for a minute.
  player->flags |= 0x08;
  const IntrusivePtr<GlobalMapManager> map = OpenMap();
  Step(*map, 20);
  EXPECT_EQ(Highlighted(*map), (std::vector<int16_t>{1, 2, 3, 5}));
}

TEST_F(GlobalMapEffects, TheTeamMarkerHoldsTheSquadFacesAndIsRebuiltFresh) {
  GiveSquad(2);
  const IntrusivePtr<GlobalMapManager> map = OpenMap();
  // Male player: face kind 1; the third slot has no unit and stays empty.
  EXPECT_EQ(faces->calls,
            (std::vector<std::string>{"create layer0 11 kind 1", "0: SetOutputNode", "0: SetFace weapon 0",
                                      "0: Update 1", "create layer0 12 kind 1", "1: SetOutputNode",
                                      "1: SetFace weapon 0", "1: Update 1"}));
  const struct {
    Vector3f place;
  } places[] = {{Vector3f(-20, 10, -1)}, {Vector3f(0, -10, 0)}, {Vector3f(20, 10, -2)}};
  std::vector<IntrusivePtr<SceneNode>> old;
  for (size_t i = 0; i < 3; ++i) {
    // Each slot has a node even without a unit; only the face behind it is missing, as slot 2
    // shows below.
    const IntrusivePtr<SceneNode>& node = map->GetFaceNode(i);
    ASSERT_TRUE(node) << i;
    EXPECT_EQ(*node->GetPosition(), places[i].place) << i;
    EXPECT_EQ(*node->GetScale(), Vector2f(0.5f, 0.5f)) << i;
    EXPECT_EQ(node->GetParentNode(), map->GetMarkerNode().get()) << i;
    old.push_back(node);
  }
  EXPECT_EQ(faces->faces[0]->output, old[0]);
  EXPECT_TRUE(map->GetFaceTask()->GetFace(0));
  EXPECT_FALSE(map->GetFaceTask()->GetFace(2));

  map->BuildTeamMarker();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(old[i]->IsAlive()) << i;
    EXPECT_NE(map->GetFaceNode(i), old[i]) << i;
    EXPECT_TRUE(map->GetFaceNode(i)->IsAlive()) << i;
  }
  // The factory numbers faces across both builds: two units built twice make four, and the rebuilt
  // slot 0 holds the third one, faces[2].
  EXPECT_EQ(faces->faces.size(), 4u);
  EXPECT_EQ(map->GetFaceTask()->GetFace(0), faces->faces[2]);
}

TEST_F(GlobalMapEffects, AUnitWithoutOutfitLeavesItsFaceSlotEmpty) {
  GiveSquad(3);
  GameClient::Instance().GetTeamUnit(1)->outfit = UnitOutfit();
  const IntrusivePtr<GlobalMapManager> map = OpenMap();
  // Only slots 0 and 2 get a face, so the second face created belongs to slot 2, and slot 1 keeps
  // a bare node.
  EXPECT_EQ(faces->faces.size(), 2u);
  EXPECT_TRUE(map->GetFaceTask()->GetFace(0));
  EXPECT_FALSE(map->GetFaceTask()->GetFace(1));
  EXPECT_TRUE(map->GetFaceTask()->GetFace(2));
  EXPECT_TRUE(map->GetFaceNode(1));
}

TEST_F(GlobalMapEffects, TheFaceTaskRunsEvery20MsUntilTheMapIsDestroyed) {
  GiveSquad();
  TaskManager& tasks = Core::Instance().GetTaskManager();
  const int32_t before = tasks.GetTaskCount();
  IntrusivePtr<GlobalMapManager> map = OpenMap();
  const IntrusivePtr<GlobalMapManager::MapFaceUpdateTask> task = map->GetFaceTask();
  EXPECT_EQ(tasks.GetTaskCount(), before + 1);
  EXPECT_EQ(task->GetName(), "MapFaceUpdateTask");
  EXPECT_EQ(task->GetInterval(), 20u);
  EXPECT_TRUE(task->IsAlive());

  // Drops the calls recorded while OpenMap built the marker, so that only the task's own updates
  // are compared.
  faces->calls.clear();
  task->Update();
  EXPECT_EQ(faces->calls, (std::vector<std::string>{"0: Update 1", "1: Update 1", "2: Update 1"}));
  faces->calls.clear();
  task->SetTeamFace(3, 1);
  EXPECT_EQ(faces->calls, (std::vector<std::string>{"0: SetPose 3 1", "0: Update 1", "1: SetPose 3 1",
                                                    "1: Update 1", "2: SetPose 3 1", "2: Update 1"}));

  const IntrusivePtr<SceneNode> clip = map->GetClipNode();
  const IntrusivePtr<SceneNode> root = map->GetMapRoot();
  // The test still holds references to the task and the nodes, so they can be dead only because
  // the map's destruction ends them explicitly.
  map.reset();
  EXPECT_FALSE(task->IsAlive());
  EXPECT_FALSE(clip->IsAlive());
  EXPECT_FALSE(root->IsAlive());
}

}  // namespace
}  // namespace qlx::test::global_map_effects_test
