#include "client/battle/BattleSession.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameUnit.h"
#include "game/model/Stuff.h"

namespace qlx {

namespace {

void ExpirePreviewNode(IntrusivePtr<SceneNode>& node) {
  if (!node) return;
  node->Expire(true);
  node = nullptr;
}

}  // namespace

void BattleSession::ShowRoutePreview(int32_t) {
  ExpirePreviewNode(routeNode);
  ExpirePreviewNode(routeNode2);
  routePreviewValid = false;
}

void BattleSession::ShowShotZones(const IntrusivePtr<GameUnit>&, CellPoint, const IntrusivePtr<Stuff>&,
                                  bool) {
  ExpirePreviewNode(areaNode);
  ExpirePreviewNode(areaNode2);
}

bool BattleSession::UpdateExchangeButtons(bool) {
  for (IntrusivePtr<SceneNode>& button : exchangeButtons) {
    if (!button) continue;
    if (const IntrusivePtr<HierarchyNode> parent = button->GetParent()) parent->RemoveChild(button, true);
    button = nullptr;
  }
  return false;
}

}  // namespace qlx
