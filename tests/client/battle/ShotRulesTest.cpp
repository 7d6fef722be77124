/*
 * Checks how PlanShot turns the facts of one shot into a plan of effects, sounds and messages, and
 * how ConsumeShotAmmo takes the rounds out of a container. Most tests start from a fully visible
 * shot by a unit and change one fact or a few, so a difference in the plan can be traced to them.
 * Messages are compared as one block of text, which checks their order along with their content.
 */
#include "client/battle/ShotRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/text/TextConversion.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"

namespace qlx::test {
namespace {

// The baseline has everything in view and on the map. Its other facts keep the defaults of
// ShotFacts, so a test for a killer or a blinding weapon sets that itself.
ShotFacts SeenUnitShot(int32_t type, uint16_t flags = 0) {
  ShotFacts facts;
  facts.flags = flags;
  facts.weaponType = type;
  facts.actorIsUnit = true;
  facts.actorVisual = true;
  facts.fromVisible = true;
  facts.toVisible = true;
  facts.cellsOnMap = true;
  return facts;
}

// One line per message: key, cell, status node, sound. Empty parts still leave their spaces, which
// is why expected texts end in " \n" when there is no sound and have two spaces when the node is
// missing too. The markup is not included.
std::string Keys(const ShotPlan& plan) {
  std::string out;
  for (const ShotMessage& m : plan.messages) {
    out += WideToUtf8(m.key) + (m.cell == ShotMessageCell::kTarget ? "@to" : "@actor") + " " + m.statusNode +
           " " + m.sound + (m.clanBonus ? " bonus" : "") + "\n";
  }
  return out;
}

// Only type 10 holds for 500 ms. Types 6 and 7 have a flight, but the grenade has no weapon cloud
// and scares at the target alone, while the rocket launcher scares at both ends. The line of fire,
// shooter effects and weapon sound are the same for every row.
TEST(ShotRules, HoldAndExplosivesByWeaponType) {
  const struct {
    int32_t type;
    int32_t hold;
    bool flight;
    bool mine;
    bool cloud;
    bool scareFrom;
    bool scareTo;
  } cases[] = {
      {0, 300, false, false, false, false, false},  // melee
      {1, 300, false, false, true, true, false},    // pistol
      {4, 300, false, false, true, true, false},    // assault rifle
      {6, 300, true, false, false, false, true},    // grenade: the flight decides
      {7, 300, true, false, true, true, true},      // rocket launcher
      {10, 500, false, true, true, true, true},     // mine
  };
  for (const auto& c : cases) {
    const ShotPlan plan = PlanShot(SeenUnitShot(c.type));
    EXPECT_EQ(plan.holdMs, c.hold) << c.type;
    EXPECT_EQ(plan.explosiveFlight, c.flight) << c.type;
    EXPECT_EQ(plan.mineSplash, c.mine) << c.type;
    EXPECT_EQ(plan.weaponCloud, c.cloud) << c.type;
    EXPECT_EQ(plan.scareFrom, c.scareFrom) << c.type;
    EXPECT_EQ(plan.scareTo, c.scareTo) << c.type;
    EXPECT_TRUE(plan.lineOfFire) << c.type;
    EXPECT_TRUE(plan.shooterEffects) << c.type;
    EXPECT_TRUE(plan.weaponSound) << c.type;
  }
}

// The sound plays if either end is seen; unseen, the rifle hit is still heard but the grenade is
// not. A hit draws its line of fire regardless of visibility, a miss only from a seen origin. The
// view centres in just one row: a miss at a seen target from an unseen origin, outside the own
// turn.
TEST(ShotRules, SoundLineOfFireAndViewFollowVisibility) {
  const struct {
    const char* name;
    int32_t type;
    bool missed;
    bool fromSeen;
    bool toSeen;
    bool ownTurn;
    bool sound;
    bool line;
    bool centre;
  } cases[] = {
      {"rifle hit unseen", 4, false, false, false, false, true, true, false},
      {"rifle miss unseen", 4, true, false, false, false, false, false, false},
      {"rifle miss, target seen", 4, true, false, true, false, true, false, true},
      {"rifle miss, origin seen", 4, true, true, false, false, true, true, false},
      {"grenade hit unseen", 6, false, false, false, false, false, true, false},
      {"grenade, target seen on own turn", 6, false, false, true, true, true, true, false},
      {"melee hit, origin seen", 0, false, true, false, false, true, true, false},
  };
  for (const auto& c : cases) {
    ShotFacts facts = SeenUnitShot(c.type, c.missed ? kShotMiss : 0);
    facts.fromVisible = c.fromSeen;
    facts.toVisible = c.toSeen;
    facts.ownTurn = c.ownTurn;
    const ShotPlan plan = PlanShot(facts);
    EXPECT_EQ(plan.weaponSound, c.sound) << c.name;
    EXPECT_EQ(plan.lineOfFire, c.line) << c.name;
    EXPECT_EQ(plan.centreOnTarget, c.centre) << c.name;
    EXPECT_EQ(plan.shooterEffects, c.fromSeen) << c.name;
  }
}

// The expected text fixes the order of the messages as well as their presence. Six belong to the
// actor's cell and vanish with an unseen origin; the knock-out belongs to the target's cell.
TEST(ShotRules, ShooterMessagesInTheirOrderFromASeenOrigin) {
  ShotFacts facts = SeenUnitShot(4, 0x7F);
  facts.killer = 1;
  EXPECT_EQ(
      Keys(PlanShot(facts)),
      "$hierarchy.Message.Killer@actor /-object/status/eff_killer.xml \n"
      "$hierarchy.Message.BrokenWeapon@actor /-object/status/eff_broken_weapon.xml /sound/weaponbroken.ogg\n"
      "$hierarchy.Message.Kamikaze@actor  \n"
      "$hierarchy.Message.concentration@actor /-object/status/eff_restore.xml /sound/bonus1.ogg bonus\n"
      "$hierarchy.Message.retaliation@actor /-object/status/eff_restore.xml /sound/bonus1.ogg bonus\n"
      "$hierarchy.Message.marauder@actor /-object/status/eff_restore.xml /sound/bonus1.ogg bonus\n"
      "$hierarchy.Message.KnockOut@to  /sound/damage_critical.ogg\n");
  // Planned again for the markup, which Keys leaves out. The indexes rely on the order just
  // checked: 0 is the killer, 1 the broken weapon.
  const ShotPlan plan = PlanShot(facts);
  EXPECT_EQ(plan.messages[0].markup, u"#{!0xFFFF22FF!0xFFFF22FF!0xFFFFFFFF!0xFFFFFFFF}");
  EXPECT_EQ(plan.messages[1].markup, u"#{!0xFFFF2200!0xFFFF2200!0xFFFFFF00!0xFFFFFF00}");

  // Unseen origin: only the knock-out, which needs the target alone.
  facts.fromVisible = false;
  EXPECT_EQ(Keys(PlanShot(facts)), "$hierarchy.Message.KnockOut@to  /sound/damage_critical.ogg\n");
  // With neither end seen, no message is left, although the flags and the killer are still set.
  facts.toVisible = false;
  EXPECT_EQ(Keys(PlanShot(facts)), "");
}

// The facts are built from scratch because SeenUnitShot would mark the actor as a unit. The three
// flags give a unit messages, but a trap none, even with its origin in view. A negative killer
// value brings the killer message just as 1 does.
TEST(ShotRules, ATrapShowsItsTextAndOnlyTheKillerMessage) {
  ShotFacts facts;
  facts.weaponType = 10;
  facts.actorIsTrap = true;
  facts.fromVisible = true;
  facts.toVisible = true;
  facts.cellsOnMap = true;
  facts.flags = kShotBrokenWeapon | kShotKamikaze | kShotConcentration;
  facts.killer = -128;
  const ShotPlan plan = PlanShot(facts);
  EXPECT_TRUE(plan.trapMessage);
  EXPECT_FALSE(plan.lineOfFire);
  EXPECT_FALSE(plan.shooterEffects);
  EXPECT_EQ(Keys(plan), "$hierarchy.Message.Killer@actor /-object/status/eff_killer.xml \n");
}

// Flags, killer and blinding are all set, so the empty plan is due to the weapon type alone. The
// hold time survives in both halves: 300 for the unknown type, and 500 for type 10 even off the
// map.
TEST(ShotRules, UnknownWeaponOrCellsOffTheMapShowNoWeaponEffect) {
  ShotFacts unknown = SeenUnitShot(-1, 0xFFFF);
  unknown.killer = 1;
  unknown.blinding = true;
  const ShotPlan none = PlanShot(unknown);
  EXPECT_EQ(none.holdMs, 300);
  EXPECT_FALSE(none.lineOfFire || none.shooterEffects || none.weaponSound || none.explosiveFlight ||
               none.flash || none.scareFrom || none.scareTo);
  EXPECT_TRUE(none.messages.empty());

  for (int32_t type : {6, 7, 10}) {
    ShotFacts off = SeenUnitShot(type);
    off.cellsOnMap = false;
    const ShotPlan plan = PlanShot(off);
    EXPECT_FALSE(plan.explosiveFlight) << type;
    EXPECT_FALSE(plan.lineOfFire) << type;
    EXPECT_FALSE(plan.shooterEffects) << type;
    EXPECT_EQ(plan.holdMs, type == 10 ? 500 : 300) << type;
  }
}

TEST(ShotRules, FlashOnlyForABlindingWeapon) {
  ShotFacts facts = SeenUnitShot(6);
  EXPECT_FALSE(PlanShot(facts).flash);
  facts.blinding = true;
  EXPECT_TRUE(PlanShot(facts).flash);
}

// A container of ammunition stacks (prototype 49000 unless given) with ids 1, 2, …
IntrusivePtr<GameContainer> AmmoStacks(const std::vector<int16_t>& counts, uint16_t proto = 49000) {
  // Ids follow the order of the counts, so {5, 2} makes stack 1 with 5 rounds and stack 2 with 2.
  auto container = MakeIntrusive<GameContainer>(77, 10);
  int64_t id = 1;
  for (int16_t count : counts) {
    auto stack = MakeIntrusive<Stuff>();
    stack->id = id++;
    stack->prototypeId = proto;
    stack->count = count;
    container->Add(stack);
  }
  return container;
}

// Gives "id:count " for each stack, with a trailing space, and an empty string once the container
// has no stacks left.
std::string Counts(const GameContainer& container) {
  std::string out;
  for (const IntrusivePtr<Stuff>& item : container.GetItems())
    out += std::to_string(item->id) + ":" + std::to_string(item->count) + " ";
  return out;
}

// Three rounds from stacks of 2 and 5 use up stack 1, which is removed, and take the last round
// from stack 2, leaving "2:4 ". The result tells whether the starting stack was found, not whether
// there was enough: 5 rounds from {1, 1} still give true. An unknown stack gives false and changes
// nothing.
TEST(ShotRules, AmmunitionIsTakenFromTheRecordStackThenTheNext) {
  const struct {
    const char* name;
    std::vector<int16_t> counts;
    int64_t first;
    int32_t perShot;
    bool found;
    std::string left;
  } cases[] = {
      {"three over 2 and 5", {2, 5}, 1, 3, true, "2:4 "},
      {"three from 5", {5, 2}, 1, 3, true, "1:2 2:2 "},
      {"the record's stack first", {5, 2}, 2, 3, true, "1:4 "},
      {"everything used", {2, 1}, 1, 3, true, ""},
      {"more than there is", {1, 1}, 1, 5, true, ""},
      {"zero per shot", {2, 5}, 1, 0, true, "1:2 2:5 "},
      {"a zero stack goes", {0, 5}, 1, 1, true, "2:4 "},
      {"negative stacks cannot spin", {-3, -2}, 1, 3, true, ""},
      {"unknown stack", {2, 5}, 9, 3, false, "1:2 2:5 "},
  };
  for (const auto& c : cases) {
    // Each row needs a fresh container, because ConsumeShotAmmo changes the one it is given.
    const IntrusivePtr<GameContainer> container = AmmoStacks(c.counts);
    EXPECT_EQ(ConsumeShotAmmo(*container, c.first, c.perShot), c.found) << c.name;
    EXPECT_EQ(Counts(*container), c.left) << c.name;
  }
}

}  // namespace
}  // namespace qlx::test
