#pragma once

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GlobalMapLandscape;
class GlobalMapTerrain;

// What one global-map cell shows: its landscape and the terrains of the first two layers (empty where the
// layer has water or an unknown sign).
class GlobalMapCell : public Counted {
 public:
  GlobalMapCell();
  ~GlobalMapCell() override;

  IntrusivePtr<GlobalMapLandscape> landscape;
  IntrusivePtr<GlobalMapTerrain> terrain1;
  IntrusivePtr<GlobalMapTerrain> terrain2;
};

}  // namespace qlx
