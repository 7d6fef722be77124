/*
 * Tests the game settings loaded from an XML preset: costs, market and tax values, level rewards
 * and skill tables. A missing or unsuitable file must leave the built-in defaults in place and log
 * the problem, while the sample preset must fill in known values. The remaining tests use those
 * tables through the calculations built on them: summed level rewards, skill percentages by level,
 * and skill bonuses taken from a unit's stats. Small presets and directly changed rows cover the
 * edge cases.
 */
#include "game/model/GameSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "game/model/UnitStats.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

std::string SettingsFixture(const std::string& name) {
  return std::string(test::kFixtures) + "/settings/" + name;
}

// The log is attached while the fixture is built, so it already records when a test body loads its
// settings. The framework makes a new fixture for each test.
class GameSettingsTest : public testing::Test {
 protected:
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
};

// Floats are compared exactly, which needs the f suffix: 1.3f and the double 1.3 are different
// values.
void ExpectDefaults(const GameSettings& s) {
  EXPECT_EQ(0, s.version);
  EXPECT_EQ(1200, s.e_base);
  EXPECT_EQ(1.3f, s.e_factor);
  EXPECT_EQ(20000, s.clan_e_base);
  EXPECT_EQ(0.8f, s.clan_e_factor);
  EXPECT_FALSE(s.gambleenabled);
  EXPECT_EQ(50, s.gamblecostbase);
  EXPECT_EQ(3.0f, s.gamblecostlevelfactor);
  EXPECT_EQ(4.0f, s.gamblecostrankfactor);
  EXPECT_EQ(0.2f, s.gamblechanceincrease);
  EXPECT_EQ(0.1f, s.gamblechancedecrease);
  EXPECT_EQ(6048000000000, s.market_duration_selling);
  EXPECT_EQ(216000000000, s.market_duration_buying);
  EXPECT_EQ(432000000000, s.market_duration_auction_buying);
  EXPECT_EQ(432000000000, s.market_duration_auction_bidding);
  EXPECT_EQ(100, s.market_tax);
  EXPECT_EQ(3, s.market_minlevel);
  EXPECT_EQ(200, s.attack_tax1);
  EXPECT_EQ(100, s.attack_tax2);
  for (uint16_t level : s.enabledFromLevel) EXPECT_EQ(1, level);
  for (const auto& row : s.skillActions)
    for (float f : row) EXPECT_EQ(0.0f, f);
  for (const auto& row : s.levelRewards) EXPECT_EQ(0, row.hp + row.force + row.perc + row.skill);
}

TEST_F(GameSettingsTest, MissingOrWrongPresetKeepsTheDefaults) {
  for (const std::string& path : {SettingsFixture("absent.xml"), SettingsFixture("wrong-root.xml")}) {
    // Without clearing, the message from the first path would be counted again for the second, and
    // the expected count of 1 would fail.
    log->lines.clear();
    const GameSettings& settings = GameSettings::ResetForTest(path);
    EXPECT_EQ(path, settings.GetPresetPath());
    ExpectDefaults(settings);
    EXPECT_EQ(1u, log->CountLines("Skill preset is corrupt.")) << path;
    EXPECT_EQ(3, log->lines.back().level);
  }
}

