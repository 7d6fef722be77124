/*
 * Keeps twelve skill values and a set of perk ids, and works out from them what an owner may take,
 * what it would lose and what the hints say. The validity, removal and availability rules rest on
 * CanTakePerk, which rebuilds the totals through ComputeUnitStats from the current perks and
 * skills, so a change to either can alter the verdict on other perks. Removals therefore repeat
 * the check until nothing fails. Prototypes come from the shared repository, in the family picked
 * by the owner kind.
 */
#include "game/model/StatManager.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/GameSettings.h"
#include "game/model/PercProto.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/UnitStats.h"

namespace qlx {

namespace {

constexpr size_t kManagerSkills = 12;
constexpr int32_t kCopyBufferSize = 32000;

// Searches the family's map directly, so a miss in a filled family returns null without going
// through the repository's lookup. The map is keyed by int16_t, hence the casts: id 65535 is
// looked up as −1.
IntrusivePtr<PercProto> FindFamilyPerk(int32_t ownerKind, uint16_t id) {
  PrototypeRepository& repository = PrototypeRepository::Instance();
  const PrototypeRepository::PerkMap* map = repository.GetPerkMap(ownerKind);
  if (map == nullptr) return nullptr;
  // An empty family loads (and logs a miss) through the repository's lookup.
  if (map->empty()) return repository.FindPerk(static_cast<int16_t>(id), ownerKind);
  const auto found = map->find(static_cast<int16_t>(id));
  return found == map->end() ? nullptr : found->second;
}

// Also rejects the −1 that callers pass for "no skill", before the value is cast to an index.
bool ValidSkillIndex(int32_t skill) { return skill >= 0 && skill < static_cast<int32_t>(kManagerSkills); }

}  // namespace

StatManager::StatManager(int32_t ownerKind) : ownerKind(ownerKind) {}

void StatManager::AddPerk(uint16_t id) { perks.insert(id); }

bool StatManager::HasPerk(int16_t id) const { return perks.count(static_cast<uint16_t>(id)) != 0; }

IntrusivePtr<PercProto> StatManager::FindProto(uint16_t id) const { return FindFamilyPerk(ownerKind, id); }

// Collects skills and perks in locals and assigns them only once the whole record has been read. A
// count of zero or less reads no ids and still succeeds, leaving the perk set empty.
bool StatManager::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  std::array<int16_t, kManagerSkills> readSkills{};
  for (int16_t& skill : readSkills) stream >> skill;
  int16_t count = 0;
  stream >> count;
  PerkIdSet readPerks;
  // Ids are read one by one: the count never sizes anything.
  for (int32_t i = 0; i < count && !stream.HasReadError(); ++i) {
    int16_t id = 0;
    stream >> id;
    // A failed read gives no usable id, so it must not reach the lookup below.
    if (stream.HasReadError()) break;
    if (PrototypeRepository::Instance().FindPerk(id, ownerKind)) readPerks.insert(static_cast<uint16_t>(id));
  }
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "StatManager::Read: truncated record";
    return false;
  }
  skills = readSkills;
  perks = std::move(readPerks);
  return true;
}

void StatManager::Write(const IntrusivePtr<BaseFile>& file) const {
  if (!file) return;
  BaseFile& stream = *file;
  for (int16_t skill : skills) stream << skill;
  stream << static_cast<int16_t>(perks.size());
  for (uint16_t id : perks) stream << static_cast<int16_t>(id);
}

// The owner kind is not copied: Read checks the ids against this manager's own family. A record
// takes 26 bytes plus 2 for each perk, so 100 perks need 226 bytes of the buffer.
void StatManager::CopyFrom(const StatManager& other) {
  auto buffer = MakeIntrusive<MemoryFile>(kCopyBufferSize);
  IntrusivePtr<BaseFile> file(buffer.get());
  other.Write(file);
  // Writing leaves the position at the end of the record; Read has to start from its beginning.
  file->Seek(0, BaseFile::kSeekBegin);
  Read(file);
}

