#pragma once

#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class MapObjectProto;
class XMLElement;

// A weighted choice of object prototypes at an offset from the placement cell.
class MapElementGroup : public Counted {
 public:
  // Reads a "group" element; each "mapobject" name found in the repository is a candidate.
  explicit MapElementGroup(const XMLElement& element);
  ~MapElementGroup() override;

  // Owners keep a group only when it has a candidate and a chance above 0.
  bool IsUsable() const { return !candidates.empty() && chance > 0.0f; }

  CellPoint offset{0, 0};
  std::vector<IntrusivePtr<MapObjectProto>> candidates;
  float chance = 1.0f;
};

}  // namespace qlx
