/*
 * Moves three modification bytes between a stream and the slots unchanged, and derives rank and
 * name text from them through table lookups. Both are computed anew on each call, so changing a
 * slot needs no further update. A byte outside the table survives a read and a later write.
 */
#include "game/model/StuffModificationSet.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

// The index is signed, so negative bytes must be rejected here before RankOf casts to size_t.
bool IsKnown(int8_t index) { return index >= 0 && index < kModificationCount; }

}  // namespace

BaseFile& StuffModificationSet::Read(BaseFile& file) {
  for (auto& slot : slots_) file >> slot;
  for (size_t i = 0; i < slots_.size(); ++i) {
    const int8_t value = slots_[i];
    bool seen = false;
    // Only earlier slots are compared: -1, -1, 0 warns for the first slot and stays quiet for the
    // second.
    for (size_t j = 0; j < i; ++j) seen = seen || slots_[j] == value;
    if (!IsKnown(value) && !seen) {
      LogLine(LogLevel::Warning) << "StuffModificationSet::Read: unknown modification: " << value;
    }
  }
  return file;
}

BaseFile& StuffModificationSet::Write(BaseFile& file) const {
  for (int8_t slot : slots_) file << slot;
  return file;
}

bool StuffModificationSet::Has(int8_t index) const {
  for (int8_t slot : slots_) {
    if (slot == index) return true;
  }
  return false;
}

uint16_t StuffModificationSet::GetRank() const {
  uint16_t rank = 0;
  for (int8_t slot : slots_) rank = static_cast<uint16_t>(rank + RankOf(slot));
  return rank;
}

std::u16string StuffModificationSet::BuildName() const {
  std::u16string text;
  for (int8_t slot : slots_) {
    const std::string_view name = NameOf(slot);
    // Index 0 marks an empty slot and adds no word.
    if (slot == 0 || name.empty()) continue;
    text += u"$hierarchy.stuff.modification_";
    text += WidenString(name);
    text += u' ';
  }
  // Each word already ends in a space, so the suffix needs none.
  if (!text.empty()) text += u"$hierarchy.stuff.modification_suffix";
  return text;
}

int16_t StuffModificationSet::RankOf(int8_t index) {
  return IsKnown(index) ? StuffModificationRanks[static_cast<size_t>(index)] : int16_t{0};
}

std::string_view StuffModificationSet::NameOf(int8_t index) { return StuffModificationName(index); }

}  // namespace qlx
