/*
 * Checks a clan's feature levels from the raw bytes up to the hint a player reads. Static tables,
 * indexed by feature, give name, kind, level cap and activation kind; a ClanFeatures object adds a
 * level and a maximum for each index. A level above 0 is a real level, while −1 and −2 are marks
 * that select the apply and discard texts and have no effect value. Text checks run twice: against
 * short made-up strings, to pin the exact markup, and against the sample language, to catch
 * missing or unfilled texts.
 */
#include "game/model/ClanFeatures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/text/TextConversion.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/SampleLanguage.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// Sets one pair and leaves the others at their defaults. The maximum of 10 applies even to
// features whose own cap is 1 or 14, which matters in the hint tests.
ClanFeatures WithLevel(int32_t index, int8_t level, int8_t max = 10) {
  ClanFeatures features;
  features.pairs[static_cast<size_t>(index)] = {level, max};
  return features;
}

// In these rows the activation kind is nonzero exactly where the kind is 2. Checking names in both
// directions catches a row that was moved in one table but not in the others.
TEST(ClanFeatures, TableRows) {
  struct Row {
    int32_t index;
    const char* name;
    int32_t kind;
    int8_t cap;
    int32_t activation;
  };
  const Row rows[] = {
      {0, "b_lockout", 1, 10, 0},       {1, "b_reshuffle", 0, 10, 0},       {2, "b_intolerance", 0, 10, 0},
      {3, "b_bleeding", 1, 10, 0},      {4, "b_enclave", 1, 10, 0},         {5, "b_satellite", 2, 10, 1},
      {6, "b_teleport", 2, 10, 2},      {7, "b_concentration", 2, 10, 1},   {8, "b_stunrecovery", 2, 10, 1},
      {9, "b_blindrecovery", 2, 10, 1}, {10, "b_poisonrecovery", 2, 10, 1}, {11, "b_vampirism", 2, 10, 2},
      {12, "b_retaliation", 2, 10, 1},  {13, "b_gainaction", 2, 1, 1},      {14, "b_gainmovement", 2, 1, 1},
      {15, "b_armadillo", 1, 1, 0},     {16, "b_marauder", 2, 10, 1},       {17, "b_nakedtruth", 1, 10, 0},
      {18, "b_nobility", 0, 10, 0},     {19, "b_extramembers", 0, 14, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ClanFeatureNames[static_cast<size_t>(row.index)], row.name);
    EXPECT_EQ(ClanFeatureKinds[static_cast<size_t>(row.index)], row.kind);
    EXPECT_EQ(ClanFeatureLevelCap(row.index), row.cap);
    EXPECT_EQ(ClanFeatureActivationKind(row.index), row.activation);
    EXPECT_EQ(ClanFeatureIndexByName(row.name), row.index);
  }
}

TEST(ClanFeatures, EffectTextsByLevel) {
  struct Case {
    int32_t index;
    int8_t level;
    const char* text;
  };
  // Growth differs by feature: index 7 fits 50 + 5 × level (55% at 1, 100% at 10), while index 5
  // goes in steps, 2x2 at level 4 and 3x3 at level 5. The last three rows pin that level 0 and
  // both marks give no text, even for a feature that otherwise has one.
  const Case cases[] = {
      {0, 5, ""},      {1, 5, ""},     {2, 1, "+1"},   {2, 10, "+10"},    {3, 4, "-20%"},  {4, 5, "-15%"},
      {5, 1, "1x1"},   {5, 4, "2x2"},  {5, 5, "3x3"},  {5, 10, "5x5"},    {6, 4, ""},      {7, 1, "55%"},
      {7, 10, "100%"}, {8, 4, "-32%"}, {9, 5, "-50%"}, {10, 10, "-100%"}, {11, 3, ""},     {12, 1, "-10%"},
      {13, 1, ""},     {14, 1, ""},    {15, 1, ""},    {16, 4, "40%"},    {17, 5, "+50%"}, {18, 10, "-20%"},
      {19, 4, "+4"},   {2, 0, ""},     {2, -2, ""},    {2, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " at " + std::to_string(c.level));
    EXPECT_EQ(WideToUtf8(WithLevel(c.index, c.level).GetEffectText(c.index)), c.text);
  }
}

