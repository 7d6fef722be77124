/*
 * Holds one item: a prototype reference plus its own count, durability, upgrades and
 * modifications, from which the effective figures are computed on demand. SetPrototype comes
 * first, since the other methods fall back to a neutral answer or refuse without a prototype.
 * Modifications then adjust the prototype's weight, level, skill, cost and durability. Read and
 * Write share one layout whose tail depends on the prototype's kind, and Read ends by normalizing
 * the values. Upgrade items are judged together with the item they are made for.
 */
#include "game/model/Stuff.h"

#include <cmath>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/GameSettings.h"
#include "game/model/ModelTables.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StuffProto.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/UnitStats.h"

namespace qlx {

namespace {

constexpr int32_t kWeapon = 1;
constexpr int32_t kArmor = 0;
constexpr int32_t kTrap = 3;
constexpr int32_t kUpgrade = 7;
constexpr int32_t kSpecial = 10;
constexpr int32_t kSlotSilencer = 0;
constexpr int32_t kSlotGrenadeLauncher = 2;
constexpr int32_t kSlotSword = 3;

// The kind test is what makes the cast valid; a null prototype or another kind gives null.
const StuffUpgradeProto* AsUpgrade(const IntrusivePtr<StuffProto>& proto) {
  return proto && proto->GetKind() == kUpgrade ? static_cast<const StuffUpgradeProto*>(proto.get()) : nullptr;
}

}  // namespace

Stuff::~Stuff() = default;

// An unknown id is still stored, with a null prototype, while count and durability keep their
// former values. Otherwise the item starts with a full stack and full durability.
void Stuff::SetPrototype(uint16_t newPrototypeId) {
  prototypeId = newPrototypeId;
  prototype = PrototypeRepository::Instance().FindStuff(newPrototypeId);
  if (!prototype) {
    LogLine(LogLevel::Warning) << "Stuff::SetPrototype failed. Unknown id: " << newPrototypeId;
    return;
  }
  count = prototype->count;
  durability = GetMaxDurability();
}

// Parses into a copy, so a failure leaves this item untouched. Fields that the item's kind does
// not store keep their current values.
bool Stuff::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  Stuff read(*this);
  uint16_t readPrototypeId = 0;
  stream >> read.id >> readPrototypeId;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "Stuff::Read: truncated record";
    return false;
  }
  // The prototype has to be known here, because its kind decides what follows in the stream.
  read.SetPrototype(readPrototypeId);
  if (!read.prototype) {
    // The record's length depends on the unknown kind: nothing after it can be read in step.
    stream.SetReadError();
    return false;
  }
  stream >> read.count >> read.durability;
  const int32_t kind = read.prototype->GetKind();
  if (!stream.HasReadError()) {
    if (kind == kWeapon) {
      for (auto& slot : read.upgrades) stream >> slot;
      read.modifications.Read(stream);
    } else if (kind == kArmor) {
      read.modifications.Read(stream);
    } else if (kind == kSpecial) {
      stream >> read.specialText;
    }
  }
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "Stuff::Read: truncated record";
    return false;
  }
  // Must follow the modifications, since they change the maximum durability used for clamping.
  read.Normalize();
  *this = read;
  return true;
}

bool Stuff::Write(const IntrusivePtr<BaseFile>& file) const {
  if (!prototype) {
    LogLine(LogLevel::Error) << "Stuff::Write: no prototype. id: " << id;
    return false;
  }
  if (!file) return false;
  BaseFile& stream = *file;
  // The order and the branches below must mirror Read, or later records would be read out of step.
  stream << id << prototypeId << count << durability;
  const int32_t kind = prototype->GetKind();
  if (kind == kWeapon) {
    for (uint16_t slot : upgrades) stream << slot;
    modifications.Write(stream);
  } else if (kind == kArmor) {
    modifications.Write(stream);
  } else if (kind == kSpecial) {
    stream << specialText;
  }
  return true;
}

// With a stack size of 5, a count of 0 becomes 1 and 9 becomes 5. With a stack size of 1 or less,
// the count is simply set to it.
void Stuff::Normalize() {
  if (!prototype) return;
  const int16_t stack = prototype->count;
  if (stack > 1) {
    if (count < 1) count = 1;
    if (count > stack) count = stack;
  } else {
    count = stack;
  }
  // An ageless item reports a maximum of 0, so the prototype's attrition serves as the bound
  // instead.
  int16_t maximum = GetMaxDurability();
  if (maximum <= 0) maximum = prototype->attrition;
  // A value out of range, zero included, is reset to full rather than moved to the nearest bound.
  if (durability > maximum || durability <= 0) durability = maximum;
}

// A built-in upgrade hides whatever is stored in the same slot; a slot out of range reads as
// empty.
uint16_t Stuff::GetUpgradeSlot(int32_t slot) const {
  if (slot < 0 || slot >= static_cast<int32_t>(upgrades.size())) return 0;
  const auto index = static_cast<size_t>(slot);
  if (prototype && prototype->builtInUpgrades[index] != 0) {
    return static_cast<uint16_t>(prototype->builtInUpgrades[index]);
  }
  return upgrades[index];
}

