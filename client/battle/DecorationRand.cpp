/*
 * Takes the remainder by 32768, so the result always fits int32_t.
 */
#include "client/battle/DecorationRand.h"

#include "engine/core/base/Random.h"

namespace qlx {

int32_t DecorationRand() { return static_cast<int32_t>(Rand() % 32768u); }

}  // namespace qlx
