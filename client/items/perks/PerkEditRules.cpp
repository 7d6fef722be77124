/*
 * Works out what a player may change on one unit by comparing an edited stat record with a base
 * record. The constructor turns the difference into counters of added, removed and free points,
 * and the row, button and commit checks read those counters together with the two records. The
 * counters are computed once, so after a change to either record a new object is needed.
 * BuildLossText links the parts: its text explains what a removal would cost, and non-empty text
 * also blocks that removal.
 */
#include "client/items/perks/PerkEditRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>

#include "client/items/ItemScreenConstants.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/GameSettings.h"
#include "game/model/ModelTables.h"
#include "game/model/PercProto.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

constexpr int32_t kPerkRuleSkillCount = 12;
constexpr int32_t kPerkRuleIntegerRows = 8;
constexpr float kPerkParameterTop = 25.0f;
constexpr float kPerkParameterStep = 20.5f;
constexpr float kPerkSkillTop = 27.0f;
constexpr float kPerkSkillStep = 29.0f;
// Removing one of these perks is blocked by BuildLossText while the container holds more than
// kMaxItemsForDrop items.
constexpr uint16_t kPerkExtraItemsPerks[] = {501, 4201};

constexpr char16_t kKeyCannotRemoveSkill[] = u"$hierarchy.Screen.Perc.cannotremoveskill";
constexpr char16_t kKeyCannotRemovePerk[] = u"$hierarchy.Screen.Perc.cannotremoveperk";
constexpr char16_t kKeyShouldRemove[] = u"$hierarchy.Screen.Perc.shouldremove";
constexpr char16_t kKeyNeedSkillBack[] = u"$hierarchy.Screen.Perc.needskillback";
constexpr char16_t kKeyNeedPerkBack[] = u"$hierarchy.Screen.Perc.needperkback";

std::u16string PerkRuleNumber(int32_t value) { return Utf8ToWide(std::to_string(value)); }

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give a negative
// count.
int16_t PerkRuleClamp16(int32_t value) {
  if (value > INT16_MAX) return INT16_MAX;
  if (value < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(value);
}

}  // namespace

std::u16string_view PerkCompareColor(float base, float value) {
  if (base > value) return StatDecreaseColorTag;
  if (base < value) return StatIncreaseColorTag;
  return {};
}

bool PerkRecordsDiffer(const StatManager& edited, const StatManager& base) {
  if (edited.skills != base.skills || edited.perks.size() != base.perks.size()) return true;
  // With equal counts a one-way search is enough, as long as ids do not repeat: swapping perk 5
  // for perk 9 keeps the size, but 9 is then missing from the base.
  for (const uint16_t id : edited.perks) {
    if (!base.HasPerk(static_cast<int16_t>(id))) return true;
  }
  return false;
}

int32_t ChoosePerkUnit(int16_t level, const std::array<const StatManager*, 3>& units) {
  for (size_t slot = 0; slot < units.size(); ++slot) {
    const StatManager* unit = units[slot];
    if (unit == nullptr) continue;
    // Any nonzero balance selects the slot, so a unit that has spent more than its level grants is
    // picked as well as one with points left.
    if (int32_t{TotalSkillPoints(level)} - SumSpentSkillPoints(*unit) != 0 ||
        int32_t{TotalPercPoints(level)} - unit->CountFeaturePerks() != 0)
      return static_cast<int32_t>(slot);
  }
  // The same value as a match in slot 0, so the result alone does not tell a caller whether any
  // unit has points to spend.
  return 0;
}

PerkEditRules::PerkEditRules(PerkEditContext context) : context_(std::move(context)) {
  // Without both records the counters stay zero, and the methods that read the records check
  // Valid() again before using them.
  if (!Valid()) return;
  const StatManager& base = *context_.base;
  // Free points start from the base record and are then moved by the difference. With 5 points
  // granted, 3 base perks, 2 ordinary perks added and 1 removed, the result is 5 - 3 + 1 - 2 = 1.
  // The sums stay in 32 bits until the final clamp.
  int32_t freePerk = int32_t{TotalPercPoints(context_.level)} - base.CountFeaturePerks();
  int32_t freeSkill = int32_t{TotalSkillPoints(context_.level)} - SumSpentSkillPoints(base);
  StatManager::Changes changes;
  base.CompareWith(*context_.edited, changes);
  counters_.skillPointsAdded = changes.addedSkillPoints;
  counters_.perksAdded = changes.addedPerks;
  counters_.implantsAdded = changes.addedImplants;
  counters_.skillPointsRemoved = changes.removedSkillPoints;
  counters_.implantsRemoved = changes.removedImplants;
  // Implants are folded in here, so removing one also uses up the backPerk allowance that the
  // buttons and the commit check compare against.
  counters_.perksRemoved = PerkRuleClamp16(int32_t{changes.removedPerks} + changes.removedImplants);
  freeSkill += int32_t{counters_.skillPointsRemoved} - counters_.skillPointsAdded;
  freePerk += int32_t{counters_.perksRemoved} - counters_.perksAdded;
  counters_.freeSkillPoints = PerkRuleClamp16(freeSkill);
  counters_.freePerkPoints = PerkRuleClamp16(freePerk);
}

