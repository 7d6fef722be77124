#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/PerkIdSet.h"

namespace qlx {

class BaseFile;
class PercProto;
struct UnitStats;

// A unit's (or a clan's) twelve skill values and the perks it owns, with the rules of the perk and
// skill screens. Perk ids without a prototype are skipped by every computation.
class StatManager : public Counted {
 public:
  static constexpr int32_t kUnitOwner = 0;
  static constexpr int32_t kClanOwner = 1;
  // The level at which the validity checks make the level requirement always hold.
  static constexpr int16_t kAnyLevel = 1000;

  // One named perk chain an owner holds, at its highest owned rank.
  struct PerkGroup {
    int32_t rank = 0;
    uint16_t id = 0;
    std::u16string name;  // the name key
  };

  // What an edited manager adds and removes compared with this one.
  struct Changes {
    int16_t addedSkillPoints = 0;
    int16_t addedPerks = 0;
    int16_t addedImplants = 0;
    int16_t removedSkillPoints = 0;
    int16_t removedPerks = 0;
    int16_t removedImplants = 0;
  };

  // Skills 0 and the perk set {0} until the first read.
  explicit StatManager(int32_t ownerKind = kUnitOwner);

  void AddPerk(uint16_t id);
  bool HasPerk(int16_t id) const;

  // 12 int16 skills, an int16 count, then that many int16 ids; ids without a prototype are dropped.
  // False (this unchanged, the stream's flag set) for a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  void Write(const IntrusivePtr<BaseFile>& file) const;
  // A copy through the stream form, so unknown ids are dropped.
  void CopyFrom(const StatManager& other);

  // Owned perks other than 0 whose prototype exists and is not an implant.
  int32_t CountFeaturePerks() const;
  bool CanTakePerk(uint16_t id, int16_t level) const;
  bool AllPerksValid(int16_t level) const;
  // Every skill is at least 0 and at most its cap at the level.
  bool SkillsWithinCaps(int16_t level) const;
  // Removes the perk and then every perk whose requirements fail; the number removed.
  int32_t RemovePerk(int16_t id);
  // What taking back the perk (0: none) and one point of the skill (−1: none) would cost: the dropped
  // perks and the skills that lose their unlocking perk go into lost. True when anything beyond the named
  // perk and skill point would be lost.
  bool SimulateRemoval(uint16_t perkId, int32_t skillIndex, StatManager& lost) const;
  // The perks of the family that could be offered at the level: per name, the takeable ones, else the
  // first step of the chain not yet reachable.
  void CollectAvailablePerks(PerkIdSet& out, int16_t level) const;
  void CollectPerkGroups(std::vector<PerkGroup>& out) const;
  // The length of the same-named chain ending at the perk; 0 for an unknown id. A chain that loops is
  // counted up to its first repeat.
  int32_t GetPerkRank(uint16_t id) const;
  // False, with all counters 0, when either manager is invalid at any level.
  bool CompareWith(const StatManager& other, Changes& changes) const;

  std::u16string BuildRequirementText(uint16_t id, int16_t level, bool hideFeaturePoint) const;
  std::u16string BuildPerkHint(uint16_t id, int16_t level, bool hideFeaturePoint, bool withName) const;

  // The prototype of an id of this manager's family, or null (no log line once the family is loaded).
  IntrusivePtr<PercProto> FindProto(uint16_t id) const;

  int32_t ownerKind = kUnitOwner;
  std::array<int16_t, 12> skills{};
  PerkIdSet perks{0};
};

// The effective statistics: owned perks' bonuses, the skill values, and for a unit the level rewards.
void ComputeUnitStats(const StatManager& manager, UnitStats& out, int16_t level);
// The sum of the positive skill values.
int32_t SumSpentSkillPoints(const StatManager& manager);
// The perk's bonuses as coloured lines (with skills unless it unlocks one); empty for an unknown id.
std::u16string BuildPerkEffectText(int32_t ownerKind, uint16_t id);

}  // namespace qlx
