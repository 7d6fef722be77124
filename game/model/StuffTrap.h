#pragma once

#include "game/model/Stuff.h"

namespace qlx {

// A Stuff that its creator uses as a trap; it behaves exactly like Stuff.
class StuffTrap : public Stuff {};

}  // namespace qlx
