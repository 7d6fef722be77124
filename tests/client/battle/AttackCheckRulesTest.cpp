/*
 * Checks the two rules behind an attack hint with tables of cases: which refusal is given first,
 * and which figures are shown. Both functions are called with plain numbers, so no battle has to
 * be set up.
 */
#include "client/battle/AttackCheckRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace qlx::test {
namespace {

// Rows that break several rules at once fix the order: cost 5 with 4 points, no ammunition and
// distance 1 reports only the points. Both distance limits are themselves allowed.
TEST(AttackCheckRules, RefusalsComeInTheOrderPointsAmmunitionNearFar) {
  struct Case {
    const char* name;
    int32_t useCost;
    int32_t points;
    bool usesAmmo;
    int32_t ammo;
    float distance;
    std::string key;
  };
  // Minimum distance 2, maximum 6 throughout.
  const Case cases[] = {
      {"allowed", 4, 4, true, 1, 3, ""},
      {"too dear beats everything", 5, 4, true, 0, 1, "$hierarchy.Message.NotEnoughtAP"},
      {"no ammunition beats distance", 4, 4, true, 0, 9, "$hierarchy.Message.NotEnoughtAmmo"},
      {"negative ammunition count", 4, 4, true, -3, 3, "$hierarchy.Message.NotEnoughtAmmo"},
      {"no ammunition needed", 4, 4, false, 0, 3, ""},
      {"too near", 4, 4, false, 0, 1.5f, "$hierarchy.Message.TargetNear"},
      {"too far", 4, 4, true, 3, 6.1f, "$hierarchy.Message.TargetFar"},
      {"at the maximum", 4, 4, true, 3, 6, ""},
      {"at the minimum", 4, 4, true, 3, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An allowed attack gives a null key, which is turned into an empty string because a
    // std::string must not be built from null.
    const char* key = FindAttackRefusalKey(c.useCost, c.points, c.usesAmmo, c.ammo, c.distance, 2, 6);
    EXPECT_EQ(key ? std::string(key) : std::string(), c.key);
  }
}

TEST(AttackCheckRules, FiguresShowTheDamageRangeAndTheChance) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    int32_t minDamage;
    int32_t maxDamage;
    bool explosive;
    int32_t level;
    float accuracy;
    float dispersion;
    std::u16string range;
    int32_t number;
  };
  // A chance is shown in percent, so 0.745 becomes 75, and an explosive shows its dispersion
  // rounded up, so 2.1 becomes 3. At level 4 the damage 10-20 becomes 7-14 and the chance 100, but
  // an explosive shows 0. NaN must give 0 too. The huge level yields 2147483657, which is past the
  // int32 limit, so the sum needs a wider type.
  const Case cases[] = {
      {"range and rounded chance", 10, 20, false, 0, 0.745f, 0, u"10-20", 75},
      {"equal damage: one number", 12, 12, false, 0, 0.5f, 0, u"12", 50},
      {"concentration 4", 10, 20, false, 4, 0.3f, 0, u"7-14", 100},
      {"concentration on an explosive", 10, 20, true, 4, 0.3f, 2.5f, u"7-14", 0},
      {"explosive: dispersion rounded up", 30, 40, true, 0, 0, 2.1f, u"30-40", 3},
      {"explosive: whole dispersion stays", 30, 40, true, 0, 0, 2.0f, u"30-40", 2},
      {"chance not a number", 1, 2, false, 0, kNaN, 0, u"1-2", 0},
      {"dispersion not a number", 1, 2, true, 0, 0, kNaN, u"1-2", 0},
      {"huge level", 10, 20, false, std::numeric_limits<int32_t>::max(), 0, 0, u"1073741828-2147483657", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AttackHintFigures figures =
        BuildAttackHintFigures(c.minDamage, c.maxDamage, c.explosive, c.level, c.accuracy, c.dispersion);
    EXPECT_EQ(figures.damageRange, c.range);
    EXPECT_EQ(figures.number, c.number);
  }
}

}  // namespace
}  // namespace qlx::test
