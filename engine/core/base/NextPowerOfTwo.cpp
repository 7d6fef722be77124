/*
 * Doubles 1 until it reaches n: 5 passes 2 and 4 and gives 8.
 */
#include "engine/core/base/NextPowerOfTwo.h"

namespace qlx {

int32_t NextPowerOfTwo(int32_t n) {
  int32_t power = 1;
  while (power < n) {
    if (power == (1 << 30)) return n;
    power <<= 1;
  }
  return power;
}

}  // namespace qlx
