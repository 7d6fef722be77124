#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/model/StatManager.h"
#include "game/model/UnitStats.h"

namespace qlx {

// What the perk screen knows about the shown unit: its edited record, the record it had when it was
// selected, the level, its container and the player's back abilities.
struct PerkEditContext {
  const StatManager* edited = nullptr;
  const StatManager* base = nullptr;
  int16_t level = 1;
  // Items in the unit's container; −1 when there is none (another player's unit).
  int32_t containerItems = -1;
  // The perk each implant item of the container grants, one entry per item.
  std::vector<uint16_t> implantItemPerks{};
  int32_t backSkill = 0;   // "backskill"
  int32_t backPerk = 0;    // "backperk"
  int32_t dropSkills = 0;  // "dropunitstats"
  bool admin = false;
  bool foreign = false;
};

// The counters of the panel: the differences against the base record and the free points.
struct PerkEditCounters {
  int16_t skillPointsAdded = 0;
  int16_t perksAdded = 0;  // ordinary perks
  int16_t implantsAdded = 0;
  int16_t skillPointsRemoved = 0;
  int16_t perksRemoved = 0;  // ordinary and implant perks
  int16_t implantsRemoved = 0;
  int16_t freePerkPoints = 0;
  int16_t freeSkillPoints = 0;
};

// Visibility, enabling and hint of a button.
struct PerkButtonState {
  bool visible = false;
  bool enabled = false;
  std::u16string hint;
};

struct PerkParameterRow {
  bool visible = false;
  std::u16string caption;
  float y = 0.0f;
};

struct PerkSkillRow {
  bool visible = false;
  std::u16string caption;
  std::u16string hint;
  float y = 0.0f;
  PerkButtonState inc;
  PerkButtonState dec;
};

// The outcome of the checks before a commit.
enum class PerkSendCheck { kNothing, kRevert, kSend };

// The point rules of the perk screen over one unit: the counters, the rows, the button states and the
// checks of a commit. The edited and base records must outlive the rules.
class PerkEditRules {
 public:
  static constexpr int32_t kMaxItemsForDrop = 12;
  static constexpr int32_t kDropWithoutAbilityLevel = 5;

  explicit PerkEditRules(PerkEditContext context);

  const PerkEditCounters& GetCounters() const { return counters_; }
  // "freeskillbackvalue" and "freeperkbackvalue": no value when hidden.
  std::optional<int32_t> SkillBackValue() const;
  std::optional<int32_t> PerkBackValue() const;
  // Implant items whose perk the unit lacks and could take now.
  int32_t AvailableImplants() const;
  std::u16string FreeSkillText() const;
  std::u16string FreeFeatureText() const;
  // The implant perks the unit lacks, each once, for the choice list.
  PerkIdSet MissingImplantPerks() const;
  // Free perk points for the choice list, counted from the edited record.
  int16_t ChoiceFreePerkPoints() const;

  std::array<PerkParameterRow, 18> ParameterRows(const UnitStats& shown, const UnitStats& base) const;
  std::array<PerkSkillRow, 12> SkillRows(const UnitStats& shown, const UnitStats& base) const;

  // What removing the perk (0: none) and one point of the skill (−1: none) costs besides itself.
  std::u16string BuildLossText(uint16_t perkId, int32_t skillIndex) const;

  PerkButtonState DelPerkButton(std::optional<uint16_t> selected) const;
  PerkButtonState DropSkillsButton() const;
  bool AddPerkVisible() const;

  bool CanIncSkill(int32_t skill) const;
  bool CanDecSkill(int32_t skill) const;
  // Taking a chosen perk: its requirements hold and it is an implant or a perk point is free.
  bool CanAddPerk(uint16_t id) const;
  bool HasChanges() const;
  PerkSendCheck CheckSendStats() const;

 private:
  bool Valid() const { return context_.edited != nullptr && context_.base != nullptr; }
  int16_t EditedSkill(int32_t skill) const;
  int16_t BaseSkill(int32_t skill) const;

  PerkEditContext context_;
  PerkEditCounters counters_;
};

// The records differ in a skill value, the perk count or a perk missing from the base.
bool PerkRecordsDiffer(const StatManager& edited, const StatManager& base);
// The first unit with unspent skill or perk points at the level, else 0; null units are skipped.
int32_t ChoosePerkUnit(int16_t level, const std::array<const StatManager*, 3>& units);
// "#{!0xFFFF2200}" when the base is above the value, "#{!0xFF22FF22}" when below, else empty.
std::u16string_view PerkCompareColor(float base, float value);

}  // namespace qlx
