/*
 * Checks the figures and hint texts that items work out from their prototype, their three
 * modification slots and the stats of a unit. Items are made in two ways: from a short inline
 * element parsed straight into a prototype, or by id, which relies on the sample data that the
 * fixtures prepare in SetUp. The first fixture covers ordinary values for armour, medkits, optics,
 * traps, supplies, upgrades and the search for ammunition. The second feeds in broken prototypes
 * and extreme stats, and expects bounded results instead of NaN or overflow. Settings and
 * prototypes live in shared instances, so tests must put them in a known state before they create
 * items.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/model/ArmorProto.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/MedkitProto.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/TrapProto.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitStats.h"
#include "game/model/WeaponProto.h"
#include "tests/game/model/FakeModelHooks.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/SampleLanguage.h"

namespace qlx {
namespace {

// Builds the prototype straight from the given child elements and attaches it by hand, without a
// lookup by id. prototypeId is set to the same 900 as the element so that the two agree. Use this
// when a test needs exact element values.
template <typename Proto>
IntrusivePtr<Stuff> KindItemOf(const std::string& children, std::array<int8_t, 3> modifications = {}) {
  auto item = MakeIntrusive<Stuff>();
  item->prototype = MakeIntrusive<Proto>(*test::ParseElement("<stuff><id>900</id>" + children + "</stuff>"));
  item->prototypeId = 900;
  for (int32_t slot = 0; slot < 3; ++slot) item->modifications.SetSlot(slot, modifications[slot]);
  return item;
}

// Takes the prototype by id through SetPrototype, so the sample data has to be in place before the
// call. Slots left out of the argument are 0, which means no modification.
IntrusivePtr<Stuff> SampleKindItem(uint16_t prototypeId, std::array<int8_t, 3> modifications = {}) {
  auto item = MakeIntrusive<Stuff>();
  item->SetPrototype(prototypeId);
  for (int32_t slot = 0; slot < 3; ++slot) item->modifications.SetSlot(slot, modifications[slot]);
  return item;
}

// The sample language and items; skill actions start at 0.
class OtherKinds : public testing::Test {
 protected:
  void SetUp() override {
    test::UseSampleLanguage();
    // GameSettings is one shared instance and HealAmount writes into it. Clearing the table before
    // each test keeps one test's action from adding a bonus in the next.
    for (auto& skill : GameSettings::Instance().skillActions) skill.fill(0.0f);
  }

  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  test::ScopedFakeModelHooks hooks;
  UnitStats stats;
};

// The modification factors multiply instead of adding up. With 30, 28 and 29 together the maximum
// is 0.2 * 1.5 * 1.5 * 2 = 0.9, while the minimum is raised by stoneskin alone, 0.1 * 1.5 = 0.15.
TEST_F(OtherKinds, ArmourResistanceBounds) {
  struct Case {
    std::array<int8_t, 3> modifications;
    float min;
    float max;
  };
  // 30 stoneskin, 28 hardened, 29 solid; resistances 0.1 to 0.2.
  const std::vector<Case> cases = {
      {{0, 0, 0}, 0.1f, 0.2f},  {{30, 0, 0}, 0.15f, 0.3f},   {{28, 0, 0}, 0.1f, 0.3f},
      {{29, 0, 0}, 0.1f, 0.4f}, {{30, 28, 29}, 0.15f, 0.9f},
  };
  for (const auto& c : cases) {
    auto armour = KindItemOf<ArmorProto>(
        "<mindamageresistance>0.1</mindamageresistance><maxdamageresistance>0.2</maxdamageresistance>",
        c.modifications);
    EXPECT_FLOAT_EQ(c.min, armour->GetMinResistance()) << int(c.modifications[0]);
    EXPECT_FLOAT_EQ(c.max, armour->GetMaxResistance()) << int(c.modifications[0]);
  }
}

// Each group of three modifications acts on a single index: 31 to 33 on 4, 34 to 36 on 5, 37 to 39
// on 3 and 40 to 42 on 2. Modifications of one group build on each other, so index 4 is 0.2 with
// eagle alone and 0.7 once sunset joins it. The highest value expected is 1.0.
TEST_F(OtherKinds, ArmourResistanceKinds) {
  struct Case {
    std::array<int8_t, 3> modifications;
    std::array<float, 7> values;
  };
  // 31 eagle, 32 sunset, 33 sunrise, 34 snake, 35 spider, 36 scorpion, 37 unrestrained, 38 free,
  // 39 unstoppable, 40 lucky, 41 ironwill, 42 fated.
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}},
      {{31, 0, 0}, {0.1f, 0.1f, 0.1f, 0.1f, 0.2f, 0.1f, 0.1f}},
      {{31, 32, 0}, {0.1f, 0.1f, 0.1f, 0.1f, 0.7f, 0.1f, 0.1f}},
      {{32, 33, 0}, {0.1f, 0.1f, 0.1f, 0.1f, 1.0f, 0.1f, 0.1f}},
      {{34, 35, 0}, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.8f, 0.1f}},
      {{36, 0, 0}, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 1.0f, 0.1f}},
      {{37, 38, 0}, {0.1f, 0.1f, 0.1f, 0.8f, 0.1f, 0.1f, 0.1f}},
      {{39, 37, 0}, {0.1f, 0.1f, 0.1f, 1.0f, 0.1f, 0.1f, 0.1f}},
      {{40, 0, 0}, {0.1f, 0.1f, 0.3f, 0.1f, 0.1f, 0.1f, 0.1f}},
      {{41, 42, 40}, {0.1f, 0.1f, 1.0f, 0.1f, 0.1f, 0.1f, 0.1f}},
  };
  // All seven elements start at 0.1, so a value that differs from 0.1 in the results can only come
  // from a modification.
  std::string children;
  for (const char* name : {"damagenormal", "damagecriticalchance", "damagecriticalpower", "damageshock",
                           "damageblind", "damagepoison", "damagesplash"})
    children += std::string("<") + name + ">0.1</" + name + ">";
  for (const auto& c : cases) {
    std::array<float, 7> values{};
    KindItemOf<ArmorProto>(children, c.modifications)->GetResistanceKinds(values);
    for (size_t kind = 0; kind < values.size(); ++kind)
      EXPECT_FLOAT_EQ(c.values[kind], values[kind]) << int(c.modifications[0]) << " " << kind;
  }
}

// Equal bounds give a single "20%" instead of a range. Blindness at 0.004 is 0.4%, less than one
// whole percent, and gets no line, while poison at 0.25 is shown as 25%.
TEST_F(OtherKinds, ArmourHintShowsOneTextForEqualBounds) {
  auto armour = KindItemOf<ArmorProto>(
      "<mindamageresistance>0.2</mindamageresistance><maxdamageresistance>0.2</maxdamageresistance>"
      "<damageblind>0.004</damageblind><damagepoison>0.25</damagepoison>");
  std::u16string text;
  armour->BuildArmorHint(text, nullptr);
  EXPECT_EQ(u"Resistance: 20%\nPoison: 25%\n", text);
}

// The bonus is a fraction of the base amount, and the base is 1 when the element is absent. Skill
// 1 with action 0.25 gives 20 * 1.25 = 25, and 3 * 1.5 = 4.5 becomes 5. A negative skill doesn't
// lower the result: -4 * 0.5 leaves 20 as it is.
TEST_F(OtherKinds, HealAmount) {
  struct Case {
    std::string hp;
    int16_t skill;
    float action;
    int16_t heal;
  };
  // The bonus is the medikit skill times its "power" action.
  const std::vector<Case> cases = {{"", 0, 0.0f, 1},
                                   {"", 4, 0.5f, 3},
                                   {"<hp>20</hp>", 1, 0.25f, 25},
                                   {"<hp>3</hp>", 1, 0.5f, 5},
                                   {"<hp>20</hp>", -4, 0.5f, 20}};
  for (const auto& c : cases) {
    // Row 11 is the medkit skill, the same index that stats.skills uses below, so both have to be
    // changed together.
    GameSettings::Instance().skillActions[11][8] = c.action;
    stats.skills[11] = c.skill;
    auto medkit = KindItemOf<MedkitProto>(c.hp);
    EXPECT_EQ(c.heal, medkit->GetHealAmount(&stats)) << c.hp << " " << c.skill;
  }
  // Without stats there is no bonus, and the base of 1 remains.
  EXPECT_EQ(1, KindItemOf<MedkitProto>("")->GetHealAmount(nullptr));
  std::u16string text;
  SampleKindItem(20002)->BuildMedikitHint(text, nullptr);
  EXPECT_EQ(u"Heals: 1\n", text);
}

// Perk effects are added to the radius: 2 + 3 = 5 for the optic and 1.5 + 2 = 3.5 for the trap.
// The detection level is cut to a whole number, 2 + 15 * 0.1 = 3.5 giving 3. Asking an item for a
// figure of another kind gives 0.
TEST_F(OtherKinds, OpticAndTrapRadii) {
  stats.perkEffects[5] = 3;   // radius_optic
  stats.perkEffects[10] = 2;  // trap_activate_radius
  stats.skills[10] = 15;
  auto optic = SampleKindItem(30011);
  EXPECT_FLOAT_EQ(2.0f, optic->GetOpticViewRadius(nullptr));
  EXPECT_FLOAT_EQ(5.0f, optic->GetOpticViewRadius(&stats));
  std::u16string text;
  optic->BuildOpticHint(text, &stats);
  EXPECT_EQ(u"View radius: +5\n", text);

  auto trap = SampleKindItem(60201);  // view radius 1.5, detect level 2 and 0.1 per skill point
  EXPECT_FLOAT_EQ(1.5f, trap->GetTrapViewRadius(nullptr));
  EXPECT_FLOAT_EQ(3.5f, trap->GetTrapViewRadius(&stats));
  EXPECT_EQ(2, trap->GetTrapDetectLevel(nullptr));
  EXPECT_EQ(3, trap->GetTrapDetectLevel(&stats));
  EXPECT_EQ(0, optic->GetTrapDetectLevel(&stats));
  EXPECT_FLOAT_EQ(0.0f, trap->GetOpticViewRadius(&stats));
}

// The radius is cut to a whole number for display, so 1.5 shows as 1. A trap without a weapon
// shows that line even at 1, but a trap with one needs more: the perk raises 1.5 to 2.5, shown as
// 2, and the line appears. Detection level 1 gets no line of its own. Each call replaces the text,
// which is why one string can be reused.
TEST_F(OtherKinds, TrapHintViewLineOnlyAboveOneOrWithoutWeapon) {
  std::u16string text;
  KindItemOf<TrapProto>("<viewradius>1.5</viewradius>")->BuildTrapHint(text, nullptr, nullptr, nullptr);
  EXPECT_EQ(u"View radius: 1\n", text);
  KindItemOf<TrapProto>("<viewradius>1.5</viewradius><detectlevel>1</detectlevel>")
      ->BuildTrapHint(text, nullptr, nullptr, nullptr);
  EXPECT_EQ(u"View radius: 1\n", text);
  // The mine trap: no view line at 1.5, its detection level 2, then the mine's weapon section.
  SampleKindItem(60201)->BuildTrapHint(text, nullptr, nullptr, nullptr);
  EXPECT_EQ(u"Hidden at level: 2\nDamage: 15-25, radius: 1\nPoison: 3-30\n", text);
  stats.perkEffects[10] = 1;
  SampleKindItem(60201)->BuildTrapHint(text, &stats, nullptr, nullptr);
  EXPECT_EQ(u"View radius: 2\nHidden at level: 2\nDamage: 15-25, radius: 1\nPoison: 3-30\n", text);
}

// With no container the hint holds only the supply's own effects. With one it also names the
// weapons that accept the supply, each name once, although the rifle 50001 is carried twice. Item
// 10001 isn't a weapon and is passed over. If no carried weapon fits, the "For:" heading is left
// out as well.
TEST_F(OtherKinds, SupplyHintListsTheWeaponsThatTakeIt) {
  std::u16string text;
  auto rounds = SampleKindItem(49000);
  auto heavy = SampleKindItem(49001);
  rounds->BuildSupplyHint(text, nullptr, nullptr);
  EXPECT_EQ(u"Damage: +2\nCritical chance: 5%\n", text);
  heavy->BuildSupplyHint(text, nullptr, nullptr);
  EXPECT_EQ(u"Shock: 10%\nPoison: 4\n", text);

  // 46 golden: a golden pistol takes 49000 and 49001, the plain rifle only 49000.
  GameContainer inventory;
  inventory.Add(SampleKindItem(50001));
  inventory.Add(SampleKindItem(58001, {46, 0, 0}));
  inventory.Add(SampleKindItem(50001));
  inventory.Add(SampleKindItem(10001));
  rounds->BuildSupplyHint(text, nullptr, &inventory);
  EXPECT_EQ(u"Damage: +2\nCritical chance: 5%\nFor:\n#{s_assaultrifle}Assault rifle\n#{s_pistol}Pistol\n",
            text);
  heavy->BuildSupplyHint(text, nullptr, &inventory);
  EXPECT_EQ(u"Shock: 10%\nPoison: 4\nFor:\n#{s_pistol}Pistol\n", text);
  GameContainer plain;
  plain.Add(SampleKindItem(50001));
  heavy->BuildSupplyHint(text, nullptr, &plain);
  EXPECT_EQ(u"Shock: 10%\nPoison: 4\n", text);
}

// The first line names the weapon the upgrade belongs to, and what follows depends on the upgrade:
// a figure, a sentence or a whole weapon section for 50060.
TEST_F(OtherKinds, UpgradeHints) {
  struct Case {
    uint16_t prototypeId;
    std::u16string text;
  };
  const std::vector<Case> cases = {
      {50030, u"For: #{s_assaultrifle}Assault rifle\nCritical power: 50%\n"},
      {50020, u"For: #{s_assaultrifle}Assault rifle\n"},
      {50050, u"For: #{s_assaultrifle}Assault rifle\nAims with a laser\n"},
      {50060,
       u"For: #{s_assaultrifle}Assault rifle\nDamage: 1, distance: 0-8\nNear: 1 at 100%, far: 1 at 100%\n"},
  };
  for (const auto& c : cases) {
    std::u16string text;
    SampleKindItem(c.prototypeId)->BuildUpgradeHint(text, nullptr, nullptr, nullptr);
    EXPECT_EQ(c.text, text) << c.prototypeId;
  }
  std::u16string text;
  // When the target weapon can't be found, the error text replaces the whole hint and has no line
  // break at its end.
  KindItemOf<StuffUpgradeProto>("<forprotoid>4242</forprotoid><type>silencer</type>")
      ->BuildUpgradeHint(text, nullptr, nullptr, nullptr);
  EXPECT_EQ(u"#{!0xFFFF0000}Invalid Weapon Upgrade", text);
  KindItemOf<StuffUpgradeProto>("<forprotoid>50001</forprotoid><type>bayonet</type>")
      ->BuildUpgradeHint(text, nullptr, nullptr, nullptr);
  EXPECT_EQ(u"For: #{s_assaultrifle}Assault rifle\n", text);
  // A grenade launcher that installs as an unknown prototype adds no weapon part.
  KindItemOf<StuffUpgradeProto>(
      "<forprotoid>50001</forprotoid><type>grenadelauncher</type><installedprotoid>4243</installedprotoid>")
      ->BuildUpgradeHint(text, nullptr, nullptr, nullptr);
  EXPECT_EQ(u"For: #{s_assaultrifle}Assault rifle\n", text);
}

// The text is set to "x" before each call so that a builder which returns early without clearing
// it would be caught. A section that doesn't apply has to come back empty, and the figures of
// other kinds are 0.
TEST_F(OtherKinds, SectionsOfAnotherKindAreEmpty) {
  auto rifle = SampleKindItem(50001);
  std::u16string text = u"x";
  rifle->BuildArmorHint(text, &stats);
  EXPECT_EQ(u"", text);
  text = u"x";
  rifle->BuildSupplyHint(text, &stats, nullptr);
  EXPECT_EQ(u"", text);
  text = u"x";
  rifle->BuildSpecialHint(text);
  EXPECT_EQ(u"", text);
  text = u"x";
  SampleKindItem(10001)->BuildWeaponHint(text, &stats, nullptr, nullptr);
  EXPECT_EQ(u"", text);
  EXPECT_EQ(0, SampleKindItem(10001)->GetHealAmount(&stats));
  EXPECT_EQ(0.0f, rifle->GetMaxResistance());
}

// The order in the container matters. The rifle skips the heavy rounds because it takes only
// 49000, but the golden pistol takes both and gets the heavy ones, which were added first.
// Comparing pointers proves that the carried item itself is returned and not an equal one.
TEST_F(OtherKinds, FindAmmoFor) {
  GameContainer container;
  container.Add(SampleKindItem(10001));
  auto rounds = SampleKindItem(49000);
  auto heavy = SampleKindItem(49001);
  container.Add(heavy);
  container.Add(rounds);
  EXPECT_EQ(rounds.get(), container.FindAmmoFor(SampleKindItem(50001)).get());
  EXPECT_EQ(heavy.get(), container.FindAmmoFor(SampleKindItem(58001, {46, 0, 0})).get());
  // 47 platinum uses none per shot: nothing is looked for.
  EXPECT_FALSE(container.FindAmmoFor(SampleKindItem(50001, {47, 0, 0})));
  EXPECT_FALSE(container.FindAmmoFor(SampleKindItem(58901)));
  EXPECT_FALSE(container.FindAmmoFor(nullptr));
  GameContainer empty;
  EXPECT_FALSE(empty.FindAmmoFor(SampleKindItem(50001)));
}

}  // namespace
}  // namespace qlx

namespace qlx {
namespace {

// Unlike OtherKinds, this fixture leaves the skill actions alone. The helpers above stay reachable
// because unnamed namespaces of one translation unit are the same namespace.
class StuffBadInput : public testing::Test {
 protected:
  void SetUp() override { test::UseSampleLanguage(); }

  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
};

TEST_F(StuffBadInput, FixtureTreeLoadsAndItsItemsGiveSafeFigures) {
  // The folder has to change before the items are made, since SetPrototype resolves their ids
  // against the loaded prototypes. The same ids mean different data in this tree.
  PrototypeRepository::Instance().SetBaseFolderForTest(std::string(test::kFixtures) + "/figures");
  auto rifle = SampleKindItem(50001);  // laser in slot 0, first ammunition unknown
  auto odd = SampleKindItem(50002);    // nan, inf and 1e30 in its float elements
  ASSERT_TRUE(rifle->prototype);
  ASSERT_TRUE(odd->prototype);
  // This comparison expects a single matching line, so it must stay ahead of the hints below,
  // which log "Stuff not found" lines that would match too.
  EXPECT_EQ(std::vector<std::string>{"* Stuff prototypes loaded: 5"}, test::LinesWith(*log, "Stuff"));

  std::array<float, 7> values{};
  rifle->GetDamageKinds(values, nullptr);
  EXPECT_EQ((std::array<float, 7>{0.0f, 0.0f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f}), values);
  std::u16string text;
  // The unknown ammunition costs only its name: the line keeps the count as "(1)", and the failed
  // lookup is logged once.
  rifle->BuildWeaponHint(text, nullptr, nullptr, nullptr);
  EXPECT_EQ(
      u"Damage: 1, distance: 0-8\nNear: 1 at 100%, far: 1 at 100%\nNeeds ammunition: (1)\nBuilt in:\n- "
      u"silencer\n",
      text);
  EXPECT_EQ(1u, log->CountLines("Stuff not found. id: 4242"));

  EXPECT_EQ(0.0f, odd->GetAngle());
  // A huge but finite distance is kept as a float. It is limited to 2147483647 only where it
  // becomes a 32-bit integer, as in the hint below, because converting an out-of-range float to an
  // integer is undefined in C++.
  EXPECT_EQ(1e30f, odd->GetDistanceMax(nullptr));
  EXPECT_EQ(2147483647, odd->GetDispersionCeil(nullptr, nullptr));
  odd->GetDamageKinds(values, nullptr);
  EXPECT_EQ(0.0f, values[5]);
  odd->BuildWeaponHint(text, nullptr, nullptr, nullptr);
  EXPECT_EQ(u"Damage: 1, distance: 0-2147483647\nNear: 1 at 100%, far: 1 at 100%\n", text);
  // Accuracies of inf and -inf have no usable value between them, since adding the two gives NaN.
  // The result has to fall back to 0.1, the lowest non-zero accuracy that the next test accepts.
  auto line = MakeIntrusive<Stuff>();
  line->prototype = MakeIntrusive<WeaponProto>(
      *test::ParseElement("<stuff><id>7</id><accuracy1>inf</accuracy1><accuracy2>-inf</accuracy2></stuff>"));
  EXPECT_FLOAT_EQ(0.1f, line->GetAccuracyAt(5.0f, nullptr, nullptr));

  SampleKindItem(50030)->BuildUpgradeHint(text, nullptr, nullptr, nullptr);
  EXPECT_EQ(u"#{!0xFFFF0000}Invalid Weapon Upgrade", text);
  SampleKindItem(50040)->BuildUpgradeHint(text, nullptr, nullptr, nullptr);
  EXPECT_EQ(u"For: #{s_assaultrifle}Assault rifle\n", text);
  EXPECT_EQ(1u, log->CountLines("Stuff not found. id: 4243"));
}

// Runs 18 items, one of them without a prototype, against 4 sets of stats and 3 shooters. The
// values are NaN, both infinities, the limits of 16-bit and 8-bit integers, and 3e38, which is so
// near the float maximum that doubling it overflows. Calls whose result isn't checked are there to
// show that they return at all.
TEST_F(StuffBadInput, EveryFigureOnEveryKindWithHostileStats) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<UnitStats> hostile(4);
  hostile[0].parameters.fill(nan);
  hostile[1].parameters.fill(inf);
  hostile[1].skills.fill(32767);
  hostile[1].perkEffects.fill(127);
  hostile[2].parameters.fill(-inf);
  hostile[2].skills.fill(-32768);
  hostile[2].perkEffects.fill(-128);
  hostile[3].parameters.fill(3e38f);
  hostile[3].skills.fill(32767);
  std::vector<UnitBattleState> ailments(3);
  ailments[0].blind = nan;
  ailments[1].blind = inf;
  ailments[2].blind = -3e38f;
  std::vector<IntrusivePtr<Stuff>> items = {MakeIntrusive<Stuff>()};
  for (uint16_t id : {10001, 50001, 54001, 56001, 57001, 59001, 60001, 20001, 60201, 49000, 30011, 50030,
                      50040, 50031, 50051, 101, 103})
    items.push_back(SampleKindItem(id, {46, 12, 6}));
  GameContainer carried;
  for (const auto& item : items) carried.Add(item);
  for (const auto& item : items) {
    for (const UnitStats& stats : hostile) {
      for (const UnitBattleState& shooter : ailments) {
        for (float distance : {nan, inf, -inf, 0.0f, 5.0f, 1e30f}) {
          const float accuracy = item->GetAccuracyAt(distance, &stats, &shooter);
          // Comparisons with NaN are false, so these range checks reject NaN without a separate
          // test. Infinity would still pass the check on dispersion.
          EXPECT_TRUE(accuracy == 0.0f || (accuracy >= 0.1f && accuracy <= 1.0f)) << item->prototypeId;
          const float dispersion = item->GetDispersion(&stats, &shooter);
          EXPECT_TRUE(dispersion >= 0.0f) << item->prototypeId;
          item->GetDispersionCeil(&stats, &shooter);
          int16_t min = 0;
          int16_t max = 0;
          item->GetDamageAt(distance, distance, min, max, &stats);
          item->IsInRange(distance, &stats);
        }
        std::array<float, 7> values{};
        item->GetDamageKinds(values, &stats);
        for (float value : values) EXPECT_FALSE(std::isnan(value)) << item->prototypeId;
        EXPECT_FALSE(std::isnan(item->GetDistanceMin(&stats)));
        EXPECT_FALSE(std::isnan(item->GetDistanceMax(&stats)));
        item->GetHealAmount(&stats);
        item->GetOpticViewRadius(&stats);
        item->GetTrapDetectLevel(&stats);
        item->GetTrapViewRadius(&stats);
        for (bool grenadeMode : {false, true}) {
          const UnitStats copy = stats;
          BuildStuffHint(*item, &stats, &shooter, 40, &carried, true, grenadeMode);
          // Building a hint must leave the unit's skills as they were. The parameters aren't
          // compared, because a NaN in them would be unequal even to its own copy.
          EXPECT_EQ(copy.skills, stats.skills);
        }
      }
    }
  }
}

}  // namespace
}  // namespace qlx