TEST(ClanFeatures, BattleValues) {
  // Index 6 costs 6 at level 1 and at level 9 alike. A level of 0 or a mark gives 0, so a mark
  // can't be taken for a usable level.
  EXPECT_EQ(WithLevel(11, 3).GetBattleValue(11), 7);
  EXPECT_EQ(WithLevel(6, 1).GetBattleValue(6), 6);
  EXPECT_EQ(WithLevel(6, 9).GetBattleValue(6), 6);
  EXPECT_EQ(WithLevel(6, 0).GetBattleValue(6), 0);
  EXPECT_EQ(WithLevel(11, 0).GetBattleValue(11), 0);
  EXPECT_EQ(WithLevel(11, -2).GetBattleValue(11), 0);
  EXPECT_EQ(WithLevel(6, -1).GetBattleValue(6), 0);
  // Index 7 has activation kind 1 in TableRows and gives 0 even at level 5; the two indices with a
  // value here, 6 and 11, have kind 2.
  EXPECT_EQ(WithLevel(7, 5).GetBattleValue(7), 0);
}

TEST(ClanFeatures, CollectActiveCountsMarksAndKeepsIndexOrder) {
  ClanFeatures features;
  features.pairs[16] = {2, 10};
  features.pairs[5] = {-2, 10};
  features.pairs[11] = {-1, 10};
  features.pairs[3] = {1, 10};
  features.pairs[18] = {4, 10};  // kind 0
  std::vector<int16_t> active;
  // Marks count as active along with positive levels. Each call appends in index order, whatever
  // order the pairs were set in, so kind 2 gives 5, 11, 16 and the second call puts 3 behind them.
  features.CollectActive(2, active);
  features.CollectActive(1, active);
  EXPECT_EQ(active, (std::vector<int16_t>{5, 11, 16, 3}));
  std::vector<int16_t> none;
  features.CollectActive(0, none);
  EXPECT_EQ(none, (std::vector<int16_t>{18}));
}

// A feature can be upgraded when its level is below the smallest of the argument, its maximum and
// its table cap. Indices 13 to 15 sit at level 1 with maximum 5, but their cap of 1 stops them.
// Index 19, at 0 of 14, would give true if it were counted.
TEST(ClanFeatures, CanUpgradeAnyIgnoresTheLastFeature) {
  ClanFeatures features;
  for (int32_t i = 0; i < kClanFeatureCount; ++i) features.pairs[static_cast<size_t>(i)] = {3, 10};
  features.pairs[13] = {1, 5};
  features.pairs[14] = {1, 5};
  features.pairs[15] = {1, 5};
  features.pairs[19] = {0, 14};
  EXPECT_FALSE(features.CanUpgradeAny(3));
  // With the argument at 4, the features at level 3 of 10 come below their bound: 3 < 4.
  EXPECT_TRUE(features.CanUpgradeAny(4));
  features.pairs[2] = {3, 3};
  features.pairs[13] = {0, 0};
  EXPECT_FALSE(features.CanUpgradeAny(3)) << "max 0 caps the bound";
  // The bound for index 2 is min(3, 3, 10) = 3, and −1 is below it.
  features.pairs[2] = {-1, 3};
  EXPECT_TRUE(features.CanUpgradeAny(3)) << "a mark is below any positive bound";
}

TEST(ClanFeatures, IndexByNameIsExact) {
  EXPECT_EQ(ClanFeatureIndexByName("b_armadillo"), 15);
  // A prefix shared by b_gainaction and b_gainmovement matches neither of them.
  EXPECT_EQ(ClanFeatureIndexByName("b_gain"), -1);
  EXPECT_EQ(ClanFeatureIndexByName("B_ARMADILLO"), -1);
  EXPECT_EQ(ClanFeatureIndexByName(""), -1);
}

TEST(ClanFeatures, ReadsMaxThenLevel) {
  // The stream holds the maximum before the level, the reverse of Pair's field order: 0x05, 0xFE
  // becomes level −2, maximum 5. Twenty features of two bytes with no count in front make 40
  // bytes.
  std::vector<uint8_t> bytes = {0x0A, 0x03, 0x05, 0xFE, 0x0E, 0xFF};
  bytes.resize(40, 0);
  bytes.push_back(0x77);  // sentinel
  auto file = StreamOf(bytes);
  ClanFeatures features;
  ASSERT_TRUE(features.Read(*file));
  EXPECT_EQ(features.pairs[0], (ClanFeatures::Pair{3, 10}));
  EXPECT_EQ(features.pairs[1], (ClanFeatures::Pair{-2, 5}));
  EXPECT_EQ(features.pairs[2], (ClanFeatures::Pair{-1, 14}));
  EXPECT_EQ(file->GetPosition(), 40);
}

