#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class MapCompound;
class XMLElement;

// A "compound" entry of a map setting: compounds placed at random free spots.
class RandomCompound : public Counted {
 public:
  // Reads the entry; each "name" is looked up in the repository and becomes a candidate.
  explicit RandomCompound(const XMLElement& element);
  ~RandomCompound() override;

  // A setting keeps the entry only when it has a candidate and a chance above 0.
  bool IsUsable() const { return !compounds.empty() && chance > 0.0f; }

  std::vector<IntrusivePtr<MapCompound>> compounds;
  float chance = 1.0f;
  // Placement attempts (at most 65535).
  int32_t maxcount = 1;
  // "importantlevel".
  int32_t importance = 0;
};

}  // namespace qlx
