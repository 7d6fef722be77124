/*
 * Answers the session's map queries with fixed values: no cell is free, the pet spawn cell is (-1,
 * -1), the area node is null, and both zone calls draw nothing.
 */
#include "client/battle/BattleSession.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

bool BattleSession::IsFreeCell(CellPoint) const { return false; }

CellPoint BattleSession::FindPetSpawnCell(CellPoint) const { return CellPoint(-1, -1); }

IntrusivePtr<SceneNode> BattleSession::ShowAreaRect(CellPoint, CellPoint, uint32_t) { return nullptr; }

void BattleSession::ShowViewZone(CellPoint, float, uint32_t) {}

void BattleSession::ShowOpticZone(const IntrusivePtr<GameUnit>&, CellPoint, const IntrusivePtr<Stuff>&,
                                  bool) {}

}  // namespace qlx
