/*
 * Decides what a shot shows and takes its ammunition from a container. PlanShot turns the facts of
 * one shot into a plan of flags, a hold time and an ordered message list, without touching the
 * battle itself. ConsumeShotAmmo is independent of the plan and changes the container directly,
 * lowering stack counts and removing emptied stacks.
 */
#include "client/battle/ShotRules.h"

#include <algorithm>

#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"

namespace qlx {

namespace {

constexpr int32_t kShotMelee = 0;
constexpr int32_t kShotGrenade = 6;
constexpr int32_t kShotRocket = 7;
constexpr int32_t kShotMine = 10;
constexpr int32_t kShotHoldMs = 300;
constexpr int32_t kShotMineHoldMs = 500;

constexpr const char16_t* kShotOrange = u"#{!0xFFFF2200!0xFFFF2200!0xFFFFFF00!0xFFFFFF00}";
constexpr const char16_t* kShotMagenta = u"#{!0xFFFF22FF!0xFFFF22FF!0xFFFFFFFF!0xFFFFFFFF}";
constexpr const char* kShotRestoreNode = "/-object/status/eff_restore.xml";
constexpr const char* kShotBonusSound = "/sound/bonus1.ogg";

// The clan abilities a shot can fire, in the order their messages show.
struct ShotBonusRow {
  uint16_t bit;
  const char16_t* key;
};
// Row order is message order: a shot with several of these bits adds one message for each, top to
// bottom.
constexpr ShotBonusRow kShotBonusRows[] = {
    {kShotConcentration, u"$hierarchy.Message.concentration"},
    {kShotRetaliation, u"$hierarchy.Message.retaliation"},
    {kShotMarauder, u"$hierarchy.Message.marauder"},
};

ShotMessage ShooterMessage(const char16_t* key, const char* node, const char16_t* markup, const char* sound) {
  return ShotMessage{key, node, markup, ShotMessageCell::kActor, sound, false};
}

}  // namespace

// Visibility gates most effects, so the same shot can give different plans to different viewers.
// Messages are appended in the order killer, broken weapon, kamikaze, clan abilities, knock-out.
ShotPlan PlanShot(const ShotFacts& facts) {
  ShotPlan plan;
  plan.holdMs = kShotHoldMs;
  const int32_t type = facts.weaponType;
  // Without a weapon type the plan holds just the default hold time: no flash and no messages,
  // whatever the flags say.
  if (type < 0) return plan;
  const bool missed = (facts.flags & kShotMiss) != 0;
  const bool seen = facts.fromVisible || facts.toVisible;
  const bool thrownOrMelee = type == kShotGrenade || type == kShotMelee;

  if (facts.actorIsUnit) {
    // A hit draws its line even when the shooter is unseen; a miss needs a visible shooter.
    plan.lineOfFire = facts.cellsOnMap && (!missed || facts.fromVisible);
    plan.shooterEffects = facts.cellsOnMap && facts.actorVisual && facts.fromVisible;
    plan.weaponCloud = plan.shooterEffects && !thrownOrMelee;
  } else if (facts.actorIsTrap) {
    plan.trapMessage = true;
  }
  plan.centreOnTarget = facts.toVisible && !facts.ownTurn;
  // Grenade and melee sounds need one visible end. Other weapons are also heard unseen, provided
  // the shot hit.
  plan.weaponSound = thrownOrMelee ? seen : (!missed || seen);
  if (type == kShotGrenade || type == kShotRocket) {
    // With a cell off the map there is no flight, and the 300 ms hold set above stays in force.
    plan.explosiveFlight = facts.cellsOnMap;
  } else if (type == kShotMine) {
    plan.holdMs = kShotMineHoldMs;
    plan.mineSplash = true;
  }
  plan.flash = facts.blinding;

  if (facts.fromVisible && facts.killer != 0 && (facts.actorIsUnit || facts.actorIsTrap)) {
    plan.messages.push_back(
        ShooterMessage(u"$hierarchy.Message.Killer", "/-object/status/eff_killer.xml", kShotMagenta, ""));
  }
  if (facts.fromVisible && facts.actorIsUnit) {
    if ((facts.flags & kShotBrokenWeapon) != 0) {
      plan.messages.push_back(ShooterMessage(u"$hierarchy.Message.BrokenWeapon",
                                             "/-object/status/eff_broken_weapon.xml", kShotOrange,
                                             "/sound/weaponbroken.ogg"));
    }
    if ((facts.flags & kShotKamikaze) != 0)
      plan.messages.push_back(ShooterMessage(u"$hierarchy.Message.Kamikaze", "", kShotOrange, ""));
    for (const ShotBonusRow& row : kShotBonusRows) {
      if ((facts.flags & row.bit) == 0) continue;
      ShotMessage message = ShooterMessage(row.key, kShotRestoreNode, kShotOrange, kShotBonusSound);
      message.clanBonus = true;
      plan.messages.push_back(message);
    }
  }
  // Knock-out depends on the target's cell being visible, not on who or what fired.
  if (facts.toVisible && (facts.flags & kShotKnockOut) != 0) {
    plan.messages.push_back(ShotMessage{u"$hierarchy.Message.KnockOut", "", kShotOrange,
                                        ShotMessageCell::kTarget, "/sound/damage_critical.ogg", false});
  }

  plan.scareFrom = facts.fromVisible && !thrownOrMelee && !missed;
  // The target side is scared by weapon type alone, so a missed or unseen grenade counts too.
  plan.scareTo = type == kShotGrenade || type == kShotRocket || type == kShotMine;
  return plan;
}

bool ConsumeShotAmmo(GameContainer& container, int64_t ammoItemId, int32_t perShot) {
  IntrusivePtr<Stuff> stack = container.FindById(ammoItemId);
  if (!stack) return false;
  // Kept apart from the stack because the search for the next stack runs after this one has been
  // removed.
  const uint16_t protoId = stack->prototypeId;
  int32_t left = perShot;
  // Every step empties a stack or ends the loop, so one pass over the container bounds it.
  size_t steps = container.GetItems().size();
  // With perShot 5 and stacks of 3 and 4, the first pass takes 3 and removes that stack, and the
  // second takes 2 and leaves 2.
  while (left > 0 && stack && steps-- > 0) {
    // The lower bound of 0 keeps a negative count from raising the number of rounds still owed.
    const int32_t taken = std::max(0, std::min<int32_t>(stack->count, left));
    stack->count = static_cast<int16_t>(stack->count - taken);
    left -= taken;
    // Rounds remain only if the stack covered everything owed, so nothing is left to take.
    if (stack->count > 0) break;
    if (!container.RemoveById(stack->id)) break;
    stack = container.FindByProtoId(protoId);
  }
  // True means the first stack was found; the rounds may still have run out before perShot was
  // reached.
  return true;
}

}  // namespace qlx
