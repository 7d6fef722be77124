#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "client/items/storage/StorageEditResult.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GameContainer;
class InventoryEditFacts;
class Stuff;
class Unit;

// The unit inventory's edit over a working copy of the unit's container: the three working slot ids, the
// drop container and the item on the mouse. Slots are 0 armour, 1 and 2 the weapons; slot -1 is the grid.
// Each action answers what the screen must show; nothing is sent here.
class InventoryEditModel {
 public:
  using Result = StorageEditResult;
  static constexpr int32_t kGrid = -1;
  static constexpr int16_t kDropCapacity = 1000;
  // The next-unit search gives up at this index.
  static constexpr int32_t kNextUnitLimit = 10;

  explicit InventoryEditModel(const InventoryEditFacts& facts);

  // Takes a new working copy of the container and the unit's slots; a held item stays held when the new
  // copy still has it (its source slot too when that slot still names it), else the hold ends.
  Result Bind(const IntrusivePtr<Unit>& unit, const IntrusivePtr<GameContainer>& container);

  // Press or release on a slot (cell ignored) or, with slot -1, on a grid cell showing cellItem; the cell
  // item is taken only while it is in the working container.
  Result PickOrPlace(int32_t slot, int32_t cell, const IntrusivePtr<Stuff>& cellItem);
  // Right click: equips a grid item into the first free slot it fits, or empties a slot.
  Result EquipItem(int32_t slot, const IntrusivePtr<Stuff>& cellItem);
  Result CancelHold();
  // In a battle the drop happens at once; outside it is asked first.
  Result AskDrop();
  Result DropItem();
  // The yes answer of the upgrade question.
  Result InstallUpgrade();
  Result Sort();
  Result Pack();
  // Lets go of a held item; one taken from a slot stays in the backpack, unequipped.
  Result LetGo();
  // Gives the held item to another unit when its container has room: the item leaves the working copy,
  // the item it was copied from leaves the unit's own container, and it goes to the end of the other.
  Result HandOver(const IntrusivePtr<GameContainer>& own, const IntrusivePtr<GameContainer>& other);

  // Clears working slots that name a missing or misfitting item. True when the working container or slots
  // differ from the unit's; then the unit's slots take the corrected working ones.
  bool CommitSlots(const IntrusivePtr<GameContainer>& unitContainer);
  // Empties a working slot whose item the screen could not show.
  void ClearWorkingSlot(int32_t slot);

  const IntrusivePtr<Stuff>& GetHeld() const { return held_; }
  int32_t GetHeldSource() const { return heldSource_; }
  int32_t GetHeldCell() const { return heldCell_; }
  const std::array<int64_t, 3>& GetWorkingSlots() const { return working_; }
  const IntrusivePtr<GameContainer>& GetWorking() const { return workingContainer_; }
  const IntrusivePtr<GameContainer>& GetDrop() const { return drop_; }

 private:
  Result PickUp(int32_t slot, int32_t cell, const IntrusivePtr<Stuff>& cellItem);
  Result PutInSlot(int32_t slot);
  Result PutInGrid(int32_t cell);
  bool Accepts(int32_t slot, const IntrusivePtr<Stuff>& item, Result* result) const;
  void ShowHeld(const IntrusivePtr<Stuff>& item, Result& result);

  const InventoryEditFacts& facts_;
  IntrusivePtr<Unit> unit_;
  IntrusivePtr<GameContainer> workingContainer_;
  // Each item of the working copy with the item of the unit's container it was copied from.
  std::vector<std::pair<IntrusivePtr<Stuff>, IntrusivePtr<Stuff>>> copiedFrom_;
  IntrusivePtr<GameContainer> drop_;
  std::array<int64_t, 3> working_{};
  IntrusivePtr<Stuff> held_;
  IntrusivePtr<Stuff> target_;
  int32_t heldSource_ = -1;
  int32_t heldCell_ = -1;
};

// The next team unit from current: skips dead units; the search stops at index 10. Answers the index
// modulo 3.
int32_t NextInventoryUnit(int32_t current, const InventoryEditFacts& facts);

}  // namespace qlx