// Both sides of the valid range 0 to 19 are probed, since callers may pass an index that no
// feature has and get 0 or an empty text back.
TEST(ClanFeatures, IndicesOutsideTheTableGiveNeutralAnswers) {
  ClanFeatures features;
  for (int32_t index : {-1, 20, 1000}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(features.GetBattleValue(index), 0);
    EXPECT_TRUE(features.GetEffectText(index).empty());
    EXPECT_TRUE(features.BuildHint(index).empty());
    EXPECT_TRUE(features.BuildButtonText(index, true).empty());
    EXPECT_TRUE(ClanFeatureIconMarkup(index, false).empty());
    EXPECT_TRUE(ClanFeatureTitle(index, true).empty());
    EXPECT_EQ(ClanFeatureLevelCap(index), 0);
    EXPECT_EQ(ClanFeatureActivationKind(index), 0);
  }
}

// Supplies short texts so that whole hints can be compared. The level and AP texts contain no line
// break here, which shows that the code adds none between them.
class ClanFeatureTexts : public ::testing::Test {
 protected:
  ScopedTokenLocalizer localizer_{{
      {u"ClanFeatures.b_vampirism", u"Vampirism"},
      {u"ClanFeatures.b_lockout", u"Lockout"},
      {u"ClanFeatures.b_reshuffle", u"Reshuffle"},
      {u"ClanFeatures.b_armadillo", u"Armadillo"},
      {u"ClanFeatures.hint_b_vampirism", u"Drains."},
      {u"ClanFeatures.hint_b_lockout", u"Locks."},
      {u"ClanFeatures.hint_b_reshuffle", u"Shuffles."},
      {u"ClanFeatures.hint_b_armadillo", u"Rolls."},
      {u"ClanFeatures.clanbonuslevel", u"Level %d of %d"},
      {u"ClanFeatures.clanbonusap", u"AP %d"},
      {u"ClanFeatures.clanbonusmsg1", u"Apply it"},
      {u"ClanFeatures.clanbonusmsg2", u"Discard it"},
      {u"ClanFeatures.clanbonusmsg4", u"Permanent"},
  }};
};

