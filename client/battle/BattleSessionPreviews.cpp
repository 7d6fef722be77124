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

void BattleSession::ShowShotZones(const IntrusivePtr<GameUnit>&, CellPoint, const IntrusivePtr<Stuff>&,
                                  bool) {
  ExpirePreviewNode(areaNode);
  ExpirePreviewNode(areaNode2);
}

}  // namespace qlx
