/*
 * Compares the cells that BattleSession::IsInDangerZone reports with sets worked out by hand. The
 * zone is measured in a square as wide as the map's longer side, with the map centred in it, so
 * the shorter side gets extra distance from the edge. DangerCells installs a map and a depth in
 * the session singleton and asks about every cell; Columns builds the expected side strips.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <utility>

#include "client/battle/BattleSession.h"
#include "client/battle/VisualMap.h"
#include "game/battle/Map.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test::battle_session_danger_zone_test {
namespace {

class BattleSessionDangerZone : public testing::Test {
 protected:
  void SetUp() override { log = AttachRecordingLog(); }
  // Map and depth live in the singleton, so they are cleared here to keep them out of the next
  // test.
  void TearDown() override {
    BattleSession::Instance().visualMap = nullptr;
    BattleSession::Instance().dangerZoneDepth = 0;
  }

  // Every dangerous cell of a width × height map at the depth.
  static std::set<std::pair<int, int>> DangerCells(int16_t width, int16_t height, int16_t depth) {
    BattleSession& session = BattleSession::Instance();
    // The map and depth stay in the session after the return; the last test builds on that.
    session.visualMap = MakeIntrusive<VisualMap>(MakeIntrusive<Map>(width, height));
    session.dangerZoneDepth = depth;
    std::set<std::pair<int, int>> cells;
    for (int16_t x = 0; x < width; ++x)
      for (int16_t y = 0; y < height; ++y)
        if (session.IsInDangerZone({x, y})) cells.insert({x, y});
    return cells;
  }

  static std::set<std::pair<int, int>> Columns(std::initializer_list<int> xs, int height) {
    std::set<std::pair<int, int>> cells;
    for (int x : xs)
      for (int y = 0; y < height; ++y) cells.insert({x, y});
    return cells;
  }

  std::shared_ptr<RecordingLogTarget> log;
};

TEST_F(BattleSessionDangerZone, WideMapIsCentredInItsSquare) {
  // 30 × 20 sits 5 rows down in a 30 × 30 square: depth 2 touches only the side columns.
  EXPECT_EQ(DangerCells(30, 20, 2), Columns({0, 1, 28, 29}, 20));

  // Depth 6 reaches the square's rows 0..5 and 24..29, i.e. map rows 0 and 19.
  auto expected = Columns({0, 1, 2, 3, 4, 5, 24, 25, 26, 27, 28, 29}, 20);
  // A map row is 5 less than its square row: row 0 is square row 5, inside depth 6, while row 1 is
  // square row 6 and stays safe between the side columns.
  for (int x = 0; x < 30; ++x) {
    expected.insert({x, 0});
    expected.insert({x, 19});
  }
  EXPECT_EQ(DangerCells(30, 20, 6), expected);
}

TEST_F(BattleSessionDangerZone, TallMapIsCentredInItsSquare) {
  // 3 × 7 sits 2 columns right in a 7 × 7 square: at depth 3 only the square's centre (3, 3) is safe.
  auto expected = Columns({0, 1, 2}, 7);
  // With the offset (7 - 3) / 2 = 2, map cell (1, 3) is square cell (3, 3), three cells from each
  // edge.
  expected.erase({1, 3});
  EXPECT_EQ(DangerCells(3, 7, 3), expected);
}

TEST_F(BattleSessionDangerZone, NoDepthMapOrCellGivesNone) {
  EXPECT_TRUE(DangerCells(30, 20, 0).empty());
  EXPECT_TRUE(DangerCells(30, 20, -4).empty());

  BattleSession& session = BattleSession::Instance();
  // The 30 × 20 map of the calls above is still installed, so only the depth has to be set.
  session.dangerZoneDepth = 2;
  const CellPoint offMap[] = {{-1, 0}, {0, -1}, {30, 0}, {0, 20}, {-32768, -32768}, {32767, 32767}};
  for (const CellPoint& cell : offMap) EXPECT_FALSE(session.IsInDangerZone(cell)) << cell.x << "," << cell.y;

  session.visualMap = MakeIntrusive<VisualMap>(nullptr);
  EXPECT_FALSE(session.IsInDangerZone({0, 0}));
  session.visualMap = nullptr;
  EXPECT_FALSE(session.IsInDangerZone({0, 0}));
}

}  // namespace
}  // namespace qlx::test::battle_session_danger_zone_test
