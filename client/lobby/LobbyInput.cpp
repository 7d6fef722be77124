#include "client/lobby/LobbyInput.h"

#include <algorithm>
#include <string>

#include "client/lobby/LobbyInputRules.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LobbyTables.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageList.h"
#include "client/net/requests/AccountRequests.h"
#include "client/social/globalmap/GlobalMapManager.h"
#include "client/social/globalmap/GlobalMapView.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "game/model/ServerTime.h"

namespace qlx {

namespace {

constexpr int32_t kDragCursor = 2;

int16_t LobbyMouseAxis(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

void PostLobbySystemMessage(const std::u16string& key) {
  MessageList::Instance().Push(MakeIntrusive<MSGData>(std::string(), "$sd", Localize(key),
                                                      static_cast<int64_t>(GetFileTimeNow(true))));
}

}  // namespace

GlobalMapClick GlobalMapClickOf(const LocationArea* area, const IntrusivePtr<Player>& player,
                                int16_t currentArea, int64_t serverNow) {
  if (!area || !player || static_cast<int16_t>(area->id) == currentArea) return GlobalMapClick::kNothing;
  const bool moderator = (player->flags & GlobalMapView::kModeratorFlags) != 0;
  const bool inRange =
      player->level >= area->MinLevel() && player->level <= static_cast<int16_t>(area->requiredLevelMax);
  if (!area->CanEnter(player) || !(moderator || inRange)) return GlobalMapClick::kCannotEnter;
  if (!moderator && area->blockpost &&
      area->blockpost->SecondsUntilStart(serverNow) > GlobalMapView::kOutpostEnterSeconds)
    return GlobalMapClick::kOutpostClosed;
  return GlobalMapClick::kEnter;
}

void LobbyInput::ProcessInput() { ProcessGlobalMap(); }

void LobbyInput::OnActivate() {}

void LobbyInput::ProcessGlobalMap() {
  const PointerSample& sample = screen_.Sample();
  const CellPoint mouse(LobbyMouseAxis(sample.mouseX), LobbyMouseAxis(sample.mouseY));
  const CellPoint previous = mapMouse_;
  const bool wasDown = mapLeftDown_;
  mapMouse_ = mouse;
  mapLeftDown_ = sample.left;

  GameClient& client = GameClient::Instance();
  const IntrusivePtr<GlobalMapManager>& map = screen_.GetGlobalMap();
  if (client.IsBusy() || LobbyState::Instance().GetCurrentTab() != kLobbyTabLocation || !map) return;
  const bool released = wasDown && !sample.left;
  if (map->IsPointInView(mouse)) {
    if (sample.left) {
      if (wasDown && mouse != previous) {
        const Vector2f move = MapDragMove(mouse.x - previous.x, mouse.y - previous.y);
        map->SetFollow(false);
        const Vector2f centre = map->GetViewCenter();
        map->SetViewCenter(Vector2f(centre.x + move.x, centre.y + move.y));
        screen_.SetCursor(kDragCursor);
        mapDragged_ = true;
      }
    } else if (released && !mapDragged_) {
      const CellPoint cell = map->ScreenToCell(mouse);
      const IntrusivePtr<LocationArea> area = LocationManager::Instance().FindByPosition(cell.x, cell.y);
      const IntrusivePtr<Player>& player = client.GetPlayer();
      switch (GlobalMapClickOf(area.get(), player, player ? player->area : 0, ServerNow())) {
        case GlobalMapClick::kEnter:
          SendChangeArea(static_cast<int16_t>(area->id));
          break;
        case GlobalMapClick::kOutpostClosed:
          PostLobbySystemMessage(u"$hierarchy.blockpost.entererror");
          break;
        case GlobalMapClick::kCannotEnter:
          PostLobbySystemMessage(u"$hierarchy.msg.cant_enter_location");
          break;
        case GlobalMapClick::kNothing:
          break;
      }
    } else {
      map->SetHoverCell(map->ScreenToCell(mouse));
    }
  }
  if (released) {
    mapDragged_ = false;
    screen_.SetCursor(0);
  }
  map->Update();
}

}  // namespace qlx
