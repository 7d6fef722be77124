#pragma once

#include "game/model/Stuff.h"

namespace qlx {

// A Stuff that its creator uses as ammunition; it behaves exactly like Stuff.
class StuffSupply : public Stuff {};

}  // namespace qlx