TEST_F(ClanFeatureTexts, GoldenHints) {
  struct Case {
    int32_t index;
    int8_t level;
    const char* hint;
  };
  // The closing line depends on level and kind: −1 gives "Apply it", −2 gives "Discard it", and
  // kinds 0 and 1 at level 0 or above give "Permanent"; kind 2 at a real level has none. The level
  // line is left out for level 0, for marks and for index 15, whose cap is 1. The AP number is the
  // battle value, 7 for index 11 at level 3.
  const Case cases[] = {
      {11, 3, "#[*0]#{b_vampirism}\n#[*0]#[@1]#[*0]#{!0xFF00FFFF}Vampirism\nLevel 3 of 10AP 7\n\nDrains."},
      {0, 2, "#[*0]#{b_lockout}\n#[*0]#[@1]#[*0]#{!0xFF00FFFF}Lockout\nLevel 2 of 10\nLocks.\nPermanent"},
      {1, 0, "#[*0]#{b_reshuffle}\n#[*0]#[@1]#[*0]#{!0xFF00FFFF}Reshuffle\nShuffles.\nPermanent"},
      {15, 1, "#[*0]#{b_armadillo}\n#[*0]#[@1]#[*0]#{!0xFF00FFFF}Armadillo\nRolls.\nPermanent"},
      {11, -2, "#[*0]#{b_vampirism}\n#[*0]#[@1]#[*0]#{!0xFF00FFFF}Vampirism\nDrains.\nDiscard it"},
      {0, -1, "#[*0]#{b_lockout}\n#[*0]#[@1]#[*0]#{!0xFF00FFFF}Lockout\nLocks.\nApply it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " at " + std::to_string(c.level));
    EXPECT_EQ(WideToUtf8(WithLevel(c.index, c.level).BuildHint(c.index)), c.hint);
  }
}

TEST_F(ClanFeatureTexts, EffectLineInTheHint) {
  const std::u16string hint = WithLevel(17, 2).BuildHint(17);
  // Index 17 gains 10% a level, so level 2 shows +20%. Only this line is searched for, because the
  // fixture has no texts for that feature.
  EXPECT_NE(hint.find(u"\n#[*0]#[@2]#{!0xFFFFFF00!0xFFFFFF00!0xFFFFFFFF!0xFFFFFFFF}+20%"),
            std::u16string::npos);
}

TEST_F(ClanFeatureTexts, ButtonTexts) {
  struct Case {
    int32_t index;
    int8_t level;
    bool large;
    const char* text;
  };
  // The negative shift matches the icon size, 48 for large and 32 for small, so the button picture
  // is drawn over the icon. Index 0 gets the apply picture at level 0 as well as a mark would.
  const Case cases[] = {
      {11, 3, true, "#{b_vampirism}"},
      {11, -2, true, "#{b_vampirism}#{<-48}#{btn_discard}"},
      {11, -1, false, "#{b_vampirism_s}#{<-32}#{btn_apply}"},
      {0, 0, false, "#{b_lockout_s}#{<-32}#{btn_apply}"},
      {1, 4, true, "#{b_reshuffle}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideToUtf8(WithLevel(c.index, c.level).BuildButtonText(c.index, c.large)), c.text);
  }
}

TEST_F(ClanFeatureTexts, TitleAndIcon) {
  EXPECT_EQ(WideToUtf8(ClanFeatureTitle(15, false)), "Armadillo");
  EXPECT_EQ(WideToUtf8(ClanFeatureIconMarkup(15, false)), "#{b_armadillo_s}");
}

// The texts of the sample English language file.
class ClanFeaturesSampleLanguage : public ::testing::Test {
 protected:
  void SetUp() override { UseSampleLanguage(); }
};

TEST_F(ClanFeaturesSampleLanguage, EveryFeatureHasATitleAndAHint) {
  for (int32_t index = 0; index < kClanFeatureCount; ++index) {
    SCOPED_TRACE(index);
    const std::u16string title = ClanFeatureTitle(index, false);
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(title.find(u"$hierarchy"), std::u16string::npos) << WideToUtf8(title);
    // Covers both marks, no level and a real level, so each closing line is built. A leftover
    // "$hierarchy" is a key without a text, and a leftover "%d" a number that was not filled in.
    for (const int8_t level : {int8_t{-2}, int8_t{-1}, int8_t{0}, int8_t{3}}) {
      const std::u16string hint = WithLevel(index, level).BuildHint(index);
      EXPECT_EQ(hint.find(u"$hierarchy"), std::u16string::npos) << WideToUtf8(hint);
      EXPECT_EQ(hint.find(u"%d"), std::u16string::npos) << WideToUtf8(hint);
    }
  }
}

TEST_F(ClanFeaturesSampleLanguage, HintsAPlayerReads) {
  struct Case {
    int32_t index;
    int8_t level;
    std::u16string hint;
  };
  // Index 19 reads "of 10" although its table cap is 14: the hint shows the pair's maximum, which
  // WithLevel set to 10. The break before the action point line comes from the language text
  // itself.
  const Case cases[] = {
      {11, 3,
       u"#[*0]#{b_vampirism}\n#[*0]#[@1]#[*0]#{!0xFF00FFFF}Vampirism\nLevel 3 of 10\nCosts 7 action points\n"
       u"\nA unit heals itself with the damage it deals."},
      {5, -1,
       u"#[*0]#{b_satellite}\n#[*0]#[@1]#[*0]#{!0xFF00FFFF}Satellite"
       u"\nReveals an area of the battle map around a chosen cell."
       u"\n#{!0xFF22FF22}Ready: apply it with the button.#{!}"},
      {19, 2,
       u"#[*0]#{b_extramembers}\n#[*0]#[@1]#[*0]#{!0xFF00FFFF}Extra members\nLevel 2 of 10"
       u"\nMore places for members in the clan."
       u"\n#[*0]#[@2]#{!0xFFFFFF00!0xFFFFFF00!0xFFFFFFFF!0xFFFFFFFF}+2"
       u"\n#{!0xFF999999}Works by itself: there is nothing to activate.#{!}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideToUtf8(WithLevel(c.index, c.level).BuildHint(c.index)), WideToUtf8(c.hint)) << c.index;
  }
}

}  // namespace
}  // namespace qlx::test
