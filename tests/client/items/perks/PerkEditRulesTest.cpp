/*
 * Checks which edits a perk screen may offer and what it displays for them, by comparing an edited
 * record with a committed base record. A test fills base_ and edited_, changes context_ where
 * needed, and asks a PerkEditRules for counters, button states, captions or a send decision.
 * Rules() builds a new object on each call, so a change to those members reaches the next
 * question. The expected numbers rest on the perk fixtures, where level 10 grants 9 skill points
 * and 2 perk points, and the hints are bracketed test texts joined in display order.
 */
#include "client/items/perks/PerkEditRules.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "game/model/StatManager.h"
#include "game/model/UnitStats.h"
#include "tests/client/items/perks/PerkFixture.h"

namespace qlx::test::perk_edit_rules_test {
namespace {

constexpr int32_t kMelee = 0;
constexpr int32_t kPistol = 1;
constexpr int32_t kHeavy = 8;

struct Skill {
  int32_t index;
  int16_t value;
};

// Skills not listed keep StatManager's default. Nothing here checks points, caps or requirements,
// so a test can also build impossible records, such as one with perk 999. A skill index must be
// one of the 12 slots.
StatManager Record(std::initializer_list<Skill> skills, std::initializer_list<uint16_t> perks) {
  StatManager record;
  for (const Skill& skill : skills) record.skills[static_cast<size_t>(skill.index)] = skill.value;
  record.perks = PerkIdSet(perks);
  return record;
}

// googletest builds a new fixture for each TEST_F, so changes to context_ do not pass from one
// test to the next. Inside a table loop they do carry over from case to case, so a loop has to set
// each field its cases vary.
class PerkEditRulesTest : public ::testing::Test {
 protected:
  // Rules over edited_ and base_ at level 10 unless changed.
  PerkEditRules Rules() const {
    PerkEditContext context = context_;
    context.edited = &edited_;
    context.base = &base_;
    return PerkEditRules(std::move(context));
  }
  // Makes both records equal, as they are right after a commit. Tests that need a difference
  // change edited_ afterwards or assign the two members themselves.
  void Start(const StatManager& record) {
    base_ = record;
    edited_ = record;
  }
  // Derives the effective stats of both records at the context's level and picks one row. The
  // edited record gives the displayed value and the base record the one it is coloured against, so
  // the order of the two arguments matters.
  PerkSkillRow SkillRow(int32_t skill) const {
    UnitStats shown;
    UnitStats base;
    ComputeUnitStats(edited_, shown, context_.level);
    ComputeUnitStats(base_, base, context_.level);
    return Rules().SkillRows(shown, base)[static_cast<size_t>(skill)];
  }

