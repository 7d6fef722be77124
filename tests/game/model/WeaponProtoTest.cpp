/*
 * Builds weapon prototypes from short element texts and checks the fields that come out, then how
 * an item carrying such a prototype works out its ammunition. WeaponOfText supplies the prototypes
 * for all the tests. The element tests cover defaults, number conversion, type names and the link
 * between supply and bullets per shot. The ammunition test hangs a prototype on a Stuff, fills its
 * modification slots and asks the item, not the prototype, for the final figures.
 */
#include "game/model/WeaponProto.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/model/ModelTables.h"
#include "game/model/Stuff.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

// The result of ParseElement is dereferenced unchecked, so children must be well-formed elements;
// an empty string leaves just the id.
IntrusivePtr<WeaponProto> WeaponOfText(const std::string& children) {
  return MakeIntrusive<WeaponProto>(*test::ParseElement("<stuff><id>900</id>" + children + "</stuff>"));
}

// The unset weapon type is -1 because 0 already means melee.
TEST(WeaponProtoElements, Defaults) {
  auto weapon = WeaponOfText("");
  EXPECT_EQ(-1, weapon->weaponType);
  EXPECT_EQ(0, weapon->faceAnimationClass);
  EXPECT_EQ((std::array<float, 7>{}), weapon->damageKinds);
  EXPECT_FALSE(weapon->ignoreShelter);
  EXPECT_FALSE(weapon->bulletNode);
  EXPECT_EQ(0.0f, weapon->angle);
  EXPECT_EQ(0.0f, weapon->splashRadius);
  EXPECT_EQ(0.0f, weapon->dispersion);
  EXPECT_EQ(1.0f, weapon->accuracy1);
  EXPECT_EQ(1.0f, weapon->accuracy2);
  EXPECT_EQ(1, weapon->damage1Min);
  EXPECT_EQ(1, weapon->damage1Max);
  EXPECT_EQ(1, weapon->damage2Min);
  EXPECT_EQ(1, weapon->damage2Max);
  EXPECT_EQ(0.0f, weapon->distanceMin);
  EXPECT_EQ(8.0f, weapon->distanceMax);
  EXPECT_EQ(0, weapon->bulletPerShot);
  EXPECT_TRUE(weapon->supply.empty());
}

TEST(WeaponProtoElements, EveryElement) {
  // The fractions are exact in binary, such as 0.375 = 3/8, so the float checks below can use
  // plain equality.
  auto weapon = WeaponOfText(
      "<weapontype>heavygun</weapontype><faceanimationclass>3</faceanimationclass>"
      "<damagenormal>2</damagenormal><damagecriticalchance>0.25</damagecriticalchance>"
      "<damagecriticalpower>0.5</damagecriticalpower><damageshock>0.125</damageshock>"
      "<damageblind>0.75</damageblind><damagepoison>7</damagepoison><damagesplash>3</damagesplash>"
      "<ignoreshelter>0</ignoreshelter><bulletnode><layer>4</layer></bulletnode><angle>0.5</angle>"
      "<splashradius>2.5</splashradius><dispersion>0.375</dispersion><accuracy1>0.875</accuracy1>"
      "<accuracy2>0.25</accuracy2><damage1_min>11</damage1_min><damage1_max>65537</damage1_max>"
      "<damage2_min>-1</damage2_min><damage2_max>x</damage2_max><distance_min>1.5</distance_min>"
      "<distance_max>12</distance_max><bullet_per_shot>4</bullet_per_shot><supply>49001</supply>"
      "<supply>49000</supply><supply>7</supply><unknown>5</unknown>");
  EXPECT_EQ(8, weapon->weaponType);
  EXPECT_EQ(3, weapon->faceAnimationClass);
  // Slots follow the order of the damage elements in the text, so damagepoison is index 5 and
  // damagesplash index 6.
  EXPECT_EQ((std::array<float, 7>{2.0f, 0.25f, 0.5f, 0.125f, 0.75f, 7.0f, 3.0f}), weapon->damageKinds);
  // The element's text is 0 and the flag is still set: presence counts, not the value.
  EXPECT_TRUE(weapon->ignoreShelter);
  ASSERT_TRUE(weapon->bulletNode);
  EXPECT_EQ(0.5f, weapon->angle);
  EXPECT_EQ(2.5f, weapon->splashRadius);
  EXPECT_EQ(0.375f, weapon->dispersion);
  EXPECT_EQ(0.875f, weapon->accuracy1);
  EXPECT_EQ(0.25f, weapon->accuracy2);
  EXPECT_EQ(11, weapon->damage1Min);
  // 65537 is 65536 + 1, so 1 remains. The bounds are not put in order either: this maximum stays
  // below the minimum of 11.
  EXPECT_EQ(1, weapon->damage1Max);      // low 16 bits
  EXPECT_EQ(65535, weapon->damage2Min);  // low 16 bits of -1
  EXPECT_EQ(0, weapon->damage2Max);      // not numeric
  EXPECT_EQ(1.5f, weapon->distanceMin);
  EXPECT_EQ(12.0f, weapon->distanceMax);
  EXPECT_EQ(4, weapon->bulletPerShot);
  // Repeated supply elements add up in document order, unsorted.
  EXPECT_EQ((std::vector<int32_t>{49001, 49000, 7}), weapon->supply);
}