std::optional<int32_t> PerkEditRules::SkillBackValue() const {
  if (context_.backSkill <= 0) return std::nullopt;
  // Others see what is left of the allowance: 3 with 2 points already removed shows 1. An admin
  // sees the full number because removals are not limited for them.
  return context_.admin ? context_.backSkill : context_.backSkill - counters_.skillPointsRemoved;
}

std::optional<int32_t> PerkEditRules::PerkBackValue() const {
  if (context_.backPerk <= 0) return std::nullopt;
  return context_.admin ? context_.backPerk : context_.backPerk - counters_.perksRemoved;
}

int32_t PerkEditRules::AvailableImplants() const {
  if (!Valid()) return 0;
  int32_t count = 0;
  // Counts items rather than distinct perks, so two items granting the same missing perk add 2.
  for (const uint16_t id : context_.implantItemPerks) {
    if (!context_.edited->HasPerk(static_cast<int16_t>(id)) &&
        context_.edited->CanTakePerk(id, context_.level))
      ++count;
  }
  return count;
}

PerkIdSet PerkEditRules::MissingImplantPerks() const {
  PerkIdSet out;
  if (!Valid()) return out;
  for (const uint16_t id : context_.implantItemPerks) {
    if (!context_.edited->HasPerk(static_cast<int16_t>(id))) out.insert(id);
  }
  return out;
}

int16_t PerkEditRules::ChoiceFreePerkPoints() const {
  if (!Valid()) return 0;
  // Taken straight from the edited record instead of the counters, which start from the base and
  // apply the difference.
  return PerkRuleClamp16(int32_t{TotalPercPoints(context_.level)} - context_.edited->CountFeaturePerks());
}

std::u16string PerkEditRules::FreeSkillText() const { return PerkRuleNumber(counters_.freeSkillPoints); }

std::u16string PerkEditRules::FreeFeatureText() const {
  std::u16string text = PerkRuleNumber(counters_.freePerkPoints);
  const int32_t implants = AvailableImplants();
  // With 2 free points and 1 available implant the text is "2 (1)"; without implants it is just
  // "2".
  if (implants > 0) text += u" (" + PerkRuleNumber(implants) + u")";
  return text;
}

std::array<PerkParameterRow, 18> PerkEditRules::ParameterRows(const UnitStats& shown,
                                                              const UnitStats& base) const {
  std::array<PerkParameterRow, 18> rows;
  // Counts visible rows only, so skipped parameters leave no gap: the third visible row sits at 25
  // + 2 * 20.5 = 66 whatever its index.
  int32_t k = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(rows.size()); ++i) {
    PerkParameterRow& row = rows[static_cast<size_t>(i)];
    const float v = shown.parameters[static_cast<size_t>(i)];
    if (v == 0.0f) continue;
    std::u16string text;
    if (i < kPerkRuleIntegerRows) {
      text = PerkRuleNumber(shown.GetRounded(i));
    } else {
      // Rounds halves upwards: 0.125 gives "+13%" and -0.125 gives "-12%". The clamp must come
      // before the cast, because converting a double outside the int32 range is undefined.
      const double scaled = std::floor(static_cast<double>(v) * 100.0 + 0.5);
      const auto r = static_cast<int32_t>(std::clamp(scaled, double{INT32_MIN}, double{INT32_MAX}));
      text = (r >= 0 ? u"+" : u"") + PerkRuleNumber(r) + u"%";
    }
    row.visible = true;
    // The colour compares the raw values, not the rounded text, so two values that print alike can
    // still be marked as different.
    row.caption = std::u16string(PerkCompareColor(base.parameters[static_cast<size_t>(i)], v)) + text;
    row.y = kPerkParameterTop + kPerkParameterStep * static_cast<float>(k);
    ++k;
  }
  return rows;
}

// An index outside the 12 skills or a missing record reads as 0 instead of going past the array.
int16_t PerkEditRules::EditedSkill(int32_t skill) const {
  if (!Valid() || skill < 0 || skill >= kPerkRuleSkillCount) return 0;
  return context_.edited->skills[static_cast<size_t>(skill)];
}

int16_t PerkEditRules::BaseSkill(int32_t skill) const {
  if (!Valid() || skill < 0 || skill >= kPerkRuleSkillCount) return 0;
  return context_.base->skills[static_cast<size_t>(skill)];
}