int32_t StatManager::CountFeaturePerks() const {
  int32_t count = 0;
  for (uint16_t id : perks) {
    if (id == 0) continue;
    const IntrusivePtr<PercProto> proto = FindProto(id);
    if (proto && !proto->implantant) ++count;
  }
  return count;
}

// Tests level, required perks, then parameters and skills, cheapest first. It does not ask whether
// the perk is already owned; if it is, its own bonus is part of the totals tested here.
bool StatManager::CanTakePerk(uint16_t id, int16_t level) const {
  const IntrusivePtr<PercProto> proto = FindProto(id);
  if (!proto) return false;
  if (static_cast<int16_t>(proto->requiredLevel) > level) return false;
  for (uint16_t required : proto->requiredPerks) {
    if (!HasPerk(static_cast<int16_t>(required))) return false;
  }
  UnitStats stats;
  ComputeUnitStats(*this, stats, level);
  for (size_t i = 0; i < stats.parameters.size(); ++i) {
    // Written as a negated comparison so that a NaN on either side refuses the perk.
    if (!(proto->requirements.parameters[i] <= stats.parameters[i])) return false;
  }
  for (size_t i = 0; i < stats.skills.size(); ++i) {
    if (proto->requirements.skills[i] > stats.skills[i]) return false;
  }
  return true;
}

// Each owned perk is tested against the complete current set. An owned id without a prototype
// makes the result false; an empty set gives true.
bool StatManager::AllPerksValid(int16_t level) const {
  return std::all_of(perks.begin(), perks.end(), [&](uint16_t id) { return CanTakePerk(id, level); });
}

bool StatManager::SkillsWithinCaps(int16_t level) const {
  const GameSettings& settings = GameSettings::Instance();
  for (size_t i = 0; i < skills.size(); ++i) {
    if (skills[i] < 0 || skills[i] > settings.SkillPercent(static_cast<int32_t>(i), level)) return false;
  }
  return true;
}

// The count includes the named perk. If B requires A and C requires B, removing A drops B and then
// C and returns 3. Perks that already failed before the call go as well.
int32_t StatManager::RemovePerk(int16_t id) {
  if (!HasPerk(id)) return 0;
  perks.erase(static_cast<uint16_t>(id));
  int32_t removed = 1;
  // The search restarts after each erase, because losing one perk can take away a prerequisite or
  // bonus of another that has already been passed over. Each round erases one perk, so the loop
  // ends.
  for (;;) {
    const auto failing =
        std::find_if(perks.begin(), perks.end(), [&](uint16_t p) { return !CanTakePerk(p, kAnyLevel); });
    if (failing == perks.end()) break;
    perks.erase(failing);
    ++removed;
  }
  return removed;
}

// Plays the removal through on a copy and leaves this manager as it is. The lost argument must be
// a different object, since it is cleared before the copy is made.
bool StatManager::SimulateRemoval(uint16_t perkId, int32_t skillIndex, StatManager& lost) const {
  lost.skills.fill(0);
  lost.perks.clear();
  // The copy needs the same owner kind, or its ids would be resolved in another family.
  StatManager copy(ownerKind);
  copy.CopyFrom(*this);
  // Only a positive value is lowered, so taking a point back stops at 0. Negative values are kept
  // for skills whose unlocking perk is gone.
  if (ValidSkillIndex(skillIndex) && copy.skills[static_cast<size_t>(skillIndex)] > 0)
    --copy.skills[static_cast<size_t>(skillIndex)];
  bool result = false;
  for (;;) {
    // The named perk is picked by its id even when its requirements hold; the others are picked
    // because they no longer pass.
    const auto next = std::find_if(copy.perks.begin(), copy.perks.end(), [&](uint16_t p) {
      return (perkId != 0 && p == perkId) || !copy.CanTakePerk(p, kAnyLevel);
    });
    if (next == copy.perks.end()) break;
    const uint16_t p = *next;
    if (p != perkId) {
      lost.perks.insert(p);
      result = true;
    }
    if (const IntrusivePtr<PercProto> proto = copy.FindProto(p)) {
      for (int16_t skill : proto->unlockSkills) {
        // −1 marks the skill as locked again. It also enters the totals, so perks that depended on
        // this skill can fail in a later round.
        if (ValidSkillIndex(skill) && copy.skills[static_cast<size_t>(skill)] > 0)
          copy.skills[static_cast<size_t>(skill)] = -1;
      }
    }
    copy.perks.erase(p);
  }
  for (size_t i = 0; i < kManagerSkills; ++i) {
    // Reports the value from before the simulation: a skill of 30 that ends at −1 is listed as 30.
    // A skill of 1 whose only point was taken back is already 0 when its perk goes, so it is not
    // marked or reported.
    if (skills[i] > 0 && copy.skills[i] < 0) {
      lost.skills[i] = skills[i];
      result = true;
    }
  }
  return result;
}

