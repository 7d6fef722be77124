/*
 * Owns the global map view of the location page and keeps its marker on an area's cell.
 * OpenGlobalMap creates the view and ReleaseGlobalMap drops this panel's reference; in between,
 * MoveGlobalMapTo moves the marker. Area ids become cells through LocationManager.
 */
#include "client/lobby/LobbyLocationPanel.h"

#include "client/net/GameClient.h"
#include "client/social/globalmap/GlobalMapManager.h"
#include "engine/gui/component/GUIComponent.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

// The area's cell on the global map; (0, 0) for an unknown area.
Vector2f LocationPanelAreaCell(int16_t id) {
  const IntrusivePtr<LocationArea> area = LocationManager::Instance().Find(id, false);
  if (!area) return Vector2f(0.0f, 0.0f);
  return Vector2f(static_cast<float>(area->position.x), static_cast<float>(area->position.y));
}

}  // namespace

LobbyLocationPanel::LobbyLocationPanel(LocationScreen& screen) : screen_(screen) {}

LobbyLocationPanel::~LobbyLocationPanel() = default;

void LobbyLocationPanel::OpenGlobalMap(GUIComponent& areaRoot, float width, float height) {
  globalMap_ = MakeIntrusive<GlobalMapManager>(IntrusivePtr<GUIComponent>(&areaRoot), width, height);
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  // Without a player the lookup uses area 0, and an id that is not found puts marker and centre on
  // cell (0, 0).
  const Vector2f cell = LocationPanelAreaCell(player ? player->area : 0);
  globalMap_->SetMarkerPosition(cell);
  globalMap_->SetViewCenter(cell);
  globalMap_->BuildTeamMarker();
  globalMap_->PlaceSelector(true);
}

void LobbyLocationPanel::ReleaseGlobalMap() { globalMap_ = nullptr; }

void LobbyLocationPanel::MoveGlobalMapTo(int16_t area) {
  // The area is looked up here first because the cell helper answers (0, 0) for an unknown id,
  // which would send the marker to that corner.
  if (!globalMap_ || !LocationManager::Instance().Find(area, false)) return;
  const Vector2f cell = LocationPanelAreaCell(area);
  globalMap_->MoveTo(CellPoint(static_cast<int16_t>(cell.x), static_cast<int16_t>(cell.y)));
}

}  // namespace qlx
