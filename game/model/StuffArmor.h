#pragma once

#include "game/model/Stuff.h"

namespace qlx {

// A Stuff that its creator uses as armour; it behaves exactly like Stuff.
class StuffArmor : public Stuff {};

}  // namespace qlx