// Groups the perks not yet owned by name, so that each chain is judged as a whole. Implants and
// perks above the level are left out before grouping. The output is cleared even when the family
// has no map.
void StatManager::CollectAvailablePerks(PerkIdSet& out, int16_t level) const {
  out.clear();
  const PrototypeRepository::PerkMap* map = PrototypeRepository::Instance().GetPerkMap(ownerKind);
  if (map == nullptr) return;
  std::map<std::u16string, std::vector<IntrusivePtr<PercProto>>> byName;
  for (const auto& [key, proto] : *map) {
    if (!proto || HasPerk(key) || proto->implantant) continue;
    if (static_cast<int16_t>(proto->requiredLevel) > level) continue;
    byName[proto->name].push_back(proto);
  }
  for (const auto& [name, candidates] : byName) {
    std::vector<uint16_t> passing;
    for (const auto& proto : candidates) {
      if (CanTakePerk(proto->id, level)) passing.push_back(proto->id);
    }
    if (!passing.empty()) {
      out.insert(passing.begin(), passing.end());
      continue;
    }
    // A lone candidate is offered although it failed CanTakePerk, so a listed perk is not
    // necessarily takeable.
    if (candidates.size() == 1) {
      out.insert(candidates.front()->id);
      continue;
    }
    // The first step of the chain not yet reachable: it requires no other candidate of its name.
    for (const auto& proto : candidates) {
      // With rank 1 owned, ranks 2 and 3 are the candidates. Rank 3 requires rank 2 and is passed
      // over; rank 2 requires only the owned rank 1, which is no candidate, so rank 2 is offered.
      const bool requiresSibling = std::any_of(candidates.begin(), candidates.end(), [&](const auto& other) {
        return other != proto && proto->requiredPerks.count(other->id) != 0;
      });
      if (!requiresSibling) {
        out.insert(proto->id);
        break;
      }
    }
  }
}

// Walks back from the perk through required perks of the same name, using prototypes only, so
// ownership plays no part. A perk whose chain runs back over two earlier steps has rank 3.
int32_t StatManager::GetPerkRank(uint16_t id) const {
  IntrusivePtr<PercProto> current = FindProto(id);
  if (!current) return 0;
  std::set<uint16_t> visited{id};
  int32_t rank = 1;
  for (;;) {
    IntrusivePtr<PercProto> previous;
    uint16_t previousId = 0;
    for (uint16_t required : current->requiredPerks) {
      IntrusivePtr<PercProto> proto = FindProto(required);
      if (proto && proto->name == current->name) {
        previous = proto;
        previousId = required;
        break;
      }
    }
    if (!previous) return rank;
    // Without the visited set a circular chain would never end. If 5 requires 6 and 6 requires 5,
    // the walk from 5 counts both, meets 5 again and returns 2.
    if (!visited.insert(previousId).second) {
      LogLine(LogLevel::Warning) << "StatManager::GetPerkRank: perk chain loops: " << previousId;
      return rank;
    }
    current = previous;
    ++rank;
  }
}

