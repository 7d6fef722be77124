#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class GameUnit;
class Stuff;

// What the cursor hover hands on to the previews. The battle session answers itself unless a test puts a
// recorder in its place.
class HoverPreviews {
 public:
  virtual ~HoverPreviews() = default;
  // 0 removes the route preview.
  virtual void ShowRoutePreview(int32_t points) = 0;
  virtual void ShowShotZones(const IntrusivePtr<GameUnit>& shooter, CellPoint target,
                             const IntrusivePtr<Stuff>& weapon, bool showRange) = 0;
  virtual void UpdateCursorHint() = 0;
};

}  // namespace qlx