int16_t Stuff::GetMaxDurability() const {
  if (!prototype || modifications.Has(kModAgeless)) return 0;
  const int16_t attrition = prototype->attrition;
  // Attrition 50 becomes 500. The result must fit int16_t, so the attrition of a durable item may
  // be at most 3276.
  if (attrition > 0 && modifications.Has(kModDurable)) return static_cast<int16_t>(attrition * 10);
  return attrition;
}

// Durability may drop below zero here; IsSpent accepts any value of zero or less.
void Stuff::Wear(int16_t points) {
  if (HasDurability()) durability = static_cast<int16_t>(durability - points);
}

bool Stuff::IsSpent() const { return (HasDurability() && durability <= 0) || count <= 0; }

int16_t Stuff::GetUseCost(const UnitStats* stats) const {
  if (!prototype) return 0;
  int32_t cost = prototype->ap;
  if (prototype->GetKind() == kTrap && stats != nullptr) cost += stats->perkEffects[kPerkEffectTrapAp];
  // The discount does not bring a cost down to zero: 2 becomes 1, and 1 stays 1.
  if (cost > 1 && modifications.Has(kModGodly)) cost -= 1;
  return static_cast<int16_t>(cost);
}

// Upgrades are added before the modifications apply, so these act on the whole: 30 plus 5 gives
// 35, and lightened 35 / 2 + 1 = 18. Weightless takes precedence over lightened.
uint16_t Stuff::GetTotalWeight() const {
  if (!prototype) return 0;
  auto weight = static_cast<uint16_t>(prototype->weight);
  for (int32_t slot = 0; slot < static_cast<int32_t>(upgrades.size()); ++slot) {
    const uint16_t upgradeId = GetUpgradeSlot(slot);
    if (upgradeId == 0) continue;
    IntrusivePtr<StuffProto> upgrade = PrototypeRepository::Instance().FindStuff(upgradeId);
    if (upgrade) weight = static_cast<uint16_t>(weight + static_cast<uint16_t>(upgrade->weight));
  }
  if (modifications.Has(kModWeightless)) return 0;
  if (modifications.Has(kModLightened)) return static_cast<uint16_t>(weight / 2 + 1);
  return weight;
}

// Reductions add up and stop at 0: level 8 with accessible and forgiving gives 8 − 2 − 5 = 1.
int16_t Stuff::GetRequiredLevel() const {
  if (!prototype || modifications.Has(kModLegendary)) return 0;
  int32_t level = prototype->level;
  if (modifications.Has(kModAccessible)) level -= 2;
  if (modifications.Has(kModForgiving)) level -= 5;
  if (modifications.Has(kModCasual)) level -= 7;
  if (modifications.Has(kModEpic)) level -= 10;
  return static_cast<int16_t>(level < 0 ? 0 : level);
}

// Unlike the level, the result has no floor at 0, so reductions can make it negative. An upgrade
// that names an installed prototype takes that prototype's skill in place of its own.
int16_t Stuff::GetRequiredSkill() const {
  if (!prototype) return -1;
  if (modifications.Has(kModLegendary)) return -1;
  int32_t skill = prototype->skill;
  if (const StuffUpgradeProto* upgrade = AsUpgrade(prototype)) {
    if (upgrade->installedProtoId != 0) {
      IntrusivePtr<StuffProto> installed =
          PrototypeRepository::Instance().FindStuff(upgrade->installedProtoId);
      if (installed) skill = installed->skill;
    }
  }
  if (modifications.Has(kModAccessible)) skill -= 5;
  if (modifications.Has(kModForgiving)) skill -= 10;
  if (modifications.Has(kModCasual)) skill -= 15;
  if (modifications.Has(kModEpic)) skill -= 20;
  return static_cast<int16_t>(skill);
}

// Each level counts for two skill points here: a required skill of 30 needs level 15.
bool Stuff::PassesLevelAndSkill(int16_t level) const {
  return prototype && level * 2 >= GetRequiredSkill() && level >= GetRequiredLevel();
}

// An upgrade must pass itself, and so must the item it is made for. That target is built without
// modifications, so its plain prototype figures count; an unknown target does not block use.
bool Stuff::IsUsable(int16_t level) const {
  if (!PassesLevelAndSkill(level)) return false;
  const StuffUpgradeProto* upgrade = AsUpgrade(prototype);
  if (upgrade == nullptr || upgrade->forProtoId == 0) return true;
  Stuff target;
  target.SetPrototype(upgrade->forProtoId);
  if (!target.prototype) return true;
  // The target is followed once: an upgrade made for an upgrade is judged by its own figures.
  if (target.prototype->GetKind() == kUpgrade) return target.PassesLevelAndSkill(level);
  return target.IsUsable(level);
}