void StatManager::CollectPerkGroups(std::vector<PerkGroup>& out) const {
  out.clear();
  std::vector<IntrusivePtr<PercProto>> owned;
  for (uint16_t id : perks) {
    if (id == 0) continue;
    if (IntrusivePtr<PercProto> proto = FindProto(id)) owned.push_back(proto);
  }
  // The order set here becomes the order of the groups, since a group is appended when its name
  // first turns up.
  std::stable_sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) {
    if (a->category != b->category) return a->category < b->category;
    return a->id < b->id;
  });
  for (const auto& proto : owned) {
    const int32_t rank = GetPerkRank(proto->id);
    const auto same = std::find_if(out.begin(), out.end(),
                                   [&](const PerkGroup& group) { return group.name == proto->name; });
    if (same == out.end()) {
      out.push_back(PerkGroup{rank, proto->id, proto->name});
    } else if (same->rank < rank) {
      // A higher rank replaces the rank and id but keeps the group's place: owning ranks 1 and 2
      // gives one entry of rank 2.
      same->rank = rank;
      same->id = proto->id;
    }
  }
}

// This manager is the state before the edit and the other the state after it. Both must be valid
// before anything is counted.
bool StatManager::CompareWith(const StatManager& other, Changes& changes) const {
  changes = Changes{};
  if (!AllPerksValid(kAnyLevel) || !SkillsWithinCaps(kAnyLevel) || !other.AllPerksValid(kAnyLevel) ||
      !other.SkillsWithinCaps(kAnyLevel))
    return false;
  int32_t addedPerks = 0;
  int32_t addedImplants = 0;
  int32_t removedPerks = 0;
  int32_t removedImplants = 0;
  for (uint16_t id : perks) {
    if (other.HasPerk(static_cast<int16_t>(id))) continue;
    const IntrusivePtr<PercProto> proto = FindProto(id);
    // The conditional yields the counter itself, so the increment lands on the chosen one.
    ++(proto && proto->implantant ? removedImplants : removedPerks);
  }
  for (uint16_t id : other.perks) {
    if (HasPerk(static_cast<int16_t>(id))) continue;
    const IntrusivePtr<PercProto> proto = other.FindProto(id);
    ++(proto && proto->implantant ? addedImplants : addedPerks);
  }
  int32_t addedPoints = 0;
  int32_t removedPoints = 0;
  // Gains and losses are summed apart, not netted: 10 to 13 in one skill and 8 to 6 in another
  // give 3 added and 2 removed.
  for (size_t i = 0; i < kManagerSkills; ++i) {
    const int32_t difference = int32_t{other.skills[i]} - int32_t{skills[i]};
    if (difference > 0) addedPoints += difference;
    if (difference < 0) removedPoints -= difference;
  }
  changes.addedSkillPoints = static_cast<int16_t>(addedPoints);
  changes.addedPerks = static_cast<int16_t>(addedPerks);
  changes.addedImplants = static_cast<int16_t>(addedImplants);
  changes.removedSkillPoints = static_cast<int16_t>(removedPoints);
  changes.removedPerks = static_cast<int16_t>(removedPerks);
  changes.removedImplants = static_cast<int16_t>(removedImplants);
  return true;
}

