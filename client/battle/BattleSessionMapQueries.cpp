#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/PetSpawnSearch.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualPet.h"
#include "client/battle/VisualPetManager.h"
#include "engine/core/tasks/Core.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/GameUnit.h"
#include "game/battle/Map.h"
#include "game/model/OpticProto.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProto.h"

namespace qlx {

namespace {

constexpr int32_t kAreaLayer = 3;
constexpr float kAreaDepth = -2.0f;
constexpr float kAreaShiftLeft = 30.0f;
constexpr float kSmallestViewRadius = 0.1f;
constexpr uint32_t kUnseenOpticColour = 0x55FF3333u;
constexpr const char* kViewZoneNode = "/-object/viewzone.xml";

void ReleaseAreaNode(IntrusivePtr<SceneNode>& node) {
  if (!node) return;
  node->Expire(true);
  node = nullptr;
}

// A cell of a sum that may leave the int16 range, held at its bounds.
CellPoint ClampedCell(int32_t x, int32_t y) {
  constexpr int32_t lo = std::numeric_limits<int16_t>::min();
  constexpr int32_t hi = std::numeric_limits<int16_t>::max();
  return CellPoint(static_cast<int16_t>(std::clamp(x, lo, hi)), static_cast<int16_t>(std::clamp(y, lo, hi)));
}

}  // namespace

bool BattleSession::IsFreeCell(CellPoint cell) const {
  if (!visualMap || !visualMap->GetMap() || !visualMap->GetMap()->IsValidCell(cell)) return false;
  return !visualMap->IsObstacleAt(cell);
}

CellPoint BattleSession::FindPetSpawnCell(CellPoint centre) const {
  if (!visibilityMatrix || !passabilityMatrix || !petManager) return CellPoint(-1, -1);
  const VisualPetManager& pets = *petManager;
  return FindPetSpawnCellIn(
      *visibilityMatrix, *passabilityMatrix,
      [&pets](CellPoint cell) { return pets.FindAtCell(cell) != nullptr; }, centre);
}

IntrusivePtr<SceneNode> BattleSession::ShowAreaRect(CellPoint cell, CellPoint size, uint32_t colour) {
  ReleaseAreaNode(areaNode);
  if (size.x == 0 || size.y == 0) return nullptr;
  const BattleMapView& view = BattleMapView::Instance();
  const CellPoint corners[4] = {cell, ClampedCell(cell.x + size.x, cell.y),
                                ClampedCell(cell.x + size.x, cell.y + size.y),
                                ClampedCell(cell.x, cell.y + size.y)};
  VisualProperties looks(colour);
  for (int32_t i = 0; i < 4; ++i) {
    const Vector2f point = view.CellToScreen(corners[i], false);
    looks.vertex[i] = Vector2f(point.x - kAreaShiftLeft, point.y);
  }
  areaNode = MakeIntrusive<SceneNode>();
  areaNode->SetTimer(Core::Instance().GetGameTimer(), true, true);
  areaNode->SetVisualProperties(looks);
  areaNode->SetPosition(Vector3f(0.0f, 0.0f, kAreaDepth), true);
  areaNode->SetLayer(kAreaLayer, true);
  if (const IntrusivePtr<SceneNode>& root = view.GetRoot()) root->AddChild(areaNode);
  return areaNode;
}

void BattleSession::ShowViewZone(CellPoint cell, float radius, uint32_t colour) {
  ReleaseAreaNode(areaNode);
  // A radius that is not a number draws nothing, as a small one does.
  if (!std::isfinite(radius) || radius <= kSmallestViewRadius) return;
  areaNode = SceneRepository::Instance().CreateNode(kViewZoneNode, 0);
  if (!areaNode) return;
  if (colour != 0) areaNode->SetColor(colour);
  const float factor = std::sqrt(2.0f) * radius;
  areaNode->SetScale(Vector2f(60.0f * factor, 30.0f * factor), true);
  const BattleMapView& view = BattleMapView::Instance();
  const Vector2f point = view.CellToScreen(cell, false);
  areaNode->SetPosition(Vector3f(point.x, point.y, kAreaDepth), true);
  areaNode->SetLayer(kAreaLayer, true);
  if (const IntrusivePtr<SceneNode>& root = view.GetRoot()) root->AddChild(areaNode);
}

void BattleSession::ShowOpticZone(const IntrusivePtr<GameUnit>& unit, CellPoint cell,
                                  const IntrusivePtr<Stuff>& optic, bool seen) {
  float radius = 0.0f;
  if (unit && optic) {
    if (const auto* proto = dynamic_cast<const OpticProto*>(optic->GetPrototypePtr().get()))
      radius = proto->GetViewRadius(&unit->GetStats());
  }
  ShowViewZone(cell, radius, seen ? 0u : kUnseenOpticColour);
}

}  // namespace qlx
