#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class GroundCompound;
class MapCompound;
class XMLElement;

// A "fixedcompound" entry of a map setting: a ground compound and a compound placed at one cell.
class FixedCompound : public Counted {
 public:
  explicit FixedCompound(const XMLElement& element);
  ~FixedCompound() override;

  // A setting keeps the entry only when it has a ground compound or a compound.
  bool IsUsable() const { return !groundCompounds.empty() || !compounds.empty(); }

  float chance = 1.0f;
  // A negative x means the map centre.
  CellPoint cell{-1, -1};
  int16_t dispersion = 0;
  std::vector<IntrusivePtr<GroundCompound>> groundCompounds;
  std::vector<IntrusivePtr<MapCompound>> compounds;
};

}  // namespace qlx
