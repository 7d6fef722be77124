/*
 * Builds an item's hint as a run of localised fragments, each appended only when its condition
 * holds. BuildStuffHint lays down the name lines, asks BuildStuffRequirementText for the unmet
 * requirements, then adds the cost, the kind section and the closing figures. StuffKindSection
 * passes the middle part to the Stuff method that fits the prototype's kind. Both public functions
 * return early without a prototype, and the helpers that read it rely on that, as they don't check
 * again. The order of the appends is the order of the text.
 */
#include "game/model/StuffHint.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/GameContainer.h"
#include "game/model/ModelHooks.h"
#include "game/model/ModelTables.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProtoCast.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/UnitStats.h"

namespace qlx {

namespace {

constexpr uint32_t kHintModeratorLevel3 = 0x80;
// Bounds only the repeated icons; the number printed beside them is still the full cost.
constexpr int32_t kHintMaxCostIcons = 200;
// Durability from this value up gets no line, which covers the 32000 that a default Stuff starts
// with.
constexpr int16_t kHintNoDurabilityLineFrom = 20000;

// Must pass before an index reaches SkillName or UnitStats::skills; when it fails, the callers
// leave their skill step out.
bool HintSkillIndexValid(int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(SkillNames.size());
}

// The prototype's skill index; an upgrade's is that of the prototype it becomes when the repository knows it.
int32_t RequirementSkillIndexOf(const Stuff& item) {
  int32_t index = item.prototype->GetSkillIndex();
  if (const StuffUpgradeProto* upgrade = ProtoAs<StuffUpgradeProto>(item.prototype, 7)) {
    const IntrusivePtr<StuffProto> installed =
        PrototypeRepository::Instance().FindStuff(upgrade->installedProtoId);
    if (installed) index = installed->GetSkillIndex();
  }
  return index;
}

// Compares prototype ids only: null entries are passed over, and the count of a matching item is
// not looked at.
bool ContainerHoldsAmmunition(const Stuff& weapon, const GameContainer& container) {
  const std::span<const int32_t> accepted = weapon.GetSupplyIds();
  return std::any_of(
      container.GetItems().begin(), container.GetItems().end(), [&](const IntrusivePtr<Stuff>& item) {
        return item && std::find(accepted.begin(), accepted.end(), static_cast<int32_t>(item->prototypeId)) !=
                           accepted.end();
      });
}

// Kinds without a case give an empty section, so the caller can append the result unconditionally.
std::u16string StuffKindSection(const Stuff& item, const UnitStats* stats, const UnitBattleState* shooter,
                                const GameContainer* container) {
  std::u16string section;
  switch (item.prototype->GetKind()) {
    case 0:
      item.BuildArmorHint(section, stats);
      break;
    case 1:
      item.BuildWeaponHint(section, stats, shooter, container);
      break;
    case 2:
      item.BuildMedikitHint(section, stats);
      break;
    case 3:
      item.BuildTrapHint(section, stats, shooter, container);
      break;
    case 4:
      item.BuildSupplyHint(section, stats, container);
      break;
    case 5:
      item.BuildOpticHint(section, stats);
      break;
    case 7:
      item.BuildUpgradeHint(section, stats, shooter, container);
      break;
    case 10:
      item.BuildSpecialHint(section);
      break;
    default:
      break;
  }
  return section;
}

}  // namespace

std::u16string BuildStuffRequirementText(const Stuff& item, const UnitStats* stats, int32_t level,
                                         const GameContainer* container, bool grenadeMode) {
  if (!item.prototype) return {};
  const int16_t requiredLevel = item.GetRequiredLevel();
  const int32_t requiredSkill = item.GetRequiredSkill();
  const int32_t index = RequirementSkillIndexOf(item);
  std::u16string collected;
  // Level 0 switches this test off, so an item with a required level of 10 reports nothing at
  // level 0 but an error at level 9.
  if (level != 0 && level < requiredLevel)
    collected += FormatText(Localize(u"$hierarchy.Screen.Inventory.ErrorRequiredLevel"), {requiredLevel});
  if (HintSkillIndexValid(index) && stats != nullptr) {
    const int16_t skill = stats->skills[static_cast<size_t>(index)];
    if (skill < requiredSkill) {
      const std::u16string name = Localize(u"$hierarchy.Stat.skill_" + WidenString(SkillName(index)));
      // A requirement below 1 can only fail here against a negative skill; the message then
      // carries no number.
      const std::u16string number =
          requiredSkill < 1 ? std::u16string{} : WidenString(Int64ToString(requiredSkill));
      collected += FormatText(Localize(u"$hierarchy.Screen.Inventory.ErrorRequiredSkill"), {name, number});
    } else if (grenadeMode && index == kSkillGrenade && skill < requiredSkill + 20) {
      collected += FormatText(Localize(u"$hierarchy.Screen.Inventory.ErrorRequiredGrenadeSkill"),
                              {requiredSkill + 20});
    }
  }
  // Weapons that use no ammunition per shot are exempt, and a null container skips the search
  // instead of counting as empty.
  if (container != nullptr && item.prototype->GetKind() == 1 && item.GetAmmoPerShot() != 0 &&
      !ContainerHoldsAmmunition(item, *container)) {
    collected += Localize(u"$hierarchy.Screen.Inventory.ErrorRequiredAmmo");
  }
  if (collected.empty()) return {};
  return Localize(u"$hierarchy.Screen.Inventory.ErrorRequired") + collected + u"\n";
}

std::u16string BuildStuffHint(const Stuff& item, const UnitStats* stats, const UnitBattleState* shooter,
                              int32_t level, const GameContainer* container, bool full, bool grenadeMode) {
  if (!item.prototype) return {};
  std::u16string hint;
  const std::u16string icon = item.GetIconMarkup();
  const std::u16string colour = WidenString(FormatHex64(item.GetNameColor()));
  const std::vector<std::u16string> lines = SplitLines(item.GetDisplayName(true));
  for (size_t line = 0; line < lines.size(); ++line) {
    // The icon goes before the last line, which is the description when the name was wrapped; a
    // name of one line gets it at the front.
    if (line + 1 == lines.size()) hint += icon;
    hint += FormatText(u"#[@1]#[*0]#[!%s]#{!0xFF000000}%s\n", {colour, Localize(lines[line])});
  }
  // Takes the caller's stats, not the lowered copy made below: the requirement text already adds
  // the 20 points itself, so lowered stats would count them twice.
  if (full && stats != nullptr) hint += BuildStuffRequirementText(item, stats, level, container, grenadeMode);

  // Grenade mode works on a copy: the caller's stats never change.
  std::optional<UnitStats> lowered;
  const int32_t index = item.prototype->GetSkillIndex();
  if (grenadeMode && stats != nullptr && HintSkillIndexValid(index)) {
    lowered = *stats;
    int16_t& skill = lowered->skills[static_cast<size_t>(index)];
    // The subtraction runs in 32 bits and is held at the int16_t minimum, so the narrowing can't
    // wrap. A skill of 10 becomes -10.
    skill = static_cast<int16_t>(std::max<int32_t>(skill - 20, std::numeric_limits<int16_t>::min()));
  }
  // Points into the optional above, which therefore has to outlive the cost and section calls that
  // use it.
  const UnitStats* sectionStats = lowered ? &*lowered : stats;

  const int16_t cost = item.GetUseCost(sectionStats);
  if (full && cost != 0) {
    std::u16string icons;
    for (int32_t n = 0; n < std::min<int32_t>(cost, kHintMaxCostIcons); ++n) icons += u"#{ap}";
    hint += FormatText(Localize(u"$hierarchy.hint.usingcost"), {cost, icons});
  }
  hint += StuffKindSection(item, sectionStats, shooter, container);
  // The prototype's count decides whether the item is a stack, so a stack that is down to one
  // still shows its counter.
  if (full && item.count != 0 && item.prototype->count > 1)
    hint += FormatText(Localize(u"$hierarchy.hint.counter"), {item.count});
  const uint16_t weight = item.GetTotalWeight();
  if (full && weight != 0) hint += FormatText(Localize(u"$hierarchy.hint.weight"), {weight});
  if (full && item.HasDurability() && item.durability < kHintNoDurabilityLineFrom) {
    hint += FormatText(Localize(u"$hierarchy.hint.attrition"), {item.durability, item.GetMaxDurability()});
  }
  if (full && ModelHooksRegistry::Get().IsOnMarket(item.id))
    hint += Localize(u"\n$hierarchy.hint.action_fail");
  // Depends on the player's flags alone, so this line also appears when full is false.
  if ((ModelHooksRegistry::Get().PlayerFlags() & kHintModeratorLevel3) != 0) {
    hint += FormatText(
        u"\nLevel: %d, Rank: %d, ProtoID: %d, ID: %I64d",
        {item.prototype->GetItemLevel(), item.modifications.GetRank(), item.prototype->id, item.id});
  }
  return hint;
}

}  // namespace qlx
