/*
 * Ranks two game headers for sorting: options 2 with id 4 precedes options 0 with id 9, and
 * options 3 comes last.
 */
#include "client/net/GameHeaderLess.h"

#include "game/model/GameParamsHeader.h"

namespace qlx {

bool GameHeaderLess(const GameParamsHeader& a, const GameParamsHeader& b) {
  const bool aBit0 = (a.options & 1u) != 0;
  const bool bBit0 = (b.options & 1u) != 0;
  if (aBit0 != bBit0) return bBit0;
  const bool aBit1 = (a.options & 2u) != 0;
  const bool bBit1 = (b.options & 2u) != 0;
  if (aBit1 != bBit1) return aBit1;
  return a.id > b.id;
}

}  // namespace qlx
