/*
 * Forwards the cell test and the line test of the LineOfFireMap interface straight to the wrapped
 * battle map, adding no state.
 */
#include "game/battle/MapLineOfFire.h"

#include "game/battle/Map.h"

namespace qlx {

bool MapLineOfFire::IsValidCell(CellPoint cell) const { return map_.IsValidCell(cell); }

bool MapLineOfFire::IsVisible(CellPoint from, CellPoint to, float range, int32_t limit, CellPoint* stop,
                              bool stopAtLastFree) {
  return map_.IsVisible(from, to, range, limit, stop, stopAtLastFree);
}

}  // namespace qlx