TEST_F(GameSettingsTest, SampleFileRows) {
  const GameSettings& s = GameSettings::Instance();
  EXPECT_EQ("data/preset/skillactions.xml", s.GetPresetPath());
  EXPECT_EQ(0u, log->CountLines("Skill preset is corrupt."));
  EXPECT_EQ(7, s.version);
  EXPECT_EQ(1200, s.e_base);
  EXPECT_EQ(1.3f, s.e_factor);
  EXPECT_EQ(20000, s.clan_e_base);
  EXPECT_EQ(0.8f, s.clan_e_factor);
  EXPECT_TRUE(s.gambleenabled);
  EXPECT_EQ(50, s.gamblecostbase);
  EXPECT_EQ(3.0f, s.gamblecostlevelfactor);
  EXPECT_EQ(4.0f, s.gamblecostrankfactor);
  EXPECT_EQ(0.2f, s.gamblechanceincrease);
  EXPECT_EQ(0.1f, s.gamblechancedecrease);
  EXPECT_EQ(864000000000, s.market_duration_selling);
  EXPECT_EQ(216000000000, s.market_duration_buying);
  EXPECT_EQ(1728000000000, s.market_duration_auction_buying);
  EXPECT_EQ(432000000000, s.market_duration_auction_bidding);
  EXPECT_EQ(150, s.market_tax);
  EXPECT_EQ(5, s.market_minlevel);
  EXPECT_EQ(250, s.attack_tax1);
  EXPECT_EQ(125, s.attack_tax2);
  // The chosen rows mark the edges of the filled range: 2 and 49 hold rewards, while 0, 1, 50 and
  // 100 stay zero. Row 10 differs from its neighbours in perc.
  const struct {
    size_t row;
    int32_t hp, force;
    uint16_t perc, skill;
  } rows[] = {{0, 0, 0, 0, 0},   {1, 0, 0, 0, 0},  {2, 10, 2, 1, 4}, {10, 10, 2, 2, 4},
              {49, 10, 2, 1, 4}, {50, 0, 0, 0, 0}, {100, 0, 0, 0, 0}};
  for (const auto& r : rows) {
    const auto& row = s.levelRewards[r.row];
    EXPECT_EQ(r.hp, row.hp) << r.row;
    EXPECT_EQ(r.force, row.force) << r.row;
    EXPECT_EQ(r.perc, row.perc) << r.row;
    EXPECT_EQ(r.skill, row.skill) << r.row;
  }
  // Index 8 is the one skill that starts at level 5 instead of 1. The skill cap test depends on
  // this entry.
  EXPECT_EQ((std::array<uint16_t, 12>{1, 1, 1, 1, 1, 1, 1, 1, 5, 1, 1, 1}), s.enabledFromLevel);
  EXPECT_EQ((std::array<float, 9>{0.01f, -0.04f, 0.02f, 0.03f, 0.0f, 0.1f, 0.003f, 0.0f, 0.0f}),
            s.skillActions[0]);
  EXPECT_EQ((std::array<float, 9>{0, 0, 0, 0, 0, 0, 0, 0, 0.02f}), s.skillActions[11]);
}

// A cumulative sum starts at row 2, so level 1 and negative levels give nothing. In the sample, 48
// rows of 10 hp make 480. Levels above 100 use row 100 again: for level 120 it counts for levels
// 100 to 120, so 21 × 1000 hp plus 101 from the lower rows gives 21101. Without accumulation,
// level 120 simply gives row 100.
TEST_F(GameSettingsTest, LevelRewardSums) {
  const GameSettings& sample = GameSettings::Instance();
  const struct {
    const char* preset;
    int16_t level;
    bool cumulative;
    int32_t hp, force;
    uint16_t perc, skill;
  } cases[] = {
      {"sample", 50, true, 480, 96, 52, 192},  // row 50 is absent: rows 2..49
      {"sample", 50, false, 0, 0, 0, 0},         {"sample", 3, true, 20, 4, 2, 8},
      {"sample", 1, true, 0, 0, 0, 0},           {"sample", -4, true, 0, 0, 0, 0},
      {"rewards", 120, true, 21101, -9, 24, 46},  // rows 2..99 once, row 100 twenty-one times
      {"rewards", 120, false, 1000, -1, 1, 2},   {"rewards", 5, true, 1, 2, 3, 4},  // "level05" is no row
      {"rewards", 2, false, 1, 2, 3, 4},
  };
  const GameSettings rewards(SettingsFixture("rewards.xml"));
  for (const auto& c : cases) {
    // The preset name is turned into a string so that the text is compared, not the addresses of
    // two literals.
    const GameSettings& s = std::string(c.preset) == "sample" ? sample : rewards;
    const GameSettings::LevelRewards sum = s.SumLevelRewards(c.level, c.cumulative);
    EXPECT_EQ(c.hp, sum.hp) << c.preset << " " << c.level;
    EXPECT_EQ(c.force, sum.force) << c.preset << " " << c.level;
    EXPECT_EQ(c.perc, sum.perc) << c.preset << " " << c.level;
    EXPECT_EQ(c.skill, sum.skill) << c.preset << " " << c.level;
  }
  EXPECT_EQ(0, rewards.levelRewards[5].hp);
  EXPECT_EQ(0, rewards.levelRewards[1].hp);
  EXPECT_EQ(0, rewards.levelRewards[3].hp);
}

