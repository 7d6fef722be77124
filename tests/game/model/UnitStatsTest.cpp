/*
 * Tests how a set of unit stats is rounded, added up, written as text and computed from a stat
 * manager. Rounding matters beyond its own test, because the text leaves out a value that rounds
 * to zero. The text tests share one fixture whose values cover both signs, percentages and values
 * too small to show. The last test feeds skills and a level through ComputeUnitStats and compares
 * a unit with a clan.
 */
#include "game/model/UnitStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/model/StatManager.h"

namespace qlx {
namespace {

// Rounds as floor(value + 0.5), so halves go up for negative values too: -2.5 gives floor(-2.0) =
// -2, and -2.6 gives floor(-2.1) = -3. NaN becomes 0, and values beyond the int32 range stop at
// its limits.
TEST(UnitStats, GetRoundedFloorsHalfUpAndSaturates) {
  const struct {
    float value;
    int32_t index;
    int32_t expected;
  } cases[] = {
      {2.5f, 2, 3},
      {-2.5f, 2, -2},
      {2.49f, 0, 2},
      {-2.6f, 17, -3},
      {std::nanf(""), 3, 0},
      {1e30f, 3, 2147483647},
      {-1e30f, 3, -2147483647 - 1},
      {std::numeric_limits<float>::infinity(), 4, 2147483647},
  };
  for (const auto& c : cases) {
    UnitStats stats;
    stats.parameters[static_cast<size_t>(c.index)] = c.value;
    EXPECT_EQ(c.expected, stats.GetRounded(c.index)) << c.value;
  }
  UnitStats stats;
  stats.parameters.fill(7.0f);
  // There are 18 parameters, 0 to 17. With each of them set to 7, a 0 can come only from the index
  // check.
  EXPECT_EQ(0, stats.GetRounded(-1));
  EXPECT_EQ(0, stats.GetRounded(18));
}

TEST(UnitStats, AddIsElementWiseAndIntegersWrap) {
  UnitStats a;
  UnitStats b;
  a.parameters[0] = 1.5f;
  b.parameters[0] = 2.0f;
  b.parameters[17] = -0.25f;
  // Skills wrap at 16 bits: 32767 + 1 gives -32768. Perk effects below wrap at 8 bits: 127 + 1
  // gives -128.
  a.skills[11] = 32767;
  b.skills[11] = 1;
  a.skills[0] = 4;
  b.skills[0] = -6;
  a.perkEffects[16] = 127;
  b.perkEffects[16] = 1;
  b.perkEffects[9] = -1;
  a.Add(b);
  EXPECT_EQ(3.5f, a.parameters[0]);
  EXPECT_EQ(-0.25f, a.parameters[17]);
  EXPECT_EQ(-32768, a.skills[11]);
  EXPECT_EQ(-2, a.skills[0]);
  EXPECT_EQ(-128, a.perkEffects[16]);
  EXPECT_EQ(-1, a.perkEffects[9]);
}

// Without a language the keys show as they are.
class UnitStatsText : public testing::Test {
 protected:
  // Percentages are stored as fractions, so 0.05 shows as 5 %, while 0.004 is 0.4 % and rounds
  // away. The parameters are listed by index in the text, whatever the order here.
  UnitStatsText() {
    stats.parameters[0] = 10.0f;   // maxstuffweight
    stats.parameters[2] = -2.6f;   // hp
    stats.parameters[8] = 0.004f;  // accuracy: rounds to 0 %
    stats.parameters[9] = 0.05f;   // critical_chance
    stats.parameters[11] = -0.1f;  // resistance_damage
    stats.parameters[3] = 0.4f;    // hpregeneration: rounds to 0
    stats.skills[1] = 3;           // pistol
    stats.skills[8] = -1;          // heavygun
  }
  UnitStats stats;
};

// Parameters are taken by index. A positive line is put before the text so far, so critical_chance
// (9) ends up above maxstuffweight (0). A negative line is appended, so hp (2) stays above
// resistance_damage (11).
TEST_F(UnitStatsText, ColouredPositiveLinesGoInFrontNegativeBehind) {
  EXPECT_EQ(
      u"\n   $hierarchy.Stat.critical_chance: #{!0xFF22FF22}+5%#{!}"
      u"\n   $hierarchy.Stat.maxstuffweight: #{!0xFF22FF22}+10#{!}"
      u"\n   $hierarchy.Stat.hp: #{!0xFFFF2200}-3#{!}"
      u"\n   $hierarchy.Stat.resistance_damage: #{!0xFFFF2200}-10%#{!}",
      UnitStats::BuildText(stats, true, false));
}

TEST_F(UnitStatsText, SkillsGoInFrontOrBehindTheWholeText) {
  EXPECT_EQ(
      u"\n   #{s_pistol} $hierarchy.Stat.skill_pistol: 3"
      u"\n   $hierarchy.Stat.critical_chance: 5%"
      u"\n   $hierarchy.Stat.maxstuffweight: 10"
      u"\n   $hierarchy.Stat.hp: -3"
      u"\n   $hierarchy.Stat.resistance_damage: -10%"
      u"\n   #{s_heavygun} $hierarchy.Stat.skill_heavygun: -1",
      UnitStats::BuildText(stats, false, true));
  // Only skills[1] is set here. With colours on, a positive value also gets a plus sign.
  EXPECT_EQ(u"\n   #{s_pistol} $hierarchy.Stat.skill_pistol: #{!0xFF22FF22}+3#{!}",
            UnitStats::BuildText(UnitStats{{}, {0, 3}, {}}, true, true));
}

TEST_F(UnitStatsText, NothingToShowGivesEmptyText) {
  UnitStats small;
  small.parameters[8] = 0.004f;
  small.parameters[1] = std::nanf("");
  EXPECT_EQ(u"", UnitStats::BuildText(small, true, true));
}

TEST(UnitStats, LevelRewardsAreAddedForUnitsOnly) {
  StatManager unit(StatManager::kUnitOwner);
  // Cleared so that no perk effects mix with the level rewards being measured.
  unit.perks.clear();
  unit.skills[4] = 6;
  UnitStats stats;
  // The sample preset: rows 2..49 give 10 hp and 2 force each.
  ComputeUnitStats(unit, stats, 3);
  EXPECT_EQ(20.0f, stats.parameters[2]);
  EXPECT_EQ(4.0f, stats.parameters[0]);
  EXPECT_EQ(6, stats.skills[4]);
  // Level 3 summed rows 2 and 3, giving 2 × 10 hp. Level 1 has no reward row, and the 0 also shows
  // that the call replaces the old stats instead of adding to them.
  ComputeUnitStats(unit, stats, 1);
  EXPECT_EQ(0.0f, stats.parameters[2]);

  // A clan gets no level rewards even at level 3, but its skills are still carried over.
  StatManager clan(StatManager::kClanOwner);
  clan.perks.clear();
  clan.skills[4] = 6;
  ComputeUnitStats(clan, stats, 3);
  EXPECT_EQ(0.0f, stats.parameters[2]);
  EXPECT_EQ(0.0f, stats.parameters[0]);
  EXPECT_EQ(6, stats.skills[4]);
}

}  // namespace
}  // namespace qlx
