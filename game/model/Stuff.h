#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/model/ShotCell.h"
#include "game/model/StuffModificationSet.h"
#include "game/model/StuffProto.h"

namespace qlx {

class BaseFile;
class GameContainer;
class LineOfFireMap;
class SceneNode;
struct UnitBattleState;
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

  // Presentation. Without a prototype: grey, empty texts, no node.
  // 0xFF999999 unmodified, brighter by modification rank; specials 1 and 2 have their own.
  uint32_t GetNameColor() const;
  // Localisation tokens: modification words (not for specials and personal prototypes), then the
  // description; wrap breaks a long pair of both after the words.
  std::u16string GetDisplayName(bool wrap) const;
  // "|colour|mod1|mod2|mod3|suffix|description", the colour as signed decimal.
  std::u16string BuildModificationText() const;
  // The prototype's kind markup; empty for installed silencers and laser pointers (kinds 8, 9).
  std::u16string GetIconMarkup() const;
  // Flags: bit 0 extras (count, upgrade badge), bit 1 greyed, bit 2 the battle's hot mark. Null without
  // a prototype visual.
  IntrusivePtr<SceneNode> CreateIconNode(const UnitStats* stats, int32_t level, int32_t flags) const;

  // Weapon figures. Stats and shooter may be null; an item that is not a weapon answers 0, false or empty.
  int32_t GetWeaponType() const;
  // Grenade, rocket launcher and mine.
  bool IsExplosiveWeapon() const;
  // The cone of shotguns, submachine guns, assault rifles, heavy guns and energy weapons; else 0.
  float GetAngle() const;
  float GetDistanceMin(const UnitStats* stats) const;
  float GetDistanceMax(const UnitStats* stats) const;
  bool IsInRange(float distance, const UnitStats* stats) const;
  // 0.1 to 1.0; the accuracy line runs on past the range.
  float GetAccuracyAt(float distance, const UnitStats* stats, const UnitBattleState* shooter) const;
  // Never below 0.
  float GetDispersion(const UnitStats* stats, const UnitBattleState* shooter) const;
  int32_t GetDispersionCeil(const UnitStats* stats, const UnitBattleState* shooter) const;
  // By DamageKindNames, after modifications, a silencer in slot 0 and the stats.
  void GetDamageKinds(std::array<float, 7>& values, const UnitStats* stats) const;
  int16_t GetDamage1Min() const;
  int16_t GetDamage1Max() const;
  int16_t GetDamage2Min() const;
  int16_t GetDamage2Max() const;
  // False out of range (min -1 below it for weapons without a cone, max -1 beyond it).
  bool GetDamageAt(float distance, float splashDistance, int16_t& min, int16_t& max,
                   const UnitStats* stats) const;
  uint16_t GetAmmoPerShot() const;
  // The accepted ammunition prototype ids; GoldenWeaponAmmoIds for a golden item.
  std::span<const int32_t> GetSupplyIds() const;
  bool HasLineOfFire(CellPoint from, CellPoint to, LineOfFireMap& map, CellPoint* blockedCell) const;
  // Keeps, in their order, the cells the shot would reach and fills their distance and accuracy.
  // False, emptying the list, for an item that is not a weapon.
  bool CollectTargetCells(CellPoint from, CellPoint aim, ShotCellList& cells, LineOfFireMap& map,
                          const UnitStats* stats, const UnitBattleState* shooter) const;

  // Figures of the other kinds.
  float GetMinResistance() const;
  float GetMaxResistance() const;
  void GetResistanceKinds(std::array<float, 7>& values) const;
  int16_t GetHealAmount(const UnitStats* stats) const;
  float GetOpticViewRadius(const UnitStats* stats) const;
  int32_t GetTrapDetectLevel(const UnitStats* stats) const;
  float GetTrapViewRadius(const UnitStats* stats) const;

  // Hint sections of the item's kind; empty for an item of another kind. The inventory is the list of
  // items the owner carries.
  void BuildWeaponHint(std::u16string& text, const UnitStats* stats, const UnitBattleState* shooter,
                       const GameContainer* inventory) const;
  void BuildArmorHint(std::u16string& text, const UnitStats* stats) const;
  void BuildMedikitHint(std::u16string& text, const UnitStats* stats) const;
  void BuildTrapHint(std::u16string& text, const UnitStats* stats, const UnitBattleState* shooter,
                     const GameContainer* inventory) const;
  void BuildSupplyHint(std::u16string& text, const UnitStats* stats, const GameContainer* inventory) const;
  void BuildOpticHint(std::u16string& text, const UnitStats* stats) const;
  void BuildUpgradeHint(std::u16string& text, const UnitStats* stats, const UnitBattleState* shooter,
                        const GameContainer* inventory) const;
  void BuildSpecialHint(std::u16string& text) const;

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
