#pragma once

#include <cstdint>

#include "engine/core/base/Singleton.h"

namespace qlx {

// The values new grids start with; any code may change them before it builds grids. Grids copy the
// colours when they are constructed and read the cell height whenever they need it.
class GUIGridDefaults {
 public:
  static GUIGridDefaults& Instance() { return Singleton<GUIGridDefaults>::Instance(); }

  uint32_t backgroundColor = 0x55004488u;
  uint32_t selectorColor = 0x44FFFF00u;
  uint32_t cellColor1 = 0x22000000u;
  uint32_t cellColor2 = 0x44000000u;
  // The cell height of list mode, in pixels.
  float cellHeight = 16.0f;
};

}  // namespace qlx
