/*
 * Repaints the fog from what can currently be seen. RebuildFog makes visibilityMatrix anew from
 * the map and opticViewZones, passes it with the live units to FogPictures, and turns the returned
 * pixel buffers into three pictures: the small fog layer, the overlay over the battle map and the
 * layer of unit dots. The matrix must be ready before the pictures, and fogDirty is raised once
 * the new nodes are in place.
 */
#include <cstdint>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/FogPictures.h"
#include "client/battle/VisualMap.h"
#include "client/net/GameClient.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/render/DynamicTexture.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/model/PlayerItem.h"

namespace qlx {

namespace {

// Half-diagonals of a cell on screen.
constexpr float kFogCellHalfWidth = 30.0f;
constexpr float kFogCellHalfHeight = 15.0f;

// Pixels lie row by row, so with a width of 3 the pixel (2,1) is at index 2 + 1 * 3 = 5. The
// buffer must hold at least width times height entries.
IntrusivePtr<DynamicTexture> PaintFogTexture(const std::vector<uint32_t>& pixels, int32_t width,
                                             int32_t height) {
  auto texture = MakeIntrusive<DynamicTexture>(width, height);
  texture->BeginDraw();
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      texture->DrawPixel(0, x, y, pixels[size_t(x) + size_t(y) * size_t(width)]);
  texture->EndDraw();
  return texture;
}

IntrusivePtr<SceneNode> MakeFogLayerNode(const std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
  auto node = MakeIntrusive<SceneNode>();
  // A size of zero or less yields an empty node and not null, so the caller can store the result
  // untested.
  if (width <= 0 || height <= 0) return node;
  const IntrusivePtr<DynamicTexture> texture = PaintFogTexture(pixels, width, height);
  node->SetTexture(texture->GetTexture());
  node->SetVisualProperties(VisualProperties(float(width), float(height), -1.0f, -1.0f));
  return node;
}

}  // namespace

void BattleSession::RebuildFog(bool resetViews) {
  if (resetViews) {
    // The zones have to go before the matrix is made, or the cells they opened would still count.
    opticViewZones.clear();
    if (highlightNode) {
      highlightNode->Expire(true);
      highlightNode = nullptr;
    }
  }
  // Without a map the reset above still holds, while the former matrix and fog nodes stay.
  if (!visualMap || !visualMap->GetMap()) return;
  Map& map = *visualMap->GetMap();
  const int32_t width = map.GetWidth();
  const int32_t height = map.GetHeight();
  visibilityMatrix = map.MakeVisibilityMatrix(opticViewZones);

  std::vector<FogUnit> units;
  if (unitManager) {
    GameUnitManager::UnitList live;
    unitManager->CollectLiveUnits(0, live);
    const GameClient& client = GameClient::Instance();
    for (const IntrusivePtr<GameUnit>& unit : live) {
      FogUnit entry;
      entry.cell = unit->GetCell();
      entry.team = unit->GetTeam();
      entry.own = client.IsOwnUnit(unit->GetUnitId());
      entry.hitPoints = unit->GetState().hitPoints;
      if (turnManager) {
        if (const IntrusivePtr<PlayerItem> player = turnManager->FindPlayerOfUnit(unit->GetUnitId()))
          entry.colorIndex = player->colour;
      }
      units.push_back(entry);
    }
  }
  // An empty matrix takes the place of a missing one, so FogPictures always gets a matrix to read.
  const Matrix<int> noneSeen(0, 0);
  const FogPictureSet pictures = FogPictures(
      visibilityMatrix ? *visibilityMatrix : noneSeen, width, height,
      [this](CellPoint cell) { return IsInDangerZone(cell); }, units,
      FogViewer{isSpectator, freeForAll, ownTeam});

  fogNode = MakeFogLayerNode(pictures.miniFog, width, height);

  BattleMapView* view = Singleton<BattleMapView>::Peek();
  // The overlay is painted only if the map view has one; the two small layers do not depend on it.
  if (view != nullptr && view->GetOverlay()) {
    const int32_t fw = pictures.MapFogWidth();
    const int32_t fh = pictures.MapFogHeight();
    const IntrusivePtr<DynamicTexture> texture = PaintFogTexture(pictures.mapFog, fw, fh);
    VisualProperties looks(float(fw), float(fh), -1.0f, -1.0f);
    const auto at = [view](int32_t x, int32_t y) {
      return view->CellToScreen(CellPoint(int16_t(x), int16_t(y)), false);
    };
    // The fog reaches kFrame cells past the map on each side. Were kFrame 2 and the map 20 cells
    // wide, the columns would run from -2 to 21, which is 24.
    const int32_t frame = FogPictureSet::kFrame;
    // The corner cells sit at the left, top, right and bottom of the diamond, in this order. Half
    // a cell is added outward at each, so the picture reaches the cells' tips and not just their
    // reference points.
    looks.vertex[0] = at(-frame, -frame) - Vector2f(kFogCellHalfWidth, 0.0f);
    looks.vertex[1] = at(width + frame - 1, -frame) - Vector2f(0.0f, kFogCellHalfHeight);
    looks.vertex[2] = at(width + frame - 1, height + frame - 1) + Vector2f(kFogCellHalfWidth, 0.0f);
    looks.vertex[3] = at(-frame, height + frame - 1) + Vector2f(0.0f, kFogCellHalfHeight);
    const IntrusivePtr<SceneNode>& overlay = view->GetOverlay();
    overlay->SetTexture(texture->GetTexture());
    overlay->SetVisualProperties(looks);
  }

  fogNode2 = MakeFogLayerNode(pictures.unitDots, width, height);
  fogDirty = true;
}

}  // namespace qlx
