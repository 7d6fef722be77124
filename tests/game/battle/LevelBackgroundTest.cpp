/*
 * Builds level backgrounds from short XML bodies and generates them with a fixed seed, with and
 * without a battle view installed. The random counter and state show which draws were made, the
 * recording view shows the calls it received, and the children of its ground layer show where
 * decorations landed. The central rule is that draws depend on the description and not on the view
 * or on whether a node file loads; an empty ground path is the exception and ends generation
 * before the first draw.
 */
#include "game/battle/LevelBackground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/node/SceneNode.h"
#include "game/battle/SeededRandom.h"
#include "tests/game/battle/MapDataFixture.h"
#include "tests/support/battle/RecordingBattleView.h"

namespace qlx::test {
namespace {

class LevelBackgroundTest : public MapDataFixture {
 protected:
  // The body holds just the children of the root element. Leaving out the ground element is not an
  // error and differs from giving an empty one.
  static IntrusivePtr<LevelBackground> BackgroundOf(const std::string& body) {
    return MakeIntrusive<LevelBackground>(*Parse("<background>" + body + "</background>"));
  }

  static Matrix<int> Ground(int32_t width, int32_t height) {
    Matrix<int> ground(width, height);
    ground.Fill(0);
    return ground;
  }
};

TEST_F(LevelBackgroundTest, WithoutAViewEveryDrawIsStillMade) {
  auto background = BackgroundOf(
      "<groundelement><node>/-object/levelgen/deco-stone.xml</node><maxcount>3</maxcount></groundelement>"
      "<groundelement><node>/-object/levelgen/deco-stone.xml</node><maxcount>0</maxcount></groundelement>");
  SeededRandom random;
  random.Seed(1);
  background->Generate(random, Ground(10, 10));
  // Two draws for each of the three decorations; the element with a maximum of 0 adds none. The
  // state matches the one in the test with a view, so both runs leave the generator at the same
  // point.
  EXPECT_EQ(6u, random.GetCounter());
  EXPECT_EQ(1030492215u, random.GetState());
  EXPECT_TRUE(Problems().empty()) << Problems().front();
}

TEST_F(LevelBackgroundTest, EmptyGroundPathDrawsNothing) {
  auto background = BackgroundOf(
      "<ground></ground>"
      "<groundelement><node>/-object/levelgen/deco-stone.xml</node><maxcount>3</maxcount></groundelement>");
  SeededRandom random;
  random.Seed(1);
  background->Generate(random, Ground(10, 10));
  EXPECT_EQ(0u, random.GetCounter());
  // The empty path is reported once, and the decorations that follow it are skipped along with
  // their draws.
  EXPECT_EQ(std::vector<std::string>{"Level background node is not specified"}, Problems());
}

// The decorations under a ground node as (x, y, z), sorted (the holder keeps no order).
std::vector<std::vector<float>> Placements(const IntrusivePtr<SceneNode>& ground) {
  std::vector<std::vector<float>> found;
  for (const auto& child : ground->ChildSnapshot()) {
    const Vector3f& at = *AsScene(child)->GetPosition();
    found.push_back({at.x, at.y, at.z});
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST_F(LevelBackgroundTest, DecorationsLieOnTheirCellsAtTheirDepth) {
  // The view starts at 50 × 50, so the expected calls also show that it is resized to the map
  // before it is initialised.
  auto view = RecordingBattleView::Install(50, 50);
  auto background = BackgroundOf(
      "<groundelement><node>/-object/levelgen/deco-stone.xml</node><maxcount>3</maxcount></groundelement>");
  SeededRandom random;
  random.Seed(1);
  background->Generate(random, Ground(10, 10));
  EXPECT_EQ(1030492215u, random.GetState());
  EXPECT_EQ((std::vector<std::string>{"SetViewSize 10 10", "InitView 10 10 ground"}), view->Calls());
  ASSERT_TRUE(view->groundLayer);
  // Cells (2, 9), (3, 7) and (9, 1) of a 10 × 10 map.
  EXPECT_EQ((std::vector<std::vector<float>>{
                {30.0f, -120.0f, -1.0f}, {30.0f, 60.0f, -1.0f}, {60.0f, 105.0f, -1.0f}}),
            Placements(view->groundLayer));
  EXPECT_EQ(0, view->cellsBeforeSize);
}

TEST_F(LevelBackgroundTest, EachElementLiesOneStepLower) {
  auto view = RecordingBattleView::Install(10, 10);
  auto background = BackgroundOf(
      "<groundelement><node>/-object/levelgen/deco-stone.xml</node><maxcount>1</maxcount></groundelement>"
      "<groundelement><node>/-object/levelgen/deco-stone.xml</node><maxcount>0</maxcount></groundelement>"
      "<groundelement><node>/-object/levelgen/deco-stone.xml</node><maxcount>1</maxcount></groundelement>");
  SeededRandom random;
  random.Seed(1);
  background->Generate(random, Ground(10, 10));
  ASSERT_TRUE(view->groundLayer);
  std::vector<float> depths;
  for (const auto& child : view->groundLayer->ChildSnapshot())
    depths.push_back(AsScene(child)->GetPosition()->z);
  std::sort(depths.begin(), depths.end());
  ASSERT_EQ(2u, depths.size());
  // The depth falls by 0.01 for each element, counting the middle one although it places nothing,
  // so the third lies at -1.02 rather than -1.01.
  EXPECT_FLOAT_EQ(-1.02f, depths[0]);
  EXPECT_FLOAT_EQ(-1.0f, depths[1]);
}

TEST_F(LevelBackgroundTest, MissingNodesPlaceNothingButDrawAll) {
  auto view = RecordingBattleView::Install(10, 10);
  auto missingGround = BackgroundOf(
      "<ground>/-object/levelgen/missing.xml</ground>"
      "<groundelement><node>/-object/levelgen/deco-stone.xml</node><maxcount>3</maxcount></groundelement>");
  SeededRandom random;
  random.Seed(1);
  missingGround->Generate(random, Ground(10, 10));
  // A ground file that cannot be loaded still costs all six draws, and the view is initialised
  // without a ground node.
  EXPECT_EQ(6u, random.GetCounter());
  EXPECT_EQ((std::vector<std::string>{"SetViewSize 10 10", "InitView 10 10 none"}), view->Calls());
  EXPECT_EQ(1u,
            LinesWith("LevelBackground::Generate: cannot load node: /-object/levelgen/missing.xml").size());

  view->ClearCalls();
  auto missingDecoration = BackgroundOf(
      "<groundelement><node>/-object/levelgen/gone.xml</node><maxcount>3</maxcount></groundelement>");
  missingDecoration->Generate(random, Ground(10, 10));
  // The generator is not seeded again, so the counter runs on: six draws from before plus six for
  // decorations that could not be loaded.
  EXPECT_EQ(12u, random.GetCounter());
  EXPECT_EQ((std::vector<std::string>{"SetViewSize 10 10", "InitView 10 10 ground"}), view->Calls());
  ASSERT_TRUE(view->groundLayer);
  EXPECT_TRUE(view->groundLayer->ChildSnapshot().empty());
  EXPECT_EQ(1u, LinesWith("LevelBackground::Generate: cannot load node: /-object/levelgen/gone.xml").size());
}

TEST_F(LevelBackgroundTest, EmptyGroundPathStillGivesTheViewItsSize) {
  auto view = RecordingBattleView::Install(50, 50);
  auto background = BackgroundOf("<ground></ground>");
  SeededRandom random;
  random.Seed(1);
  background->Generate(random, Ground(12, 8));
  // Unlike the other cases there is no SetViewSize call; the size reaches the view through
  // InitView alone. The map is not square, so swapped width and height would show.
  EXPECT_EQ(std::vector<std::string>{"InitView 12 8 none"}, view->Calls());
}

}  // namespace
}  // namespace qlx::test
