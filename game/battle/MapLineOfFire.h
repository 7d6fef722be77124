#pragma once

#include <cstdint>

#include "game/model/LineOfFireMap.h"

namespace qlx {

class Map;

// The battle map as the weapon figures see it: its cell test and its line test, unchanged.
class MapLineOfFire : public LineOfFireMap {
 public:
  // The map must outlive the adapter.
  explicit MapLineOfFire(Map& map) : map_(map) {}

  bool IsValidCell(CellPoint cell) const override;
  bool IsVisible(CellPoint from, CellPoint to, float range, int32_t limit, CellPoint* stop,
                 bool stopAtLastFree) override;

 private:
  Map& map_;
};

}  // namespace qlx
