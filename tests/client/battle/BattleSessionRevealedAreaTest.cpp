/*
 * Drives the session's ShowMapMarks on a map with one hidden column and reads back what it leaves:
 * line nodes under the highlight node, marks on the map's cells, a sound and a hold on the packet
 * queue. The fixture draws the map and then starts a sound recorder; its helpers sort the
 * highlight's children by layer and by number of keyframes. The cases cover refused sizes, the
 * timing of the lines, which listed cells get a mark, and the limit put on a huge size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "engine/core/tasks/Core.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/Map.h"
#include "tests/client/battle/MovesFixture.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace qlx::test {
namespace {

int64_t RevealedNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

// A free 20 × 20 map: the own side sees everything but the column x = 13.
class BattleSessionRevealedArea : public MovesFixture {
 protected:
  // Thirteen free cells, one '~' and six free cells make a row of 20, so the hidden column is x =
  // 13. The recorder is made after the draw, so it holds nothing from the drawing itself.
  void SetUp() override {
    MovesFixture::SetUp();
    std::vector<std::string> rows(20, std::string(13, '.') + "~" + std::string(6, '.'));
    DrawBattle(rows, {{.id = 7701, .cell = CellPoint(2, 2)}});
    recording = std::make_unique<RecordingSoundPlayer>();
  }
  void TearDown() override {
    recording.reset();
    MovesFixture::TearDown();
  }
  // The children of the highlight on the given layer.
  static size_t OnLayer(int32_t layer) {
    size_t count = 0;
    // The highlight node has to exist here, so call this and Lines() after a call that drew
    // something.
    for (const IntrusivePtr<HierarchyNode>& child : Session().highlightNode->ChildSnapshot()) {
      auto* node = dynamic_cast<SceneNode*>(child.get());
      if (node != nullptr && node->GetLayer() == layer) ++count;
    }
    return count;
  }
  // The line nodes of the highlight: the children with two colour keyframes.
  static std::vector<SceneNode*> Lines() {
    std::vector<SceneNode*> lines;
    for (const IntrusivePtr<HierarchyNode>& child : Session().highlightNode->ChildSnapshot()) {
      auto* node = dynamic_cast<SceneNode*>(child.get());
      if (node != nullptr && node->GetKeyframes().size() == 2) lines.push_back(node);
    }
    return lines;
  }
  std::unique_ptr<RecordingSoundPlayer> recording;
};

// A refused size leaves no trace: no highlight, no hold and no sound, even when cells are listed.
TEST_F(BattleSessionRevealedArea, SizeBelowOneDrawsNothing) {
  Session().packetQueue.SetHoldUntil(0);
  EXPECT_FALSE(Session().ShowMapMarks(kOwnPlayer, CellPoint(12, 12), 0, {}));
  EXPECT_FALSE(Session().ShowMapMarks(kOwnPlayer, CellPoint(12, 12), -1, {CellPoint(13, 13)}));
  EXPECT_EQ(Session().highlightNode, nullptr);
  EXPECT_EQ(Session().packetQueue.GetHoldUntil(), 0);
  EXPECT_TRUE(recording->played.empty());
}

TEST_F(BattleSessionRevealedArea, SizeTwoDrawsFiveLinesPerDirectionWithStaggeredKeys) {
  // Read before the call. The exact comparisons below need the game timer to stand still until
  // they are done.
  const int64_t now = RevealedNow();
  // An area node is put in first, to show that the call drops it.
  Session().areaNode = MakeIntrusive<SceneNode>();
  const IntrusivePtr<SceneNode> area = Session().areaNode;
  EXPECT_TRUE(Session().ShowMapMarks(kOwnPlayer, CellPoint(12, 12), 2, {}));
  EXPECT_EQ(recording->played, (std::vector<std::string>{"/sound/bonus3.ogg"}));
  EXPECT_EQ(Session().packetQueue.GetHoldUntil(), now + 1000);
  EXPECT_EQ(Session().areaNode, nullptr);
  const std::vector<SceneNode*> lines = Lines();
  // Size 2 reaches two cells to both sides of the centre line, 2 x 2 + 1 = 5 lines, for two
  // directions.
  ASSERT_EQ(lines.size(), 10u);
  // Line i of each direction lights at (4 - i) x 100 ms and fades 2000 ms later.
  std::vector<int64_t> shows;
  for (const SceneNode* line : lines) {
    shows.push_back(line->GetKeyframes()[0]->GetTime() - now);
    EXPECT_EQ(line->GetKeyframes()[0]->GetColor(), 0xFFFF0000u);
    EXPECT_EQ(line->GetKeyframes()[1]->GetTime(), line->GetKeyframes()[0]->GetTime() + 2000);
    EXPECT_EQ(line->GetKeyframes()[1]->GetColor(), 0x22FF0000u);
  }
  std::sort(shows.begin(), shows.end());
  EXPECT_EQ(shows, (std::vector<int64_t>{0, 0, 100, 100, 200, 200, 300, 300, 400, 400}));
}

TEST_F(BattleSessionRevealedArea, HiddenListedCellsGetAMarkAndSeenOnesNone) {
  const IntrusivePtr<Map>& map = Session().visualMap->GetMap();
  map->ClearCellMarks();
  // One cell for each outcome: (13, 13) is hidden and gets the mark, (12, 13) is seen, and (40,
  // 40) lies off the 20 x 20 map.
  Session().ShowMapMarks(kOwnPlayer, CellPoint(12, 12), 3,
                         {CellPoint(13, 13), CellPoint(12, 13), CellPoint(40, 40)});
  ASSERT_EQ(map->GetCellMarks().size(), 1u);
  EXPECT_EQ(map->GetCellMarks()[0].cell, CellPoint(13, 13));
}

TEST_F(BattleSessionRevealedArea, AForeignTeamsAreaMarksNothing) {
  const IntrusivePtr<Map>& map = Session().visualMap->GetMap();
  map->ClearCellMarks();
  Session().ShowMapMarks(kEnemyPlayer, CellPoint(12, 12), 3, {CellPoint(13, 13)});
  EXPECT_TRUE(map->GetCellMarks().empty());
  // The same call by the same enemy player now marks the hidden cell, as a spectator is not held
  // to one team.
  Session().isSpectator = true;
  Session().ShowMapMarks(kEnemyPlayer, CellPoint(12, 12), 3, {CellPoint(13, 13)});
  EXPECT_EQ(map->GetCellMarks().size(), 1u);
}

TEST_F(BattleSessionRevealedArea, AHugeSizeIsClampedToTheMap) {
  EXPECT_TRUE(Session().ShowMapMarks(kOwnPlayer, CellPoint(0, 0), 30000, {}));
  // The size is cut to the map's 20, which gives 2 x 20 + 1 = 41 lines for each direction.
  EXPECT_EQ(Lines().size(), 2u * 41u);
  std::vector<CellPoint> many(5000, CellPoint(13, 1));
  const IntrusivePtr<Map>& map = Session().visualMap->GetMap();
  map->ClearCellMarks();
  EXPECT_TRUE(Session().ShowMapMarks(kOwnPlayer, CellPoint(0, 0), 30000, many));
  // The same hidden cell listed 5000 times ends as one mark and one node on layer 4.
  EXPECT_EQ(map->GetCellMarks().size(), 1u);
  EXPECT_EQ(OnLayer(4), 1u);
  EXPECT_FALSE(Session().ShowMapMarks(kOwnPlayer, CellPoint(0, 0), -1, many));
}

}  // namespace
}  // namespace qlx::test