std::array<PerkSkillRow, 12> PerkEditRules::SkillRows(const UnitStats& shown, const UnitStats& base) const {
  std::array<PerkSkillRow, 12> rows;
  const GameSettings& settings = GameSettings::Instance();
  int32_t k = 0;
  for (int32_t i = 0; i < kPerkRuleSkillCount; ++i) {
    PerkSkillRow& row = rows[static_cast<size_t>(i)];
    const int16_t s = shown.skills[static_cast<size_t>(i)];
    // The caption shows the value from the passed stats, while the buttons below are decided by
    // the points stored in the edited and base records.
    const int16_t e = EditedSkill(i);
    const int16_t o = BaseSkill(i);
    row.caption =
        std::u16string(PerkCompareColor(base.skills[static_cast<size_t>(i)], s)) + PerkRuleNumber(s);
    if (context_.admin) {
      settings.BuildSkillHint(row.hint, i, &shown, false);
    } else {
      settings.BuildSkillHint(row.hint, i, nullptr, true);
    }

    // Visibility depends on free points and enabling on the skill's cap at this level, so a capped
    // skill keeps its button, greyed out with a hint that explains it.
    row.inc.visible = counters_.freeSkillPoints > 0;
    row.inc.enabled = e < settings.SkillPercent(i, context_.level);
    if (!row.inc.enabled) {
      row.inc.hint = Localize(u"$hierarchy.Stat.skilldisablehint");
    } else if (context_.admin) {
      settings.BuildSkillHint(row.inc.hint, i, nullptr, false);
    } else {
      // The button shows only its icon: its hint says what it does.
      row.inc.hint = Localize(u"$hierarchy.Screen.Perc.AddSkill");
    }

    // Points added since the base can be taken back without an ability. Going below the base needs
    // backSkill or admin rights, and there must be a point left to remove.
    row.dec.visible = e > o || (e > 0 && (context_.backSkill > 0 || context_.admin));
    // Perk id 0 means that no perk is removed, only one point of this skill. A resulting loss
    // disables the button even for an admin.
    const std::u16string loss = BuildLossText(0, i);
    if (!loss.empty()) {
      row.dec.enabled = false;
      row.dec.hint = Localize(std::u16string(kKeyCannotRemoveSkill) + kKeyShouldRemove) + loss;
    } else {
      // Base points draw on the allowance: with backSkill 2 and 2 points already removed, a skill
      // at its base value is refused, while one raised above it can still be lowered.
      row.dec.enabled = e > o || counters_.skillPointsRemoved < context_.backSkill || context_.admin;
      row.dec.hint = row.dec.enabled ? Localize(u"$hierarchy.Screen.Perc.DelSkill")
                                     : Localize(std::u16string(kKeyCannotRemoveSkill) + kKeyNeedSkillBack);
    }

    // A negative shown value hides the row, and since k does not advance, the next visible row
    // takes its place.
    row.visible = s >= 0;
    if (row.visible) {
      row.y = kPerkSkillTop + kPerkSkillStep * static_cast<float>(k);
      ++k;
    }
  }
  return rows;
}

// Runs the removal as a simulation that writes the further losses into a scratch record, then
// lists them. Callers treat an empty result as permission to remove, so anything appended here
// also blocks the button.
std::u16string PerkEditRules::BuildLossText(uint16_t perkId, int32_t skillIndex) const {
  std::u16string text;
  if (!Valid()) return text;
  StatManager lost(context_.edited->ownerKind);
  context_.edited->SimulateRemoval(perkId, skillIndex, lost);
  for (int32_t i = 0; i < kPerkRuleSkillCount; ++i) {
    const int16_t value = lost.skills[static_cast<size_t>(i)];
    if (value <= 0) continue;
    const std::u16string name = Utf8ToWide(std::string(SkillName(i)));
    text +=
        u"\n  #{s_" + name + Localize(u"} $hierarchy.Stat.skill_" + name) + u" x " + PerkRuleNumber(value);
  }
  std::vector<StatManager::PerkGroup> groups;
  lost.CollectPerkGroups(groups);
  for (const StatManager::PerkGroup& group : groups) {
    const IntrusivePtr<PercProto> proto = context_.edited->FindProto(group.id);
    // The group's own name stands in when the id has no prototype.
    text += Localize(u"\n   $hierarchy.Stat.feature ") + (proto ? proto->GetName() : group.name);
    if (group.rank > 1) text += u" x " + PerkRuleNumber(group.rank);
  }
  // Starts at 13 items. The -1 used for a unit without a container does not trigger it.
  if (context_.containerItems > kMaxItemsForDrop) {
    for (const uint16_t id : kPerkExtraItemsPerks) {
      if (perkId == id) text += Localize(u"$hierarchy.Screen.Perc.extraitems");
    }
  }
  return text;
}