// Level 101 counts row 100 twice, and the other rows are zero because the preset is absent. Twice
// 2147483647 is 4294967294, which is −2 in 32 signed bits, and twice 65535 is 131070, which leaves
// 65534 in 16 bits.
TEST_F(GameSettingsTest, LevelRewardSumsWrap) {
  GameSettings s(SettingsFixture("absent.xml"));
  s.levelRewards[100].hp = 2147483647;
  s.levelRewards[100].perc = 65535;
  const GameSettings::LevelRewards sum = s.SumLevelRewards(101, true);
  EXPECT_EQ(-2, sum.hp);
  EXPECT_EQ(65534, sum.perc);
}

// The result is two percent for each level from the one that enables the skill, that level
// included, with a cap of 100. Skill 8 starts at level 5, so level 20 gives 2 × 16 = 32 and level
// 4 gives 0. Skill numbers outside 0 to 11 give 0, as does a product that turns negative.
TEST_F(GameSettingsTest, SkillCaps) {
  const GameSettings& s = GameSettings::Instance();
  const struct {
    int32_t skill;
    int16_t level;
    int16_t expected;
  } cases[] = {
      {0, 1, 2}, {0, 10, 20}, {0, 50, 100}, {0, 1000, 100}, {0, 0, 0},   {0, -1, 0},    {8, 3, 0},
      {8, 4, 0}, {8, 5, 2},   {8, 20, 32},  {12, 50, 0},    {-1, 50, 0}, {0, 32767, 0},  // 2 × 32767 is
                                                                                         // negative in 16
                                                                                         // bits
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, s.SkillPercent(c.skill, c.level)) << c.skill << " " << c.level;
}

TEST_F(GameSettingsTest, GambleFlagAndDurations) {
  EXPECT_TRUE(GameSettings(SettingsFixture("gamble-yes.xml")).gambleenabled);
  EXPECT_FALSE(GameSettings(SettingsFixture("gamble-2.xml")).gambleenabled);
  // Durations too large for 64 bits stop at the limits of the type instead of wrapping round. The
  // zero differs from the default of 432000000000, while the bidding time still equals it.
  const GameSettings hours(SettingsFixture("hours.xml"));
  EXPECT_EQ(std::numeric_limits<int64_t>::max(), hours.market_duration_selling);
  EXPECT_EQ(std::numeric_limits<int64_t>::min(), hours.market_duration_buying);
  EXPECT_EQ(0, hours.market_duration_auction_buying);
  EXPECT_EQ(432000000000, hours.market_duration_auction_bidding);
}

// A negative stored level counts as 0, and so do a skill number outside the table and missing
// stats.
TEST_F(GameSettingsTest, SkillLevelsAndBonuses) {
  const GameSettings& s = GameSettings::Instance();
  UnitStats stats;
  stats.skills[0] = 4;
  stats.skills[1] = -1;
  EXPECT_EQ(4, s.GetSkillLevel(0, &stats));
  EXPECT_EQ(0, s.GetSkillLevel(1, &stats));
  EXPECT_EQ(0, s.GetSkillLevel(-1, &stats));
  EXPECT_EQ(0, s.GetSkillLevel(12, &stats));
  EXPECT_EQ(0, s.GetSkillLevel(0, nullptr));
  // The bonus is the skill's level times its factor for the given action: 4 × 0.01 = 0.04, and 4 ×
  // −0.04 = −0.16. The first argument picks one of 9 actions and the second one of 12 skills, so 9
  // and 12 are the first invalid values and give 0.
  EXPECT_FLOAT_EQ(0.04f, s.GetSkillBonus(0, 0, &stats));
  EXPECT_FLOAT_EQ(-0.16f, s.GetSkillBonus(1, 0, &stats));
  EXPECT_EQ(0.0f, s.GetSkillBonus(9, 0, &stats));
  EXPECT_EQ(0.0f, s.GetSkillBonus(-1, 0, &stats));
  EXPECT_EQ(0.0f, s.GetSkillBonus(0, 12, &stats));
  EXPECT_EQ(0.0f, s.GetSkillBonus(0, 0, nullptr));
}

}  // namespace
}  // namespace qlx