// Names match case-sensitively. An unknown or empty name gives -1 and no icon, and the skill index
// equals the weapon type throughout.
TEST(WeaponProtoElements, TypeNamesAndSkillIndex) {
  struct Case {
    std::string type;
    int32_t weaponType;
    std::u16string icon;
  };
  const std::vector<Case> cases = {
      {"melee", 0, u"#{s_melee}"},
      {"pistol", 1, u"#{s_pistol}"},
      {"energy", 9, u"#{s_energy}"},
      {"mine", 10, u"#{s_mine}"},
      {"Mine", -1, u""},
      {"laser", -1, u""},
      {"", -1, u""},
  };
  for (const auto& c : cases) {
    auto weapon = WeaponOfText("<weapontype>" + c.type + "</weapontype>");
    EXPECT_EQ(c.weaponType, weapon->weaponType) << c.type;
    EXPECT_EQ(c.weaponType, weapon->GetSkillIndex()) << c.type;
    EXPECT_EQ(c.icon, weapon->GetIconMarkup()) << c.type;
  }
}

// A count of zero, absent or explicit, becomes 1 once a supply is listed; a nonzero count such as
// 3 stays.
TEST(WeaponProtoElements, SupplyMakesOneBulletPerShot) {
  struct Case {
    std::string children;
    uint16_t bulletPerShot;
  };
  const std::vector<Case> cases = {
      {"", 0},
      {"<supply>49000</supply>", 1},
      {"<bullet_per_shot>3</bullet_per_shot><supply>49000</supply>", 3},
      {"<bullet_per_shot>0</bullet_per_shot><supply>49000</supply>", 1},
      {"<bullet_per_shot>2</bullet_per_shot>", 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.bulletPerShot, WeaponOfText(c.children)->bulletPerShot) << c.children;
}

TEST(WeaponProtoElements, NonFiniteFloatsCountAsZero) {
  struct Case {
    std::string text;
    float value;
  };
  // 1e39 lies beyond the float range (about 3.4e38) and would turn infinite, so it counts as zero,
  // while 1e30 fits. In 0.5x the leading number is kept.
  const std::vector<Case> cases = {{"nan", 0.0f},  {"inf", 0.0f},  {"-inf", 0.0f}, {"1e30", 1e30f},
                                   {"1e39", 0.0f}, {"0.5x", 0.5f}, {"x", 0.0f}};
  for (const auto& c : cases) {
    auto weapon = WeaponOfText("<angle>" + c.text + "</angle><damagepoison>" + c.text + "</damagepoison>");
    EXPECT_EQ(c.value, weapon->angle) << c.text;
    EXPECT_EQ(c.value, weapon->damageKinds[5]) << c.text;
  }
}

// Bronze lowers 3 to 2 and copper lowers 3 to 1; together they still leave 1. Platinum gives 0
// even beside golden, which still swaps the supply ids. Unknown slot values such as -3 and 99
// change nothing.
TEST(WeaponProtoAmmo, GoldenIdsAndModifications) {
  EXPECT_EQ((std::array<int32_t, 2>{49000, 49001}), GoldenWeaponAmmoIds);
  struct Case {
    uint16_t bulletPerShot;
    std::array<int8_t, 3> modifications;
    uint16_t perShot;
    std::vector<int32_t> supply;
  };
  // 43 bronze, 44 copper, 45 silver, 46 golden, 47 platinum, 1 durable.
  const std::vector<Case> cases = {
      {3, {0, 0, 0}, 3, {7}},
      {3, {1, 0, 0}, 3, {7}},
      {3, {47, 0, 0}, 0, {7}},
      {3, {43, 0, 0}, 2, {7}},
      {3, {43, 44, 0}, 1, {7}},
      {3, {44, 0, 0}, 1, {7}},
      {1, {43, 0, 0}, 1, {7}},
      {5, {45, 0, 0}, 1, {7}},
      {5, {46, 0, 0}, 1, {49000, 49001}},
      {0, {46, 0, 0}, 0, {49000, 49001}},
      {3, {47, 46, 0}, 0, {49000, 49001}},
      {3, {-3, 99, 0}, 3, {7}},
  };
  for (const auto& c : cases) {
    Stuff item;
    item.prototype = WeaponOfText("<bullet_per_shot>" + std::to_string(c.bulletPerShot) +
                                  "</bullet_per_shot><supply>7</supply>");
    // A listed supply would raise the zero count to 1, so this case needs a prototype without one.
    // Its golden ids therefore come from the modification alone.
    if (c.bulletPerShot == 0) item.prototype = WeaponOfText("");
    for (int32_t slot = 0; slot < 3; ++slot) item.modifications.SetSlot(slot, c.modifications[slot]);
    // The span doesn't own the ids, so they are read while the item is alive and copied into a
    // vector for comparison.
    const std::span<const int32_t> ids = item.GetSupplyIds();
    // The int cast makes the message show a number; an int8_t would print as a character.
    EXPECT_EQ(c.perShot, item.GetAmmoPerShot()) << c.bulletPerShot << " " << int(c.modifications[0]);
    EXPECT_EQ(c.supply, std::vector<int32_t>(ids.begin(), ids.end())) << int(c.modifications[0]);
  }
}

}  // namespace
}  // namespace qlx