PerkButtonState PerkEditRules::DelPerkButton(std::optional<uint16_t> selected) const {
  PerkButtonState state;
  if (!selected || !Valid()) return state;
  const bool isNew = !context_.base->HasPerk(static_cast<int16_t>(*selected));
  // Set before the loss check, so a blocked button can stay on screen and carry the reason in its
  // hint.
  state.visible = context_.backPerk > 0 || isNew || context_.admin;
  const std::u16string loss = BuildLossText(*selected, -1);
  if (!loss.empty()) {
    state.hint = Localize(std::u16string(kKeyCannotRemovePerk) + kKeyShouldRemove) + loss;
    return state;
  }
  // A perk missing from the base was added in this edit, so taking it back does not need any
  // allowance left.
  state.enabled = isNew || counters_.perksRemoved < context_.backPerk || context_.admin;
  state.hint = state.enabled ? Localize(u"$hierarchy.Screen.Perc.DelPerk")
                             : Localize(std::u16string(kKeyCannotRemovePerk) + kKeyNeedPerkBack);
  return state;
}

PerkButtonState PerkEditRules::DropSkillsButton() const {
  PerkButtonState state;
  if (!Valid()) return state;
  const StatManager& unit = *context_.edited;
  state.visible = (context_.admin || !context_.foreign) &&
                  (unit.CountFeaturePerks() != 0 || SumSpentSkillPoints(unit) != 0);
  // Two conditions must both hold. The right to drop comes from admin, the ability or a level up
  // to 5. The container must hold at most 12 items, and a negative count, meaning no container,
  // passes.
  state.enabled =
      (context_.admin || context_.dropSkills != 0 || context_.level <= kDropWithoutAbilityLevel) &&
      (context_.containerItems < 0 || context_.containerItems <= kMaxItemsForDrop);
  // The level is tested first, so a low-level unit gets this hint even when the ability is
  // present.
  if (context_.level <= kDropWithoutAbilityLevel) {
    state.hint = Localize(u"$hierarchy.Screen.Perc.dropskills_hint2");
  } else if (context_.dropSkills == 0 && !context_.admin) {
    state.hint = Localize(u"$hierarchy.Screen.Perc.dropskills_disable_hint");
  } else {
    state.hint = FormatText(Localize(u"$hierarchy.Screen.Perc.dropskills_hint"), {context_.dropSkills});
  }
  return state;
}

bool PerkEditRules::AddPerkVisible() const {
  // An available implant can reveal the button with no free points, since CanAddPerk does not ask
  // for a point for implants.
  return int32_t{counters_.freePerkPoints} + AvailableImplants() > 0 || context_.admin;
}

bool PerkEditRules::CanIncSkill(int32_t skill) const {
  if (!Valid() || skill < 0 || skill >= kPerkRuleSkillCount) return false;
  return counters_.freeSkillPoints > 0;
}

bool PerkEditRules::CanDecSkill(int32_t skill) const {
  if (!Valid() || skill < 0 || skill >= kPerkRuleSkillCount) return false;
  // Never below 0: a negative value would make the record invalid.
  if (EditedSkill(skill) <= 0 || !BuildLossText(0, skill).empty()) return false;
  // Mirrors the enabling rule of the decrease button in SkillRows, so what the row offers and what
  // is accepted must be changed together.
  return BaseSkill(skill) < EditedSkill(skill) || counters_.skillPointsRemoved < context_.backSkill ||
         context_.admin;
}

bool PerkEditRules::CanAddPerk(uint16_t id) const {
  if (!Valid()) return false;
  const IntrusivePtr<PercProto> proto = context_.edited->FindProto(id);
  // The requirements are tested against the edited record, so a skill point added in this edit can
  // already unlock the perk.
  if (!proto || !context_.edited->CanTakePerk(id, context_.level)) return false;
  return proto->implantant || counters_.freePerkPoints > 0;
}

bool PerkEditRules::HasChanges() const {
  return Valid() && PerkRecordsDiffer(*context_.edited, *context_.base);
}

PerkSendCheck PerkEditRules::CheckSendStats() const {
  // HasChanges is false without both records, so the pointers are non-null past this line. Another
  // player's unit yields nothing to send unless the user is an admin.
  if (!HasChanges() || (context_.foreign && !context_.admin)) return PerkSendCheck::kNothing;
  // Admins are held to this check too; they are exempt only from the allowance limits below.
  if (!context_.edited->AllPerksValid(context_.level)) return PerkSendCheck::kRevert;
  // Using the allowance up exactly is accepted: with backPerk 2, removing 2 perks is sent and
  // removing 3 is reverted.
  if (!context_.admin &&
      (counters_.perksRemoved > context_.backPerk || counters_.skillPointsRemoved > context_.backSkill))
    return PerkSendCheck::kRevert;
  return PerkSendCheck::kSend;
}

}  // namespace qlx
