/*
 * Checks, case by case, which cursor number and message key the aiming rules return for teleport,
 * vampirism and medikit, and when the weapon cursor and the cost label change. Small helper
 * targets stand for what lies under the cursor, and Row folds a returned cursor and key into one
 * string so that a single comparison covers both. The rules are called as plain functions, so the
 * tests share no state and can run in any order.
 */
#include "client/battle/CursorHintRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/text/TextConversion.h"

namespace qlx::test {
namespace {

AimHintTarget Own() { return {true, true, false, false}; }
AimHintTarget Enemy() { return {true, false, true, false}; }
// Differs from Own only in the last flag, which makes teleport and vampirism refuse the target
// while the medikit still accepts it.
AimHintTarget Self() { return {true, true, false, true}; }
AimHintTarget Nobody() { return {}; }

std::string Row(const AimHintRow& row) { return std::to_string(row.cursor) + " " + WideToUtf8(row.key); }

// Reach is the smaller of level + 1.5 and the points. Level 9 with 6 points reaches min(10.5, 6) =
// 6, so 6.5 is refused although its cost of 6 could be paid. Level 5 with 5 points reaches 5, so
// 2.0 is near enough, but the least cost of 6 is not covered.
TEST(CursorHintRules, TeleportRows) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    int32_t level;
    float distance;
    int32_t points;
    AimHintTarget target;
    const char* row;
  } cases[] = {
      {"no target", 2, -1.0f, 9, Nobody(), "0 $hierarchy.ClanFeatures.usemsg2"},
      {"own unit in reach", 2, 3.5f, 9, Own(), "1 $hierarchy.ClanFeatures.usemsg4"},
      {"beyond level + 1.5", 2, 3.6f, 9, Own(), "21 $hierarchy.ClanFeatures.usemsg3"},
      {"reach capped by the points", 9, 6.5f, 6, Own(), "21 $hierarchy.ClanFeatures.usemsg3"},
      {"foreign unit", 2, 2.0f, 9, Enemy(), "21 $hierarchy.ClanFeatures.usemsg3"},
      {"itself", 2, 0.0f, 9, Self(), "21 $hierarchy.ClanFeatures.usemsg3"},
      {"too dear: at least 6", 5, 2.0f, 5, Own(), "21 $hierarchy.ClanFeatures.usemsg3"},
      {"distance not a number", 2, nan, 9, Own(), "1 $hierarchy.ClanFeatures.usemsg4"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Row(DecideTeleportHint(c.level, c.distance, c.points, c.target)), c.row) << c.name;
  // The cost is the distance cut to a whole number and raised to at least 6; a distance that is
  // not finite also costs 6.
  EXPECT_EQ(TeleportHintCost(2.9f), 6);
  EXPECT_EQ(TeleportHintCost(7.9f), 7);
  EXPECT_EQ(TeleportHintCost(nan), 6);
  EXPECT_EQ(TeleportHintCost(std::numeric_limits<float>::infinity()), 6);
  EXPECT_EQ(TeleportHintReach(2, 9), 3.5f);
  EXPECT_EQ(TeleportHintReach(9, 4), 4.0f);
}

TEST(CursorHintRules, VampirismAndMedikitRows) {
  EXPECT_EQ(Row(DecideVampirismHint(-1.0f, Nobody(), true)), "0 $hierarchy.ClanFeatures.usemsg2");
  // 1.41 is about the distance to a diagonal neighbour, so all eight surrounding cells are in
  // range and 1.7 is not.
  EXPECT_EQ(Row(DecideVampirismHint(1.41f, Own(), true)), "1 $hierarchy.ClanFeatures.usemsg4");
  EXPECT_EQ(Row(DecideVampirismHint(1.7f, Own(), true)), "21 $hierarchy.ClanFeatures.usemsg3");
  EXPECT_EQ(Row(DecideVampirismHint(1.41f, Own(), false)), "21 $hierarchy.ClanFeatures.usemsg3");
  EXPECT_EQ(Row(DecideVampirismHint(1.41f, Enemy(), true)), "21 $hierarchy.ClanFeatures.usemsg3");
  EXPECT_EQ(Row(DecideVampirismHint(0.0f, Self(), true)), "21 $hierarchy.ClanFeatures.usemsg3");

  EXPECT_EQ(Row(DecideMedikitHint(-1.0f, Nobody())), "0 $hierarchy.hint.usemedikithint");
  EXPECT_EQ(Row(DecideMedikitHint(1.5f, Own())), "18 $hierarchy.hint.usemedikit");
  EXPECT_EQ(Row(DecideMedikitHint(0.0f, Self())), "18 $hierarchy.hint.usemedikit");
  EXPECT_EQ(Row(DecideMedikitHint(1.7f, Own())), "21 $hierarchy.hint.usemedikiterror");
  EXPECT_EQ(Row(DecideMedikitHint(1.0f, Enemy())), "21 $hierarchy.hint.usemedikiterror");
}

TEST(CursorHintRules, AimCursorAndCostLabel) {
  EXPECT_EQ(WeaponAimCursor(0), 15);
  EXPECT_EQ(WeaponAimCursor(1), 15);
  EXPECT_EQ(WeaponAimCursor(2), 17);
  EXPECT_EQ(WeaponAimCursor(3), 16);
  // The label needs the flag, a cost above 0 and a cell at most one step away, diagonals and the
  // same cell included.
  EXPECT_TRUE(CostLabelShown(true, 3, CellPoint(6, 6), CellPoint(5, 5)));
  EXPECT_TRUE(CostLabelShown(true, 3, CellPoint(5, 5), CellPoint(5, 5)));
  EXPECT_FALSE(CostLabelShown(true, 3, CellPoint(7, 5), CellPoint(5, 5)));
  EXPECT_FALSE(CostLabelShown(true, 0, CellPoint(6, 5), CellPoint(5, 5)));
  EXPECT_FALSE(CostLabelShown(false, 3, CellPoint(6, 5), CellPoint(5, 5)));
}

}  // namespace
}  // namespace qlx::test
