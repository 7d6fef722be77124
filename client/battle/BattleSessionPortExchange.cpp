// The battle entries of the item exchange screen.
#include "client/battle/BattleSession.h"
#include "client/battle/BattleSessionPort.h"
#include "client/battle/VisualMap.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/Map.h"
#include "game/battle/MapItem.h"

namespace qlx {

// Marker nodes belong to the session, so the port just passes the request on.
void BattleSessionPort::ClearMarkerNodes() { BattleSession::Instance().ClearMarkerNodes(); }

// Returns a new node copied from the item's first state node, so the caller never holds the one on
// the map. Null when there is no map, no such item, or no node in the first state.
IntrusivePtr<SceneNode> BattleSessionPort::CopyMapItemNode(int64_t mapItemId) {
  const IntrusivePtr<VisualMap>& visualMap = BattleSession::Instance().visualMap;
  if (!visualMap || !visualMap->GetMap()) return nullptr;
  const IntrusivePtr<MapItem> item = visualMap->GetMap()->FindItem(mapItemId);
  if (!item || item->GetStateNodes().empty()) return nullptr;
  const IntrusivePtr<MapItem::ItemData>& first = item->GetStateNodes().front();
  if (!first || !first->node) return nullptr;
  return MakeIntrusive<SceneNode>(*first->node);
}

}  // namespace qlx
