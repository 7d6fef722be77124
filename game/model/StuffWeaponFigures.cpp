// Stuff's weapon figures: distances, accuracy, dispersion, damage, ammunition and shot targets.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/model/FigureNumbers.h"
#include "game/model/GameSettings.h"
#include "game/model/LineOfFireMap.h"
#include "game/model/ModelTables.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/SilencerProto.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProtoCast.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitStats.h"
#include "game/model/WeaponProto.h"

namespace qlx {

namespace {

// A type without an entry here, such as 5, takes the default paths below: it has no cone angle and
// is not explosive.
enum FigureWeaponType : int32_t {
  kTypePistol = 1,
  kTypeShotgun = 2,
  kTypeSubmachineGun = 3,
  kTypeAssaultRifle = 4,
  kTypeGrenade = 6,
  kTypeRocketLauncher = 7,
  kTypeHeavyGun = 8,
  kTypeEnergy = 9,
  kTypeMine = 10,
};

// WeaponSkillParameterNames.
enum FigureSkillParameter : int32_t {
  kActionAccuracy = 0,
  kActionDispersion = 1,
  kActionMinDamagePercent = 2,
  kActionMaxDamagePercent = 3,
  kActionDistanceMin = 4,
  kActionDistanceMax = 5,
  kActionCriticalChance = 6,
  kActionCriticalPower = 7,
};

// The first three constants index UnitStats::parameters, and the perk constants index
// UnitStats::perkEffects.
constexpr size_t kFigureParameterAccuracy = 8;
constexpr size_t kFigureParameterCriticalChance = 9;
constexpr size_t kFigureParameterCriticalPower = 10;
constexpr size_t kFigurePerkDistancePistol = 4;
constexpr size_t kFigurePerkMinigunAccuracy = 14;
constexpr size_t kFigurePerkMinigunCritical = 15;
constexpr size_t kFigurePerkRpgRange = 16;
constexpr int32_t kFigureLaserSlot = 4;
constexpr int32_t kFigureSilencerKind = 8;
constexpr int32_t kShotCellTrap = 3;
constexpr int32_t kShotCellUnit = 4;
constexpr int32_t kShotCellObject = 5;

// Kind 1 is the weapon kind. For anything else the result is null, and the figures below return
// their neutral value.
const WeaponProto* FigureWeaponOf(const IntrusivePtr<StuffProto>& proto) {
  return ProtoAs<WeaponProto>(proto, 1);
}

// Without stats the bonus is 0, which is neutral both where it is added and where it is used as 1
// + bonus. Figures asked for without stats therefore describe the bare weapon.
float WeaponSkillAction(const WeaponProto& weapon, int32_t parameter, const UnitStats* stats) {
  if (stats == nullptr) return 0.0f;
  return GameSettings::Instance().GetSkillBonus(parameter, weapon.GetSkillIndex(), stats);
}

float ShooterBlindness(const UnitBattleState* shooter) {
  return shooter != nullptr ? FiniteOrZero(shooter->blind) : 0.0f;
}

// 0 to 1; NaN gives 0.
float ClampAccuracyToUnit(float value) { return value > 1.0f ? 1.0f : (value >= 0.0f ? value : 0.0f); }

// Computes one end of a damage range from its base plus the rounded flat bonus. With base 10,
// maxBase 20 and bonus 2, the maximum of that range is 22, or 33 with sinister. The plain minimum
// is 12; dangerous lifts it to the middle, (22 + 12) / 2 = 17. Deadly is tested first, so it takes
// precedence over dangerous.
int16_t WeaponDamageBound(uint16_t base, uint16_t maxBase, bool isMax, const Stuff& item,
                          float damageNormal) {
  const int32_t normal = RoundToInt(damageNormal);
  if (isMax) {
    int32_t value = base + normal;
    if (item.modifications.Has(kModSinister)) value = TruncToInt(value * 1.5);
    return static_cast<int16_t>(value);
  }
  if (item.modifications.Has(kModDeadly)) return static_cast<int16_t>(maxBase);
  int32_t value = base + normal;
  if (item.modifications.Has(kModDangerous)) {
    // The nested call asks for the maximum, which returns in the first branch, so the recursion
    // stops after one level. It also lets sinister raise the dangerous minimum.
    const int32_t upper = WeaponDamageBound(maxBase, maxBase, true, item, damageNormal);
    value = (upper + value) / 2;
  }
  return static_cast<int16_t>(value);
}

// Null stats are enough here, because no step of GetDamageKinds that depends on stats touches
// entry 0.
float WeaponDamageNormal(const Stuff& item) {
  std::array<float, 7> values{};
  item.GetDamageKinds(values, nullptr);
  return values[0];
}

}  // namespace

// The -1 for a non-weapon matches no type constant; HasLineOfFire relies on it being negative.
int32_t Stuff::GetWeaponType() const {
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  return weapon != nullptr ? weapon->weaponType : -1;
}

bool Stuff::IsExplosiveWeapon() const {
  const int32_t type = GetWeaponType();
  return type == kTypeGrenade || type == kTypeRocketLauncher || type == kTypeMine;
}

float Stuff::GetAngle() const {
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  if (weapon == nullptr) return 0.0f;
  // Types outside this list report 0, which makes CollectTargetCells consider only the aimed cell
  // for a pistol.
  switch (weapon->weaponType) {
    case kTypeShotgun:
    case kTypeSubmachineGun:
    case kTypeAssaultRifle:
    case kTypeHeavyGun:
    case kTypeEnergy:
      return weapon->angle;
    default:
      return 0.0f;
  }
}

float Stuff::GetDistanceMin(const UnitStats* stats) const {
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  if (weapon == nullptr) return 0.0f;
  float distance = weapon->distanceMin + WeaponSkillAction(*weapon, kActionDistanceMin, stats);
  // The threshold keeps short minimum distances as they are: 2 becomes 1, while 1.5 stays. The
  // result of the subtraction is thus always above 0.9.
  if (distance > 1.99f && modifications.Has(kModBlessed)) distance -= 1.0f;
  return distance;
}

float Stuff::GetDistanceMax(const UnitStats* stats) const {
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  if (weapon == nullptr) return 0.0f;
  float distance = weapon->distanceMax;
  if (stats != nullptr) {
    distance += WeaponSkillAction(*weapon, kActionDistanceMax, stats);
    if (weapon->weaponType == kTypePistol)
      distance += static_cast<float>(stats->perkEffects[kFigurePerkDistancePistol]);
    // The skill bonus is already included, so a launcher with 10.5 plus a bonus of 1 passes the
    // limit and gets the perk's range too.
    if (weapon->weaponType == kTypeRocketLauncher && distance > 11.0f)
      distance += static_cast<float>(stats->perkEffects[kFigurePerkRpgRange]);
  }
  if (distance > 1.99f) {
    // The two modifications stack: 8 becomes 11 with both. A reach of 1.99 or less is not
    // extended.
    if (modifications.Has(kModHoly)) distance += 1.0f;
    if (modifications.Has(kModSacred)) distance += 2.0f;
  }
  return distance;
}

bool Stuff::IsInRange(float distance, const UnitStats* stats) const {
  // This test is needed because a non-weapon has the range 0 to 0, which would accept distance 0.
  // For weapons both ends are inclusive.
  if (FigureWeaponOf(prototype) == nullptr) return false;
  return GetDistanceMin(stats) <= distance && distance <= GetDistanceMax(stats);
}

float Stuff::GetAccuracyAt(float distance, const UnitStats* stats, const UnitBattleState* shooter) const {
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  if (weapon == nullptr) return 0.0f;
  // These cases return before blindness is considered, so a blinded shooter keeps full accuracy
  // with them.
  if (modifications.Has(kModSureshot) || weapon->dispersion > 0.5f || GetUpgradeSlot(kFigureLaserSlot) != 0)
    return 1.0f;
  float base = weapon->accuracy1;
  const float lo = GetDistanceMin(stats);
  const float hi = GetDistanceMax(stats);
  // Accuracy runs linearly from accuracy1 at the minimum distance to accuracy2 at the maximum:
  // with 0.9 and 0.5 over 2 to 10, distance 6 gives 0.7. A range of almost no length keeps
  // accuracy1 and avoids the division. Distances outside the range extrapolate, and the clamp
  // below bounds the result.
  if (hi - lo > 0.01f)
    base = weapon->accuracy1 + (distance - lo) / (hi - lo) * (weapon->accuracy2 - weapon->accuracy1);
  float bonus = 0.0f;
  if (stats != nullptr)
    bonus = FiniteOrZero(stats->parameters[kFigureParameterAccuracy]) +
            WeaponSkillAction(*weapon, kActionAccuracy, stats);
  float accuracy = ClampAccuracyToUnit(base + bonus);
  // Accurate halves the remaining chance to miss, so 0.7 becomes 0.85. The value must already be
  // clamped to 0 to 1 for that. Blindness is subtracted afterwards and is not halved with it.
  if (modifications.Has(kModAccurate)) accuracy += (1.0f - accuracy) * 0.5f;
  accuracy -= ShooterBlindness(shooter);
  // Tested after blindness, so the perk overrides it.
  if (weapon->weaponType == kTypeHeavyGun && stats != nullptr &&
      stats->perkEffects[kFigurePerkMinigunAccuracy] != 0)
    return 1.0f;
  // The lowest result is 0.1. The comparisons are arranged so that NaN also ends there.
  return accuracy > 1.0f ? 1.0f : (accuracy >= 0.1f ? accuracy : 0.1f);
}

float Stuff::GetDispersion(const UnitStats* stats, const UnitBattleState* shooter) const {
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  if (weapon == nullptr || modifications.Has(kModSureshot)) return 0.0f;
  float dispersion = weapon->dispersion;
  // A weapon without dispersion of its own returns here and gains none from skill or blindness.
  if (dispersion <= 0.001f) return std::max(0.0f, dispersion);
  if (modifications.Has(kModAccurate)) dispersion *= 0.5f;
  dispersion += WeaponSkillAction(*weapon, kActionDispersion, stats);
  // The cap comes before blindness, which can still push an attachment above 1.
  if (weapon->isAttachment) dispersion = std::min(1.0f, dispersion);
  // A negative sum is raised to 0 before blindness is added, so a skill bonus cannot offset
  // blindness for these launchers. At -0.5 with blindness 0.2 the result is 1, where other weapons
  // get 0.5.
  if (weapon->weaponType == kTypeRocketLauncher && weapon->distanceMax <= 10.0f)
    dispersion = std::max(0.0f, dispersion);
  const float blind = ShooterBlindness(shooter);
  if (blind > 0.01f) dispersion += blind / 0.2f;
  return dispersion > 0.0f ? dispersion : 0.0f;
}

int32_t Stuff::GetDispersionCeil(const UnitStats* stats, const UnitBattleState* shooter) const {
  // Rounds up to whole numbers: 1.2 gives 2, while exactly 1 stays 1.
  return TruncToInt(static_cast<double>(GetDispersion(stats, shooter)) + 0.9999);
}

// Builds the values in layers: prototype, perk, modifications, silencer, then stats. Entry 0 is
// the flat damage bonus, 1 to 4 are fractions, and 5 is an amount. A non-weapon leaves all entries
// at 0, since they are cleared first.
void Stuff::GetDamageKinds(std::array<float, 7>& values, const UnitStats* stats) const {
  values.fill(0.0f);
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  if (weapon == nullptr) return;
  values = weapon->damageKinds;
  if (weapon->weaponType == kTypeHeavyGun && stats != nullptr &&
      stats->perkEffects[kFigurePerkMinigunCritical] != 0)
    values[1] += static_cast<float>(stats->perkEffects[kFigurePerkMinigunCritical]) * 0.01f;
  if (modifications.Has(kModCleaving)) values[1] += 0.1f;
  if (modifications.Has(kModCritical)) values[2] += 0.5f;
  const auto level = static_cast<float>(weapon->ap);
  float blinding = 0.0f;
  if (modifications.Has(kModFlashing)) blinding = level * 0.03f;
  if (modifications.Has(kModDazzling)) blinding += level * 0.06f;
  // The cap covers only the part from modifications; the weapon's own value and a silencer add to
  // it. With ap 8, flashing gives 0.24, and dazzling would add 0.48, so both together are held at
  // 0.3. Shock below follows the same pattern.
  values[4] += std::clamp(blinding, 0.0f, 0.3f);
  float shock = 0.0f;
  if (modifications.Has(kModStunning)) shock = level * 0.02f;
  if (modifications.Has(kModStoned)) shock += level * 0.04f;
  values[3] += std::clamp(shock, 0.0f, 0.3f);
  // The average uses the prototype's raw damages, not the modified ones. For 10, 20, 6 and 12 it
  // is 12, so poisoned adds 3 and noxious 6.
  const float average =
      static_cast<float>(weapon->damage1Min + weapon->damage1Max + weapon->damage2Min + weapon->damage2Max) *
      0.25f;
  if (modifications.Has(kModPoisoned)) values[5] += average * 0.25f;
  if (modifications.Has(kModNoxious)) values[5] += average * 0.5f;
  const uint16_t silencerId = GetUpgradeSlot(0);
  // The slot holds only a prototype id. An id that finds nothing, or finds another kind, adds
  // nothing.
  if (silencerId != 0) {
    const IntrusivePtr<StuffProto> found = PrototypeRepository::Instance().FindStuff(silencerId);
    if (const SilencerProto* silencer = ProtoAs<SilencerProto>(found, kFigureSilencerKind)) {
      for (size_t kind = 0; kind < values.size(); ++kind) values[kind] += silencer->damageKinds[kind];
    }
  }
  if (stats != nullptr) {
    values[1] += FiniteOrZero(stats->parameters[kFigureParameterCriticalChance]) +
                 WeaponSkillAction(*weapon, kActionCriticalChance, stats);
    values[2] += FiniteOrZero(stats->parameters[kFigureParameterCriticalPower]) +
                 WeaponSkillAction(*weapon, kActionCriticalPower, stats);
    // This scaling comes last, so it also covers what modifications and the silencer added: 10
    // with a bonus of 0.2 becomes 12.
    if ((weapon->weaponType == kTypeGrenade || weapon->weaponType == kTypeMine) && values[5] > 0.0f)
      values[5] *= 1.0f + WeaponSkillAction(*weapon, kActionMaxDamagePercent, stats);
  }
}

// The range's maximum is passed along because deadly and dangerous derive the minimum from it.
int16_t Stuff::GetDamage1Min() const {
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  return weapon != nullptr ? WeaponDamageBound(weapon->damage1Min, weapon->damage1Max, false, *this,
                                               WeaponDamageNormal(*this))
                           : int16_t{0};
}

int16_t Stuff::GetDamage1Max() const {
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  return weapon != nullptr ? WeaponDamageBound(weapon->damage1Max, weapon->damage1Max, true, *this,
                                               WeaponDamageNormal(*this))
                           : int16_t{0};
}

int16_t Stuff::GetDamage2Min() const {
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  return weapon != nullptr ? WeaponDamageBound(weapon->damage2Min, weapon->damage2Max, false, *this,
                                               WeaponDamageNormal(*this))
                           : int16_t{0};
}

int16_t Stuff::GetDamage2Max() const {
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  return weapon != nullptr ? WeaponDamageBound(weapon->damage2Max, weapon->damage2Max, true, *this,
                                               WeaponDamageNormal(*this))
                           : int16_t{0};
}

// Returns false with both outputs 0 for a non-weapon, with min -1 when the target is too near, and
// with max -1 when it is too far. Callers can tell the reasons apart by these values.
bool Stuff::GetDamageAt(float distance, float splashDistance, int16_t& min, int16_t& max,
                        const UnitStats* stats) const {
  min = 0;
  max = 0;
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  if (weapon == nullptr) return false;
  const float lo = GetDistanceMin(stats);
  const float hi = GetDistanceMax(stats);
  // Only weapons with almost no cone fail below the minimum distance. For wider ones the
  // interpolation below raises the distance to the minimum.
  if (distance < lo && GetAngle() < 0.05f) {
    min = -1;
    return false;
  }
  if (distance > hi) {
    max = -1;
    return false;
  }
  // A mine treats everything within 1.5 of its centre as practically the centre, so the damage
  // there is almost constant.
  if (weapon->weaponType == kTypeMine && splashDistance <= 1.5f) splashDistance = 0.01f;
  const float radius = weapon->splashRadius;
  bool interpolate = true;
  float t = 0.0f;
  if (IsExplosiveWeapon() && radius > 0.5f && splashDistance >= 0.0f) {
    // Here t is 1 at the centre and 0 at the edge, so damage2 applies at the centre and damage1 at
    // the rim. With radius 4 and splash distance 1, t is 0.75, and minimums of 10 and 30 give 25.
    // Past the radius the damage stays 0, yet the result is still true.
    t = (radius - splashDistance) / radius;
    if (t < 0.0f) interpolate = false;
  } else {
    // Without a usable splash distance, damage runs from damage1 at the minimum to damage2 at the
    // maximum, in whole steps. With a range of 1 to 5.5 the span is 4; distance 3.7 counts as 3,
    // so t is 0.5. A span near zero would divide by almost nothing, so damage1 is used alone.
    const float span = std::floor(hi) - lo;
    if (span < 0.1f) {
      min = GetDamage1Min();
      max = GetDamage1Max();
      interpolate = false;
    } else {
      t = (std::floor(std::max(lo, distance)) - lo) / span;
    }
  }
  if (interpolate) {
    const int16_t min1 = GetDamage1Min();
    const int16_t max1 = GetDamage1Max();
    min = static_cast<int16_t>(TruncToInt(min1 + t * static_cast<float>(GetDamage2Min() - min1)));
    max = static_cast<int16_t>(TruncToInt(max1 + t * static_cast<float>(GetDamage2Max() - max1)));
  }
  // Weapons with a skill value below -5 take no skill bonus to damage; BuildWeaponHint applies the
  // same test.
  if (weapon->skill >= -5) {
    min = static_cast<int16_t>(
        TruncToInt(min * (1.0f + WeaponSkillAction(*weapon, kActionMinDamagePercent, stats))));
    max = static_cast<int16_t>(
        TruncToInt(max * (1.0f + WeaponSkillAction(*weapon, kActionMaxDamagePercent, stats))));
  }
  return true;
}

uint16_t Stuff::GetAmmoPerShot() const {
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  if (weapon == nullptr) return 0;
  const uint16_t n = weapon->bulletPerShot;
  if (n == 0 || modifications.GetRank() == 0) return n;
  // Platinum must be tested before the lower limit of 1 below, since it alone makes a weapon that
  // uses ammunition fire for free.
  if (modifications.Has(kModPlatinum)) return 0;
  int32_t result = n;
  if (modifications.Has(kModBronze)) result -= 1;
  if (modifications.Has(kModCopper)) result -= 2;
  // Reductions stop at 1: 5 with bronze and copper gives 2, but 2 with copper gives 1. Silver and
  // golden set 1 whatever the starting value.
  if (result < 1 || modifications.Has(kModSilver) || modifications.Has(kModGolden)) result = 1;
  return static_cast<uint16_t>(result);
}

// The returned span owns nothing, so do not keep it longer than this item's prototype.
std::span<const int32_t> Stuff::GetSupplyIds() const {
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  if (weapon == nullptr) return {};
  if (modifications.Has(kModGolden)) return GoldenWeaponAmmoIds;
  return weapon->supply;
}

bool Stuff::HasLineOfFire(CellPoint from, CellPoint to, LineOfFireMap& map, CellPoint* blockedCell) const {
  const int32_t type = GetWeaponType();
  if (type < 0) return false;
  // Obstacles are not checked for these types, and blockedCell is left untouched.
  if (IsExplosiveWeapon() || type == kTypeEnergy) return true;
  return map.IsVisible(from, to, 1000.0f, 3, blockedCell, false);
}

// Filters the candidate cells in place, filling in distance and accuracy for those that stay. True
// means only that the item is a weapon; the list may still end up empty.
bool Stuff::CollectTargetCells(CellPoint from, CellPoint aim, ShotCellList& cells, LineOfFireMap& map,
                               const UnitStats* stats, const UnitBattleState* shooter) const {
  const WeaponProto* weapon = FigureWeaponOf(prototype);
  if (weapon == nullptr) {
    cells.clear();
    return false;
  }
  const bool explosive = IsExplosiveWeapon();
  const int32_t limit = explosive ? 1 : (weapon->weaponType == kTypeEnergy ? 4 : 3);
  // The aim is also passed as the blocked-cell output, so a shot stopped on its way is judged
  // below against the stopping cell. The parameter is a copy, so the caller's aim does not change.
  map.IsVisible(from, aim, 1000.0f, limit, &aim, true);
  const float angle = GetAngle();
  const float lo = GetDistanceMin(stats);
  const float hi = GetDistanceMax(stats);
  const float aimX = static_cast<float>(aim.x) - static_cast<float>(from.x);
  const float aimY = static_cast<float>(aim.y) - static_cast<float>(from.y);
  constexpr float kPi = std::numbers::pi_v<float>;
  ShotCellList kept;
  for (ShotCell c : cells) {
    if (!map.IsValidCell(c.cell)) continue;
    const float dx = static_cast<float>(c.cell.x) - static_cast<float>(from.x);
    const float dy = static_cast<float>(c.cell.y) - static_cast<float>(from.y);
    c.distance = std::sqrt(dx * dx + dy * dy);
    // Explosives keep cells by splash alone, so a cell can lie outside the weapon's range. Using
    // the minimum distance keeps the accuracy interpolation within its ends.
    if (explosive && (c.distance < lo || c.distance > hi)) c.distance = lo;
    c.accuracy = GetAccuracyAt(c.distance, stats, shooter);
    bool keep = false;
    if (explosive) {
      const float sx = static_cast<float>(aim.x) - static_cast<float>(c.cell.x);
      const float sy = static_cast<float>(aim.y) - static_cast<float>(c.cell.y);
      keep = std::sqrt(sx * sx + sy * sy) <= weapon->splashRadius;
    } else if (angle > 0.01f) {
      // Only the maximum distance is tested in the cone, and the shooter's own cell is excluded.
      if (c.cell != from && c.distance <= hi && HasLineOfFire(from, c.cell, map, nullptr)) {
        // The difference of the two directions is wrapped to the range -pi to pi, so a cone across
        // the atan2 seam works: 170 degrees minus -170 is 340, which becomes -20.
        float d = std::atan2(aimY, aimX) - std::atan2(dy, dx);
        while (d > 2.0f * kPi) d -= 2.0f * kPi;
        while (d < -2.0f * kPi) d += 2.0f * kPi;
        if (d > kPi) d = -(2.0f * kPi - d);
        if (d < -kPi) d = d + 2.0f * kPi;
        // The angle is the full width of the cone, half of it to each side. Units and objects
        // anywhere inside count, but a trap only on the aimed cell.
        if (std::fabs(d) <= angle * 0.5f) {
          keep = c.kind == kShotCellUnit || c.kind == kShotCellObject ||
                 (c.kind == kShotCellTrap && c.cell == aim);
        }
      }
    } else if (angle < 0.01f) {
      // Without a cone only the aimed cell can be hit, and here both ends of the range apply.
      keep = c.cell == aim && lo <= c.distance && c.distance <= hi;
    }
    if (keep) kept.push_back(c);
  }
  cells = std::move(kept);
  return true;
}

}  // namespace qlx
