/*
 * Pins the exact text that the perk and skill hint builders produce, down to colour codes, line
 * breaks and signs. Both fixtures load the sample language before a test, so the expected strings
 * rest on its words. The perk tests ask a StatManager with a chosen set of owned perks for a whole
 * hint or its requirement part, or call the free function for the effect part. The skill tests go
 * through the GameSettings singleton, which fills a string that the caller hands in.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/model/GameSettings.h"
#include "game/model/StatManager.h"
#include "game/model/UnitStats.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/SampleLanguage.h"

namespace qlx {
namespace {

class PerkTexts : public testing::Test {
 protected:
  void SetUp() override { test::UseSampleLanguage(); }

  // Clearing first makes the owned perks depend on the listed ids alone, whatever a new
  // StatManager starts with; an empty list gives a manager without perks.
  static StatManager Owning(std::initializer_list<uint16_t> ids) {
    StatManager manager;
    manager.perks.clear();
    for (uint16_t id : ids) manager.AddPerk(id);
    return manager;
  }
};

TEST_F(PerkTexts, HintWithNameEffectsAndRequirements) {
  const StatManager manager = Owning({});
  EXPECT_EQ(
      u"#{!0xFFFFFF22}Veteran\n#{!0xFFFFFFFF}Only for the seasoned."
      u"\n#{!0xFF33FFFF}Gives:\n#{!0xFFFFFFFF}"
      u"\n   #{s_assaultrifle} Assault rifle: #{!0xFF22FF22}+2#{!}"
      u"\n   Hit points: #{!0xFF22FF22}+15#{!}"
      u"\n#{!0xFFFF4422}Requires:\n#{!0xFFFFFFFF}"
      u"\n   A free perk point"
      u"\n   Level 10"
      u"\n   Perk Sharp Eye"
      u"\n   #{s_assaultrifle} Assault rifle: 20"
      u"\n   Hit points: 80",
      manager.BuildPerkHint(40, 1, false, true));
}

TEST_F(PerkTexts, RankSuffixAndHiddenFeaturePoint) {
  const StatManager manager = Owning({20});
  EXPECT_EQ(u"\n   Perk Marksman x 2", manager.BuildRequirementText(22, 10, true));
  // False as the last argument leaves out the coloured name line that the hint for perk 40 has,
  // and true before it leaves out the free perk point.
  EXPECT_EQ(
      u"Each rank adds accuracy."
      u"\n#{!0xFF33FFFF}Gives:\n#{!0xFFFFFFFF}"
      u"\n   Accuracy: #{!0xFF22FF22}+10%#{!}"
      u"\n#{!0xFFFF4422}Requires:\n#{!0xFFFFFFFF}"
      u"\n   Perk Marksman x 2",
      manager.BuildPerkHint(22, 10, true, false));
}

TEST_F(PerkTexts, EffectsLeaveSkillsOutWhenThePerkUnlocksOne) {
  EXPECT_EQ(u"\n   Carrying weight: #{!0xFF22FF22}+10#{!}", BuildPerkEffectText(0, 30));
  EXPECT_EQ(u"\n   Hit points: #{!0xFFFF2200}-15#{!}", BuildPerkEffectText(0, 50));
  // Read as a signed 16-bit number this id would be -3, yet the lookup must still find its
  // effects.
  EXPECT_EQ(u"\n   Damage resistance: #{!0xFF22FF22}+10%#{!}\n   Hit points: #{!0xFFFF2200}-3#{!}",
            BuildPerkEffectText(0, 0xFFFD));
}

TEST_F(PerkTexts, ImplantsNeedNoFeaturePoint) {
  const StatManager manager = Owning({});
  EXPECT_EQ(u"", manager.BuildRequirementText(10, 1, false));
  EXPECT_EQ(u"\n   A free perk point", manager.BuildRequirementText(20, 1, false));
}

TEST_F(PerkTexts, UnknownIdsGiveEmptyTexts) {
  const StatManager manager = Owning({});
  EXPECT_EQ(u"", BuildPerkEffectText(0, 999));
  EXPECT_EQ(u"", BuildPerkEffectText(7, 1));
  EXPECT_EQ(u"", manager.BuildRequirementText(999, 1, false));
  EXPECT_EQ(u"", manager.BuildPerkHint(999, 1, false, true));
}

class GameSettingsSkillHint : public testing::Test {
 protected:
  void SetUp() override { test::UseSampleLanguage(); }

  static std::u16string Hint(int32_t skill, const UnitStats* stats, bool asEmpty) {
    // The old content must be replaced, not appended to, and the unknown skill has to clear it as
    // well.
    std::u16string text = u"old";
    GameSettings::Instance().BuildSkillHint(text, skill, stats, asEmpty);
    return text;
  }
};

TEST_F(GameSettingsSkillHint, WholeTexts) {
  UnitStats trained;
  trained.skills[0] = 4;
  trained.skills[11] = 3;
  UnitStats untrained;
  const std::u16string empty =
      u"Each point improves:\n- accuracy\n- dispersion\n- minimum damage\n- maximum damage"
      u"\n- maximum distance (+%.1f)\n- critical chance";  // a conversion without argument shows as it is
  // Values grow with the points: 4 points at -0.04 dispersion give -0.16, and 4 at +0.3% critical
  // chance give +1.2%. Null stats show the gain of a single point under a heading, while 0 points
  // or asEmpty list the names without values; asEmpty wins even over trained stats.
  const struct {
    const char* name;
    int32_t skill;
    const UnitStats* stats;
    bool asEmpty;
    std::u16string expected;
  } cases[] = {
      {"trained", 0, &trained, false,
       u"Accuracy +4%\nDispersion -0.16\nMinimum damage +8%\nMaximum damage +12%\nMaximum distance +0.4"
       u"\nCritical chance +1.2%"},
      {"without stats", 0, nullptr, false,
       u"Each point improves:\nAccuracy +1%\nDispersion -0.04\nMinimum damage +2%\nMaximum damage +3%"
       u"\nMaximum distance +0.1\nCritical chance +0.3%"},
      {"g = 0", 0, &untrained, false, empty},
      {"as empty", 0, &trained, true, empty},
      {"medikit", 11, &trained, false, u"Power +6%"},
      {"unknown skill", 12, &trained, false, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Hint(c.skill, c.stats, c.asEmpty)) << c.name;
}

}  // namespace
}  // namespace qlx
