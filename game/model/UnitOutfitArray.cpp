/*
 * Applies gender defaults to one of the team's outfits and writes the names and outfits in turn.
 */
#include "game/model/UnitOutfitArray.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"

namespace qlx {

bool UnitOutfitArray::ApplyGenderDefaults(int32_t index, bool male) {
  if (index < 0 || index >= static_cast<int32_t>(outfits.size())) return false;
  return outfits[static_cast<size_t>(index)].ApplyGenderDefaults(male);
}

void UnitOutfitArray::Write(const IntrusivePtr<BaseFile>& file) const {
  if (!file) return;
  // One index serves both arrays, so they must stay equally long.
  for (size_t i = 0; i < names.size(); ++i) {
    *file << names[i];
    outfits[i].Write(file);
  }
}

}  // namespace qlx
