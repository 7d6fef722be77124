/*
 * Gives callers a battle port at any time: the registered one, or a shared null port when there is
 * none. The null port answers its lookups with null, so callers have to check what they get.
 */
#include "client/net/BattlePort.h"

#include <utility>

#include "engine/core/base/Singleton.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnitManager.h"

namespace qlx {

IntrusivePtr<GameUnitManager> NullBattlePort::Units() { return nullptr; }

IntrusivePtr<GameTurnManager> NullBattlePort::TurnManager() { return nullptr; }

IntrusivePtr<SceneNode> NullBattlePort::CopyMapItemNode(int64_t) { return nullptr; }

// Replacing the port may destroy the old one, so a reference from Get should not be kept across
// this call.
void BattlePortRegistry::Set(std::shared_ptr<BattlePort> port) {
  Singleton<BattlePortRegistry>::Instance().port_ = std::move(port);
}

BattlePort& BattlePortRegistry::Get() {
  // Never destroyed: singletons read it from their destructors at exit.
  static NullBattlePort* const nullPort = new NullBattlePort();
  BattlePortRegistry* registry = Singleton<BattlePortRegistry>::Peek();
  if (registry == nullptr || registry->port_ == nullptr) return *nullPort;
  return *registry->port_;
}

}  // namespace qlx
