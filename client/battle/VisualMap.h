#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class Map;
class SceneNode;

// The mini map and occluders over the generated map, which it holds. A shell so far: it keeps the map.
class VisualMap : public Counted {
 public:
  explicit VisualMap(IntrusivePtr<Map> map);
  ~VisualMap() override;

  const IntrusivePtr<Map>& GetMap() const { return map_; }
  // The generator's check value of the held map; 0 without one.
  uint32_t GetCheckValue() const;
  // A copy of the mini map for the battle screen's panel; null while there is none.
  IntrusivePtr<SceneNode> GetMiniMapNode() const;

 private:
  IntrusivePtr<Map> map_;
};

}  // namespace qlx
