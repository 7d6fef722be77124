#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/UnitOutfit.h"

namespace qlx {

class BaseFile;

// The new-team record: three unit names and their outfits.
class UnitOutfitArray {
 public:
  // False for an index outside 0..2.
  bool ApplyGenderDefaults(int32_t index, bool male);
  // The body of the new-team request: per unit its name, then its outfit.
  void Write(const IntrusivePtr<BaseFile>& file) const;

  std::array<std::string, 3> names{};
  std::array<UnitOutfit, 3> outfits{};
};

}  // namespace qlx
