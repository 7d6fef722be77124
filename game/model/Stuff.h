#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/StuffModificationSet.h"
#include "game/model/StuffProto.h"

namespace qlx {

class BaseFile;
struct UnitStats;

// One item a player owns: the server's copy of its id, count, durability, installed upgrades and
// modifications, over the prototype shared by all items of its sort. Rules asked without a prototype
// give neutral answers.
class Stuff : public Counted {
 public:
  Stuff() = default;
  Stuff(const Stuff& other) = default;
  Stuff& operator=(const Stuff& other) = default;
  ~Stuff() override;

  // Finds the prototype; with one, count and durability take its values.
  void SetPrototype(uint16_t prototypeId);
  IntrusivePtr<StuffProto> GetPrototypePtr() const { return prototype; }

  // Reads one record; the item changes only when the whole record was read. An unknown prototype
  // consumes the first 10 bytes and marks the stream failed; a failed stream reads nothing.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // False, writing nothing, without a prototype.
  bool Write(const IntrusivePtr<BaseFile>& file) const;
  // Clamps count and durability to the prototype's.
  void Normalize();

  // The built-in upgrade of the slot, else the installed one; 0 outside 0..4.
  uint16_t GetUpgradeSlot(int32_t slot) const;
  int16_t GetMaxDurability() const;
  bool HasDurability() const { return GetMaxDurability() > 0; }
  void Wear(int16_t points);
  bool IsSpent() const;
  int16_t GetUseCost(const UnitStats* stats) const;
  uint16_t GetTotalWeight() const;
  int16_t GetRequiredLevel() const;
  // -1 means no requirement.
  int16_t GetRequiredSkill() const;
  bool IsUsable(int16_t level) const;
  // level 0 skips the level check.
  bool MeetsRequirements(const UnitStats* stats, int32_t level, bool grenadeMode) const;
  bool IsPersonal() const;
  bool IsModified() const { return modifications.GetRank() > 0; }
  bool CanInstallUpgrade(const IntrusivePtr<Stuff>& upgrade) const;
  // 0 different, 1 only this side has an installed upgrade, 2 only the other, 3 both or another one
  // in a shared slot, 4 identical.
  int32_t Compare(const IntrusivePtr<Stuff>& other) const;
  void GetGambleOdds(int32_t& cost, float& improveChance, float& keepChance, float& worsenChance) const;

  int64_t id = 0;
  uint16_t prototypeId = 0;
  int16_t count = 1;
  int16_t durability = 32000;
  std::array<uint16_t, 5> upgrades{};
  StuffModificationSet modifications;
  std::string specialText;
  IntrusivePtr<StuffProto> prototype;

 private:
  // Usability by the item's own level and skill only.
  bool PassesLevelAndSkill(int16_t level) const;
};

}  // namespace qlx