// Level 0 skips the level test. Items without a valid skill index, or calls without stats, pass on
// level alone.
bool Stuff::MeetsRequirements(const UnitStats* stats, int32_t level, bool grenadeMode) const {
  if (level != 0 && level < GetRequiredLevel()) return false;
  if (!prototype) return false;
  const int32_t skillIndex = prototype->GetSkillIndex();
  if (skillIndex < 0 || skillIndex >= static_cast<int32_t>(SkillNames.size()) || stats == nullptr)
    return true;
  const int32_t required = GetRequiredSkill();
  if (stats->skills[static_cast<size_t>(skillIndex)] < required) return false;
  // Grenade mode asks for 20 more: a required 40 becomes 60.
  if (grenadeMode && skillIndex == kSkillGrenade && stats->skills[kSkillGrenade] < required + 20)
    return false;
  return true;
}

bool Stuff::IsPersonal() const {
  return (prototype && prototype->isPersonal) || modifications.Has(kModPersonal);
}

bool Stuff::CanInstallUpgrade(const IntrusivePtr<Stuff>& upgradeItem) const {
  if (!prototype || !upgradeItem) return false;
  const StuffUpgradeProto* upgrade = AsUpgrade(upgradeItem->prototype);
  if (upgrade == nullptr || upgrade->forProtoId != prototypeId) return false;
  const int32_t slot = upgrade->type;
  if (slot < 0 || slot >= static_cast<int32_t>(upgrades.size())) return false;
  if (GetUpgradeSlot(slot) != 0) return false;
  // A sword excludes a silencer and a grenade launcher, and the test after this one covers the
  // reverse. Both go through GetUpgradeSlot, so built-in upgrades count too.
  if (GetUpgradeSlot(kSlotSword) != 0 && (slot == kSlotSilencer || slot == kSlotGrenadeLauncher))
    return false;
  if (slot == kSlotSword)
    return GetUpgradeSlot(kSlotGrenadeLauncher) == 0 && GetUpgradeSlot(kSlotSilencer) == 0;
  return true;
}

// Returns 0 when the items differ beyond their upgrades, 4 when they match, 1 when only this one
// has extra upgrades, 2 when only the other has, and 3 when the slots conflict. Stored slots are
// compared, not built-in ones: 5 and 0 against 5 and 7 gives 2.
int32_t Stuff::Compare(const IntrusivePtr<Stuff>& other) const {
  if (!other) return 0;
  if (id != other->id || prototypeId != other->prototypeId || count != other->count ||
      durability != other->durability || specialText != other->specialText ||
      !modifications.Equals(other->modifications)) {
    return 0;
  }
  bool onlyHere = false;
  bool onlyThere = false;
  bool different = false;
  for (size_t slot = 0; slot < upgrades.size(); ++slot) {
    const uint16_t here = upgrades[slot];
    const uint16_t there = other->upgrades[slot];
    if (here != 0 && there == 0) onlyHere = true;
    if (here == 0 && there != 0) onlyThere = true;
    if (here != 0 && there != 0 && here != there) different = true;
  }
  if (different || (onlyHere && onlyThere)) return 3;
  if (onlyThere) return 2;
  if (onlyHere) return 1;
  return 4;
}

void Stuff::GetGambleOdds(int32_t& cost, float& improveChance, float& keepChance, float& worsenChance) const {
  if (!prototype) {
    cost = 0;
    improveChance = 0.0f;
    keepChance = 1.0f;
    worsenChance = 0.0f;
    return;
  }
  const GameSettings& settings = GameSettings::Instance();
  const int32_t itemLevel = prototype->GetItemLevel();
  const uint16_t rank = modifications.GetRank();
  // Adding 0.5 before floor rounds to the nearest whole number.
  const auto a =
      static_cast<int16_t>(std::floor(static_cast<float>(itemLevel) * settings.gamblecostlevelfactor + 0.5f));
  const auto b = static_cast<int16_t>(
      std::floor(static_cast<float>(rank) / 15.0f * settings.gamblecostrankfactor + 0.5f));
  // With a base of 100 and a of 20, b = 0 costs 60 and b = 1 costs 120; the integer division drops
  // any half.
  cost = ((static_cast<int32_t>(settings.gamblecostbase) + a) * (b + 1)) / 2;
  // Rank 15 cannot improve, which leaves 0.8 for keeping. Ranks 0 and 1 cannot worsen.
  if (rank == 15) {
    worsenChance = 0.2f;
    improveChance = 0.0f;
  } else {
    worsenChance = rank <= 1 ? 0.0f : settings.gamblechancedecrease;
    improveChance = settings.gamblechanceincrease;
  }
  // The remainder makes the three chances add up to 1, so the two settings together must not
  // exceed 1.
  keepChance = 1.0f - worsenChance - improveChance;
}

}  // namespace qlx
