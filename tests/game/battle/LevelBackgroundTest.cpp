#include "game/battle/LevelBackground.h"

#include <gtest/gtest.h>

#include <string>

#include "game/battle/SeededRandom.h"
#include "tests/game/battle/MapDataFixture.h"

namespace qlx::test {
namespace {

class LevelBackgroundTest : public MapDataFixture {
 protected:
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
  EXPECT_EQ(std::vector<std::string>{"Level background node is not specified"}, Problems());
}

}  // namespace
}  // namespace qlx::test
