/*
 * Draws the aiming preview of a weapon: range rings, a splash circle or a damage cone, plus a
 * marker on the cells the shot would reach. ShowShotZones gathers units, traps and objects as
 * candidates, lets the weapon's hit test work on that list, and asks PlanShotZones which shapes to
 * draw. The shape is kept in areaNode and the markers in areaNode2. Both are expired at the start
 * of the next call, so at most one preview stays on the map. The helpers above it build nodes from
 * scene files and cope with files that give no node.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "client/battle/ShotZoneRules.h"
#include "client/battle/VisualMap.h"
#include "engine/core/base/Singleton.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapLineOfFire.h"
#include "game/battle/TrapManager.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProtoCast.h"
#include "game/model/WeaponProto.h"

namespace qlx {

namespace {

constexpr int32_t kZonesWeaponKind = 1;
constexpr int32_t kZonesTrapKind = 3;
constexpr int32_t kZonesUnitKind = 4;
constexpr int32_t kZonesObjectKind = 5;
constexpr int32_t kZonesLayer = 3;
constexpr float kZonesDepth = -2.0f;
constexpr float kZonesMarkersDepth = -20.0f;
constexpr int32_t kZonesFriendlyFireCursor = 20;
constexpr const char* kZonesRing = "/-object/shotzone.xml";
constexpr const char* kZonesInnerRing = "/-object/shotzone-min.xml";
constexpr const char* kZonesCone = "/-object/shotzonesector.xml";
constexpr const char* kZonesMarker = "/-object/damagedcell.xml";

// Takes the pointer by reference and nulls it, so the session's field does not go on holding an
// expired node. A null pointer is left alone.
void ExpirePreviewNode(IntrusivePtr<SceneNode>& node) {
  if (!node) return;
  node->Expire(true);
  node = nullptr;
}

IntrusivePtr<SceneNode> ZonesNodeFile(const char* path) {
  // The repository may already be destroyed, as at shutdown; asking for its instance then must be
  // avoided, so callers get null and skip the picture.
  if (Singleton<SceneRepository>::IsDestroyed()) return nullptr;
  return SceneRepository::Instance().CreateNode(path, 0);
}

// A zone picture of one cell scaled to a circle of `radius` cells at `position` in its group.
void AddZoneRing(SceneNode& group, const char* path, float radius, Vector2f position) {
  const IntrusivePtr<SceneNode> ring = ZonesNodeFile(path);
  if (!ring) return;
  ring->SetScale(ShotZoneRingScale(radius), true);
  ring->SetPosition(Vector3f(position.x, position.y, kZonesDepth), true);
  group.AddChild(ring);
}

// The cone quad turned along the aim, its alphas following the damage fall-off.
IntrusivePtr<SceneNode> BuildZoneCone(Vector2f aim, float angle, float range, float nearDamage,
                                      float farDamage) {
  const IntrusivePtr<SceneNode> cone = ZonesNodeFile(kZonesCone);
  if (!cone) return nullptr;
  // Works on a copy of the looks; nothing changes on the node until SetVisualProperties puts the
  // copy back below.
  VisualProperties looks = *cone->GetVisualProperties();
  const std::array<Vector2f, 4> corners = BuildShotConeCorners(aim, angle);
  std::array<float, 4> alphas{};
  for (size_t i = 0; i < 4; ++i) {
    looks.vertex[i] = corners[i];
    // The alpha is the top byte of the colour: 0x80FFFFFF gives 128.
    alphas[i] = static_cast<float>(looks.color[i] >> 24);
  }
  const std::array<float, 4> scaled = ScaleShotConeAlphas(alphas, nearDamage, farDamage);
  for (size_t i = 0; i < 4; ++i) {
    // The clamp must come before the cast: a negative float has no defined unsigned value, and one
    // above 255 would lose its high bits in the shift.
    const auto alpha = static_cast<uint32_t>(std::clamp(scaled[i], 0.0f, 255.0f));
    looks.color[i] = (looks.color[i] & 0x00FFFFFFu) | (alpha << 24);
  }
  cone->SetVisualProperties(looks);
  cone->SetScale(ShotZoneConeScale(range), true);
  return cone;
}

}  // namespace

// Shows the zones for a shot from the shooter's cell at the target cell. A null shooter or weapon
// just clears the last preview, which is how OnCellHover uses it when the cell changes.
void BattleSession::ShowShotZones(const IntrusivePtr<GameUnit>& shooter, CellPoint target,
                                  const IntrusivePtr<Stuff>& weapon, bool showRange) {
  ExpirePreviewNode(areaNode);
  ExpirePreviewNode(areaNode2);
  if (!shooter || !weapon) return;
  BattleMapView& view = BattleMapView::Instance();
  const IntrusivePtr<SceneNode>& root = view.GetRoot();
  if (!root) return;

  const UnitStats* stats = &shooter->GetStats();
  const CellPoint from = shooter->GetCell();
  // The aim and the distance are in cells, like the weapon's ranges, and not in screen points. A
  // shooter at (2, 3) aiming at (5, 7) gives the aim (3, 4) and the distance 5.
  const Vector2f aim(static_cast<float>(target.x - from.x), static_cast<float>(target.y - from.y));
  const float distance = std::sqrt(aim.x * aim.x + aim.y * aim.y);
  const float dmin = weapon->GetDistanceMin(stats);
  const float dmax = weapon->GetDistanceMax(stats);
  const float angle = weapon->GetAngle();
  const bool explosive = weapon->IsExplosiveWeapon();
  // The means of the two damage ranges serve just the cone, whose corner alphas are scaled by
  // them. Dividing by 2.0f keeps the halves: 10 and 15 give 12.5.
  const float nearDamage = (weapon->GetDamage1Min() + weapon->GetDamage1Max()) / 2.0f;
  const float farDamage = (weapon->GetDamage2Min() + weapon->GetDamage2Max()) / 2.0f;

  // The hit test over every live unit, every trap and every destructible object.
  ShotCellList cells;
  if (unitManager) {
    for (const IntrusivePtr<GameUnit>& unit : unitManager->GetUnits()) {
      // Units that are out of play or have no hit points left are not offered to the hit test, so
      // they get no marker.
      if (unit->IsInPlay() && unit->GetState().hitPoints > 0)
        cells.push_back(ShotCell{kZonesUnitKind, unit->GetUnitId(), unit->GetCell(), 0.0f, 1.0f, 0.0f});
    }
  }
  if (trapManager) {
    TrapManager::TrapList traps;
    trapManager->GetTraps(traps);
    for (const IntrusivePtr<GameTrap>& trap : traps)
      cells.push_back(ShotCell{kZonesTrapKind, trap->GetId(), trap->GetCell(), 0.0f, 1.0f, 0.0f});
  }
  const IntrusivePtr<Map> map = visualMap ? visualMap->GetMap() : nullptr;
  if (map) {
    for (const IntrusivePtr<MapItem>& item : map->FindItemsOfType(kZonesObjectKind))
      cells.push_back(ShotCell{kZonesObjectKind, item->GetId(), item->GetCell(), 0.0f, 1.0f, 0.0f});
    MapLineOfFire lineOfFire(*map);
    // The list goes in as candidates, and whatever it holds after this call is marked below. The
    // shooter's stats and state go along, so the test works with this unit and not with the bare
    // weapon.
    weapon->CollectTargetCells(from, target, cells, lineOfFire, stats, &shooter->GetState());
  } else {
    // Without a map there is no line of fire to test. The untested candidates are dropped, or each
    // of them would be marked as hit.
    cells.clear();
  }

  const Vector2f a = view.CellToScreen(from, false);
  const Vector2f b = view.CellToScreen(target, false);
  const ShotZonePlan plan = PlanShotZones(distance, dmin, dmax, explosive, angle, showRange);
  if (plan.outerRing || plan.splashCircle) {
    auto group = MakeIntrusive<SceneNode>();
    // The group sits on the shooter's screen point, so its rings use positions relative to that
    // point. With the shooter at (100, 50) and the target at (180, 90), the splash circle is
    // placed at (80, 40).
    group->SetPosition(Vector3f(a.x, a.y, kZonesDepth), true);
    if (plan.outerRing) AddZoneRing(*group, kZonesRing, dmax, Vector2f(0.0f, 0.0f));
    // The inner ring is looked at just inside this branch, so it is drawn together with an outer
    // ring or a splash circle and never alone.
    if (plan.innerRing) AddZoneRing(*group, kZonesInnerRing, dmin, Vector2f(0.0f, 0.0f));
    if (plan.splashCircle) {
      const WeaponProto* proto = ProtoAs<WeaponProto>(weapon->GetPrototypePtr(), kZonesWeaponKind);
      AddZoneRing(*group, kZonesRing, proto != nullptr ? proto->splashRadius : 0.0f,
                  Vector2f(b.x - a.x, b.y - a.y));
    }
    areaNode = group;
  } else if (plan.cone) {
    areaNode = BuildZoneCone(aim, angle, dmax, nearDamage, farDamage);
    // The cone file may give no node, so the result is tested before it is placed.
    if (areaNode) areaNode->SetPosition(Vector3f(a.x, a.y, kZonesDepth), true);
  }

  if (!cells.empty()) {
    auto markers = MakeIntrusive<SceneNode>();
    for (const ShotCell& cell : cells) {
      if (const IntrusivePtr<SceneNode> marker = ZonesNodeFile(kZonesMarker)) {
        const Vector2f at = view.CellToScreen(cell.cell, false);
        marker->SetPosition(Vector3f(at.x, at.y, 0.0f), true);
        markers->AddChild(marker);
      }
      // The kind is tested before the lookup because the list also carries trap and object ids,
      // which must not be taken for unit ids.
      if (cell.kind != kZonesUnitKind || !unitManager || !gameScreen) continue;
      const IntrusivePtr<GameUnit> hit = unitManager->FindUnit(cell.id);
      // One unit in the list whose relation is not 2 is enough to switch the cursor; later cells
      // do not switch it back.
      if (hit && hit->GetRelation() != 2) gameScreen->SetCursor(kZonesFriendlyFireCursor);
    }
    markers->SetLayer(kZonesLayer, true);
    markers->SetPosition(Vector3f(0.0f, 0.0f, kZonesMarkersDepth), true);
    root->AddChild(markers);
    // Kept so that the next call can expire the markers apart from the zone shape.
    areaNode2 = markers;
  }
  if (areaNode) {
    areaNode->SetLayer(kZonesLayer, true);
    root->AddChild(areaNode);
  }
}

}  // namespace qlx
