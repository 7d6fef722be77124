// Stuff's weapon section of the item hint.
#include <algorithm>
#include <vector>

#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/FigureNumbers.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/ModelHooks.h"
#include "game/model/ModelTables.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProtoCast.h"
#include "game/model/WeaponProto.h"

namespace qlx {

namespace {

constexpr uint32_t kWeaponHintModeratorFlag = 0x80;
constexpr int32_t kWeaponHintGrenade = 6;
constexpr int32_t kWeaponHintRocketLauncher = 7;
constexpr int32_t kWeaponHintMine = 10;

std::u16string WeaponHintDecimal(int64_t value) { return WidenString(Int64ToString(value)); }

// x alone when both read the same, else "x-y".
std::u16string WeaponHintRange(int64_t x, int64_t y) {
  const std::u16string first = WeaponHintDecimal(x);
  const std::u16string second = WeaponHintDecimal(y);
  return first == second ? first : first + u"-" + second;
}

// An id without a prototype gives empty text, so the hint merely lacks the picture.
std::u16string AmmoPictogramOf(int32_t prototypeId) {
  const IntrusivePtr<StuffProto> proto =
      PrototypeRepository::Instance().FindStuff(static_cast<uint16_t>(prototypeId));
  return proto ? proto->pictogram : std::u16string{};
}

}  // namespace

// Assembles the hint in order: figures with their effects, ammunition, then built-in upgrades. The
// text is cleared first, so a non-weapon leaves it empty.
void Stuff::BuildWeaponHint(std::u16string& text, const UnitStats* stats, const UnitBattleState* shooter,
                            const GameContainer* inventory) const {
  text.clear();
  const WeaponProto* weapon = ProtoAs<WeaponProto>(prototype, 1);
  if (weapon == nullptr) return;
  const int32_t type = weapon->weaponType;
  std::array<float, 7> values{};
  GetDamageKinds(values, stats);
  std::array<int32_t, 6> shown{};
  // Kinds 1 to 4 are fractions shown as percentages, so 0.25 reads 25; kind 5 is already an amount
  // and is only rounded.
  for (size_t kind = 1; kind <= 4; ++kind) shown[kind] = RoundToInt(values[kind] * 100.0);
  shown[5] = RoundToInt(values[5]);

  const bool moderator = (ModelHooksRegistry::Get().PlayerFlags() & kWeaponHintModeratorFlag) != 0;
  std::u16string effects;
  for (size_t kind = 1; kind <= 5; ++kind) {
    const int32_t d = shown[kind];
    // The test uses the rounded number, so 0.004 is left out. Kinds 1 and 2 appear only for a
    // player with the moderator flag.
    if (d == 0 || (kind <= 2 && !moderator)) continue;
    const std::u16string key = u"$hierarchy.hint." + WidenString(DamageKindNames[kind]);
    // Mines and explosives show a reduced and a full value: 40 reads as 4 and 40 for a mine, and a
    // kind 5 value of 30 as 19 and 30 for a grenade.
    if (type == kWeaponHintMine && kind >= 3) {
      effects += FormatText(Localize(key + u"_trap"), {TruncToInt(d * 0.1), d});
    } else if ((type == kWeaponHintGrenade || type == kWeaponHintRocketLauncher) && kind == 5) {
      effects += FormatText(Localize(key + u"_trap"), {TruncToInt(d * 0.65), d});
    } else {
      effects += FormatText(Localize(key), {d});
    }
  }

  const float lo = GetDistanceMin(stats);
  const float hi = GetDistanceMax(stats);
  double fmin = 1.0;
  double fmax = 1.0;
  // Indices 2 and 3 are the minimum and maximum damage percentages that GetDamageAt uses, under
  // the same skill test. Without stats both factors stay 1.
  if (weapon->skill >= -5 && stats != nullptr) {
    const GameSettings& settings = GameSettings::Instance();
    fmin = 1.0 + settings.GetSkillBonus(2, weapon->GetSkillIndex(), stats);
    fmax = 1.0 + settings.GetSkillBonus(3, weapon->GetSkillIndex(), stats);
  }
  const int32_t a = RoundToInt(GetDamage1Min() * fmin);
  const int32_t b = RoundToInt(GetDamage1Max() * fmax);
  const int32_t c = RoundToInt(GetDamage2Min() * fmin);
  const int32_t d = RoundToInt(GetDamage2Max() * fmax);
  const int32_t loShown = TruncToInt(lo);
  const int32_t hiShown = TruncToInt(hi);
  // The overall range spans both damage pairs, whichever is larger: 10-20 and 5-12 read as 5-20.
  const std::u16string overall = WeaponHintRange(std::min(a, c), std::max(b, d));
  const auto percent = [&](float distance) {
    return RoundToInt(GetAccuracyAt(distance, stats, shooter) * 100.0);
  };
  const int32_t splash = TruncToInt(weapon->splashRadius);

  if (!IsExplosiveWeapon()) {
    text += FormatText(Localize(u"$hierarchy.hint.weapon_hint_title"),
                       {overall, WeaponHintRange(loShown, hiShown)});
    // Compares the distances as displayed: 1.2 and 1.9 both read 1, so the short form with a
    // single accuracy is used.
    if (WeaponHintDecimal(loShown) == WeaponHintDecimal(hiShown)) {
      text += FormatText(Localize(u"$hierarchy.hint.weapon_hint_damageshort"), {percent(lo), effects});
    } else {
      text += FormatText(Localize(u"$hierarchy.hint.weapon_hint_damagelong"),
                         {WeaponHintRange(a, b), percent(lo), WeaponHintRange(c, d), percent(hi), effects});
    }
  } else if (type == kWeaponHintMine) {
    text += FormatText(Localize(u"$hierarchy.hint.trapmine"), {overall, splash, effects});
  } else {
    text += FormatText(Localize(u"$hierarchy.hint.rocketlauncher"),
                       {overall, loShown, hiShown, splash, GetDispersionCeil(stats, shooter), effects});
  }

  // A weapon that uses no ammunition, for example through platinum, gets no ammunition lines.
  const uint16_t perShot = GetAmmoPerShot();
  if (perShot != 0) {
    const std::span<const int32_t> accepted = GetSupplyIds();
    std::vector<int32_t> foundIds;
    std::vector<const StuffProto*> found;
    if (inventory != nullptr) {
      for (const IntrusivePtr<Stuff>& item : inventory->GetItems()) {
        // Kind 4 is ammunition. Empty inventory entries and items without a prototype must be
        // skipped before the kind is read.
        if (!item || !item->prototype || item->prototype->GetKind() != 4) continue;
        const int32_t id = item->prototypeId;
        if (std::find(accepted.begin(), accepted.end(), id) == accepted.end()) continue;
        // Several stacks of the same ammunition produce one line, placed where the first was
        // found.
        if (std::find(foundIds.begin(), foundIds.end(), id) != foundIds.end()) continue;
        foundIds.push_back(id);
        // The raw pointers stay valid because the inventory's items hold the prototypes while the
        // hint is built.
        found.push_back(item->prototype.get());
      }
    }
    const std::u16string count = WeaponHintDecimal(perShot);
    // With no matching ammunition in the inventory, or no inventory at all, the first accepted id
    // stands for what is required. The list may be empty, so front() needs the check.
    if (found.empty()) {
      text += Localize(u"$hierarchy.hint.ammorequire");
      if (!accepted.empty()) text += AmmoPictogramOf(accepted.front());
      text += u"(" + count + u")\n";
    } else {
      for (const StuffProto* ammo : found) {
        text += Localize(u"$hierarchy.hint.ammo") + ammo->pictogram + Localize(ammo->description) + u" (" +
                count + u")\n";
      }
    }
  }

  // The buffer is reused, which is possible only because the damage effects have already been
  // formatted into the text.
  effects.clear();
  for (size_t slot = 0; slot < WeaponUpgradeKindNames.size(); ++slot) {
    if (GetUpgradeSlot(static_cast<int32_t>(slot)) != 0)
      effects += Localize(u"$hierarchy.hint.buildin_" + WidenString(WeaponUpgradeKindNames[slot]));
  }
  // The heading is written only if at least one slot is filled.
  if (!effects.empty()) text += Localize(u"$hierarchy.hint.buildin") + effects;
}

}  // namespace qlx
