#pragma once

#include "game/model/Stuff.h"

namespace qlx {

// A Stuff that its creator uses as an optic; it behaves exactly like Stuff.
class StuffOptic : public Stuff {};

}  // namespace qlx