// Lists only what is still unmet, apart from the feature point line, which depends just on the
// implant flag and the argument.
std::u16string StatManager::BuildRequirementText(uint16_t id, int16_t level, bool hideFeaturePoint) const {
  const IntrusivePtr<PercProto> proto = FindProto(id);
  if (!proto) return {};
  std::u16string text;
  if (!proto->implantant && !hideFeaturePoint) text += Localize(u"\n   $hierarchy.Stat.freefeaturescore");
  const auto requiredLevel = static_cast<int16_t>(proto->requiredLevel);
  if (level < requiredLevel)
    text += Localize(u"\n   $hierarchy.Stat.level ") + FormatText(u"%d", {requiredLevel});
  for (uint16_t required : proto->requiredPerks) {
    if (HasPerk(static_cast<int16_t>(required))) continue;
    const IntrusivePtr<PercProto> requiredProto = FindProto(required);
    if (!requiredProto) continue;
    text += Localize(u"\n   $hierarchy.Stat.feature ") + requiredProto->GetName();
    const int32_t rank = GetPerkRank(required);
    if (rank > 1) text += FormatText(u" x %d", {rank});
  }
  UnitStats stats;
  ComputeUnitStats(*this, stats, level);
  // Holds the full required value, not the gap: needing 40 with 30 at hand puts 40 here. Entries
  // already met are left at their defaults.
  UnitStats unmet;
  for (size_t i = 0; i < unmet.parameters.size(); ++i) {
    const float required = proto->requirements.parameters[i];
    if (required > stats.parameters[i]) unmet.parameters[i] = required;
  }
  for (size_t i = 0; i < unmet.skills.size(); ++i) {
    const int16_t required = proto->requirements.skills[i];
    if (required > stats.skills[i]) unmet.skills[i] = required;
  }
  return text + UnitStats::BuildText(unmet, false, true);
}

// Joins name, description, effects and requirements in that order; the last two get a heading only
// when they have text.
std::u16string StatManager::BuildPerkHint(uint16_t id, int16_t level, bool hideFeaturePoint,
                                          bool withName) const {
  const IntrusivePtr<PercProto> proto = FindProto(id);
  if (!proto) return {};
  std::u16string text;
  if (withName) text = u"#{!0xFFFFFF22}" + proto->GetName() + u"\n#{!0xFFFFFFFF}";
  text += proto->GetDescription();
  const std::u16string effects = BuildPerkEffectText(ownerKind, id);
  if (!effects.empty()) text += Localize(u"\n#{!0xFF33FFFF}$hierarchy.Stat.action\n#{!0xFFFFFFFF}") + effects;
  const std::u16string requirements = BuildRequirementText(id, level, hideFeaturePoint);
  if (!requirements.empty())
    text += Localize(u"\n#{!0xFFFF4422}$hierarchy.Stat.required\n#{!0xFFFFFFFF}") + requirements;
  return text;
}

// Works from scratch on each call, so the output needs no preparation and nothing has to be
// refreshed after an edit.
void ComputeUnitStats(const StatManager& manager, UnitStats& out, int16_t level) {
  out.Clear();
  for (uint16_t id : manager.perks) {
    if (const IntrusivePtr<PercProto> proto = manager.FindProto(id)) out.Add(proto->bonus);
  }
  // The sum is cut back to 16 bits: a bonus of 5 and a skill of −1 add up as 5 + 65535 = 65540,
  // which becomes 4.
  for (size_t i = 0; i < manager.skills.size(); ++i)
    out.skills[i] =
        static_cast<int16_t>(static_cast<uint16_t>(out.skills[i]) + static_cast<uint16_t>(manager.skills[i]));
  // The level matters for units only; other owners stop at perks and skills.
  if (manager.ownerKind != StatManager::kUnitOwner) return;
  const GameSettings::LevelRewards rewards = GameSettings::Instance().SumLevelRewards(level, true);
  out.parameters[2] += static_cast<float>(rewards.hp);
  out.parameters[0] += static_cast<float>(rewards.force);
}

// Skipping negatives keeps the lock marker out of the sum: 10, −1 and 5 give 15.
int32_t SumSpentSkillPoints(const StatManager& manager) {
  int32_t sum = 0;
  for (int16_t skill : manager.skills) {
    if (skill > 0) sum += skill;
  }
  return sum;
}

std::u16string BuildPerkEffectText(int32_t ownerKind, uint16_t id) {
  const IntrusivePtr<PercProto> proto = FindFamilyPerk(ownerKind, id);
  if (!proto) return {};
  return UnitStats::BuildText(proto->bonus, true, proto->unlockSkills.empty());
}

}  // namespace qlx
