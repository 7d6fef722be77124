// Stuff's figures and hint sections of armour, medical kits, optics, traps, ammunition, upgrades and
// special items.
#include <algorithm>
#include <vector>

#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/ArmorProto.h"
#include "game/model/FigureNumbers.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/MedkitProto.h"
#include "game/model/ModelHooks.h"
#include "game/model/ModelTables.h"
#include "game/model/OpticProto.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/SilencerProto.h"
#include "game/model/SpecialProto.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProtoCast.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/StuffWeapon.h"
#include "game/model/SupplyProto.h"
#include "game/model/TrapProto.h"
#include "game/model/UnitStats.h"
#include "game/model/WeaponProto.h"

namespace qlx {

namespace {

// These have to agree with StuffProto::GetKind: ProtoAs gives null for a prototype of another
// kind, and the methods below use that null to return their neutral answer.
constexpr int32_t kOtherKindArmor = 0;
constexpr int32_t kOtherKindMedkit = 2;
constexpr int32_t kOtherKindTrap = 3;
constexpr int32_t kOtherKindSupply = 4;
constexpr int32_t kOtherKindOptic = 5;
constexpr int32_t kOtherKindUpgrade = 7;
constexpr int32_t kOtherKindSilencer = 8;
constexpr int32_t kOtherKindSpecial = 10;
constexpr int32_t kHealPowerParameter = 8;
constexpr size_t kOtherPerkTrapActivateRadius = 10;
// Positions in the seven-value resistance arrays, which run in the order of DamageKindNames. The
// armour hint builds its text keys from the same index, so names and positions must be changed
// together.
constexpr size_t kResistBlind = 4;
constexpr size_t kResistPoison = 5;
constexpr size_t kResistShock = 3;
constexpr size_t kResistCriticalPower = 2;

std::u16string DamageHintKey(std::string_view name) { return u"$hierarchy.hint." + WidenString(name); }

// Kinds 0 to 5 of ammunition or silencer values: 0 and 5 as points, 1 to 4 as percent.
std::u16string DamageKindHintLines(const std::array<float, 7>& values) {
  std::u16string text;
  // Stops at kind 5, so the last of the seven values gets no line.
  for (size_t kind = 0; kind <= kResistPoison; ++kind) {
    const bool points = kind == 0 || kind == kResistPoison;
    // Drops the fraction before the zero test, so 0.25 prints 25 while 0.004 becomes 0 and leaves
    // no line.
    const int32_t number = TruncToInt(points ? values[kind] : values[kind] * 100.0);
    if (number != 0) text += FormatText(Localize(DamageHintKey(DamageKindNames[kind])), {number});
  }
  return text;
}

// Sets the value to 1 with the last modification, else adds the two bonuses the item has.
void ApplyResistanceModifications(const Stuff& item, float& value, int8_t plusTwo, float two, int8_t plusHalf,
                                  int8_t full) {
  if (item.modifications.Has(plusTwo)) value += two;
  if (item.modifications.Has(plusHalf)) value += 0.5f;
  // Has to come last: it replaces whatever was gathered, where the additions would otherwise push
  // the 1 higher. A value of 0.05 with the 0.1 and 0.5 bonuses gives 0.65, and with this
  // modification exactly 1.
  if (item.modifications.Has(full)) value = 1.0f;
}

// A weapon item of the prototype, outside the repository, for a section that shows a weapon's hint.
StuffWeapon TemporaryWeaponItemOf(const IntrusivePtr<WeaponProto>& weapon) {
  StuffWeapon item;
  // The fields are filled by hand because SetPrototype finds its prototype by id. The prototype
  // has to be set before GetMaxDurability is asked, since that answer depends on it.
  item.prototype = weapon;
  item.prototypeId = weapon->id;
  item.count = weapon->count;
  item.durability = item.GetMaxDurability();
  return item;
}

}  // namespace

float Stuff::GetMinResistance() const {
  const ArmorProto* armor = ProtoAs<ArmorProto>(prototype, kOtherKindArmor);
  if (armor == nullptr) return 0.0f;
  float value = armor->minDamageResistance;
  if (modifications.Has(kModStoneskin)) value *= 1.5f;
  return value;
}

// The factors multiply, up to 1.5 * 1.5 * 2 = 4.5. Only the first of them also raises the minimum,
// so the other two widen the range: 0.1 to 0.2 with kModHardened becomes 0.1 to 0.3.
float Stuff::GetMaxResistance() const {
  const ArmorProto* armor = ProtoAs<ArmorProto>(prototype, kOtherKindArmor);
  if (armor == nullptr) return 0.0f;
  float value = armor->maxDamageResistance;
  if (modifications.Has(kModStoneskin)) value *= 1.5f;
  if (modifications.Has(kModHardened)) value *= 1.5f;
  if (modifications.Has(kModSolid)) value *= 2.0f;
  return value;
}

void Stuff::GetResistanceKinds(std::array<float, 7>& values) const {
  // Clears the caller's array first, so an item that is not armour leaves zeros and no old
  // figures.
  values.fill(0.0f);
  const ArmorProto* armor = ProtoAs<ArmorProto>(prototype, kOtherKindArmor);
  if (armor == nullptr) return;
  values = armor->resistances;
  // Four kinds can be modified, each by its own three modifications; the others keep the
  // prototype's values.
  ApplyResistanceModifications(*this, values[kResistBlind], kModEagle, 0.1f, kModSunset, kModSunrise);
  ApplyResistanceModifications(*this, values[kResistPoison], kModSnake, 0.2f, kModSpider, kModScorpion);
  ApplyResistanceModifications(*this, values[kResistShock], kModUnrestrained, 0.2f, kModFree,
                               kModUnstoppable);
  ApplyResistanceModifications(*this, values[kResistCriticalPower], kModLucky, 0.2f, kModIronwill, kModFated);
}

// Scales the prototype's points by the medic skill bonus and rounds once at the end: 40 points
// with a bonus of 0.25 heal 50. Null stats give the plain prototype figure.
int16_t Stuff::GetHealAmount(const UnitStats* stats) const {
  const MedkitProto* medkit = ProtoAs<MedkitProto>(prototype, kOtherKindMedkit);
  if (medkit == nullptr) return 0;
  auto heal = static_cast<float>(medkit->hp);
  if (stats != nullptr)
    heal += heal * GameSettings::Instance().GetSkillBonus(kHealPowerParameter, kSkillMedikit, stats);
  return static_cast<int16_t>(RoundToInt(heal));
}

float Stuff::GetOpticViewRadius(const UnitStats* stats) const {
  const OpticProto* optic = ProtoAs<OpticProto>(prototype, kOtherKindOptic);
  return optic != nullptr ? optic->GetViewRadius(stats) : 0.0f;
}

int32_t Stuff::GetTrapDetectLevel(const UnitStats* stats) const {
  const TrapProto* trap = ProtoAs<TrapProto>(prototype, kOtherKindTrap);
  if (trap == nullptr) return 0;
  int32_t level = trap->detectLevel;
  // The skill's share is cut to a whole number before it is added: a skill of 45 at 0.05 per point
  // is 2.25 and adds 2 levels.
  if (stats != nullptr)
    level += TruncToInt(static_cast<double>(stats->skills[kSkillTrap]) * trap->skillDetectLevel);
  return level;
}

float Stuff::GetTrapViewRadius(const UnitStats* stats) const {
  const TrapProto* trap = ProtoAs<TrapProto>(prototype, kOtherKindTrap);
  if (trap == nullptr) return 0.0f;
  float radius = trap->viewRadius;
  // The perk effect is added as a flat amount, not as a percentage of the radius.
  if (stats != nullptr) radius += static_cast<float>(stats->perkEffects[kOtherPerkTrapActivateRadius]);
  return radius;
}

void Stuff::BuildArmorHint(std::u16string& text, const UnitStats* /*stats*/) const {
  text.clear();
  if (ProtoAs<ArmorProto>(prototype, kOtherKindArmor) == nullptr) return;
  std::array<float, 7> resistances{};
  GetResistanceKinds(resistances);
  std::u16string lines;
  for (size_t kind = 0; kind < resistances.size(); ++kind) {
    // Every kind is shown as a percentage here, unlike the ammunition and silencer lines, where
    // kinds 0 and 5 are points.
    const int32_t number = TruncToInt(resistances[kind] * 100.0);
    if (number != 0)
      lines +=
          FormatText(Localize(u"$hierarchy.hint.resist_" + WidenString(DamageKindNames[kind])), {number});
  }
  const std::u16string minText = WidenString(Int64ToString(RoundToInt(GetMinResistance() * 100.0))) + u"%";
  const std::u16string maxText = WidenString(Int64ToString(RoundToInt(GetMaxResistance() * 100.0))) + u"%";
  // Compares the rounded texts rather than the raw values, so 0.101 and 0.104 both read 10% and
  // print as one figure instead of a range.
  const std::u16string resistance = minText == maxText ? maxText : minText + u"-" + maxText;
  text = FormatText(Localize(u"$hierarchy.hint.armor"), {resistance, lines});
}

void Stuff::BuildMedikitHint(std::u16string& text, const UnitStats* stats) const {
  text.clear();
  if (ProtoAs<MedkitProto>(prototype, kOtherKindMedkit) == nullptr) return;
  text = FormatText(Localize(u"$hierarchy.hint.medikit"), {GetHealAmount(stats)});
}

void Stuff::BuildOpticHint(std::u16string& text, const UnitStats* stats) const {
  text.clear();
  if (ProtoAs<OpticProto>(prototype, kOtherKindOptic) == nullptr) return;
  // Shows the radius rounded, while the trap hint cuts its radius off: 7.6 reads 8 here and 7
  // there.
  const auto radius = static_cast<int16_t>(RoundToInt(GetOpticViewRadius(stats)));
  text = FormatText(Localize(u"$hierarchy.hint.optic"), {radius});
}

void Stuff::BuildTrapHint(std::u16string& text, const UnitStats* stats, const UnitBattleState* shooter,
                          const GameContainer* inventory) const {
  text.clear();
  const TrapProto* trap = ProtoAs<TrapProto>(prototype, kOtherKindTrap);
  if (trap == nullptr) return;
  const int32_t radius = TruncToInt(GetTrapViewRadius(stats));
  // A trap with a weapon mentions its radius only from 2 up; one without a weapon always shows it,
  // even when it is 0.
  if (radius > 1 || !trap->weapon) text += FormatText(Localize(u"$hierarchy.hint.viewradius"), {radius});
  const int32_t level = GetTrapDetectLevel(stats);
  if (level > 1) text += FormatText(Localize(u"$hierarchy.hint.viewlevel"), {level});
  if (trap->weapon) {
    std::u16string weaponText;
    // The trap's weapon is only a prototype, so a temporary item is made to ask for its hint. It
    // lives until the end of this statement, and the text is written to weaponText before that.
    TemporaryWeaponItemOf(trap->weapon).BuildWeaponHint(weaponText, stats, shooter, inventory);
    text += weaponText;
  }
}

void Stuff::BuildSupplyHint(std::u16string& text, const UnitStats* /*stats*/,
                            const GameContainer* inventory) const {
  text.clear();
  const SupplyProto* supply = ProtoAs<SupplyProto>(prototype, kOtherKindSupply);
  if (supply == nullptr) return;
  // The damage lines don't need an inventory; without one the hint ends after them.
  text = DamageKindHintLines(supply->damageKinds);
  if (inventory == nullptr) return;
  // Plain pointers are enough: the inventory's items hold the prototypes while this list is in
  // use.
  std::vector<const StuffProto*> weapons;
  for (const IntrusivePtr<Stuff>& item : inventory->GetItems()) {
    if (!item || ProtoAs<WeaponProto>(item->prototype, 1) == nullptr) continue;
    // Asked of the item and not of its prototype, because a golden item accepts other ammunition
    // than a plain one of the same prototype.
    const std::span<const int32_t> ids = item->GetSupplyIds();
    if (std::find(ids.begin(), ids.end(), static_cast<int32_t>(supply->id)) == ids.end()) continue;
    // Two weapons of one prototype are listed once, in the order in which the inventory first
    // shows them.
    if (std::find(weapons.begin(), weapons.end(), item->prototype.get()) == weapons.end())
      weapons.push_back(item->prototype.get());
  }
  if (weapons.empty()) return;
  text += Localize(u"$hierarchy.hint.forweapon");
  for (const StuffProto* weapon : weapons) {
    text += weapon->GetIconMarkup() + Localize(weapon->description) + u"\n";
  }
}

// Names the item the upgrade is made for, then adds what the installed form brings, chosen by the
// upgrade's type. Types without a case stop after the name line.
void Stuff::BuildUpgradeHint(std::u16string& text, const UnitStats* stats, const UnitBattleState* shooter,
                             const GameContainer* inventory) const {
  text.clear();
  const StuffUpgradeProto* upgrade = ProtoAs<StuffUpgradeProto>(prototype, kOtherKindUpgrade);
  if (upgrade == nullptr) return;
  const IntrusivePtr<StuffProto> target = PrototypeRepository::Instance().FindStuff(upgrade->forProtoId);
  // Without a target there is nothing to name, so this fixed text replaces the whole hint.
  if (!target) {
    text = u"#{!0xFFFF0000}Invalid Weapon Upgrade";
    return;
  }
  text =
      Localize(u"$hierarchy.hint.forstuff") + target->GetIconMarkup() + Localize(target->description) + u"\n";
  switch (upgrade->type) {
    case 0: {
      const IntrusivePtr<StuffProto> installed =
          PrototypeRepository::Instance().FindStuff(upgrade->installedProtoId);
      // Only a silencer has damage values to show; an installed prototype of another kind adds
      // nothing.
      if (const SilencerProto* silencer = ProtoAs<SilencerProto>(installed, kOtherKindSilencer))
        text += DamageKindHintLines(silencer->damageKinds);
      break;
    }
    case 2:
    case 3: {
      // Types 2 and 3 install something that is shown as a weapon of its own. SetPrototype also
      // gives this local item the prototype's count and durability.
      StuffWeapon weapon;
      weapon.SetPrototype(upgrade->installedProtoId);
      std::u16string weaponText;
      // Written to a separate string because the hint builders clear their target first; passing
      // text would lose the name line above.
      weapon.BuildWeaponHint(weaponText, stats, shooter, inventory);
      text += weaponText;
      break;
    }
    case 4:
      text += Localize(u"$hierarchy.hint.laserpointer");
      break;
    default:
      break;
  }
}

void Stuff::BuildSpecialHint(std::u16string& text) const {
  text.clear();
  const SpecialProto* special = ProtoAs<SpecialProto>(prototype, kOtherKindSpecial);
  if (special == nullptr) return;
  std::u16string note = Localize(special->note);
  // The text is a target player's nick or a server text: no link it carries may reach the hint.
  const std::u16string value =
      ModelHooksRegistry::Get().ExpandMessageText(StripLinkMarkup(WidenString(specialText)));
  // For kind 1 the note is a format string with the value put inside it; for other kinds the value
  // follows the note.
  if (special->kind == 1) {
    text = FormatText(note, {value});
    return;
  }
  // The line break is added only between two non-empty parts, so a missing note or value leaves no
  // blank line.
  if (!note.empty() && !value.empty()) note += u"\n";
  text = note + value;
}

}  // namespace qlx