  // Declared first, so the texts are registered before the other members exist and stay registered
  // until those are gone.
  ScopedPerkFixtures fixtures_;
  PerkEditContext context_{.level = 10, .containerItems = 3};
  StatManager base_;
  StatManager edited_;
};

TEST_F(PerkEditRulesTest, FreePointsWithoutEditsCountFromTheLevelAndOrdinaryPerks) {
  struct Case {
    const char* name;
    int16_t level;
    StatManager record;
    int16_t freeSkill;
    int16_t freePerk;
    const char16_t* featureText;
  };
  // Free points are the level's grant minus what the record spends. Pistol 2 and perk 12 at level
  // 10 leave 9 - 2 = 7 and 2 - 1 = 1, and implant 4201 changes neither. Level 5 grants 4 and 1, so
  // melee 6 with two perks gives 4 - 6 = -2 and 1 - 2 = -1, which is displayed and not clamped to
  // zero.
  const Case cases[] = {
      {"nothing spent at 10", 10, Record({}, {}), 9, 2, u"2"},
      {"pistol 2 and one perk", 10, Record({{kPistol, 2}}, {12}), 7, 1, u"1"},
      {"an implant costs no perk point", 10, Record({{kPistol, 2}}, {12, 4201}), 7, 1, u"1"},
      {"level 5", 5, Record({{kMelee, 1}}, {}), 3, 1, u"1"},
      {"overspent shows negative", 5, Record({{kMelee, 6}}, {12, 60}), -2, -1, u"-1"},
  };
  for (const Case& c : cases) {
    context_.level = c.level;
    Start(c.record);
    const PerkEditRules rules = Rules();
    EXPECT_EQ(rules.GetCounters().freeSkillPoints, c.freeSkill) << c.name;
    EXPECT_EQ(rules.GetCounters().freePerkPoints, c.freePerk) << c.name;
    EXPECT_EQ(rules.FreeFeatureText(), c.featureText) << c.name;
    EXPECT_FALSE(rules.HasChanges()) << c.name;
  }
}

TEST_F(PerkEditRulesTest, RaisingTwiceAndLoweringTwiceReturnsEveryCounterWithoutBackPoints) {
  Start(Record({}, {}));
  // The rules only read the records, so the test makes each step itself and asks again before the
  // next one.
  for (int32_t step = 1; step <= 2; ++step) {
    ASSERT_TRUE(Rules().CanIncSkill(kMelee));
    ++edited_.skills[kMelee];
  }
  EXPECT_EQ(Rules().GetCounters().skillPointsAdded, 2);
  EXPECT_EQ(Rules().GetCounters().freeSkillPoints, 7);
  EXPECT_TRUE(Rules().HasChanges());
  const PerkSkillRow raised = SkillRow(kMelee);
  EXPECT_TRUE(raised.dec.visible);
  EXPECT_TRUE(raised.dec.enabled);
  EXPECT_EQ(raised.dec.hint, u"[delskill]");
  // These steps only undo raises made since the base, so they need no back points. After the
  // second one melee is at its base value again and a further lowering is refused.
  for (int32_t step = 1; step <= 2; ++step) {
    ASSERT_TRUE(Rules().CanDecSkill(kMelee));
    --edited_.skills[kMelee];
  }
  const PerkEditCounters counters = Rules().GetCounters();
  EXPECT_EQ(counters.skillPointsAdded, 0);
  EXPECT_EQ(counters.skillPointsRemoved, 0);
  EXPECT_EQ(counters.freeSkillPoints, 9);
  EXPECT_FALSE(Rules().HasChanges());
  EXPECT_FALSE(SkillRow(kMelee).dec.visible);
  EXPECT_FALSE(Rules().CanDecSkill(kMelee));
  // Without granted back points there is no value at all. A value of 0 means something else:
  // points were granted and are used up.
  EXPECT_EQ(Rules().SkillBackValue(), std::nullopt);
}

TEST_F(PerkEditRulesTest, OneBackSkillPointAllowsOneCommittedLowering) {
  context_.backSkill = 1;
  Start(Record({{kPistol, 2}}, {}));
  EXPECT_EQ(Rules().SkillBackValue(), 1);
  PerkSkillRow row = SkillRow(kPistol);
  EXPECT_TRUE(row.dec.visible);
  EXPECT_TRUE(row.dec.enabled);
  ASSERT_TRUE(Rules().CanDecSkill(kPistol));
  // Going below the committed 2 uses the back point, 1 - 1 = 0, and frees a skill point, so the
  // free count goes from 9 - 2 = 7 to 8. The button stays visible because a back point was
  // granted, but it is disabled and its hint gives the reason.
  --edited_.skills[kPistol];

  row = SkillRow(kPistol);
  EXPECT_TRUE(row.dec.visible);
  EXPECT_FALSE(row.dec.enabled);
  EXPECT_EQ(row.dec.hint, u"[noskill][needbs]");
  EXPECT_FALSE(Rules().CanDecSkill(kPistol));
  EXPECT_EQ(Rules().SkillBackValue(), 0);
  EXPECT_EQ(Rules().GetCounters().skillPointsRemoved, 1);
  EXPECT_EQ(Rules().GetCounters().freeSkillPoints, 8);
}

TEST_F(PerkEditRulesTest, RaiseButtonsFollowTheCapAndTheFreePoints) {
  // Pistol 4 is at its cap for level 10 while 9 - 4 = 5 points are still free, so its raise button
  // is displayed but disabled.
  Start(Record({{kPistol, 4}}, {}));
  const PerkSkillRow pistol = SkillRow(kPistol);
  EXPECT_TRUE(pistol.inc.visible);
  EXPECT_FALSE(pistol.inc.enabled);
  EXPECT_EQ(pistol.inc.hint, u"[cap]");
  const PerkSkillRow melee = SkillRow(kMelee);
  EXPECT_TRUE(melee.inc.visible);
  EXPECT_TRUE(melee.inc.enabled);
  EXPECT_EQ(melee.inc.hint, u"[addskill]");

  // 4 + 5 spends all 9 points. Without free points the raise buttons disappear for every skill
  // instead of being disabled.
  Start(Record({{kPistol, 4}, {kMelee, 5}}, {}));
  for (int32_t skill = 0; skill < 12; ++skill) EXPECT_FALSE(SkillRow(skill).inc.visible) << skill;
  EXPECT_FALSE(Rules().CanIncSkill(kMelee));
}

TEST_F(PerkEditRulesTest, LoweringASkillAPerkNeedsListsThePerkAndTheSkillsItOpens) {
  // Enough back points are granted that only the perk can block the step.
  context_.backSkill = 5;
  // Perk 7 needs pistol 2 and unlocks the heavy skill. Pistol 1 would cost the perk and with it
  // the 3 points in heavy, so the hint lists both. Nothing depends on heavy, which may be lowered.
  Start(Record({{kPistol, 2}, {kHeavy, 3}}, {7}));
  const PerkSkillRow row = SkillRow(kPistol);
  EXPECT_TRUE(row.dec.visible);
  EXPECT_FALSE(row.dec.enabled);
  EXPECT_EQ(row.dec.hint, u"[noskill][loss]\n  #{s_heavygun} Heavy x 3\n   Perk: Gunner");
  EXPECT_FALSE(Rules().CanDecSkill(kPistol));
  EXPECT_TRUE(Rules().CanDecSkill(kHeavy));
}

TEST_F(PerkEditRulesTest, RemovingPerks) {
  struct Case {
    const char* name;
    StatManager base;
    StatManager edited;
    int32_t backPerk;
    bool admin;
    uint16_t selected;
    bool visible;
    bool enabled;
    const char16_t* hint;
  };
  // For a committed perk, visibility follows the back points granted and enabling follows those
  // left. With base {12, 60} and edited {60}, one granted minus one used leaves 0, so the button
  // for 60 is displayed but disabled. Three back points do not free perk 12 while perk 40 builds
  // on it.
  const Case cases[] = {
      {"a new perk always", Record({}, {12}), Record({}, {12, 60}), 0, false, 60, true, true, u"[delperk]"},
      {"a committed perk without back points", Record({}, {12}), Record({}, {12}), 0, false, 12, false, false,
       u"[noperk][needbp]"},
      {"a committed perk with a back point", Record({}, {12}), Record({}, {12}), 1, false, 12, true, true,
       u"[delperk]"},
      {"the back point is used up", Record({}, {12, 60}), Record({}, {60}), 1, false, 60, true, false,
       u"[noperk][needbp]"},
      {"the administrator needs none", Record({}, {12, 60}), Record({}, {60}), 0, true, 60, true, true,
       u"[delperk]"},
      {"a perk the next rank needs", Record({}, {12, 40}), Record({}, {12, 40}), 3, false, 12, true, false,
       u"[noperk][loss]\n   Perk: Sharp x 2"},
  };
  for (const Case& c : cases) {
    base_ = c.base;
    edited_ = c.edited;
    context_.backPerk = c.backPerk;
    context_.admin = c.admin;
    const PerkButtonState state = Rules().DelPerkButton(c.selected);
    EXPECT_EQ(state.visible, c.visible) << c.name;
    EXPECT_EQ(state.enabled, c.enabled) << c.name;
    EXPECT_EQ(state.hint, c.hint) << c.name;
  }
  // Without a selected perk the button is hidden, although the last case left three back points in
  // context_.
  EXPECT_FALSE(Rules().DelPerkButton(std::nullopt).visible);
}

TEST_F(PerkEditRulesTest, TakingBackACommittedImplantReturnsAPerkPointAndUsesABackPoint) {
  context_.backPerk = 1;
  // An implant costs no perk point, yet taking back a committed one pays one: perk 12 leaves 2 - 1
  // = 1, and the removed 4201 makes it 2. It also counts as a removed perk, which uses up the
  // single back point.
  base_ = Record({}, {12, 4201});
  edited_ = Record({}, {12});
  const PerkEditCounters counters = Rules().GetCounters();
  EXPECT_EQ(counters.implantsRemoved, 1);
  EXPECT_EQ(counters.perksRemoved, 1);
  EXPECT_EQ(counters.freePerkPoints, 2);
  EXPECT_EQ(Rules().PerkBackValue(), 0);
  EXPECT_EQ(Rules().CheckSendStats(), PerkSendCheck::kSend);
}

TEST_F(PerkEditRulesTest, ParameterRowsHideZeroesMoveUpAndColourAgainstTheBase) {
  UnitStats shown;
  UnitStats base;
  shown.parameters[2] = 10.0f;
  base.parameters[2] = 10.0f;
  shown.parameters[4] = 2.5f;
  base.parameters[4] = 2.5f;
  // The unrounded value decides whether a row is visible: 0.004 is displayed as +0%, and in green
  // because it is above the base of 0.
  shown.parameters[8] = 0.004f;
  shown.parameters[9] = -0.05f;
  shown.parameters[10] = 0.5f;
  base.parameters[10] = 0.6f;
  // Only the base has a value here, so the row stays hidden.
  base.parameters[11] = 0.2f;
  Start(Record({}, {}));
  const std::array<PerkParameterRow, 18> rows = Rules().ParameterRows(shown, base);
  struct Expected {
    size_t index;
    const char16_t* caption;
    float y;
  };
  // Hidden rows take no space: the visible ones start at 25 and follow in steps of 20.5, so index
  // 4 lands at 45.5 and index 8 at 66. Equal values get no colour, 0.5 against a base of 0.6 is
  // red, and 2.5 is rounded to 3.
  const Expected shownRows[] = {
      {2, u"10", 25.0f},
      {4, u"3", 45.5f},
      {8, u"#{!0xFF22FF22}+0%", 66.0f},
      {9, u"#{!0xFFFF2200}-5%", 86.5f},
      {10, u"#{!0xFFFF2200}+50%", 107.0f},
  };
  size_t visible = 0;
  for (const PerkParameterRow& row : rows) visible += row.visible ? 1 : 0;
  EXPECT_EQ(visible, 5u);
  for (const Expected& e : shownRows) {
    EXPECT_TRUE(rows[e.index].visible) << e.index;
    EXPECT_EQ(rows[e.index].caption, e.caption) << e.index;
    EXPECT_FLOAT_EQ(rows[e.index].y, e.y) << e.index;
  }
  EXPECT_FALSE(rows[11].visible);
}

TEST_F(PerkEditRulesTest, SkillRowsShowTheEffectiveValueAndSkipNegativeOnes) {
  UnitStats shown;
  UnitStats base;
  shown.skills[0] = 3;
  base.skills[0] = 2;
  shown.skills[1] = -1;
  // Unlike a parameter, a skill of 0 keeps its row. The negative skill 1 is hidden and skill 2
  // moves up to 27 + 29 = 56.
  shown.skills[2] = 0;
  base.skills[2] = 1;
  Start(Record({}, {}));
  const std::array<PerkSkillRow, 12> rows = Rules().SkillRows(shown, base);
  EXPECT_EQ(rows[0].caption, u"#{!0xFF22FF22}3");
  EXPECT_FLOAT_EQ(rows[0].y, 27.0f);
  EXPECT_FALSE(rows[1].visible);
  EXPECT_EQ(rows[2].caption, u"#{!0xFFFF2200}0");
  EXPECT_FLOAT_EQ(rows[2].y, 56.0f);
  EXPECT_FLOAT_EQ(rows[3].y, 85.0f);
}

TEST_F(PerkEditRulesTest, LossTextNamesExtraItemsForTheTwoItemPerks) {
  struct Case {
    uint16_t perk;
    int32_t items;
    const char16_t* loss;
  };
  // The extra items text appears for 501 and 4201 with 13 items and no longer with 12. Perk 12
  // does not bring it up, but losing it would take 40 and 501 along, which are listed as one line
  // with x 3.
  const Case cases[] = {
      {501, 13, u"[extra]"}, {4201, 13, u"[extra]"}, {12, 13, u"\n   Perk: Sharp x 3"},
      {501, 12, u""},        {4201, -1, u""},
  };
  Start(Record({}, {12, 40, 501, 4201}));
  for (const Case& c : cases) {
    context_.containerItems = c.items;
    EXPECT_EQ(Rules().BuildLossText(c.perk, -1), c.loss) << c.perk << " with " << c.items;
  }
}

TEST_F(PerkEditRulesTest, TheAdministratorSubtractsNothingAndNeedsNoBackPoints) {
  context_.admin = true;
  context_.backSkill = 3;
  Start(Record({{kPistol, 2}}, {12}));
  // For the administrator a used back point is not subtracted, so the value stays 3 where another
  // player would see 2.
  --edited_.skills[kPistol];
  EXPECT_EQ(Rules().SkillBackValue(), 3);
  EXPECT_TRUE(Rules().CanDecSkill(kPistol));
  --edited_.skills[kPistol];
  EXPECT_EQ(Rules().GetCounters().skillPointsRemoved, 2);
  context_.backSkill = 0;
  // Pistol is at 0 now, so nothing is left to lower. No back points of either kind are granted any
  // more, so the results below rest on the admin flag.
  EXPECT_FALSE(Rules().CanDecSkill(kPistol));
  EXPECT_TRUE(Rules().DelPerkButton(12).enabled);
  EXPECT_TRUE(Rules().AddPerkVisible());
  EXPECT_EQ(Rules().CheckSendStats(), PerkSendCheck::kSend);
}

TEST_F(PerkEditRulesTest, DropSkillsButton) {
  struct Case {
    const char* name;
    int16_t level;
    int32_t ability;
    int32_t items;
    bool admin;
    bool foreign;
    StatManager record;
    bool visible;
    bool enabled;
    const char16_t* hint;
  };
  // Level 5 drops for free, while level 6 needs the ability or the admin flag. 13 items disable
  // the button and 12 do not. An implant alone does not count as something spent, so a record with
  // just 4201 hides it. A hidden button still gets its enabled state and hint.
  const Case cases[] = {
      {"level 5 without the ability", 5, 0, 3, false, false, Record({{kMelee, 1}}, {}), true, true,
       u"[drop free]"},
      {"level 6 without the ability", 6, 0, 3, false, false, Record({{kMelee, 1}}, {}), true, false,
       u"[drop off]"},
      {"level 6 with the ability", 6, 2, 3, false, false, Record({{kMelee, 1}}, {}), true, true, u"Drop 2"},
      {"the administrator", 6, 0, 3, true, false, Record({{kMelee, 1}}, {}), true, true, u"Drop 0"},
      {"13 items", 10, 1, 13, false, false, Record({}, {12}), true, false, u"Drop 1"},
      {"12 items", 10, 1, 12, false, false, Record({}, {12}), true, true, u"Drop 1"},
      {"nothing spent", 10, 1, 3, false, false, Record({}, {4201}), false, true, u"Drop 1"},
      {"foreign", 10, 1, -1, false, true, Record({{kMelee, 1}}, {}), false, true, u"Drop 1"},
      {"foreign for the administrator", 10, 0, -1, true, true, Record({{kMelee, 1}}, {}), true, true,
       u"Drop 0"},
  };
  for (const Case& c : cases) {
    context_.level = c.level;
    context_.dropSkills = c.ability;
    context_.containerItems = c.items;
    context_.admin = c.admin;
    context_.foreign = c.foreign;
    Start(c.record);
    const PerkButtonState state = Rules().DropSkillsButton();
    EXPECT_EQ(state.visible, c.visible) << c.name;
    EXPECT_EQ(state.enabled, c.enabled) << c.name;
    EXPECT_EQ(state.hint, c.hint) << c.name;
  }
}

TEST(PerkEditRules, AutomaticUnitChoiceTakesTheFirstWithUnspentPoints) {
  ScopedPerkFixtures fixtures;
  // Melee 9 with two ordinary perks uses up level 10 completely. spare has 9 - 8 = 1 skill point
  // left and sparePerk 2 - 1 = 1 perk point, and either is enough to be chosen.
  const StatManager full = Record({{kMelee, 9}}, {12, 60});
  const StatManager spare = Record({{kMelee, 8}}, {12, 60});
  const StatManager sparePerk = Record({{kMelee, 9}}, {12});
  struct Case {
    const char* name;
    std::array<const StatManager*, 3> units;
    int32_t expected;
  };
  // 0 is also the answer when no unit has points left or no unit exists, so a caller cannot take
  // it as proof that slot 0 is filled.
  const Case cases[] = {
      {"only unit 2 has skill points", {&full, &full, &spare}, 2},
      {"only unit 1 has a perk point", {&full, &sparePerk, &spare}, 1},
      {"none", {&full, &full, &full}, 0},
      {"a missing unit is skipped", {nullptr, &full, &spare}, 2},
      {"no units", {nullptr, nullptr, nullptr}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ChoosePerkUnit(10, c.units), c.expected) << c.name;
}

TEST_F(PerkEditRulesTest, CheckBeforeSending) {
  struct Case {
    const char* name;
    StatManager base;
    StatManager edited;
    int32_t backSkill;
    bool admin;
    bool foreign;
    PerkSendCheck expected;
  };
  // Lowering melee from 2 to 1 takes back one point, which is reverted with 0 back points and sent
  // with 1. Perk 501 needs level 20 while the context stays at 10. A foreign record counts as
  // nothing to send unless the admin flag is set, even when it differs from the base.
  const Case cases[] = {
      {"no changes", Record({{kMelee, 1}}, {12}), Record({{kMelee, 1}}, {12}), 0, false, false,
       PerkSendCheck::kNothing},
      {"a raise", Record({}, {12}), Record({{kMelee, 1}}, {12}), 0, false, false, PerkSendCheck::kSend},
      {"foreign without the flag", Record({}, {12}), Record({{kMelee, 1}}, {12}), 0, false, true,
       PerkSendCheck::kNothing},
      {"foreign for the administrator", Record({}, {12}), Record({{kMelee, 1}}, {12}), 0, true, true,
       PerkSendCheck::kSend},
      {"a perk above the level", Record({}, {12, 40}), Record({}, {12, 40, 501}), 0, false, false,
       PerkSendCheck::kRevert},
      {"back points exceeded", Record({{kMelee, 2}}, {}), Record({{kMelee, 1}}, {}), 0, false, false,
       PerkSendCheck::kRevert},
      {"within the back points", Record({{kMelee, 2}}, {}), Record({{kMelee, 1}}, {}), 1, false, false,
       PerkSendCheck::kSend},
      {"back points for the administrator", Record({{kMelee, 2}}, {}), Record({{kMelee, 1}}, {}), 0, true,
       false, PerkSendCheck::kSend},
      {"a perk taken back without back points", Record({}, {12}), Record({}, {}), 0, false, false,
       PerkSendCheck::kRevert},
  };
  // backPerk is not in the table and keeps its default, so the last case has no back point for
  // perk 12.
  for (const Case& c : cases) {
    base_ = c.base;
    edited_ = c.edited;
    context_.backSkill = c.backSkill;
    context_.admin = c.admin;
    context_.foreign = c.foreign;
    EXPECT_EQ(Rules().CheckSendStats(), c.expected) << c.name;
  }
}

TEST_F(PerkEditRulesTest, InvalidRecordsGiveZeroCounters) {
  struct Case {
    const char* name;
    StatManager edited;
  };
  const Case cases[] = {
      {"a negative skill", Record({{kMelee, -1}}, {})},
      {"a skill above its cap at any level", Record({{kMelee, 101}}, {})},
      {"an unknown perk", Record({}, {999})},
  };
  for (const Case& c : cases) {
    // The edited records lack this pistol 2, so an ordinary comparison would count 2 points as
    // removed. For an invalid record the counters stay 0 and the free points come from the base: 9
    // - 2 = 7.
    base_ = Record({{kPistol, 2}}, {});
    edited_ = c.edited;
    const PerkEditCounters counters = Rules().GetCounters();
    EXPECT_EQ(counters.skillPointsAdded, 0) << c.name;
    EXPECT_EQ(counters.skillPointsRemoved, 0) << c.name;
    EXPECT_EQ(counters.perksAdded, 0) << c.name;
    EXPECT_EQ(counters.freeSkillPoints, 7) << c.name;
  }
}

TEST(PerkEditRules, NullRecordsGiveEmptyResults) {
  // The default context has no records, and ScopedPerkFixtures is not set up, so the answers must
  // not depend on its prototypes or texts.
  const PerkEditRules rules(PerkEditContext{});
  EXPECT_FALSE(rules.HasChanges());
  EXPECT_FALSE(rules.CanIncSkill(0));
  EXPECT_FALSE(rules.CanDecSkill(0));
  EXPECT_FALSE(rules.CanAddPerk(12));
  EXPECT_EQ(rules.BuildLossText(12, 0), u"");
  EXPECT_EQ(rules.CheckSendStats(), PerkSendCheck::kNothing);
  EXPECT_FALSE(rules.DelPerkButton(12).visible);
  EXPECT_FALSE(rules.DropSkillsButton().visible);
}

TEST(PerkEditRules, RecordsDifferInASkillThePerkCountOrAPerkMissingFromTheBase) {
  ScopedPerkFixtures fixtures;
  struct Case {
    const char* name;
    StatManager edited;
    StatManager base;
    bool differ;
  };
  // Swapping 60 for 7 keeps the count at 2 on both sides, so only looking up each perk in the base
  // finds the difference. A lost perk shows in the count.
  const Case cases[] = {
      {"equal", Record({{kPistol, 2}}, {12, 60}), Record({{kPistol, 2}}, {12, 60}), false},
      {"a skill", Record({{kPistol, 3}}, {12, 60}), Record({{kPistol, 2}}, {12, 60}), true},
      {"one perk more", Record({}, {12, 60}), Record({}, {12}), true},
      {"one perk less", Record({}, {12}), Record({}, {12, 60}), true},
      {"a perk swapped", Record({}, {12, 60}), Record({}, {12, 7}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(PerkRecordsDiffer(c.edited, c.base), c.differ) << c.name;
}

}  // namespace
}  // namespace qlx::test::perk_edit_rules_test
