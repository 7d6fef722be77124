/*
 * Forwards the session's weapon icon request to the free function; the qlx:: prefix is needed,
 * because the bare name would find this method again and recurse.
 */
#include "client/battle/BattleSession.h"
#include "client/items/WeaponIcon.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

IntrusivePtr<SceneNode> BattleSession::BuildWeaponIcon(const IntrusivePtr<Stuff>& item,
                                                       const GameContainer* container,
                                                       const UnitStats* stats) {
  return qlx::BuildWeaponIcon(item, container, stats);
}

}  // namespace qlx
