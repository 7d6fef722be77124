/*
 * Checks the figures of a weapon in use: range, accuracy, dispersion, damage, the cells a shot
 * reaches and the line of fire. FigureWeapon builds the item from element text; UnitStats adds
 * skill and perk bonuses, UnitBattleState adds blindness, and GameSettings holds the factor per
 * skill point. The figures feed one another: range bounds the accuracy and damage lines, and
 * CollectTargetCells uses range, accuracy and angle to filter and fill the shot cells. A scripted
 * map answers line tests and records their arguments, so the tests can check what was asked as
 * well as the result.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/model/GameSettings.h"
#include "game/model/Stuff.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitStats.h"
#include "game/model/WeaponProto.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/ScriptedLineOfFireMap.h"

namespace qlx {
namespace {

IntrusivePtr<Stuff> FigureWeapon(const std::string& children, std::array<int8_t, 3> modifications = {}) {
  auto item = MakeIntrusive<Stuff>();
  // The prototype is set without the repository, so just the elements in the text deviate from the
  // defaults. The upgrade slots stay empty unless a test or a built-in element such as laser fills
  // them.
  item->prototype =
      MakeIntrusive<WeaponProto>(*test::ParseElement("<stuff><id>900</id>" + children + "</stuff>"));
  item->prototypeId = 900;
  for (int32_t slot = 0; slot < 3; ++slot) item->modifications.SetSlot(slot, modifications[slot]);
  return item;
}

// Float figures are computed in single precision.
constexpr float kFigureTolerance = 1e-5f;

// The skill index equals the weapon type number. The parameter columns used here are 0 accuracy, 1
// dispersion, 2 and 3 minimum and maximum damage percent, 4 and 5 minimum and maximum distance, 6
// and 7 critical chance and power.
void SetSkillAction(int32_t skill, int32_t parameter, float factor) {
  GameSettings::Instance().skillActions[static_cast<size_t>(skill)][static_cast<size_t>(parameter)] = factor;
}

// Modification indices.
constexpr int8_t kAccurate = 3, kSureshot = 4, kDangerous = 5, kDeadly = 6, kCleaving = 9, kCritical = 10,
                 kSinister = 12, kBlessed = 13, kHoly = 14, kSacred = 15, kFlashing = 18, kStunning = 19,
                 kDazzling = 24, kStoned = 25, kPoisoned = 26, kNoxious = 27;

// Skill actions start at 0; each test sets the ones it reads.
class WeaponFigures : public testing::Test {
 protected:
  // GameSettings is one shared instance, so factors set by an earlier test would otherwise leak
  // into the next one's figures.
  void SetUp() override {
    for (auto& skill : GameSettings::Instance().skillActions) skill.fill(0.0f);
  }

  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  UnitStats stats;
};

TEST_F(WeaponFigures, TypeExplosiveAndAngle) {
  struct Case {
    std::string type;
    int32_t weaponType;
    bool explosive;
    float angle;
  };
  const std::vector<Case> cases = {
      {"melee", 0, false, 0.0f},         {"pistol", 1, false, 0.0f},        {"shotgun", 2, false, 0.5f},
      {"submachinegun", 3, false, 0.5f}, {"assaultrifle", 4, false, 0.5f},  {"sniperrifle", 5, false, 0.0f},
      {"grenade", 6, true, 0.0f},        {"rocketlauncher", 7, true, 0.0f}, {"heavygun", 8, false, 0.5f},
      {"energy", 9, false, 0.5f},        {"mine", 10, true, 0.0f},          {"bow", -1, false, 0.0f},
  };
  for (const auto& c : cases) {
    // Every case is given the same angle of 0.5. Types that fire at a single cell, and explosives,
    // must report 0 instead, because a non-zero angle is what selects the cone. An unknown type
    // name such as "bow" gives type -1.
    auto item = FigureWeapon("<weapontype>" + c.type + "</weapontype><angle>0.5</angle>");
    EXPECT_EQ(c.weaponType, item->GetWeaponType()) << c.type;
    EXPECT_EQ(c.explosive, item->IsExplosiveWeapon()) << c.type;
    EXPECT_EQ(c.angle, item->GetAngle()) << c.type;
  }
}

TEST_F(WeaponFigures, Distances) {
  struct Case {
    const char* name;
    std::string children;
    std::array<int8_t, 3> modifications;
    bool withStats;
    float min;
    float max;
  };
  // Stats: skill 10 in every weapon skill, distance_pistol 3 and rpg_range 2. Skill actions: rocket
  // launcher distance_max 0.1 per point, sniper rifle distance_min 0.05.
  const std::vector<Case> cases = {
      {"defaults", "", {}, false, 0.0f, 8.0f},
      {"1.5 stays", "<distance_max>1.5</distance_max>", {kHoly, kSacred, 0}, false, 0.0f, 1.5f},
      {"5 gives 8", "<distance_max>5</distance_max>", {kHoly, kSacred, 0}, false, 0.0f, 8.0f},
      {"holy", "<distance_max>5</distance_max>", {kHoly, 0, 0}, false, 0.0f, 6.0f},
      {"blessed", "<distance_min>3</distance_min>", {kBlessed, 0, 0}, false, 2.0f, 8.0f},
      {"blessed below 2", "<distance_min>1.5</distance_min>", {kBlessed, 0, 0}, false, 1.5f, 8.0f},
      {"pistol perk", "<weapontype>pistol</weapontype>", {}, true, 0.0f, 11.0f},
      {"pistol perk needs stats", "<weapontype>pistol</weapontype>", {}, false, 0.0f, 8.0f},
      {"rpg 11 without skill",
       "<weapontype>rocketlauncher</weapontype><distance_max>11</distance_max>",
       {},
       false,
       0.0f,
       11.0f},
      {"rpg lifted",
       "<weapontype>rocketlauncher</weapontype><distance_max>11</distance_max>",
       {},
       true,
       0.0f,
       14.0f},
      {"sniper skill",
       "<weapontype>sniperrifle</weapontype><distance_min>2</distance_min>",
       {},
       true,
       2.5f,
       8.0f},
  };
  stats.skills.fill(10);
  // Perk effect 4 lengthens the pistol range, 8 + 3 = 11. Effect 16 is for the rocket launcher: 11
  // + 10 * 0.1 = 12 from skill, then 2 more from the perk gives 14.
  stats.perkEffects[4] = 3;
  stats.perkEffects[16] = 2;
  SetSkillAction(7, 5, 0.1f);
  // Here the skill raises the minimum of the sniper rifle: 2 + 10 * 0.05 = 2.5.
  SetSkillAction(5, 4, 0.05f);
  for (const auto& c : cases) {
    auto item = FigureWeapon(c.children, c.modifications);
    const UnitStats* s = c.withStats ? &stats : nullptr;
    EXPECT_NEAR(c.min, item->GetDistanceMin(s), kFigureTolerance) << c.name;
    EXPECT_NEAR(c.max, item->GetDistanceMax(s), kFigureTolerance) << c.name;
  }
}

TEST_F(WeaponFigures, RpgRangeOnlyAboveEleven) {
  auto launcher = FigureWeapon("<weapontype>rocketlauncher</weapontype><distance_max>11</distance_max>");
  stats.skills[7] = 10;
  stats.perkEffects[16] = 2;
  // The perk is tested against the range after the skill bonus and needs more than 11. Without a
  // factor the range is exactly 11 and stays; with 0.05 it is 11.5 and the perk makes it 13.5.
  // Adding the perk first would change both results.
  SetSkillAction(7, 5, 0.0f);
  EXPECT_NEAR(11.0f, launcher->GetDistanceMax(&stats), kFigureTolerance);
  SetSkillAction(7, 5, 0.05f);
  EXPECT_NEAR(13.5f, launcher->GetDistanceMax(&stats), kFigureTolerance);
}

TEST_F(WeaponFigures, IsInRange) {
  auto item = FigureWeapon("<distance_min>2</distance_min><distance_max>5</distance_max>");
  struct Case {
    float distance;
    bool inRange;
  };
  // Both ends belong to the range. A NaN distance has to be out of range, which holds only if the
  // check asks for being inside: comparisons with NaN are false, so a check for being outside
  // would let it through.
  const std::vector<Case> cases = {
      {1.99f, false}, {2.0f, true}, {5.0f, true}, {5.01f, false}, {std::nanf(""), false}};
  for (const auto& c : cases) EXPECT_EQ(c.inRange, item->IsInRange(c.distance, nullptr)) << c.distance;
}

TEST_F(WeaponFigures, AccuracyAlongAndPastTheRange) {
  struct Case {
    const char* name;
    std::string extra;
    std::array<int8_t, 3> modifications;
    float distance;
    float accuracy;
  };
  const std::string rifle =
      "<weapontype>assaultrifle</weapontype><accuracy1>0.9</accuracy1><accuracy2>0.4</accuracy2>"
      "<distance_min>1</distance_min><distance_max>10</distance_max>";
  // The line falls from 0.9 at distance 1 to 0.4 at 10, or 0.5 / 9 per unit. At 14 that is 0.9 -
  // 13 * 0.0556 = 0.178, so it is not cut off at the maximum distance; at 20 it would be -0.156
  // and is clamped to 0.1. Accurate adds 0.3. Sureshot, a laser or a dispersion above 0.5 gives 1.
  // When both distances are equal, accuracy1 is used and no division by the zero span takes place.
  const std::vector<Case> cases = {
      {"at the minimum", "", {}, 1.0f, 0.9f},
      {"at the maximum", "", {}, 10.0f, 0.4f},
      {"half way", "", {}, 5.5f, 0.65f},
      {"the line runs on", "", {}, 14.0f, 0.1777778f},
      {"clamped to 0.1", "", {}, 20.0f, 0.1f},
      {"clamped to 1", "", {}, -8.0f, 1.0f},
      {"accurate", "", {kAccurate, 0, 0}, 10.0f, 0.7f},
      {"sureshot", "", {kSureshot, 0, 0}, 20.0f, 1.0f},
      {"dispersion above 0.5", "<dispersion>0.51</dispersion>", {}, 20.0f, 1.0f},
      {"dispersion 0.5", "<dispersion>0.5</dispersion>", {}, 10.0f, 0.4f},
      {"laser in slot 4", "<laser>50051</laser>", {}, 20.0f, 1.0f},
      {"no range", "<distance_max>1</distance_max>", {}, 7.0f, 0.9f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.accuracy,
                FigureWeapon(rifle + c.extra, c.modifications)->GetAccuracyAt(c.distance, nullptr, nullptr),
                1e-6)
        << c.name;
  }
  // Without accuracy elements the line is 1.0 before the clamp.
  EXPECT_NEAR(1.0f, FigureWeapon("")->GetAccuracyAt(50.0f, nullptr, nullptr), kFigureTolerance);
}

TEST_F(WeaponFigures, AccuracyBonusesAndShooter) {
  auto rifle = FigureWeapon(
      "<weapontype>assaultrifle</weapontype><accuracy1>0.9</accuracy1><accuracy2>0.4</accuracy2>"
      "<distance_min>1</distance_min><distance_max>10</distance_max>");
  // Parameter 8 is added as it is: 0.4 + 0.2 = 0.6. Skill 10 at 0.01 per point then brings 0.7.
  stats.parameters[8] = 0.2f;
  EXPECT_NEAR(0.6f, rifle->GetAccuracyAt(10.0f, &stats, nullptr), kFigureTolerance);
  stats.skills[4] = 10;
  SetSkillAction(4, 0, 0.01f);
  EXPECT_NEAR(0.7f, rifle->GetAccuracyAt(10.0f, &stats, nullptr), kFigureTolerance);
  UnitBattleState shooter;
  // Blindness is subtracted, 0.9 - 0.3 = 0.6, and the result still cannot drop below 0.1.
  shooter.blind = 0.3f;
  EXPECT_NEAR(0.6f, rifle->GetAccuracyAt(1.0f, nullptr, &shooter), kFigureTolerance);
  shooter.blind = 1.0f;
  EXPECT_NEAR(0.1f, rifle->GetAccuracyAt(40.0f, nullptr, &shooter), kFigureTolerance);
  // A NaN or infinite blindness must count as none. Subtracting it would give NaN or push the
  // accuracy to the upper limit.
  shooter.blind = std::numeric_limits<float>::quiet_NaN();
  EXPECT_NEAR(0.9f, rifle->GetAccuracyAt(1.0f, nullptr, &shooter), kFigureTolerance);
  shooter.blind = -std::numeric_limits<float>::infinity();
  EXPECT_NEAR(0.9f, rifle->GetAccuracyAt(1.0f, nullptr, &shooter), kFigureTolerance);
}

TEST_F(WeaponFigures, MinigunPerkAlwaysHits) {
  auto minigun = FigureWeapon(
      "<weapontype>heavygun</weapontype><accuracy1>0.9</accuracy1><accuracy2>0.4</accuracy2>"
      "<distance_min>1</distance_min><distance_max>10</distance_max>");
  UnitBattleState shooter;
  shooter.blind = 1.0f;
  EXPECT_NEAR(0.1f, minigun->GetAccuracyAt(40.0f, &stats, &shooter), kFigureTolerance);
  // The perk overrides distance and blindness alike, which together gave 0.1 just above. It is
  // read from the stats, so a null pointer brings 0.1 back.
  stats.perkEffects[14] = 1;
  EXPECT_NEAR(1.0f, minigun->GetAccuracyAt(40.0f, &stats, &shooter), kFigureTolerance);
  EXPECT_NEAR(0.1f, minigun->GetAccuracyAt(40.0f, nullptr, &shooter), kFigureTolerance);
}

TEST_F(WeaponFigures, DispersionSteps) {
  struct Case {
    const char* name;
    std::string children;
    std::array<int8_t, 3> modifications;
    float blind;
    float dispersion;
    int32_t ceil;
  };
  // Stats: skill 10 everywhere; dispersion action -0.01 per point for the assault rifle and -0.05 for
  // the rocket launcher.
  const std::vector<Case> cases = {
      {"1 sureshot", "<dispersion>0.3</dispersion>", {kSureshot, 0, 0}, 0.5f, 0.0f, 0},
      {"2 tiny stays",
       "<weapontype>assaultrifle</weapontype><dispersion>0.001</dispersion>",
       {},
       0.5f,
       0.001f,
       1},
      {"2 negative", "<dispersion>-0.5</dispersion>", {}, 0.5f, 0.0f, 0},
      {"3 accurate and skill",
       "<weapontype>assaultrifle</weapontype><dispersion>0.3</dispersion>",
       {kAccurate, 0, 0},
       0.0f,
       0.05f,
       1},
      {"3 skill", "<weapontype>assaultrifle</weapontype><dispersion>0.3</dispersion>", {}, 0.0f, 0.2f, 1},
      {"4 attachment", "<dispersion>1.4</dispersion><isattachment/>", {}, 0.0f, 1.0f, 1},
      {"4 no attachment", "<dispersion>1.4</dispersion>", {}, 0.0f, 1.4f, 2},
      {"5 short rocket",
       "<weapontype>rocketlauncher</weapontype><distance_max>10</distance_max>"
       "<dispersion>0.3</dispersion>",
       {},
       0.2f,
       1.0f,
       1},
      {"5 long rocket",
       "<weapontype>rocketlauncher</weapontype><distance_max>11</distance_max>"
       "<dispersion>0.3</dispersion>",
       {},
       0.2f,
       0.8f,
       1},
      {"6 blind 0.01", "<dispersion>0.3</dispersion>", {}, 0.01f, 0.3f, 1},
      {"6 blind 0.1", "<dispersion>0.3</dispersion>", {}, 0.1f, 0.8f, 1},
      {"7 never below 0",
       "<weapontype>rocketlauncher</weapontype><distance_max>11</distance_max>"
       "<dispersion>0.3</dispersion>",
       {},
       0.0f,
       0.0f,
       0},
  };
  stats.skills.fill(10);
  SetSkillAction(4, 1, -0.01f);
  // For the rocket launcher skill gives 0.3 - 0.5 = -0.2. Blindness 0.2 adds five times its value,
  // so the long rocket ends at 0.8, which means the negative value is carried into that step; the
  // floor at 0 comes last. The short rocket ends 0.2 higher, as if its -0.2 had been lifted to 0
  // first. Blindness 0.01 adds nothing.
  SetSkillAction(7, 1, -0.05f);
  for (const auto& c : cases) {
    UnitBattleState shooter;
    shooter.blind = c.blind;
    auto item = FigureWeapon(c.children, c.modifications);
    EXPECT_NEAR(c.dispersion, item->GetDispersion(&stats, &shooter), kFigureTolerance) << c.name;
    // The ceiling turns a small spread into a whole cell: 0.001 and 1.0 give 1, 1.4 gives 2, and
    // only 0 gives 0.
    EXPECT_EQ(c.ceil, item->GetDispersionCeil(&stats, &shooter)) << c.name;
  }
}

TEST_F(WeaponFigures, DamageKindSteps) {
  struct Case {
    const char* name;
    std::string type;
    std::array<int8_t, 3> modifications;
    uint16_t slot0;
    bool withStats;
    std::array<float, 7> values;
  };
  // ap 5; damage 10-14 near, 6-9 far (average 9.75); kinds 1, 0.05, 0.1, 0, 0, 2, 0.
  // Stats: minigun_critical 10; critical chance 0.05 and power 0.2; skill 10 with critical_chance 0.01,
  // critical_power 0.02 and maxdamagepercent 0.05 per point.
  const std::vector<Case> cases = {
      {"base", "heavygun", {}, 0, false, {1, 0.05f, 0.1f, 0, 0, 2, 0}},
      {"2 minigun critical", "heavygun", {}, 0, true, {1, 0.3f, 0.5f, 0, 0, 2, 0}},
      {"2 only the heavy gun", "assaultrifle", {}, 0, true, {1, 0.2f, 0.5f, 0, 0, 2, 0}},
      {"3 cleaving, critical", "heavygun", {kCleaving, kCritical, 0}, 0, false, {1, 0.15f, 0.6f, 0, 0, 2, 0}},
      {"4 flashing", "heavygun", {kFlashing, 0, 0}, 0, false, {1, 0.05f, 0.1f, 0, 0.15f, 2, 0}},
      {"4 capped", "heavygun", {kFlashing, kDazzling, 0}, 0, false, {1, 0.05f, 0.1f, 0, 0.3f, 2, 0}},
      {"5 stunning", "heavygun", {kStunning, 0, 0}, 0, false, {1, 0.05f, 0.1f, 0.1f, 0, 2, 0}},
      {"5 capped", "heavygun", {kStunning, kStoned, 0}, 0, false, {1, 0.05f, 0.1f, 0.3f, 0, 2, 0}},
      {"6 poisoned", "heavygun", {kPoisoned, 0, 0}, 0, false, {1, 0.05f, 0.1f, 0, 0, 4.4375f, 0}},
      {"6 noxious", "heavygun", {kPoisoned, kNoxious, 0}, 0, false, {1, 0.05f, 0.1f, 0, 0, 9.3125f, 0}},
      {"7 silencer", "heavygun", {}, 50031, false, {1, 0.05f, 0.6f, 0, 0, 2, 0}},
      {"7 laser in slot 0", "heavygun", {}, 50051, false, {1, 0.05f, 0.1f, 0, 0, 2, 0}},
      {"8 grenade poison", "grenade", {}, 0, true, {1, 0.2f, 0.5f, 0, 0, 3, 0}},
      {"8 mine poison", "mine", {}, 0, true, {1, 0.2f, 0.5f, 0, 0, 3, 0}},
  };
  // Poisoned adds a quarter of the average damage at this ap: 2 + 9.75 / 4 = 4.4375. With noxious
  // it is three quarters, 2 + 7.3125 = 9.3125. For grenade and mine the maximum damage factor
  // scales the poison instead: 2 * (1 + 10 * 0.05) = 3.
  stats.perkEffects[15] = 10;
  stats.parameters[9] = 0.05f;
  stats.parameters[10] = 0.2f;
  stats.skills.fill(10);
  // These are the skills of assault rifle, grenade, heavy gun and mine, the types in the table.
  for (int32_t skill : {4, 6, 8, 10}) {
    SetSkillAction(skill, 6, 0.01f);
    SetSkillAction(skill, 7, 0.02f);
    SetSkillAction(skill, 3, 0.05f);
  }
  for (const auto& c : cases) {
    auto item = FigureWeapon(
        "<weapontype>" + c.type +
            "</weapontype><ap>5</ap><damage1_min>10</damage1_min><damage1_max>14</damage1_max>"
            "<damage2_min>6</damage2_min><damage2_max>9</damage2_max><damagenormal>1</damagenormal>"
            "<damagecriticalchance>0.05</damagecriticalchance>"
            "<damagecriticalpower>0.1</damagecriticalpower><damagepoison>2</damagepoison>",
        c.modifications);
    // A silencer in slot 0 adds 0.5 to the critical power. A laser id in that slot has no effect
    // on the kinds.
    item->upgrades[0] = c.slot0;
    std::array<float, 7> values{};
    item->GetDamageKinds(values, c.withStats ? &stats : nullptr);
    for (size_t kind = 0; kind < values.size(); ++kind)
      EXPECT_NEAR(c.values[kind], values[kind], kFigureTolerance) << c.name << kind;
  }
}

TEST_F(WeaponFigures, DamageBounds) {
  struct Case {
    const char* name;
    std::string normal;
    std::array<int8_t, 3> modifications;
    std::array<int16_t, 4> bounds;  // 1 min, 1 max, 2 min, 2 max
  };
  // Damage 10-14 near, 6-9 far.
  const std::vector<Case> cases = {
      {"raw", "0", {}, {10, 14, 6, 9}},
      {"normal rounds", "1.5", {}, {12, 16, 8, 11}},
      {"negative normal rounds up", "-1.5", {}, {9, 13, 5, 8}},
      {"sinister", "2", {kSinister, 0, 0}, {12, 24, 8, 16}},
      {"deadly", "40", {kDeadly, 0, 0}, {14, 54, 9, 49}},
      {"deadly sinister", "2", {kDeadly, kSinister, 0}, {14, 24, 9, 16}},
      {"dangerous", "2", {kDangerous, 0, 0}, {14, 16, 9, 11}},
      {"dangerous toward zero", "-11", {kDangerous, 0, 0}, {1, 3, -3, -2}},
      {"dangerous sinister", "-11", {kDangerous, kSinister, 0}, {1, 4, -4, -3}},
  };
  // Dangerous makes the minimum the mean of both bounds, cut toward zero: -5 and -2 give -3. With
  // sinister the raised maximum goes into that mean: far, -2 * 1.5 = -3 and (-5 - 3) / 2 = -4.
  // Taking the mean before the multiplication would give -3 there.
  for (const auto& c : cases) {
    auto item = FigureWeapon(
        "<damage1_min>10</damage1_min><damage1_max>14</damage1_max><damage2_min>6</damage2_min>"
        "<damage2_max>9</damage2_max><damagenormal>" +
            c.normal + "</damagenormal>",
        c.modifications);
    EXPECT_EQ(c.bounds, (std::array<int16_t, 4>{item->GetDamage1Min(), item->GetDamage1Max(),
                                                item->GetDamage2Min(), item->GetDamage2Max()}))
        << c.name;
  }
}

// Adds nothing to the fixture; it groups the damage-by-distance tests under a name of their own.
class DamageAt : public WeaponFigures {};

TEST_F(DamageAt, RangeAndInterpolation) {
  struct Case {
    const char* name;
    std::string type;
    float distance;
    bool result;
    int16_t min;
    int16_t max;
  };
  // Distance 2-10, damage 10-14 near, 6-9 far; the shotgun has a cone of 0.6.
  const std::vector<Case> cases = {
      {"sniper below", "sniperrifle", 1.0f, false, -1, 0},
      {"shotgun below", "shotgun", 1.0f, true, 10, 14},
      {"beyond", "sniperrifle", 10.5f, false, 0, -1},
      {"shotgun beyond", "shotgun", 10.5f, false, 0, -1},
      {"at the minimum", "sniperrifle", 2.0f, true, 10, 14},
      {"floored distance", "sniperrifle", 6.7f, true, 8, 11},
      {"at the maximum", "sniperrifle", 10.0f, true, 6, 9},
  };
  for (const auto& c : cases) {
    auto item = FigureWeapon(
        "<weapontype>" + c.type +
        "</weapontype><angle>0.6</angle><distance_min>2</distance_min><distance_max>10</distance_max>"
        "<damage1_min>10</damage1_min><damage1_max>14</damage1_max><damage2_min>6</damage2_min>"
        "<damage2_max>9</damage2_max>");
    // 77 is not an expected result, so a bound that was left unwritten would show.
    int16_t min = 77;
    int16_t max = 77;
    EXPECT_EQ(c.result, item->GetDamageAt(c.distance, -1.0f, min, max, nullptr)) << c.name;
    EXPECT_EQ(c.min, min) << c.name;
    EXPECT_EQ(c.max, max) << c.name;
  }
}

TEST_F(DamageAt, SpanBelowOneTenthUsesTheNearDamage) {
  // The span is 0.05. Below 0.1 the near damage is used as it is, which avoids dividing by almost
  // nothing.
  auto item = FigureWeapon(
      "<distance_min>2</distance_min><distance_max>2.05</distance_max><damage1_min>10</damage1_min>"
      "<damage1_max>14</damage1_max><damage2_min>6</damage2_min><damage2_max>9</damage2_max>");
  int16_t min = 0;
  int16_t max = 0;
  EXPECT_TRUE(item->GetDamageAt(2.0f, -1.0f, min, max, nullptr));
  EXPECT_EQ(10, min);
  EXPECT_EQ(14, max);
}

TEST_F(DamageAt, Splash) {
  struct Case {
    const char* name;
    std::string type;
    float splashDistance;
    int16_t min;
    int16_t max;
  };
  // Splash radius 2, damage 20-30 near, 10-20 far; t = (2 - splashDistance) / 2 runs from near to far.
  const std::vector<Case> cases = {
      {"mine at 1.5 counts as 0.01", "mine", 1.5f, 10, 20}, {"mine at 1.75", "mine", 1.75f, 18, 28},
      {"grenade at 1.5", "grenade", 1.5f, 17, 27},          {"grenade at 0", "grenade", 0.0f, 10, 20},
      {"outside the radius", "rocketlauncher", 3.0f, 0, 0}, {"no splash distance", "grenade", -1.0f, 18, 28},
  };
  for (const auto& c : cases) {
    auto item = FigureWeapon(
        "<weapontype>" + c.type +
        "</weapontype><splashradius>2</splashradius><damage1_min>20</damage1_min>"
        "<damage1_max>30</damage1_max><damage2_min>10</damage2_min><damage2_max>20</damage2_max>");
    int16_t min = 77;
    int16_t max = 77;
    EXPECT_TRUE(item->GetDamageAt(1.0f, c.splashDistance, min, max, nullptr)) << c.name;
    EXPECT_EQ(c.min, min) << c.name;
    EXPECT_EQ(c.max, max) << c.name;
  }
}

TEST_F(DamageAt, SkillFactorFromSkillMinusFive) {
  struct Case {
    std::string skill;
    bool withStats;
    int16_t min;
    int16_t max;
  };
  // Sniper skill 10 with mindamagepercent 0.1 and maxdamagepercent 0.2 per point: factors 2 and 3.
  const std::vector<Case> cases = {
      {"0", true, 20, 42}, {"-5", true, 20, 42}, {"-6", true, 10, 14}, {"0", false, 10, 14}};
  stats.skills[5] = 10;
  SetSkillAction(5, 2, 0.1f);
  SetSkillAction(5, 3, 0.2f);
  for (const auto& c : cases) {
    auto item = FigureWeapon("<weapontype>sniperrifle</weapontype><skill>" + c.skill +
                             "</skill><damage1_min>10</damage1_min><damage1_max>14</damage1_max>"
                             "<distance_max>1</distance_max>");
    int16_t min = 0;
    int16_t max = 0;
    // Distance 0.5 is floored to 0, so the near damage applies in full and the far damage, absent
    // from the text, has no influence.
    EXPECT_TRUE(item->GetDamageAt(0.5f, -1.0f, min, max, c.withStats ? &stats : nullptr)) << c.skill;
    EXPECT_EQ(c.min, min) << c.skill;
    EXPECT_EQ(c.max, max) << c.skill;
  }
}

using MapCall = test::ScriptedLineOfFireMap::Call;

// Ids count from 1 in list order, so an expected id list names both the surviving cells and their
// order.
std::vector<ShotCell> ShotCellsOf(std::initializer_list<std::pair<int32_t, CellPoint>> cells) {
  std::vector<ShotCell> list;
  int64_t id = 1;
  for (const auto& [kind, cell] : cells) {
    ShotCell shot;
    shot.kind = kind;
    shot.id = id++;
    shot.cell = cell;
    list.push_back(shot);
  }
  return list;
}

std::vector<int64_t> ShotIdsOf(const ShotCellList& cells) {
  std::vector<int64_t> ids;
  for (const ShotCell& cell : cells) ids.push_back(cell.id);
  return ids;
}

class TargetCells : public WeaponFigures {
 protected:
  // The map answers a line as scripted; a line without a script is free. It also records each
  // question with its arguments.
  test::ScriptedLineOfFireMap map;
};

TEST_F(TargetCells, LineTestOfTheAim) {
  struct Case {
    std::string type;
    int32_t limit;
  };
  // The limit depends on the weapon: 1 for explosives, 4 for energy, 3 for the rest.
  const std::vector<Case> cases = {{"grenade", 1}, {"rocketlauncher", 1}, {"mine", 1},    {"energy", 4},
                                   {"shotgun", 3}, {"sniperrifle", 3},    {"heavygun", 3}};
  for (const auto& c : cases) {
    // A new map per case keeps the count of calls at one.
    test::ScriptedLineOfFireMap fresh;
    ShotCellList cells;
    EXPECT_TRUE(FigureWeapon("<weapontype>" + c.type + "</weapontype>")
                    ->CollectTargetCells({1, 2}, {7, 5}, cells, fresh, nullptr, nullptr));
    ASSERT_EQ(1u, fresh.calls.size()) << c.type;
    const MapCall& call = fresh.calls[0];
    EXPECT_EQ(CellPoint(1, 2), call.from);
    EXPECT_EQ(CellPoint(7, 5), call.to);
    EXPECT_EQ(1000.0f, call.range);
    EXPECT_EQ(c.limit, call.limit) << c.type;
    // The aim test asks for the stop cell, and for the last free one, because a blocked shot is
    // moved back to that cell.
    EXPECT_TRUE(call.withStop);
    EXPECT_TRUE(call.stopAtLastFree);
  }
}

TEST_F(TargetCells, BlockedAimMovesBackAndCentresTheSplash) {
  auto grenade = FigureWeapon("<weapontype>grenade</weapontype><splashradius>1.5</splashradius>");
  // The aim at x 6 is blocked and the shot lands on the last free cell, x 4. Radius 1.5 is
  // measured from there: (4,1), (5,1) at 1.41 and (3,0) stay, while the original aim cell, 2 away,
  // is dropped.
  map.Script({0, 0}, {6, 0}, false, {4, 0});
  ShotCellList cells = ShotCellsOf({{4, {4, 1}}, {4, {6, 0}}, {5, {5, 1}}, {3, {3, 0}}, {4, {6, 1}}});
  EXPECT_TRUE(grenade->CollectTargetCells({0, 0}, {6, 0}, cells, map, nullptr, nullptr));
  EXPECT_EQ((std::vector<int64_t>{1, 3, 4}), ShotIdsOf(cells));
}

TEST_F(TargetCells, ExplosiveDistanceOutsideTheRangeBecomesTheMinimum) {
  auto grenade = FigureWeapon(
      "<weapontype>grenade</weapontype><splashradius>3</splashradius><distance_min>2</distance_min>"
      "<distance_max>4</distance_max><accuracy1>0.9</accuracy1><accuracy2>0.5</accuracy2>");
  // Distances from the shooter are 1, 3 and 5, for a range of 2 to 4. The splash decides who is
  // hit, so cells outside the range are not dropped; they take distance 2 and with it the accuracy
  // at the minimum, 0.9. Distance 3 is half way along the line, 0.7.
  ShotCellList cells = ShotCellsOf({{4, {1, 0}}, {4, {3, 0}}, {4, {5, 0}}});
  grenade->CollectTargetCells({0, 0}, {3, 0}, cells, map, nullptr, nullptr);
  ASSERT_EQ(3u, cells.size());
  EXPECT_EQ((std::array<float, 3>{2.0f, 3.0f, 2.0f}),
            (std::array<float, 3>{cells[0].distance, cells[1].distance, cells[2].distance}));
  EXPECT_NEAR(0.9f, cells[0].accuracy, kFigureTolerance);
  EXPECT_NEAR(0.7f, cells[1].accuracy, kFigureTolerance);
  EXPECT_NEAR(0.9f, cells[2].accuracy, kFigureTolerance);
}

TEST_F(TargetCells, ConeEdgesEastAndWest) {
  struct Case {
    const char* name;
    CellPoint aim;
    CellPoint left;
    CellPoint right;
    float angle;
    std::vector<int64_t> kept;
  };
  // Cells three across and one aside lie atan(1/3) = 0.32175 from the aim line.
  const std::vector<Case> cases = {
      {"east inside", {15, 10}, {13, 11}, {13, 9}, 0.6455f, {1, 2}},
      {"east outside", {15, 10}, {13, 11}, {13, 9}, 0.6415f, {}},
      {"west inside", {5, 10}, {7, 11}, {7, 9}, 0.6455f, {1, 2}},
      {"west outside", {5, 10}, {7, 11}, {7, 9}, 0.6415f, {}},
  };
  for (const auto& c : cases) {
    auto shotgun = FigureWeapon("<weapontype>shotgun</weapontype><distance_max>6</distance_max><angle>" +
                                std::to_string(c.angle) + "</angle>");
    ShotCellList cells = ShotCellsOf({{4, c.left}, {5, c.right}});
    shotgun->CollectTargetCells({10, 10}, c.aim, cells, map, nullptr, nullptr);
    EXPECT_EQ(c.kept, ShotIdsOf(cells)) << c.name;
  }
}

TEST_F(TargetCells, ConeKeepsTrapsOnlyOnTheAimCell) {
  auto shotgun =
      FigureWeapon("<weapontype>shotgun</weapontype><distance_max>6</distance_max><angle>1.0</angle>");
  // Kind 3 is kept on the aim cell but not on the line before it, kinds 4 and 5 anywhere in the
  // cone, and kind 6 not even on the aim. The shooter's own cell and the one at distance 7, beyond
  // the maximum of 6, are dropped as well.
  ShotCellList cells = ShotCellsOf({{3, {14, 10}},
                                    {3, {13, 10}},
                                    {4, {13, 10}},
                                    {5, {14, 10}},
                                    {6, {14, 10}},
                                    {4, {10, 10}},
                                    {4, {17, 10}}});
  shotgun->CollectTargetCells({10, 10}, {14, 10}, cells, map, nullptr, nullptr);
  EXPECT_EQ((std::vector<int64_t>{1, 3, 4}), ShotIdsOf(cells));
}

TEST_F(TargetCells, ConeNeedsALineOfFire) {
  auto shotgun = FigureWeapon("<weapontype>shotgun</weapontype><angle>1.0</angle>");
  // Only the line to the nearer cell is blocked. The farther one on the same row stays, so each
  // cell is judged by its own test and not by the one before it.
  map.Script({10, 10}, {13, 10}, false);
  ShotCellList cells = ShotCellsOf({{4, {13, 10}}, {4, {14, 10}}});
  shotgun->CollectTargetCells({10, 10}, {14, 10}, cells, map, nullptr, nullptr);
  EXPECT_EQ((std::vector<int64_t>{2}), ShotIdsOf(cells));
  // The aim's test, then one per cell: range 1000, limit 3, no stop cell, last free cell off.
  ASSERT_EQ(3u, map.calls.size());
  for (size_t call = 1; call < 3; ++call) {
    EXPECT_EQ(1000.0f, map.calls[call].range);
    EXPECT_EQ(3, map.calls[call].limit);
    EXPECT_FALSE(map.calls[call].withStop);
    EXPECT_FALSE(map.calls[call].stopAtLastFree);
  }
}

TEST_F(TargetCells, InvalidCellsAreSkipped) {
  auto grenade = FigureWeapon("<weapontype>grenade</weapontype><splashradius>5</splashradius>");
  // The cell at x 20 lies 1 from the aim and well inside the radius, so only the map's bounds can
  // exclude it. The corner cell (19,19) is still valid.
  ShotCellList cells = ShotCellsOf({{4, {19, 19}}, {4, {20, 19}}, {4, {-1, 18}}, {4, {18, 18}}});
  grenade->CollectTargetCells({10, 10}, {19, 19}, cells, map, nullptr, nullptr);
  EXPECT_EQ((std::vector<int64_t>{1, 4}), ShotIdsOf(cells));
}

TEST_F(TargetCells, NarrowAngleKeepsTheAimCellWithinTheRange) {
  struct Case {
    CellPoint aim;
    std::vector<int64_t> kept;
  };
  // Distance 2-6; cell 1 stands on the aim, cell 2 beside it on the line.
  const std::vector<Case> cases = {{{15, 10}, {1}}, {{11, 10}, {}}, {{17, 10}, {}}};
  for (const auto& c : cases) {
    auto sniper = FigureWeapon(
        "<weapontype>sniperrifle</weapontype><distance_min>2</distance_min><distance_max>6</distance_max>"
        "<angle>0.5</angle>");
    ShotCellList cells = ShotCellsOf({{4, c.aim}, {4, CellPoint(static_cast<int16_t>(c.aim.x + 1), 10)}});
    sniper->CollectTargetCells({10, 10}, c.aim, cells, map, nullptr, nullptr);
    EXPECT_EQ(c.kept, ShotIdsOf(cells)) << c.aim.x;
  }
}

TEST_F(TargetCells, KeptCellsKeepTheirOrderAndFigures) {
  auto rifle = FigureWeapon(
      "<weapontype>assaultrifle</weapontype><angle>1.5</angle><distance_min>1</distance_min>"
      "<distance_max>10</distance_max><accuracy1>0.9</accuracy1><accuracy2>0.4</accuracy2>");
  // Half the cone is 0.75. (14,13) lies 0.6435 off the line and stays, (10,5) lies at a right
  // angle and goes. The survivors are neither sorted nor regrouped: the first is also the
  // farthest.
  ShotCellList cells = ShotCellsOf({{5, {14, 13}}, {4, {10, 5}}, {4, {13, 10}}, {5, {12, 11}}});
  EXPECT_TRUE(rifle->CollectTargetCells({10, 10}, {16, 10}, cells, map, nullptr, nullptr));
  EXPECT_EQ((std::vector<int64_t>{1, 3, 4}), ShotIdsOf(cells));
  ASSERT_EQ(3u, cells.size());
  EXPECT_NEAR(5.0f, cells[0].distance, kFigureTolerance);
  // Distance 5 is four steps past the minimum: 0.9 - 4 * 0.5 / 9 = 0.678.
  EXPECT_NEAR(0.6777778f, cells[0].accuracy, kFigureTolerance);
  EXPECT_NEAR(3.0f, cells[1].distance, kFigureTolerance);
  EXPECT_NEAR(2.236068f, cells[2].distance, kFigureTolerance);
}

TEST_F(TargetCells, NotAWeaponEmptiesTheList) {
  Stuff item;
  // The list arrives filled, so it has to be cleared on failure or the caller would go on with
  // cells that were never checked. The map is not asked.
  ShotCellList cells = ShotCellsOf({{4, {1, 1}}});
  EXPECT_FALSE(item.CollectTargetCells({0, 0}, {1, 1}, cells, map, nullptr, nullptr));
  EXPECT_TRUE(cells.empty());
  EXPECT_TRUE(map.calls.empty());
}

class LineOfFire : public WeaponFigures {
 protected:
  test::ScriptedLineOfFireMap map;
};

TEST_F(LineOfFire, ExplosiveAndEnergyPassWithoutTheMap) {
  // The line is scripted as blocked, so true can only mean that it was not consulted. The output
  // cell keeps its start value, so a caller must not read it after success. CollectTargetCells, in
  // contrast, does test the aim line for these types.
  map.Script({0, 0}, {5, 5}, false, {2, 2});
  for (const char* type : {"grenade", "rocketlauncher", "mine", "energy"}) {
    CellPoint blocked(-1, -1);
    EXPECT_TRUE(FigureWeapon(std::string("<weapontype>") + type + "</weapontype>")
                    ->HasLineOfFire({0, 0}, {5, 5}, map, &blocked))
        << type;
    EXPECT_EQ(CellPoint(-1, -1), blocked);
  }
  EXPECT_TRUE(map.calls.empty());
}

TEST_F(LineOfFire, OthersAskTheMap) {
  map.Script({0, 0}, {5, 5}, false, {2, 2});
  CellPoint blocked(-1, -1);
  auto rifle = FigureWeapon("<weapontype>assaultrifle</weapontype>");
  EXPECT_FALSE(rifle->HasLineOfFire({0, 0}, {5, 5}, map, &blocked));
  EXPECT_EQ(CellPoint(2, 2), blocked);
  // A null output cell is allowed and turns into a request without a stop cell.
  EXPECT_TRUE(rifle->HasLineOfFire({0, 0}, {5, 4}, map, nullptr));
  ASSERT_EQ(2u, map.calls.size());
  EXPECT_EQ(1000.0f, map.calls[0].range);
  EXPECT_EQ(3, map.calls[0].limit);
  EXPECT_TRUE(map.calls[0].withStop);
  // Here the stop is the blocking cell itself and not the last free one, unlike in the aim test of
  // CollectTargetCells.
  EXPECT_FALSE(map.calls[0].stopAtLastFree);
  EXPECT_FALSE(map.calls[1].withStop);
  // An item without a prototype has no line of fire, and the call count stays at 2 because the map
  // is not asked.
  EXPECT_FALSE(Stuff().HasLineOfFire({0, 0}, {5, 4}, map, nullptr));
  EXPECT_EQ(2u, map.calls.size());
}

}  // namespace
}  // namespace qlx
