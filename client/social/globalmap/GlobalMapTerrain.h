#pragma once

#include <cstdint>

#include "client/social/globalmap/GlobalMapVariants.h"
#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;
class XMLElement;

// One terrain kind of the global map: the sign its cells carry in a map layer, whether it blocks routes,
// the mirroring it allows and its node variants.
class GlobalMapTerrain : public Counted {
 public:
  // The sign of a terrain that has not read one.
  static constexpr char kUnsetSign = '`';

  GlobalMapTerrain() = default;
  // Reads the "terrain" element's children; other names are ignored.
  explicit GlobalMapTerrain(const IntrusivePtr<XMLElement>& element);
  ~GlobalMapTerrain() override;

  bool IsValid() const { return sign != kUnsetSign; }
  // A copy of variant r mod n, mirrored horizontally when allowed and r mod 11 > 5, vertically when
  // allowed and r mod 5 > 2 (r signed, so a negative r never mirrors); null without variants.
  IntrusivePtr<SceneNode> PickNode(int32_t r) const;

  char sign = kUnsetSign;
  bool obstacle = false;
  bool flipHorizontally = false;
  bool flipVertically = false;
  GlobalMapVariants variants;
};

}  // namespace qlx
