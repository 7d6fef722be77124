/*
 * Builds the ordered rows of a perk list and answers questions about them. The constructor gathers
 * candidate ids from the record and the offered implants, resolves their prototypes, marks which
 * can be taken now and sorts the result once. The row order drives the separators, while colouring
 * and scrolling are stateless helpers. The record is held by reference, so it must outlive this
 * object.
 */
#include "client/items/perks/PerkChoice.h"

#include <algorithm>

#include "game/model/PercProto.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"

namespace qlx {

PerkChoice::PerkChoice(const StatManager& record, int16_t level, int16_t freePerkPoints,
                       const PerkIdSet& implantPerks, bool admin)
    : record_(record), level_(level), freePerkPoints_(freePerkPoints) {
  // The candidates come from the whole family, which may not have been read yet.
  PrototypeRepository::Instance().LoadPerkFamily(record.ownerKind);
  PerkIdSet candidates;
  // The admin limit widens the list, not the choice: CanChoose still tests the real level, so
  // perks beyond it appear as grey rows.
  record.CollectAvailablePerks(candidates, admin ? kAdminLevelLimit : level);
  candidates.insert(implantPerks.begin(), implantPerks.end());
  for (const uint16_t id : candidates) {
    PerkChoiceEntry entry;
    entry.proto = record.FindProto(id);
    // SeparatorBefore reads the prototype without a null check and relies on this skip.
    if (!entry.proto) continue;
    entry.id = id;
    entry.selectable = CanChoose(id);
    entries_.push_back(entry);
  }
  std::stable_sort(entries_.begin(), entries_.end(), &PerkChoice::EntryLess);
}

bool PerkChoice::SeparatorBefore(size_t row) const {
  if (row == 0 || row >= entries_.size()) return false;
  return entries_[row].proto->category != entries_[row - 1].proto->category;
}

bool PerkChoice::CanChoose(uint16_t id) const {
  const IntrusivePtr<PercProto> proto = record_.FindProto(id);
  if (!proto || !record_.CanTakePerk(id, level_)) return false;
  return proto->implantant || freePerkPoints_ > 0;
}

bool PerkChoice::EntryLess(const PerkChoiceEntry& a, const PerkChoiceEntry& b) {
  const bool implantA = a.proto && a.proto->implantant;
  const bool implantB = b.proto && b.proto->implantant;
  if (implantA != implantB) return implantA;
  const uint16_t categoryA = a.proto ? a.proto->category : 0;
  const uint16_t categoryB = b.proto ? b.proto->category : 0;
  if (categoryA != categoryB) return categoryA < categoryB;
  if (a.selectable != b.selectable) return a.selectable;
  // The signed cast puts ids from 32768 up first: 40000 compares as -25536, ahead of 1.
  return static_cast<int16_t>(a.id) < static_cast<int16_t>(b.id);
}

uint32_t PerkChoice::RowColor(const PerkChoiceEntry& entry) {
  if (!entry.selectable) return kGreyColor;
  return entry.proto && entry.proto->implantant ? kImplantColor : kOrdinaryColor;
}

PerkChoiceScroll PerkChoice::Scroll(int32_t selected, int32_t count, int32_t offset, int32_t visible,
                                    bool down) {
  PerkChoiceScroll result;
  // The 64-bit sum keeps a step from the largest int32 from overflowing.
  int64_t index = int64_t{selected} + (down ? 1 : -1);
  if (index > int64_t{count} - 1) index = int64_t{count} - 1;
  // Clamping to zero last turns the -1 of an empty list into 0.
  if (index < 0) index = 0;
  result.index = static_cast<int32_t>(index);
  result.offset = offset;
  if (result.index < offset) {
    result.offset = result.index;
  } else if (int64_t{result.index} >= int64_t{offset} + visible) {
    // Puts the row at the window's bottom: offset 0 with 7 visible rows and index 7 gives offset
    // 1.
    result.offset = result.index - visible + 1;
  }
  return result;
}

}  // namespace qlx
