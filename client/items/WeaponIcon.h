#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GameContainer;
class SceneNode;
class Stuff;
struct UnitStats;

// The weapon's picture with its badges: the ammunition the owner carries with its summed count (dimmed
// without any), and the fitted grenade launcher's grenade with its count. The container and the stats may
// be null; without a container no launcher badge is shown. Null for an item that is not a weapon.
IntrusivePtr<SceneNode> BuildWeaponIcon(const IntrusivePtr<Stuff>& item, const GameContainer* container,
                                        const UnitStats* stats);

}  // namespace qlx
