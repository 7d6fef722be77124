/*
 * Turns one unit effects packet into a plan. PlanUnitEffects compares the state before and after,
 * works out the hit-point, shock and blindness changes, and combines them with the flag bits to
 * decide what is shown and done. The helpers above it build the messages. A running delay passes
 * through the checks, so their order is the order on screen. No state is kept between calls, and
 * carrying out the plan is left to the caller.
 */
#include "client/battle/UnitEffectRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"

namespace qlx {

namespace {

constexpr std::u16string_view kHealMarkup = u"#{!0xFF2200FF!0xFF2200FF!0xFFFFFFFF!0xFFFFFFFF}";
constexpr std::u16string_view kHitMarkup = u"#{!0xFFFF2200!0xFFFF2200!0xFFFFFF00!0xFFFFFF00}";
constexpr std::u16string_view kCriticalMarkup = u"#{!0xFFFF0000!0xFFFF0000!0xFF992222!0xFF992222}";
constexpr std::u16string_view kPoisonMarkup = u"#{!0xFF22FF55!0xFF22FF55!0xFFFFFFFF!0xFFFFFFFF}";
constexpr std::u16string_view kShockMarkup = u"#{!0xFFFF22FF!0xFFFF22FF!0xFFFFFFFF!0xFFFFFFFF}";
constexpr std::u16string_view kBlindMarkup = u"#{!0xFF8000FF!0xFF8000FF!0xFFFFFFFF!0xFFFFFFFF}";
// Recoveries, gains and broken armour share the hit colours.
constexpr std::u16string_view kRecoveryMarkup = kHitMarkup;

constexpr const char* kRestoreNode = "/-object/status/eff_restore.xml";
constexpr int32_t kRecoveryStepMs = 300;
constexpr int32_t kDamageStepMs = 100;
constexpr int32_t kPercentLimit = 10000;
// A loss beyond this with no source gets no message: -2000 still shows, -2001 does not.
constexpr int32_t kHiddenBleedingLoss = -2000;
constexpr int8_t kNoSource = -1;
constexpr int8_t kMeleeSource = 0;
constexpr int8_t kMineSource = 10;

struct RecoveryRow {
  uint32_t flag;
  const char16_t* key;
  const char* sound;
};

// Row order is display order: PlanUnitEffects walks the table and adds one message for each set
// bit.
constexpr RecoveryRow kRecoveryRows[] = {
    {kEffectBlindRecovery, u"$hierarchy.Message.blindrecovery", "/sound/bonus2.ogg"},
    {kEffectStunRecovery, u"$hierarchy.Message.stunrecovery", "/sound/bonus2.ogg"},
    {kEffectPoisonRecovery, u"$hierarchy.Message.poisonrecovery", "/sound/bonus2.ogg"},
    {kEffectActionGain, u"$hierarchy.Message.gainaction", "/sound/bonus4.ogg"},
    {kEffectMovementGain, u"$hierarchy.Message.gainmovement", "/sound/bonus4.ogg"},
    {kEffectVampirism, u"$hierarchy.Message.vampirism", "/sound/bonus4.ogg"},
    {kEffectTeleport, u"$hierarchy.Message.teleport", "/sound/bonus3.ogg"},
};

struct ShieldRow {
  uint32_t flag;
  const char* node;
};

constexpr ShieldRow kShieldRows[] = {
    {kEffectTurtleShield, "/-object/effect/shield-turtle.xml"},
    {kEffectSplashShield, "/-object/effect/shield-splash.xml"},
    {kEffectShelterShield, "/-object/effect/shield-shelter.xml"},
    {kEffectEnclaveShield, "/-object/effect/shield-enclave.xml"},
};

// NaN and infinity must be caught here, as std::clamp would not stop a NaN and converting one to
// int32_t is undefined.
float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

// An empty markup returns the text unchanged, which gives HitPointMessage its bare number.
std::u16string Marked(std::u16string_view markup, std::u16string_view text) {
  std::u16string out(markup);
  out += text;
  return out;
}

// One text message: the markup and the localised key as line 2.
UnitEffectMessage TextMessage(int32_t delay, std::u16string_view markup, std::u16string_view key,
                              const char* node, const char* sound) {
  UnitEffectMessage message;
  message.delay = delay;
  message.line2 = Marked(markup, Localize(key));
  message.statusNode = node;
  message.sound = sound;
  message.markup = markup;
  return message;
}

// The hit-point message by case; a loss with vampirism and no hit bit shows the bare number alone.
UnitEffectMessage HitPointMessage(const UnitEffectInput& input, int32_t dHp, int32_t delay) {
  UnitEffectMessage message;
  message.delay = delay;
  if (input.source == kMeleeSource) message.line1 = Localize(u"$hierarchy.Message.Melee");
  if (input.source == kMineSource) message.line1 = Localize(u"$hierarchy.Message.Trap");
  std::u16string_view markup;
  std::u16string_view line2Key;
  // The first match wins. A gain shows as a cure whatever the bits say, and a normal hit goes
  // before a critical one: flags 0x6 with dHp -30 take the normal hit's markup and node. A loss
  // with no hit bit and no vampirism counts as poison.
  if (dHp > 0) {
    markup = kHealMarkup;
    line2Key = u"$hierarchy.Message.Cure";
    message.statusNode = "/-object/status/eff_healing.xml";
    message.sound = "/sound/group_medikit.xml";
  } else if ((input.flags & kEffectNormalHit) != 0) {
    markup = kHitMarkup;
    message.statusNode = "/-object/status/eff_damage_normal.xml";
    if (input.source == kNoSource) {
      message.line1 = Localize(u"$hierarchy.Message.Bleeding");
      message.sound = "/sound/damage_poison.ogg";
    }
  } else if ((input.flags & kEffectCriticalHit) != 0) {
    markup = kCriticalMarkup;
    line2Key = u"$hierarchy.Message.Critical";
    message.statusNode = "/-object/status/eff_damage_critical.xml";
    message.sound = "/sound/damage_critical.ogg";
  } else if ((input.flags & kEffectScratch) != 0) {
    markup = kHitMarkup;
    line2Key = u"$hierarchy.Message.Scratch";
    message.statusNode = "/-object/status/eff_damage_normal.xml";
  } else if ((input.flags & kEffectVampirism) == 0) {
    markup = kPoisonMarkup;
    line2Key = u"$hierarchy.Message.Poison";
    message.statusNode = "/-object/status/eff_damage_poison.xml";
    message.sound = "/sound/damage_poison.ogg";
  }
  message.markup = markup;
  message.headline = Marked(markup, Utf8ToWide(std::to_string(std::abs(dHp))));
  if (!line2Key.empty()) message.line2 = Marked(markup, Localize(line2Key));
  return message;
}

// The shock or blindness message: the percentage and the word.
UnitEffectMessage AilmentMessage(int32_t delay, int32_t percent, std::u16string_view markup,
                                 std::u16string_view key, const char* node, const char* sound) {
  UnitEffectMessage message = TextMessage(delay, markup, key, node, sound);
  message.headline = Marked(markup, Utf8ToWide(std::to_string(percent)) + u"%");
  return message;
}

}  // namespace

int32_t PercentDelta(float before, float after) {
  // Adding 0.5 before the floor rounds to the nearest percent, halves upwards: 0.25 to 0.5 gives
  // 25.5 and so 25, 0.5 to 0.25 gives -24.5 and so -25.
  const double delta = (static_cast<double>(FiniteOrZero(after)) - FiniteOrZero(before)) * 100.0 + 0.5;
  const double floored = std::floor(delta);
  // The clamp must come before the cast, since finite floats can differ by more than int32_t
  // holds.
  return static_cast<int32_t>(std::clamp(floored, double{-kPercentLimit}, double{kPercentLimit}));
}

UnitEffectPlan PlanUnitEffects(const UnitEffectInput& input) {
  UnitEffectPlan plan;
  plan.dHp = int32_t{input.after.hitPoints} - int32_t{input.before.hitPoints};
  // For a map item both deltas stay 0, so the loss check and the ailment messages below ignore
  // them.
  if (!input.mapItem) {
    plan.dShock = PercentDelta(input.before.shock, input.after.shock);
    plan.dBlind = PercentDelta(input.before.blind, input.after.blind);
  }
  plan.lossOnMap = input.onMap && (plan.dHp < 0 || plan.dShock > 0 || plan.dBlind > 0);
  // After a miss the arrow also needs the origin cell to have been seen; a hit shows it either
  // way.
  plan.arrow = plan.lossOnMap && input.flags != 0 && input.source != kNoSource &&
               (!input.lastShotMissed || input.lastShotOriginSeen);
  plan.wearArmour = !input.mapItem && plan.dHp < 0 && input.source != kNoSource &&
                    (input.flags & (kEffectNormalHit | kEffectCriticalHit)) != 0 && input.armourWear > 0;
  // Armour wear is decided above this return, so it also applies to a unit off the map. Messages,
  // shields and the teleport need the map.
  if (!input.onMap) return plan;

  // Each message shown pushes the next one back, by 300 ms after a recovery row and 100 ms after
  // the others. Two recoveries start at 0 and 300, a hit-point message follows at 600 and shock at
  // 700. A skipped message takes no time.
  int32_t delay = 0;
  for (const RecoveryRow& row : kRecoveryRows) {
    if ((input.flags & row.flag) == 0) continue;
    plan.messages.push_back(TextMessage(delay, kRecoveryMarkup, row.key, kRestoreNode, row.sound));
    delay += kRecoveryStepMs;
  }
  plan.teleport = (input.flags & kEffectTeleport) != 0;
  if (plan.dHp != 0 && !(input.source == kNoSource && plan.dHp < kHiddenBleedingLoss)) {
    plan.messages.push_back(HitPointMessage(input, plan.dHp, delay));
    delay += kDamageStepMs;
  }
  if (plan.dShock > 0) {
    plan.messages.push_back(AilmentMessage(delay, plan.dShock, kShockMarkup, u"$hierarchy.Message.Shock",
                                           "/-object/status/eff_damage_shock.xml",
                                           "/sound/damage_shock.ogg"));
    delay += kDamageStepMs;
  }
  if (plan.dBlind > 0) {
    plan.messages.push_back(AilmentMessage(delay, plan.dBlind, kBlindMarkup, u"$hierarchy.Message.Blind",
                                           "/-object/status/eff_damage_blind.xml",
                                           "/sound/damage_blind.ogg"));
    delay += kDamageStepMs;
  }
  // Independent of the hit-point message: a poison loss may already have shown its number, and
  // this bit adds a message with the word alone.
  if ((input.flags & kEffectPoisoned) != 0) {
    plan.messages.push_back(TextMessage(delay, kPoisonMarkup, u"$hierarchy.Message.Poison",
                                        "/-object/status/eff_damage_poison.xml", ""));
    delay += kDamageStepMs;
  }
  // Last in the schedule, so the delay is not advanced after it.
  if ((input.flags & kEffectArmourBroken) != 0) {
    plan.messages.push_back(TextMessage(delay, kRecoveryMarkup, u"$hierarchy.Message.BrokenArmor",
                                        "/-object/status/eff_broken_armor.xml", "/sound/armorbroken.ogg"));
  }
  for (const ShieldRow& row : kShieldRows) {
    if ((input.flags & row.flag) != 0) plan.shields.emplace_back(row.node);
  }
  return plan;
}

}  // namespace qlx
