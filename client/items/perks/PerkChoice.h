#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/PerkIdSet.h"

namespace qlx {

class PercProto;
class StatManager;

// One row of the perk choice list.
struct PerkChoiceEntry {
  IntrusivePtr<PercProto> proto;
  uint16_t id = 0;
  bool selectable = false;
};

// The selected row and the first shown row after a scroll button.
struct PerkChoiceScroll {
  int32_t index = 0;
  int32_t offset = 0;
};

// The rows of the perk choice list: the perks the record could take up to a level limit joined with the
// offered implant perks, ordered and coloured by whether they can be taken now.
class PerkChoice {
 public:
  static constexpr int16_t kAdminLevelLimit = 1000;
  static constexpr uint32_t kGreyColor = 0xFFAAAAAAu;
  static constexpr uint32_t kImplantColor = 0xFFFFAA77u;
  static constexpr uint32_t kOrdinaryColor = 0xFFFF8822u;

  // Ids without a prototype are left out.
  PerkChoice(const StatManager& record, int16_t level, int16_t freePerkPoints, const PerkIdSet& implantPerks,
             bool admin);

  const std::vector<PerkChoiceEntry>& GetEntries() const { return entries_; }
  // A separator above the row: its category differs from the row before; never above row 0.
  bool SeparatorBefore(size_t row) const;
  // The perk's requirements hold at the level and it is an implant or a perk point is free.
  bool CanChoose(uint16_t id) const;

  // Implants first, then by category, selectable first, then by signed id.
  static bool EntryLess(const PerkChoiceEntry& a, const PerkChoiceEntry& b);
  // Grey when not selectable, else the implant or ordinary colour.
  static uint32_t RowColor(const PerkChoiceEntry& entry);
  // One step up or down within count rows, with a window of visible rows starting at offset.
  static PerkChoiceScroll Scroll(int32_t selected, int32_t count, int32_t offset, int32_t visible, bool down);

 private:
  const StatManager& record_;
  int16_t level_;
  int16_t freePerkPoints_;
  std::vector<PerkChoiceEntry> entries_;
};

}  // namespace qlx
