#pragma once

#include "game/model/Stuff.h"

namespace qlx {

// A Stuff that its creator uses as a weapon; it behaves exactly like Stuff.
class StuffWeapon : public Stuff {};

}  // namespace qlx
